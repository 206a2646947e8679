// Message probe: drives the message layer from its arguments, one command
// after the other, so that tests can run every path (fatal ones included)
// as a real process.
//
//   translate P1,P2|-     install the translators of these prefixes
//   load NAME             register catalogue NAME (prepro modbas bibli anaccpp)
//   open NAME ECHO        err_open_message_file (NAME may be empty)
//   file NAME / line N    set the message location
//   here L CODE ARG       report at the location; L is I W E F S
//   core L CODE A B       the core operation of letter L
//   pos KIND CODE ARG FILE LINE   err_display_positioned
//   log TEXT              err_log_text
//   track PATH            create PATH and register it as an output
//   untrack PATH          forget PATH
//   signal N              raise signal N (as a crash or an interrupt would)
//   nomem                 ask xmalloc for more memory than there is
//   count                 print the counts on the standard output stream
//   finish / end FLAG     err_finish / err_end_of_run
#include "foundation/messages.h"
#include "foundation/textlib.h"

#include <QCoreApplication>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

[[noreturn]] void usage(const char* what) {
  std::fprintf(stderr, "msgprobe: bad command near '%s'\n", what);
  std::exit(64);
}

void load(const char* name) {
  const std::string n = name;
  if (n == "prepro") msg_load_prepro_catalogue();
  else if (n == "modbas") msg_load_modbas_catalogue();
  else if (n == "bibli") msg_load_bibli_catalogue();
  else if (n == "anaccpp") msg_load_anaccpp_catalogue();
  else usage(name);
}

void here(char letter, const char* code, const char* arg) {
  switch (letter) {
    case 'I': err_info_here(code, arg); break;
    case 'W': err_warning_here(code, arg); break;
    case 'E': err_error_here(code, arg); break;
    case 'F': err_fatal_here(code, arg);
    case 'S': err_internal_here(code, arg);
    default: usage(code);
  }
}

void core(char letter, const char* code, const char* a, const char* b) {
  switch (letter) {
    case 'I': err_info(code, a, b); break;
    case 'W': err_warning(code, a, b); break;
    case 'E': err_error(code, a, b); break;
    case 'F': err_fatal(code, a, b);
    case 'S': err_internal(code, a, b);
    default: usage(code);
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  int i = 1;
  auto next = [&](const char* what) -> const char* {
    if (i >= argc) usage(what);
    return argv[i++];
  };
  while (i < argc) {
    const std::string cmd = argv[i++];
    if (cmd == "translate") {
      const QString list = QString::fromLocal8Bit(next("translate"));
      i18n_install_translators(app, list == u"-" ? QStringList() : list.split(u','));
    } else if (cmd == "load") {
      load(next("load"));
    } else if (cmd == "open") {
      const char* name = next("open");
      err_open_message_file(name, std::atoi(next("open")));
    } else if (cmd == "file") {
      err_set_file(next("file"));
    } else if (cmd == "line") {
      err_set_line(std::atoi(next("line")));
    } else if (cmd == "here") {
      const char* letter = next("here");
      const char* code = next("here");
      here(letter[0], code, next("here"));
    } else if (cmd == "core") {
      const char* letter = next("core");
      const char* code = next("core");
      const char* a = next("core");
      core(letter[0], code, a, next("core"));
    } else if (cmd == "pos") {
      const unsigned kind = unsigned(std::atoi(next("pos")));
      const char* code = next("pos");
      const char* arg = next("pos");
      const char* file = next("pos");
      err_display_positioned(kind, code, arg, file, std::atoi(next("pos")));
    } else if (cmd == "log") {
      err_log_text(next("log"));
    } else if (cmd == "track") {
      const char* path = next("track");
      if (FILE* f = std::fopen(path, "w")) {
        std::fputs("partial output\n", f);
        std::fclose(f);
      }
      err_track_output(path);
    } else if (cmd == "untrack") {
      err_untrack_output(next("untrack"));
    } else if (cmd == "signal") {
      std::raise(std::atoi(next("signal")));
    } else if (cmd == "nomem") {
      xfree(xmalloc(SIZE_MAX / 2));
    } else if (cmd == "count") {
      std::printf("errors=%d warnings=%d\n", err_get_error_count(), err_get_warning_count());
    } else if (cmd == "finish") {
      err_finish();
    } else if (cmd == "end") {
      err_end_of_run(std::atoi(next("end")));
    } else {
      usage(cmd.c_str());
    }
  }
  return 0;
}
