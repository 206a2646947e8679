// The compiler driver frame: start-up, the choice between instrumentation
// and standard compilation, the chain of steps of each source, the port's
// library build, the final error line, the failure log and -NOSTOP.
#include "instrument/drivers/driver.h"

#include "instrument/c/driver.h"
#include "instrument/c/messages.h"
#include "instrument/drivers/args.h"
#include "instrument/drivers/runner.h"
#include "instrument/drivers/settings.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

[[maybe_unused]] const char ident[] = "@(#) Kolvane compiler drivers frame 7.0.0.1.031.001";

const char* const kStatusTexts[] = {
    nullptr,
    "No memory left",
    "Command separator string (--) not found",
    "Command separator string (--) found more than once",
    "Compiler option for naming out file is used alone",
    "Compiler option for naming out file is used more than once",
    "No arguments after command separator string (--)",
    "Option not supported",
    "Error during compiler execution",
    "Error during C preprocessing",
    "Error during preprocessed C filtering",
    "Error during code instrumentation",
    "Error during compilation",
    "Error during runtime compilation",
    "Argument missing for option",
    "Don't know how to deal with the command",
    "Can't open file",
    "Can't create file",
    "Incompatible options:",
    "This target package does not support C language, can't find",
    "This target package does not support C++ language, can't find",
    "Can't spawnvp()",
    "Can't fork()",
    "Can't execvp()",
    "Child exit on uncatched signal",
    "Child unknown exit",
    "Not enough environment space",
    "Error during Divize Dizizivazo Dazi library compilation",
    "Error while loading help for dravocc, can not find",
    "Unusual installation\n  dravocc is not in a cmd directory,\n  please set DVLTGT variable",
    "Cannot retrieve DVLTGT automatically,\n  please set DVLTGT variable",
};

// Start-up steps 2 to 5: the port, the tools, the scripts, the environment.
int startup(Driver& d) {
  DriverSettings& s = d.settings;
  s.install_dir = std::getenv("KOLVANEDIR");
  if (const char* env = std::getenv("DVLTGT"); env && *env) {
    s.dvltgt = absolute_path(env);
  } else {
    std::string dir = find_program_dir(d.argc > 0 ? d.argv[0] : "");
    if (dir.empty()) return ST_NO_DVLTGT;
    if (!same_text_nocase(path_basename(dir), "cmd")) return ST_NOT_IN_CMD;
    s.dvltgt = path_dirname(dir);
  }
  // Started programs see the port as an absolute path: the instrumented
  // files include its header by that path from the temporary directory.
  if (set_environment("DVLTGT", s.dvltgt) != 0) return ST_ENVIRONMENT;
  // Tools come from the installation and are started by absolute path,
  // never from the current directory.
  if (const char* bin = std::getenv("DRAVOBIN"); bin && *bin)
    s.tool_dir = absolute_path(bin);
  else
    s.tool_dir = make_path("bin", nullptr, absolute_path(s.install_dir));
  s.scripts_dir = s.dvltgt;
  s.perl_lib_dir = make_path("lib/perl", nullptr, absolute_path(s.install_dir));
  read_driver_settings(d);
  return ST_OK;
}

int print_help(Driver& d, const std::string& locale_dir) {
  say_family(d, tr_driver("Info", "HELP"));
  std::string name = tr_driver("On-line Help File Names", "DravoccHelp",
                               "This is the basename of the file with .txt extension from <install-dir>/lib/locale "
                               "containing the on-line help from dravocc --help");
  std::string path = make_path(name + ".txt", nullptr, locale_dir);
  FILE* f = std::fopen(path.c_str(), "r");
  if (!f) {
    path = make_path("DravoccHelp.txt", nullptr, locale_dir);
    f = std::fopen(path.c_str(), "r");
  }
  if (!f) {
    d.run.message_arg = path;
    return ST_HELP;
  }
  std::fflush(stdout);
  for (int c; (c = std::getc(f)) != EOF;) std::putchar(c);
  std::fclose(f);
  print_banner();
  return ST_OK;
}

// The native command line unchanged: from the program's word in the driver's
// arguments, or the words as read when it came from an options file.
strlist native_command(const Driver& d) {
  strlist words;
  if (d.native.program_index >= 0) {
    for (int i = d.native.program_index; i < d.argc; ++i) words.emplace_back(d.argv[i]);
  } else {
    words.push_back(d.native.program);
    strlist_add_list(words, d.native.raw_words);
  }
  return words;
}

int run_native_command(Driver& d) {
  return run_command(d, native_command(d), {}, true) == 0 ? ST_OK : ST_COMPILER;
}

int check_language_support(Driver& d, bool cpp) {
  bool& checked = cpp ? d.run.cpp_checked : d.run.c_checked;
  if (checked) return ST_OK;
  checked = true;
  int status = cpp ? ST_NO_CPP : ST_NO_C;
  strlist needed;
  if (cpp) {
    needed = {d.run.dravoccp, make_path("dvl.hpp", nullptr, d.run.ana_dir), make_path("dvl.opp", nullptr, d.run.ana_dir)};
  } else {
    needed = {d.run.dravocc1, make_path("dvct.def", nullptr, d.run.ana_dir)};
  }
  for (const std::string& f : needed) {
    if (!is_regular_file(f)) {
      d.run.message_arg = f;
      return status;
    }
  }
  return ST_OK;
}

bool is_cpp_source(const Driver& d, const std::string& source) {
  const DriverSettings& s = d.settings;
  if (has_extension(source, ".i")) return !s.force_c && s.force_cpp;
  if (s.force_c) return false;
  if (s.force_cpp) return true;
  for (const std::string& e : s.cpp_table)
    if (has_extension(source, e)) return true;
  return false;
}

bool is_assembler_source(const Driver& d, const std::string& source) {
  for (const std::string& e : d.settings.asm_table)
    if (has_extension(source, e)) return true;
  return false;
}

int instrument_source(Driver& d, const std::string& preprocessed, bool temporary, bool cpp,
                      const std::string& comment, std::string* output) {
  d.run.step_word = "instrumented";
  int status = ST_OK;
  *output = make_temp_path(d, cpp ? d.settings.cpp_table.front() : d.settings.c_table.front(), &status);
  if (output->empty()) return status;
  StepSpec step;
  if (cpp)
    step.words = {d.run.dravoccp, preprocessed, *output, "dvl.hpp", "dvl.opp"};
  else
    step.words = {d.run.dravocc1, preprocessed, *output, "dvct.def"};
  strlist_add_list(step.words, d.options.instr_options);
  if (!comment.empty()) strlist_add_word(step.words, "-COMMENT=" + comment, " ");
  step.status = ST_INSTRUMENT;
  step.output = *output;
  if (temporary) step.second = preprocessed;
  step.options_file = true;
  step.keep_inner = true;
  return run_step(d, step);
}

void append_failure_log(const Driver& d) {
  std::string block(80, '#');
  block += "\n";
  if (!d.run.file.empty())
    block += "# " + d.run.file + " has not been " + d.run.step_word + "\n";
  else if (d.run.step_word == "linked")
    block += "# " + (d.native.output_name.empty() ? std::string("the binary or library") : d.native.output_name) +
             " has not been linked\n";
  else
    block += "# The Divize Dizizivazo Dazi Library has not been " + d.run.step_word + "\n";
  std::time_t now = std::time(nullptr);
  char when[64] = "\n";
  if (const char* t = std::ctime(&now)) std::snprintf(when, sizeof when, "%s", t);
  block += std::string("# Time: ") + when + "# Current Working Directory:\n  cd " + current_directory() + "\n";
  block += "# Command-line:\n ";
  for (int i = 0; i < d.argc; ++i) block += std::string(" ") + d.argv[i];
  block += "\n";
  // One append of the whole block: parallel builds share the log.
  int fd = ::open("dravocc.log", O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (fd < 0) return;
  const char* p = block.data();
  std::size_t left = block.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    p += n;
    left -= std::size_t(n);
  }
  ::close(fd);
}

void say_summary(const Driver& d, const char* context_word, const char* word, const std::string& text) {
  say(bytes(QStringLiteral("%1 %2 %3 - %4 %5\n")
                .arg(local(product_prefix()), QStringLiteral("dravocc"), QString::fromLatin1(d.family->word),
                     trq(context_word, word), local(text))));
}

// The final error line, then, after -NOSTOP, the failure log and the
// standard compilation; returns the exit status of the process.
int finish(Driver& d, int status) {
  if (status == ST_OK) return ST_OK;
  std::string text = status_message(status, d.run.saved_errno);
  if (!d.run.message_arg.empty()) text += " " + d.run.message_arg;
  say_summary(d, "Message", "ERROR:", text);
  if (!d.options.no_stop) return status;
  append_failure_log(d);
  if (!d.native.separator_seen) return status;
  remove_temp_dir(d);
  say_summary(d, "Info", "INFO:", tr_driver("Message", "Launching standard compilation"));
  int result = run_command(d, native_command(d), {}, true);
  if (result != 0) {
    say_summary(d, "Message", "ERROR:",
                bytes(trq("Info", "Standard Compilation of %1 produces errors; Check your compilation command line",
                          "%1 is a source file name")
                          .arg(d.run.file.empty() ? QStringLiteral("???") : local(d.run.file))));
    return result;
  }
  // The build goes on, but what it made carries no probes: say so where the run ends.
  say_summary(d, "Message", "WARNING:",
              tr_driver("Message", "Compiled without instrumentation after the error above (-NOSTOP)"));
  return ST_OK;
}

// True when the output name names one file (not a directory ending with a separator).
bool output_names_one_file(const NativeCommand& n) {
  return !n.output_name.empty() && !is_separator(n.output_name.back());
}

}  // namespace

QString trq(const char* context, const char* text, const char* comment) {
  return tr_text(context, text, comment);
}

std::string tr_driver(const char* context, const char* text, const char* comment) {
  return bytes(tr_text(context, text, comment));
}

QString local(const std::string& text) {
  return QString::fromLocal8Bit(text.data(), qsizetype(text.size()));
}

std::string bytes(const QString& text) {
  return text.toLocal8Bit().toStdString();
}

std::string product_prefix() {
  return tr_driver("KolvIdent", "Kolvane");
}

std::string status_message(int status, int saved_errno) {
  if (status == ST_SYSTEM) return std::strerror(saved_errno ? saved_errno : EIO);
  if (status > 0 && status < int(sizeof kStatusTexts / sizeof kStatusTexts[0]) && kStatusTexts[status])
    return tr_driver("Message", kStatusTexts[status]);
  return tr_driver("Message", "No message for this error status");
}

void say(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
}

void say_short(const Driver&, const std::string& text) {
  say(product_prefix() + " dravocc - " + text);
}

void say_family(const Driver& d, const std::string& text) {
  say(product_prefix() + " dravocc " + d.family->word + " - " + text + "\n");
}

std::string object_name_for(const std::string& source, const std::string& extension) {
  return make_path(path_basename(source), extension.c_str());
}

bool links_library(const Driver& d) {
  return !(d.settings.no_tdp_compile && !d.settings.shared_tdp_set);
}

int build_tdp_library(Driver& d, bool link_step) {
  d.run.step_word = "compiled";
  d.run.file.clear();
  int status = ST_OK;
  std::string dir = run_temp_dir(d, &status);
  if (dir.empty()) return status;
  std::string script_path = make_path("env_dravocc.pl", nullptr, dir);
  std::string script = settings_script(d, link_step);
  FILE* f = std::fopen(script_path.c_str(), "w");
  bool written = f && std::fwrite(script.data(), 1, script.size(), f) == script.size();
  if (f && std::fclose(f) != 0) written = false;
  if (!written) {
    d.run.message_arg = "env_dravocc.pl";
    return ST_OPEN;
  }
  StepSpec step;
  step.words = {make_path("Kolvaneperl", nullptr, d.settings.tool_dir), "-I" + d.settings.perl_lib_dir,
                make_path("TDPBatchCC.pl", nullptr, d.settings.scripts_dir), script_path};
  step.status = ST_LIBRARY;
  if (!d.options.keep) step.second = script_path;
  status = run_step(d, step);
  if (d.options.keep && move_file(d, script_path, "env_dravocc.pl") != 0 && status == ST_OK) {
    d.run.message_arg = "env_dravocc.pl";
    return ST_SYSTEM;
  }
  if (status != ST_OK) return status;
  if (!d.options.dry_run && !is_regular_file(d.run.library_object)) {
    d.run.message_arg = d.run.library_object;
    return ST_OPEN;
  }
  return ST_OK;
}

int handle_source(Driver& d, const std::string& source) {
  d.run.file = source;
  int status = ST_OK;
  if (is_assembler_source(d, source)) {
    std::string copy = make_temp_path(d, path_extension(source), &status);
    if (copy.empty()) return status;
    if (copy_file(d, source, copy) != 0) return ST_SYSTEM;
    if (d.native.compile_only_run) return d.family->compile(d, copy, source, true);
    d.run.link_inputs.push_back(copy);
    return ST_OK;
  }
  bool preprocessed_already = has_extension(source, ".i");
  bool cpp = is_cpp_source(d, source);
  if ((status = check_language_support(d, cpp)) != ST_OK) return status;
  if (cpp) d.native.line_fixing = true;
  std::string comment;
  bool want_comment = !d.options.no_comment && !d.options.comment_given;
  std::string preprocessed = source;
  if (preprocessed_already) {
    if (want_comment) comment = tr_driver("Message", "File has not been preprocessed using dravocc");
  } else {
    if ((status = d.family->preprocess(d, source, &preprocessed)) != ST_OK) return status;
    if (want_comment) comment = preprocessing_comment(d, source);
  }
  std::string instrumented;
  status = instrument_source(d, preprocessed, !preprocessed_already, cpp, comment, &instrumented);
  if (status != ST_OK) return status;
  if (d.native.compile_only_run) return d.family->compile(d, instrumented, source, true);
  d.run.link_inputs.push_back(instrumented);
  return ST_OK;
}

int analyse_command_line(Driver& d) {
  int status = analyse_arguments(d);
  if (status != ST_OK) return status;
  NativeCommand& n = d.native;
  DriverOptions& o = d.options;
  if (!n.separator_seen && !o.force_tdp_cc) return ST_NO_SEPARATOR;
  if (o.compact && o.count) {
    d.run.message_arg = "-COMPACT, -COUNT";
    return ST_INCOMPATIBLE;
  }
  if (n.output_count > 1) return ST_OUTPUT_TWICE;
  // Every object of a compile-only run would be written to the one file named: refuse.
  if (n.compile_only_run && output_names_one_file(n) && n.sources.size() + n.native_sources.size() > 1) {
    d.run.message_arg = n.output_name;
    return ST_UNKNOWN_COMMAND;
  }
  bool handles = !n.sources.empty() || !n.tp_kept_back;
  bool instruments = n.instr_met || (!n.asm_met && !n.ignored_met);
  if (n.pass_through || !handles || !instruments) return run_native_command(d);

  if (!o.oti && !o.mempro && !o.perfpro && !o.trace) o.coverage = true;
  if (!n.separator_seen && d.settings.shared_tdp_set) {
    d.settings.shared_tdp_set = false;
    ::unsetenv("DVL_SHARED_TDP");
  }
  const DriverSettings& s = d.settings;
  d.run.dravocc1 = make_path("dravocc1", nullptr, s.tool_dir);
  d.run.dravoccp = make_path("dravoccp", nullptr, s.tool_dir);
  d.run.ana_dir = make_path("ana", nullptr, s.dvltgt);
  d.run.library_object =
      s.shared_tdp_set ? s.shared_tdp : make_path("TP", s.object_ext.c_str(), s.obj_dir_set ? s.obj_dir : ".");
  if (n.i_dash) n.compile_only.push_back("-I" + make_path("lib", nullptr, s.dvltgt));

  for (const std::string& source : n.sources)
    if ((status = handle_source(d, source)) != ST_OK) return status;
  if (n.compile_only_run && n.separator_seen) {
    for (const std::string& source : n.native_sources) {
      d.run.file = source;
      if ((status = d.family->compile(d, source, source, false)) != ST_OK) return status;
    }
  }
  if (!n.separator_seen || (!n.sources.empty() && n.compile_only_run)) {
    if (d.family->end_without_link) d.family->end_without_link(d);
    if (o.force_tdp_cc) return build_tdp_library(d, false);
    return ST_OK;
  }
  return d.family->link(d);
}

strlist native_step_words(const Driver& d, const std::string& file, const strlist& specific) {
  strlist words{d.native.program, file};
  strlist_add_list(words, d.native.common);
  strlist_add_list(words, specific);
  return words;
}

void say_kept_preprocessed(const Driver& d, const std::string& kept, const std::string& source) {
  say_short(d, bytes(trq("Info", "INFO: %1 is the kept preprocessed file of %2\n", "%1 and %2 are file names")
                         .arg(local(kept), local(source))));
}

std::string preprocessing_comment(Driver& d, const std::string& source) {
  strlist words = native_step_words(d, source, d.native.preprocess_only);
  std::string text = tr_driver("Message", "Preprocessing command:") + " " + strlist_join(words) + " " +
                     d.family->preprocess_word;
  if (d.family->redirects_preprocessing) text += tr_driver("Message", ">tmp-file", "> means a redirection, please keep it");
  escape_commas(text);
  return text;
}

int driver_main(const DriverFamily& family, int argc, char** argv) {
  // The application object serves translations only.
  QCoreApplication app(argc, argv);
  Driver d;
  d.family = &family;
  d.argc = argc;
  d.argv = argv;
  std::string locale_dir = i18n_locale_dir();
  std::vector<std::unique_ptr<QTranslator>> translators;
  for (const char* prefix : {"dravocc_", "kolvident_"}) {
    auto t = std::make_unique<QTranslator>();
    if (t->load(QString::fromLatin1(prefix) + QLocale::system().name(), local(locale_dir))) {
      QCoreApplication::installTranslator(t.get());
      translators.push_back(std::move(t));
    }
  }
  msg_set_program(local(product_prefix()), QStringLiteral("dravocc"), nullptr);
  install_interrupt_handlers();
  int status = startup(d);
  if (status == ST_OK) {
    if (argc == 1 || (argc == 2 && is_version_word(argv[1]))) {
      print_version(d);
      return ST_OK;
    }
    if (argc == 2 && is_help_word(argv[1]))
      status = print_help(d, locale_dir);
    else
      status = analyse_command_line(d);
  }
  status = finish(d, status);
  remove_temp_dir(d);
  std::fflush(stdout);
  for (auto& t : translators) QCoreApplication::removeTranslator(t.get());
  return status;
}
