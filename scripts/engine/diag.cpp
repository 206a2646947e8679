// Reports of the script compiler, generation-skip switches, listing writer.
#include "scripts/engine/diag.h"
#include "scripts/engine/run_state.h"

#include "scripts/engine/output.h"

namespace {

std::string current_file;
int current_line = -1;
std::string saved_file;
int saved_line = -1;
bool switches[6];
[[maybe_unused]] const int run_state = ptu_run_state(current_file, current_line, saved_file, saved_line, switches);

// Without a line the message carries no location at all.
void report(MsgKind kind, const char* code, const MsgArg& text)
{
  if (current_line == -1)
    err_display_positioned(kind, code, text, nullptr, 0);
  else
    err_display_positioned(kind, code, text, current_file.empty() ? nullptr : current_file.c_str(),
                           current_line);
}

}  // namespace

void ptu_info(const char* code, const MsgArg& text) { report(MSG_INFO, code, text); }
void ptu_warning(const char* code, const MsgArg& text) { report(MSG_WARNING, code, text); }
void ptu_error(const char* code, const MsgArg& text) { report(MSG_ERROR, code, text); }

void ptu_fatal(const char* code, const MsgArg& text)
{
  ptu_remove_temp_files();
  report(MSG_FATAL, code, text);
  err_fatal(code, "", text);  // not reached: a fatal report ends the run
}

void ptu_internal_error(const char* code, const MsgArg& text)
{
  ptu_remove_temp_files();
  report(MSG_INTERNAL, code, text);
  err_internal(code, "", text);  // not reached
}

void ptu_analyser_message(int kind, const char* code, const char* argument, const char* file,
                          int line)
{
  if (file != nullptr)
    ptu_set_current_file(file);
  ptu_set_current_line(line);
  const MsgArg arg(argument != nullptr ? argument : "");
  switch (kind) {
    case 0: ptu_internal_error(code, arg);
    case 1: ptu_fatal(code, arg);
    case 2: ptu_error(code, arg); break;
    case 3: ptu_warning(code, arg); break;
    default: ptu_info(code, arg); break;
  }
}

void ptu_set_current_file(const std::string& name)
{
  current_file = name;
  err_set_file(name.c_str());
}

const std::string& ptu_current_file() { return current_file; }

void ptu_set_current_line(int line)
{
  current_line = line;
  err_set_line(line);
}

int ptu_current_line() { return current_line; }

const std::string& ptu_save_position()
{
  saved_file = current_file;
  saved_line = current_line;
  return saved_file;
}

int ptu_saved_line() { return saved_line; }

int ptu_error_count() { return err_error_count(); }

void ptu_open_error_file(const std::string& name) { err_open_file(name.c_str()); }

void ptu_log_text(const std::string& text)
{
  std::string line;
  auto flush = [&line] {
    line += '\n';
    err_log_text(line.c_str());
    line.clear();
  };
  for (const char c : text) {
    if (c == '\n') {
      flush();
      continue;
    }
    line += c;
    if (line.size() == 80)
      flush();
  }
  if (!line.empty() || text.empty())
    flush();
}

void ptu_end_run()
{
  ptu_remove_temp_files();
  err_finish();
}

void ptu_remove_temp_files() { ptu_discard_outputs(); }

void ptu_skip_set(int i) { switches[i] = true; }
void ptu_skip_clear(int i) { switches[i] = false; }
bool ptu_skip_is_set(int i) { return switches[i]; }

bool ptu_generation_active()
{
  for (int i = 0; i < 5; ++i)
    if (switches[i])
      return false;
  return true;
}

bool ptu_output_enabled() { return !switches[5]; }
bool ptu_if_branch_off() { return switches[4]; }
