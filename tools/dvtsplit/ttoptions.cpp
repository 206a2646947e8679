// The option module of the trace tools.
#include "ttoptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTranslator>

#include <climits>
#include <cstdio>

namespace {

QString trError(const char* text) { return QCoreApplication::translate("Error", text); }

// Option files may name option files; a file that names itself must not loop.
constexpr int kMaxOptionFileDepth = 16;
constexpr int kMaxWordLength = 1023;

struct Decoder {
  explicit Decoder(TTOptions& options) : o(options) {}
  TTOptions& o;
  std::function<void(const QString&)> pending;
  bool pendingWord = false;
  int depth = 0;

  void say(const QString& text) { o.print(o.tool + ':' + text); }

  int word(const QString& w) {
    if (pendingWord) {
      pendingWord = false;
      auto take = std::move(pending);
      pending = nullptr;
      take(w);
      return 0;
    }
    if (w == "-fopt") {
      pendingWord = true;
      pending = [this](const QString& file) { fileStatus = readFile(file); };
      return 0;
    }
    std::function<void(const QString&)> value;
    switch (o.option(w, value)) {
      case TT_FLAG: return 0;
      case TT_VALUE:
        pendingWord = true;
        pending = std::move(value);
        return 0;
      case TT_STOP: return o.stop_status;
      case TT_NOT_OPTION: break;
    }
    const QString lower = w.toLower();
    if (w.size() > 4 && lower.endsWith(".tcf")) {
      if (!o.tcf.isEmpty()) return fail(trError(o.tcf_twice));
      o.tcf = w;
    } else if (w.size() > 4 && lower.endsWith(".tdf")) {
      if (!o.tdf.isEmpty()) return fail(trError(o.tdf_twice));
      o.tdf = w;
    } else if (w.size() > 4 && lower.endsWith(".tsf")) {
      o.tsf << w;
    } else {
      return fail(trError("unknown file type \"%1\"\n").arg(w));
    }
    return 0;
  }

  int fail(const QString& text) {
    say(text);
    return 1;
  }

  int finish() {
    if (pendingWord) return fail(trError("Error: missing argument for last option\n"));
    if (o.tcf.isEmpty()) return fail(trError("Error: TCF file must be defined.\n"));
    if (o.tsf.isEmpty()) return fail(trError(o.tsf_missing));
    if (o.tdf.isEmpty()) return fail(trError("Error: TDF file must be defined.\n"));
    return 0;
  }

  int fileStatus = 0;

  int readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return fail(trError("Error:can't open option file \"%1\"\n").arg(path));
    if (depth >= kMaxOptionFileDepth)
      return fail(trError("Error: option files nested too deeply at \"%1\"\n").arg(path));
    ++depth;
    QByteArray current;
    bool inWord = false;
    bool escaped = false;
    int status = 0;
    auto endWord = [&]() {
      if (!inWord) return 0;
      inWord = false;
      const QString w = QString::fromLocal8Bit(current);
      current.clear();
      int s = word(w);
      if (s == 0) s = fileStatus;
      fileStatus = 0;
      return s;
    };
    while (status == 0 && !file.atEnd()) {
      const QByteArray chunk = file.read(4096);
      if (chunk.isEmpty()) break;
      for (char c : chunk) {
        if (escaped) {
          escaped = false;
        } else if (c == '\\') {
          escaped = true;
          inWord = true;
          continue;
        } else if (c == '"' || c == '\'') {
          continue;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
          if ((status = endWord()) != 0) break;
          continue;
        }
        inWord = true;
        if (current.size() >= kMaxWordLength) {
          status = fail(trError("Error option too long.\n"));
          break;
        }
        current.append(c);
      }
    }
    if (status == 0) status = endWord();
    if (status == 0) status = finish();
    --depth;
    return status;
  }
};

}  // namespace

int tt_decode(TTOptions& options, const QStringList& words) {
  if (!options.print) options.print = tt_print_error;
  Decoder d{options};
  for (const QString& w : words) {
    int status = d.word(w);
    if (status == 0) status = d.fileStatus;
    if (status != 0) return status;
  }
  return d.finish();
}

int tt_leading_number(const QString& word) {
  long long n = 0;
  for (QChar c : word) {
    if (c < u'0' || c > u'9') break;
    n = n * 10 + (c.unicode() - u'0');
    if (n > INT_MAX) return INT_MAX;
  }
  return static_cast<int>(n);
}

QString tt_install_translations(QCoreApplication& app, const QStringList& prefixes) {
  const QString root = QString::fromLocal8Bit(qgetenv("KOLVANEDIR"));
  if (root.isEmpty()) return QStringLiteral("Fatal Error: please setup KOLVANEDIR environment variable.\n");
  const QString dir = root + QDir::separator() + "lib" + QDir::separator() + "locale";
  if (!QFileInfo(dir).isDir()) return QStringLiteral("Fatal Error: directory doesn't exist '%1'\n").arg(dir);
  const QString locale = QLocale::system().name();
  for (const QString& prefix : prefixes) {
    auto* translator = new QTranslator(&app);
    if (translator->load(prefix + locale, dir))
      QCoreApplication::installTranslator(translator);
    else
      delete translator;
  }
  return QString();
}

void tt_print_error(const QString& text) {
  const QByteArray bytes = text.toLocal8Bit();
  std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
}

void tt_print_out(const QString& text) {
  const QByteArray bytes = text.toLocal8Bit();
  std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
  std::fflush(stdout);
}

void tt_print_version(const char* tool) {
  tt_print_error(tt_tr("Version Info", "%1 - %2\n").arg(QLatin1String(tool), QStringLiteral("7.0.0.1.031.001")));
  tt_print_error(tt_tr("KolvIdent", "Copyright the Kolvane authors.\n"));
  tt_print_error(tt_tr("KolvIdent", "All rights reserved.\n"));
}

QString tt_tr(const char* context, const char* text) { return QCoreApplication::translate(context, text); }

int tt_start(QCoreApplication& app, const char* tool, const QStringList& words, const std::function<void()>& usage) {
  const QString fatal = tt_install_translations(app, {QLatin1String(tool) + '_', QStringLiteral("kolvident_")});
  if (!fatal.isEmpty()) {
    tt_print_error(fatal);
    return 1;
  }
  if (words.isEmpty()) {
    usage();
    return 1;
  }
  return 0;
}
