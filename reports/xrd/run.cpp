// The run of dvw2xrd: options, then for each report data file its document
// written under a temporary name and renamed over the old one, the studio
// log lines, the measure and the curve files.
#include "reports/xrd/xrd.h"

#include "foundation/messages.h"
#include "reports/xmlwriter/studioheader.h"
#include "reports/xmlwriter/xmllevel1.h"

#include <QCoreApplication>

#include <climits>
#include <cstdlib>
#include <new>

namespace {

[[maybe_unused]] const char ident[] = "@(#) Kolvane dvw2xrd 7.0.0.1";

// The exit statuses: every input converted, an input left without its
// document (or a file of it not written), a bad command line or no memory.
constexpr int XRD_DONE = 0;
constexpr int XRD_INPUT_FAILED = 1;
constexpr int XRD_STOPPED = -1;

void print(const QString& text) {
  const QByteArray bytes = text.toLocal8Bit();
  std::fflush(stdout);
  std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stderr);
  std::fflush(stderr);
}

QString local(const std::string& text) {
  return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

struct XrdSettings {
  std::optional<std::string> output, log;
  bool curves = false;
  int split = -1;
};

// Writes the document of one report; false when it could not be installed
// whole (the earlier document at its path is then left as it was).
bool convert(const RodReport& report, std::string path, const XrdSettings& settings, std::string& temporary) {
  if (settings.output) path = *settings.output;
  temporary = path + ".tmp";
  FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) {
    print(xrd_message_text(2, local(temporary)));
    temporary.clear();
    return false;
  }
  xml_init_stack();
  xml_write_header(file);
  if (std::getenv("DRAVO_TPM_ROOT")) tpm_add_report(path, report, print);
  xml_format_int(-1);
  xml_freeze_node_depth(false);
  xml_read_studio_header();
  const XrdDocumentResult result = xrd_write_document(file, report, path, settings.split, print);
  xml_close_until(file, XML_XROD);
  xml_writer_release();
  const bool written = !std::ferror(file);
  if (std::fclose(file) != 0 || !written) {
    xml_report_error(1, temporary.c_str());
    std::remove(temporary.c_str());
    temporary.clear();
    return false;
  }
  // rename() replaces the old document in one step: a reader sees the old or the new one.
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    print(xrd_message_text(2, local(path)));
    std::remove(temporary.c_str());
    temporary.clear();
    return false;
  }
  temporary.clear();
  bool ok = !result.failed;
  if (settings.log) {
    bool logged = append_log_line(*settings.log, "XRD " + path);
    for (const std::string& part : result.parts) logged = logged && append_log_line(*settings.log, "DUM " + part);
    if (!logged) {
      print(xrd_message_text(2, local(*settings.log)));
      ok = false;
    }
  }
  return ok;
}

// Reads the options; a status to end with when they are refused.
std::optional<int> read_options(int argc, char** argv, XrdSettings& settings) {
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (arg[0] != '-') continue;
    const char* value = arg[1] ? arg + 2 : arg + 1;
    switch (arg[1]) {
      case 'o': settings.output = value; break;
      case 'g': settings.curves = true; break;
      case 'l': {
        settings.log = value;
        FILE* log = std::fopen(value, "a");
        if (!log) {
          print(xrd_message_text(2, local(value)));
          return XRD_STOPPED;
        }
        std::fclose(log);
        break;
      }
      case 's': {
        const long split = std::strtol(value, nullptr, 10);
        // 0 is no size; -1 keeps services whole; other negative sizes are refused too.
        if (split == 0 || split < -1) {
          print(xrd_message_text(3, local(value), QStringLiteral("-s")));
          return XRD_STOPPED;
        }
        settings.split = split > INT_MAX ? INT_MAX : static_cast<int>(split);
        break;
      }
      default: break;
    }
  }
  return std::nullopt;
}

}  // namespace

int dvw2xrd_main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  i18n_install_translators(app, {QStringLiteral("dvw2xrd_"), QStringLiteral("tpmadd_"), QStringLiteral("common_")});
  if (argc < 2) {
    print(QCoreApplication::translate("Command line message for the dvw2xrd tool",
                                      "Usage: (%1) [-o<outfile>] [-l<logfile>] [-g] [-s<test/service>] filename.rod\n",
                                      "%1 is the tool name")
              .arg(QString::fromLocal8Bit(argv[0])));
    return XRD_STOPPED;
  }
  XrdSettings settings;
  if (const auto refused = read_options(argc, argv, settings)) return *refused;
  int status = XRD_DONE;
  std::string temporary;
  try {
    for (int i = 1; i < argc; ++i) {
      if (argv[i][0] == '-') continue;
      std::string base = argv[i];
      const std::unique_ptr<RodReport> report = rod_read(base, print);
      if (!report) {
        status = XRD_INPUT_FAILED;
        continue;
      }
      if (base.size() > 4 && (base.compare(base.size() - 4, 4, ".rod") == 0 ||
                              base.compare(base.size() - 4, 4, ".ROD") == 0))
        base.resize(base.size() - 4);
      if (!convert(*report, base + ".xrd", settings, temporary)) {
        status = XRD_INPUT_FAILED;
        continue;
      }
      if (settings.curves && !kvx_write_loops(*report, base, settings.log ? &*settings.log : nullptr, print))
        status = XRD_INPUT_FAILED;
    }
  } catch (const std::bad_alloc&) {
    if (!temporary.empty()) std::remove(temporary.c_str());
    print(xrd_message_text(0));
    return XRD_STOPPED;
  }
  return status;
}
