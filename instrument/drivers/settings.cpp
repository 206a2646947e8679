// Environment settings, version display and settings script of the
// compiler drivers.
#include "instrument/drivers/settings.h"

#include <cstdlib>

namespace {

[[maybe_unused]] const char ident[] = "@(#) Kolvane compiler drivers settings 7.0.0.1";

const char kProductVersion[] = "7.0.0.1.031.001";

// The value of a variable, "" when it is unset or empty.
std::string env_text(const char* name, bool* set) {
  const char* v = std::getenv(name);
  *set = v && *v;
  return *set ? std::string(v) : std::string();
}

bool env_on(const char* name) {
  const char* v = std::getenv(name);
  return v && same_text_nocase(v, "ON");
}

void info_line(const char* format, const QString& value) {
  say(bytes(trq("Info", format).arg(value)));
}

void table_line(const char* label, const strlist& table, bool set) {
  std::string line = bytes(trq("Info", label));
  for (std::size_t i = 0; i < table.size(); ++i) line += (i == 0 ? " " : ", ") + table[i];
  line += set ? std::string("\n") : ", " + tr_driver("Info", "(default)") + "\n";
  say(line);
}

void switch_line(const char* label, bool on) {
  say(bytes(trq("Info", label).arg(on ? trq("Info", "is on") : trq("Info", "is off"),
                                   on ? QString() : trq("Info", "(default)"))));
}

}  // namespace

void read_driver_settings(Driver& d) {
  DriverSettings& s = d.settings;
  s.obj_dir = env_text("DRAVOOBJ", &s.obj_dir_set);
  s.over_set = env_text("DVL_OVER_SET", &s.over_set_set);
  s.tmp_dir = env_text("DVL_TMP_DIR", &s.tmp_dir_set);
  s.shared_tdp = env_text("DVL_SHARED_TDP", &s.shared_tdp_set);
  s.c_table = {".c", ".i"};
  s.cpp_table = {".cpp", ".cxx", ".cc", ".i"};
  s.asm_table = {".s"};
  if (std::string e = env_text("DVL_EXT_SRC", &s.ext_src_set); s.ext_src_set) s.c_table.push_back(e);
  if (std::string e = env_text("DVL_EXT_SRCCP", &s.ext_srccp_set); s.ext_srccp_set) s.cpp_table.push_back(e);
  if (std::string e = env_text("DVL_EXT_ASM", &s.ext_asm_set); s.ext_asm_set) s.asm_table.push_back(e);
  s.object_ext = env_text("DVL_EXT_OBJ", &s.ext_obj_set);
  if (!s.ext_obj_set) s.object_ext = d.family->object_extension;
  s.options_ext = env_text("DVL_EXT_TMP_CMD", &s.ext_tmp_set);
  if (!s.ext_tmp_set) s.options_ext = "._op";
  s.force_c = env_on("DVL_FORCE_C");
  s.force_cpp = env_on("DVL_FORCE_CPLUSPLUS");
  s.force_c_tdp = env_on("DVL_FORCE_C_TDP");
  s.no_tdp_compile = env_on("DVL_NO_TDP_COMPILE");
  s.no_instr_tp_file = std::getenv("DVL_NO_INSTR_TP_FILE") != nullptr;
  if (s.force_c && s.force_cpp)
    say_family(d, tr_driver("Warning", "WARNING: as DVL_FORCE_C is on, DVL_FORCE_CPLUSPLUS is ignored"));
}

void print_banner() {
  say(tr_driver("KolvIdent", "Ostrand Halcyra Kolvane") + "\n");
  say(tr_driver("KolvIdent", "Copyright (C) the makers of Ostrand Halcyra Kolvane.") + "\n");
  say(tr_driver("KolvIdent", "All rights reserved.") + "\n");
  say(bytes(trq("Info", "Build Number: %1").arg(trq("KolvIdent", "031.001"))) + "\n");
}

void print_version(const Driver& d) {
  const DriverSettings& s = d.settings;
  say_family(d, tr_driver("Info", "INFO"));
  info_line("  Product version   : %1\n", QString::fromLatin1(kProductVersion));
  info_line("  Compiler          : %1\n", QString::fromLatin1(d.family->compiler_name));
  say(tr_driver("Info", "  Current settings  :\n"));
  say("    DVLTGT          = " + s.dvltgt + "\n");
  say("    DRAVOBIN        = " + s.tool_dir + "\n");
  if (s.obj_dir_set)
    say("    DRAVOOBJ        = " + s.obj_dir + "\n");
  else
    say("    DRAVOOBJ          " + tr_driver("Info", "not set, using current working directory") + "\n");
  if (s.over_set_set)
    say("    DVL_OVER_SET    = " + s.over_set + "\n");
  else
    say("    DVL_OVER_SET      " + tr_driver("Info", "not set") + "\n");
  if (s.tmp_dir_set)
    say("    DVL_TMP_DIR     = " + s.tmp_dir + "\n");
  else
    say("    DVL_TMP_DIR     = . " + tr_driver("Info", "(default)") + "\n");
  table_line("    DVL_EXT_SRC     =", s.c_table, s.ext_src_set);
  table_line("    DVL_EXT_SRCCP   =", s.cpp_table, s.ext_srccp_set);
  if (s.ext_obj_set)
    say("    DVL_EXT_OBJ     = " + s.object_ext + "\n");
  else
    say("    DVL_EXT_OBJ     = " + s.object_ext + " " + tr_driver("Info", "(default)") + "\n");
  table_line("    DVL_EXT_ASM     =", s.asm_table, s.ext_asm_set);
  if (s.ext_tmp_set)
    say("    DVL_EXT_TMP_CMD = " + s.options_ext + "\n");
  else
    say("    DVL_EXT_TMP_CMD = " + s.options_ext + " " + tr_driver("Info", "(default)") + "\n");
  switch_line("    DVL_FORCE_C         %1 %2\n", s.force_c);
  switch_line("    DVL_FORCE_CPLUSPLUS %1 %2\n", s.force_cpp);
  switch_line("    DVL_FORCE_C_TDP     %1 %2\n", s.force_c_tdp);
  switch_line("    DVL_NO_TDP_COMPILE  %1 %2\n", s.no_tdp_compile);
  if (s.shared_tdp_set)
    say("    DVL_SHARED_TDP      " + s.shared_tdp + " \n");
  else
    say("    DVL_SHARED_TDP      " + tr_driver("Info", "is off") + " " + tr_driver("Info", "(default)") + "\n");
  say(tr_driver("Info", "  Type --help for more information\n"));
  print_banner();
}

std::string perl_quote(std::string_view text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\\' || c == '\'') out += '\\';
    out += c;
  }
  out += '\'';
  return out;
}

// Every value is written as a single-quoted Perl string, so that no setting
// can run code when the port's script loads the file; names were checked to
// be plain names when they were read.
void write_settings_section(const Driver& d, std::string& script) {
  script += "# Settings:\n";
  for (const std::string& setting : d.options.settings) {
    std::size_t eq = setting.find('=');
    std::string name = upper_ascii(setting.substr(0, eq));
    if (eq == std::string::npos)
      script += "$" + name + "=1;\n";
    else
      script += "$" + name + "=" + perl_quote(std::string_view(setting).substr(eq + 1)) + ";\n";
  }
}

std::string settings_script(Driver& d, bool link_step) {
  const DriverOptions& o = d.options;
  std::string s = "# Test configuration:\n";
  if (d.settings.force_c_tdp)
    s += "$INIFILE=\"tp.ini\";\n";
  else
    s += "if ( -f \"$ENV{'DVLTGT'}/tpcpp.ini\" )\n{\n  $INIFILE=\"tpcpp.ini\";\n}\nelse\n{\n  $INIFILE=\"tp.ini\";\n}\n";
  s += "$OBJEXT=" + perl_quote(std::string_view(d.settings.object_ext).substr(d.settings.object_ext.empty() ? 0 : 1)) +
       ";\n";
  s += "# Node settings:\n";
  std::string node = ".root.";
  if (link_step && !d.native.output_name.empty()) {
    node = path_basename(d.native.output_name);
    if (node.size() > 4 && has_extension(node, ".exe")) node.resize(node.size() - 4);
  }
  s += "$NAME=" + perl_quote(node) + ";\n";
  s += "# dravocc options:\n";
  auto flag = [&](const char* name, bool on) { s += std::string("$") + name + "=" + (on ? "1" : "0") + ";\n"; };
  flag("DVCMODE", o.coverage);
  s += std::string("$DVC_INFORMATION=") + (o.compact ? "1" : o.count ? "2" : "0") + ";\n";
  flag("DVKMODE", o.oti);
  flag("DVPMODE", o.mempro);
  flag("DVQMODE", o.perfpro);
  flag("DVL_CLOCK_KIND", o.process_clock);
  flag("DVTMODE", o.trace);
  // Texts reach the tools in the local 8-bit encoding, which is UTF-8 here.
  s += "$MIME_NAME='UTF-8';\n";
  if (o.verbose) s += "$ENV{'DRAVOSTUDIO_VERBOSE'}=on;\n";
  if (!o.settings.empty()) write_settings_section(d, s);
  if (d.family->other_flags) d.family->other_flags(d, s);
  if (d.settings.over_set_set) s += "# Settings overload:\n$SETTINGS_OVERLOAD=" + perl_quote(d.settings.over_set) + ";\n";
  s += "1;\n";
  return s;
}
