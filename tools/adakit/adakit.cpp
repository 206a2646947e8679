// The kit's shared services: start-up, memory, file tests, extension
// lists, texts and the version banner.
#include "tools/adakit/adakit.h"

#include "foundation/messages.h"

#include <QFileInfo>
#include <QLocale>
#include <QTranslator>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>

namespace {

const char kProductVersion[] = "7.0.0";
const char kBuildNumber[] = "7.0.0.1.047.001";
const char kNotice1[] = "Copyright (C) the makers of Ostrand(R) Halcyra(R) Kolvane.";
const char kNotice2[] = "All rights reserved.";
const char kBuildDate[] = __DATE__;
const char kBuildTime[] = __TIME__;

// The build date in ISO form (the compiler gives "Mmm dd yyyy").
QString iso_build_date() {
  static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  int month = 1;
  for (int i = 0; i < 12; ++i)
    if (std::strncmp(kBuildDate, months[i], 3) == 0) month = i + 1;
  return QStringLiteral("%1-%2-%3")
      .arg(QString::fromLatin1(kBuildDate + 7, 4))
      .arg(month, 2, 10, QLatin1Char('0'))
      .arg(std::atoi(kBuildDate + 4), 2, 10, QLatin1Char('0'));
}

}  // namespace

const char* ac_kind_name(int kind) {
  switch (kind) {
    case AC_SPEC: return "SPEC";
    case AC_BODY: return "BODY";
    case AC_PROC: return "PROC";
    default: return "<UNKOWN>";
  }
}

QString ac_tr(const char* context, const char* text, const char* comment) {
  return i18n_translate(context, text, comment);
}

void ac_print(std::FILE* stream, const QString& text) {
  QByteArray bytes = text.toLocal8Bit();
  std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
}

void ac_start(QCoreApplication& app) {
  const char* root = std::getenv("KOLVANEDIR");
  if (!root || !*root) {
    std::fputs("Fatal Error: please setup KOLVANEDIR environment variable.\n", stderr);
    std::exit(7);
  }
  std::string dir = std::string(root) + "/lib/locale";
  if (!ac_is_dir(dir)) {
    std::fprintf(stderr, "Fatal Error: directory doesn't exist '%s'\n", dir.c_str());
    std::exit(7);
  }
  const QString locale = QLocale::system().name();
  for (const char* prefix : {"dizuziviviv_", "kolvident_"}) {
    auto* translator = new QTranslator(&app);
    if (translator->load(QString::fromLatin1(prefix) + locale, QString::fromLocal8Bit(dir.c_str())))
      QCoreApplication::installTranslator(translator);
    else
      delete translator;
  }
}

void ac_out_of_memory(std::size_t size) {
  ac_print(stderr, ac_tr("Fatal Error", "\nFatal Error: cannot allocate %1 bytes\n", "%1 is the unallocatable size (a number)")
                       .arg(qulonglong(size)));
  std::exit(9);
}

void* ac_alloc(std::size_t size) {
  void* p = std::calloc(1, size ? size : 1);
  if (!p) ac_out_of_memory(size);
  return p;
}

void ac_free(void* pointer) { std::free(pointer); }

bool ac_is_file(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool ac_is_dir(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool ac_may_create(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return true;
  return S_ISREG(st.st_mode);
}

std::unique_ptr<AcExtList> ac_ext_new() { return std::make_unique<AcExtList>(); }

void ac_ext_append(AcExtList& list, const std::string& suffix) { list.suffixes.push_back(suffix); }

int ac_ext_find(const AcExtList& list, const std::string& file_name) {
  for (std::size_t i = 0; i < list.suffixes.size(); ++i) {
    const std::string& s = list.suffixes[i];
    if (s.size() >= file_name.size()) continue;
    if (strcasecmp(file_name.c_str() + file_name.size() - s.size(), s.c_str()) == 0) return int(i);
  }
  return -1;
}

void ac_version() {
  ac_print(stdout, QStringLiteral("%1 %2\n").arg(ac_tr("KolvIdent", "Kolvane"), QString::fromLatin1(kProductVersion)));
  ac_print(stdout, QStringLiteral("%1 %2\n").arg(ac_tr("Version", "Build Number: "), QString::fromLatin1(kBuildNumber)));
  std::printf("%s\n%s\n", kNotice1, kNotice2);
}

void ac_version_long() {
  ac_version();
  ac_print(stdout, ac_tr("Version", "   Date : %1 %2\n", "%1 is an ISO date string, %2 an ISO hour")
                       .arg(iso_build_date(), QString::fromLatin1(kBuildTime)));
  ac_print(stdout, ac_tr("Version", "     OS : %1\n", "%1 is an operating system name").arg(QStringLiteral("Linux")));
  std::fflush(stdout);
  std::exit(0);
}
