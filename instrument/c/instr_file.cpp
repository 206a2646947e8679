// The instrumented file: the information banner and the preprocessed source.
// Probes are inserted into the copy once the probe inserter joins this step.
#include "instrument/c/instr_file.h"

#include "instrument/c/alpha.h"
#include "instrument/c/driver.h"
#include "instrument/c/messages.h"
#include "instrument/c/options.h"
#include "instrument/c/paths.h"
#include "instrument/c/scopes.h"

#include <QString>

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[maybe_unused]] const char ident[] = "@(#) Kolvane C instrumentor instrumented file 7.0.0.1";

[[noreturn]] void cannot_create(const Cc1Options* options) {
  msg_fatal_error(tr_text("Fatal Error", "Cannot create instrumented file %1", "%1 : the instrumented file")
                      .arg(QString::fromLocal8Bit(options->instr.c_str())));
}

}  // namespace

void InstrFile(CNode*, Cc1Options* options) {
  FILE* in = std::fopen(options->src.c_str(), "r");
  if (!in)
    msg_fatal_error(tr_text("Assertion", "Cannot open src file %1", "%1 is the file name")
                        .arg(QString::fromLocal8Bit(options->src.c_str())));
  // Written under a temporary name beside the target and renamed when complete,
  // so that a failed run leaves an earlier instrumented file as it was.
  std::string temp = options->instr + ".XXXXXX";
  int fd = mkstemp(temp.data());
  if (fd < 0) cannot_create(options);
  msg_track_temp(temp);
  mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  FILE* out = fdopen(fd, "w");
  if (!out) cannot_create(options);
  if (options->info) version_banner_write(out, "/*", "*/");
  file_copy_text(in, out);
  std::fclose(in);
  bool written = std::fflush(out) == 0 && !std::ferror(out);
  written = std::fclose(out) == 0 && written;
  if (!written) cannot_create(options);
  file_rename(temp.c_str(), options->instr.c_str());
  msg_untrack_temp(temp);

  counted_list_free(inspected_globals_take());
  options->set_names = counted_list_free(options->set_names);
}
