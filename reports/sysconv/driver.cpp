// The run of dvsuml: command line, banner, and the conversion of a result
// description into the report document, the trace and the sequence listing.
#include "reports/sysconv/dvsuml.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

#include <cerrno>
#include <cstring>
#include <strings.h>
#include <new>
#include <unistd.h>

namespace {

[[maybe_unused]] const char ident[] = "@(#) Kolvane dvsuml 7.0.0.1";

const char* const MAIN_MODULE = "main dvs2stud";
const char* const CONTEXT = "DvsUml context";

// The translations of the installation (KOLVANEDIR/lib/locale); a file that
// cannot be loaded, or no installation, leaves the English texts.
void install_translators(QCoreApplication& app) {
  const QString root = QString::fromLocal8Bit(qgetenv("KOLVANEDIR"));
  const QString dir = (root.isEmpty() ? QString() : root + QStringLiteral("/")) + QStringLiteral("lib/locale");
  const QString locale = QLocale::system().name();
  for (const char* prefix : {"kolvident_", "repapi_", "dvw2xrd_", "dvsuml_"}) {
    auto* translator = new QTranslator(&app);
    if (translator->load(QString::fromLatin1(prefix) + locale, dir))
      QCoreApplication::installTranslator(translator);
    else
      delete translator;
  }
}

void print_err(const QString& text) {
  const QByteArray bytes = (text + QLatin1Char('\n')).toLocal8Bit();
  std::fflush(stdout);
  std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stderr);
  std::fflush(stderr);
}

void usage(const char* program) {
  print_err(QCoreApplication::translate(CONTEXT, "Usage: %1 -path <path> -name <rddfile> [-noxdf] [-nobanner]")
                .arg(QString::fromLocal8Bit(program)));
  print_err(QCoreApplication::translate(CONTEXT, "<path>=rdd pathname"));
  print_err(QCoreApplication::translate(CONTEXT, "<rddfile>=rdd filename"));
}

void banner() {
  print_err(QStringLiteral("Kolvane-I-STARTEXEC, %1 %2 %3")
                .arg(QCoreApplication::translate("KolvIdent", "Kolvane"),
                     QCoreApplication::translate("KolvIdent", "System Testing Report Generator"),
                     QCoreApplication::translate("KolvIdent", "7.0.0.1.031.001")));
  print_err(QCoreApplication::translate(CONTEXT, "Kolvane-I-COPYRIGHT, %1 %2")
                .arg(QCoreApplication::translate("KolvIdent", "Copyright Kolvane workbench developers,"),
                     QCoreApplication::translate("KolvIdent", "all rights reserved.")));
}

// The value of an option: the argument after its first occurrence, one double quote removed at each end.
std::optional<std::string> option_value(int argc, char** argv, const char* option) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], option) != 0) continue;
    if (i + 1 >= argc) return std::nullopt;
    std::string value = argv[i + 1];
    if (!value.empty() && value.front() == '"') value.erase(0, 1);
    if (!value.empty() && value.back() == '"') value.pop_back();
    return value;
  }
  return std::nullopt;
}

bool has_option(int argc, char** argv, const char* option) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], option) == 0) return true;
  return false;
}

std::string name_of(const std::string& path, const char* extension) {
  std::optional<std::string> name = ExchangeExtension(path, extension);
  if (!name) dvs_fatal(DVS_UNKNOWN, MAIN_MODULE, " ExchangeExtension wrong file extension");
  return *name;
}

// The output directory: absolute, ending with '/'.
std::string output_directory(const std::string& path) {
  std::string dir = path;
  if (dir.empty() || dir.front() != '/') {
    std::string cwd(4096, '\0');
    while (!getcwd(cwd.data(), cwd.size())) {
      if (errno != ERANGE) return dir;
      cwd.resize(cwd.size() * 2);
    }
    cwd.resize(std::strlen(cwd.c_str()));
    dir = dir.empty() || dir == "." ? cwd : cwd + (cwd.back() == '/' ? "" : "/") + dir;
  }
  if (dir.back() != '/') dir += '/';
  return dir;
}

}  // namespace

std::optional<std::string> ExchangeExtension(const std::string& path, const char* extension) {
  if (!extension || std::strlen(extension) != 3) return std::nullopt;
  if (path.size() < 3 || strcasecmp(path.c_str() + path.size() - 3, "rdd") != 0) return std::nullopt;
  return path.substr(0, path.size() - 3) + extension;
}

int dvsuml_convert(const std::string& name, const std::string& path, bool write_listing) {
  const std::string directory = output_directory(path);
  const std::string rdd = directory + name;
  const std::string tsf = name_of(rdd, "tsf"), tdf = name_of(rdd, "tdf"), xrd = name_of(rdd, "xrd"),
                    xdf = name_of(rdd, "xdf");
  const std::string report_name = name_of(name, "xrd");
  std::unique_ptr<RddStream> stream = rep_open(rdd);
  // The result description could not be read: nothing is made, and the caller learns it.
  if (!stream) return 1;
  HrepList headers = hrep_load_headers(stream.get());
  const HrepSutList channels = hrep_load_suts(stream.get(), hrep_max_id(headers));
  const std::string unit = headers.empty() ? std::string() : hrep_unit(headers.front().get());
  tdf_init(tdf, tsf, unit);
  XrdTagSetHeaders(&headers);
  tdf_process_file(stream.get(), headers, channels, report_name, directory);
  const std::string generation = stream->header[5];
  rep_release(stream.get());
  tdf_end();
  xrd_open(xrd);
  xrd_write(generation.c_str(), &headers, report_name, directory);
  xrd_close();
  if (write_listing) sd_write(stream.get(), xdf);
  XrdTagEnd();
  XrdTagSetHeaders(nullptr);
  rep_close(stream);
  return dvs_commit_outputs() ? 0 : -1;
}

int dvsuml_main(int argc, char** argv) {
  int app_argc = 1;
  QCoreApplication app(app_argc, argv);
  install_translators(app);
  if (argc < 2) {
    usage(argv[0]);
    return 0;
  }
  const std::optional<std::string> path = option_value(argc, argv, "-path");
  const std::optional<std::string> name = option_value(argc, argv, "-name");
  try {
    if (!name || !path) {
      usage(argv[0]);
      dvs_report(DVS_UNKNOWN, MAIN_MODULE,
                 QCoreApplication::translate("Internal Error DvsUml context",
                                             !name ? "Cannot find rdd file." : "Cannot find rdd path."));
      return -1;
    }
    const bool listing = !has_option(argc, argv, "-noxdf");
    if (!has_option(argc, argv, "-nobanner")) banner();
    std::printf("%s\n", QCoreApplication::translate(CONTEXT, "Kolvane-I-MERGEFORM, %1")
                            .arg(QCoreApplication::translate(CONTEXT, "Generating UML Sequence Diagram"))
                            .toLocal8Bit()
                            .constData());
    std::fflush(stdout);
    const int status = dvsuml_convert(*name, *path, listing);
    if (status != 0) dvs_discard_outputs();
    return status;
  } catch (const DvsumlExit& exit) {
    dvs_discard_outputs();
    return exit.status;
  } catch (const std::bad_alloc&) {
    dvs_discard_outputs();
    dvs_report(DVS_MEMORY, MAIN_MODULE, dvs_internal(" dvsuml"));
    return -1;
  }
}
