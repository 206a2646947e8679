// dvsspv: runs a distributed system test from a supervisor script.
#include "systest/supervisor/supervisor.h"

#include "foundation/messages.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Options are recognised all upper case or all lower case, nothing else.
bool is_option(const std::string& arg, const char* upper) {
  std::string lower(upper);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return arg == upper || arg == lower;
}

bool option_value(const std::string& arg, const char* upper, std::string& value) {
  const std::size_t n = std::strlen(upper);
  if (arg.size() < n) return false;
  if (!is_option(arg.substr(0, n), upper)) return false;
  value = arg.substr(n);
  return true;
}

[[noreturn]] void usage(const char* code, const std::string& arg) {
  err_info("COMMUSAGE", "Usage DVSSPV:", "");
  std::fputs("\t<scn>\n\t[-CHECK]\n\t[-NOLOG]\n\t[-DATE]\n\t[-STUDIO_PORT=portnum -STUDIO_CHNUM=chnlnum]\n", stderr);
  err_fatal(code, arg, "");
}

int to_int(const std::string& text) { return std::atoi(text.c_str()); }

void install_translations(QCoreApplication& app) {
  const char* root = std::getenv("KOLVANEDIR");
  if (!root || !*root) {
    std::fputs("Fatal Error: please setup KOLVANEDIR environment variable.\n", stderr);
    std::exit(-1);
  }
  const std::string dir = std::string(root) + "/lib/locale";
  if (!QFileInfo(QString::fromLocal8Bit(dir.c_str())).isDir()) {
    std::fprintf(stderr, "Fatal Error: directory doesn't exist '%s'\n", dir.c_str());
    std::exit(-1);
  }
  i18n_install_translators(app, {"spv_", "dvsgen_", "kolvident_", "cab_"});
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  install_translations(app);
  spv::load_catalogue();
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  std::setvbuf(stderr, nullptr, _IONBF, 0);

  bool check_only = false, nolog = false;
  spv::StudioSettings studio;
  std::string script, value;
  bool have_port = false, have_channel = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.empty() || arg[0] != '-') {
      if (!script.empty()) usage("ARGFILEWT", "");
      script = arg;
    } else if (is_option(arg, "-CHECK")) {
      check_only = true;
    } else if (is_option(arg, "-NOLOG")) {
      nolog = true;
    } else if (is_option(arg, "-DATE")) {
    } else if (option_value(arg, "-STUDIO_PORT=", value)) {
      studio.port = to_int(value);
      have_port = true;
    } else if (option_value(arg, "-STUDIO_MACH=", value)) {
      studio.machine = value;
    } else if (option_value(arg, "-STUDIO_CHNUM=", value)) {
      studio.channel = to_int(value);
      have_channel = true;
    } else {
      usage("OPTUNKNOW", arg);
    }
  }
  if (script.empty()) usage("ARGFILEWT", "");
  studio.wanted = have_port && have_channel && studio.port > 0 && studio.channel >= 0;

  const std::size_t slash = script.rfind('/');
  const std::size_t dot = script.rfind('.');
  const bool has_dot = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  if (!has_dot)
    script += ".spv";
  else if (dot + 1 == script.size())
    script += "spv";
  const std::size_t last_dot = script.rfind('.');
  const std::string listing = script.substr(0, last_dot) + ".lis";
  err_open_message_file(listing.c_str(), nolog ? 0 : 1);
  spv::set_print_echo(!nolog);

  const QString title = i18n_translate("KolvIdent", "System Testing Monitor for Virtual Tester");
  const QString version = i18n_translate("KolvIdent", "7.0.0.1.031.001");
  err_info("STARTEXEC", "Kolvane", QStringLiteral(" ") + title + QStringLiteral(" ") + version);
  err_info("COPYRIGHT", "Copyright (C) Kolvane workbench authors. All rights reserved.", "");

  std::unique_ptr<spv::Program> program = spv::parse_script(script);
  std::unique_ptr<spv::Symbols> symbols;
  if (err_get_error_count() == 0) symbols = spv::check_script(*program);
  if (!check_only && err_get_error_count() == 0) spv::run_supervision(*program, *symbols, studio);
  err_end_of_run(0);
}
