// The template generators' catalogue, their reports, and the script file
// routines: open with the studio-log line, write, close, backup, default
// extensions, and the refusal of an output that is one of the inputs.
#include "templates/core/tmpl_files.h"

#include "foundation/messages.h"
#include "foundation/system.h"
#include "templates/core/tmpl.h"

#include <QString>

#include <cstdio>
#include <sys/stat.h>

namespace {

struct SqueletEntry {
  const char* code;
  const char* context;  // null: not translated
  const char* text;
};

const SqueletEntry k_squelet[] = {
    {"ERRINTERN", "Internal Error (squelet)",
     "%1Program shutdown: internal error, contact your software representative %2"},
    {"ERRINTFCT", "Internal Error (squelet)", "%1Internal error in the function %2"},
    {"NOMESSDEF", "Internal Error (squelet)", "Undefined message for code number %1"},
    {"DEBORCASE", "Internal Error (squelet)", "Unhandled switch value : %1"},
    {"CMDERREUR", "Fatal Error (squelet)", "%1Bad command %2"},
    {"ERRERRNO", "Fatal Error (squelet)", "%1Acces error to file: %2"},
    {"IMPFICREN", "Fatal Error (squelet)",
     "%1Unable to rename the file 'generated_file' in 'generated_file'_bck: %2"},
    {"IMPECRFIC", "Fatal Error (squelet)", "%1Full disk space %2"},
    {"IMPFERFIC", "Fatal Error (squelet)", "%1Unable to close the file %2"},
    {"IMPLECFIC", "Fatal Error (squelet)", "%1Unable to read the file %2"},
    {"IMPOUVFIC", "Fatal Error (squelet)", "%1Unable to open the file %2"},
    {"IMPRESFIC", "Fatal Error (squelet)", "%1Unable to rewind the file %2"},
    {"LANGINCON", "Fatal Error (squelet)", "%1Unknown language %2"},
    {"UNINOTFUN", "Fatal Error (squelet)", "%1unknown unit %2 "},
    {"SPENOTFUN", "Fatal Error (squelet)", "%1specification not found in link file for %2 "},
    {"ERRUTILIS", "Error (squelet)", "%1User error: %2"},
    {"NOGENUNIT", "Error (squelet)", "%1generic unit not allowed: %2"},
    {"OPNOTFUND", "Error (squelet)", "%1operator not found %2"},
    {"FICINCINC", "Warnings (squelet)", "%1The file %2 cannot be found"},
    {"INCLTYPER", nullptr, "%1%2 is not a directory "},
    {"LANGANDEF", "Warnings (squelet)", "%1Undefined language %2"},
    {"LANGATINC", "Warnings (squelet)", "%1Unknown laguage: %2"},
    {"OPCLASSIMP", "Warnings (squelet)", "%1The option CLASS is allowed only with C++ language %2"},
    {"OPTCETANA", "Warnings (squelet)",
     "%1The option %2 is allowed only with the ANALYSE option and C language"},
    {"OPTCMDIMP", "Warnings (squelet)", "%1The option %2 is only allowed with C and C++ languages"},
    {"OPINCOMPA", "Warnings (squelet)", "%1The options %2 are incompatible."},
    {"WITHMISNG", "Warnings (squelet)", "%1no with clause found for integrated file"},
    {"EVINITVAL", "Warnings (squelet)", "%1incomplete init ou expected value for variable: %2"},
    {"ASYNTAXER", "Warnings (squelet)", "%1syntax error %2"},
    {"STARTEXEC", nullptr, "%1%2"},
    {"FICRENAME", "Informations (squelet)",
     "%1The file 'generated_file' has been renamed in 'generated_file'_bck: %2"},
    {"FINEXECUT", "Informations (squelet)", "%1completed %2"},
    {"NOGENERAT", "Informations (squelet)", "%1tests plan %2 was not generated"},
    {"USAGE_CMD", nullptr, "%1 %2 "},
};

bool catalogue_loaded = false;

bool file_exists(const std::string& name)
{
  struct stat st;
  return ::stat(name.c_str(), &st) == 0;
}

// Characters equal, a doubled backslash in one name matching a single one in the other.
bool same_text(const std::string& a, const std::string& b)
{
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (a[i] != b[j])
      return false;
    const bool back = a[i] == '\\';
    ++i;
    ++j;
    if (back) {
      if (i < a.size() && a[i] == '\\' && !(j < b.size() && b[j] == '\\'))
        ++i;
      else if (j < b.size() && b[j] == '\\' && !(i < a.size() && a[i] == '\\'))
        ++j;
    }
  }
  return i == a.size() && j == b.size();
}

}  // namespace

void msg_load_squelet_catalogue()
{
  if (catalogue_loaded)
    return;
  catalogue_loaded = true;
  for (const SqueletEntry& e : k_squelet) {
    const QString text =
        e.context == nullptr
            ? QString::fromLatin1(e.text)
            : i18n_translate(e.context, e.text, (std::string("Error code is \"") + e.code + '"').c_str());
    msg_catalogue_insert(QString::fromLatin1(e.code), text);
  }
}

void tmpl_info(const char* code, const std::string& argument) { err_info_here(code, argument); }
void tmpl_warning(const char* code, const std::string& argument) { err_warning_here(code, argument); }
void tmpl_error(const char* code, const std::string& argument) { err_error_here(code, argument); }
void tmpl_fatal(const char* code, const std::string& argument) { err_fatal_here(code, argument); }

void tmpl_analysis_message(unsigned int kind, const char* code, const QString* argument,
                           const char* file, int line)
{
  err_set_file(file);
  err_set_line(line);
  const MsgArg arg = argument != nullptr ? MsgArg(*argument) : MsgArg("");
  switch (kind) {
  case 0: err_internal_here(code, arg);
  case 1: err_fatal_here(code, arg);
  case 2: err_error_here(code, arg); break;
  case 3: err_warning_here(code, arg); break;
  default: err_info_here(code, arg); break;
  }
  // Later reports of the generator itself are not located in the analysed text.
  err_set_file(nullptr);
  err_set_line(0);
}

void tmpl_studio_log_line(const char* kind, const std::string& name)
{
  const std::string& log = tmpl_state().studio_log;
  if (log.empty())
    return;
  FILE* stream = std::fopen(log.c_str(), "a");
  if (stream == nullptr)
    tmpl_fatal("IMPOUVFIC", log);
  std::string padded = kind;
  padded.resize(3, ' ');
  std::fprintf(stream, "%s %s\n", padded.c_str(), name.c_str());
  std::fclose(stream);
}

int tmpl_open_file(const std::string& name, FILE*& handle, int mode)
{
  static const char* const modes[] = {"r", "w", "w+"};
  if (mode < 0 || mode > 2)
    tmpl_fatal("IMPOUVFIC", name);
  if (mode == 1 && name.size() >= 4 && name.compare(name.size() - 4, 4, ".ptu") == 0)
    tmpl_studio_log_line("PTU", name);
  handle = std::fopen(name.c_str(), modes[mode]);
  if (handle == nullptr)
    tmpl_fatal("IMPOUVFIC", name);
  return 1;
}

int tmpl_close_file(const std::string& name, FILE*& handle, int remove_file)
{
  if (handle != nullptr) {
    const int closed = std::fclose(handle);
    handle = nullptr;
    if (closed != 0)
      tmpl_fatal("IMPFERFIC", name);
  }
  if (remove_file && std::remove(name.c_str()) != 0)
    tmpl_fatal("IMPFERFIC", name);
  return 1;
}

void tmpl_write_line(const std::string& name, FILE* handle, std::string_view text)
{
  std::fwrite(text.data(), 1, text.size(), handle);
  std::fputc('\n', handle);
  if (std::ferror(handle))
    tmpl_fatal("IMPECRFIC", name);
}

int tmpl_backup_file(const std::string& name)
{
  std::string directory, file, extension, base;
  file_split_path(name, directory, file);
  file_split_extension(file, extension, base);
  // The directory part as the caller wrote it, so that the backup stays beside the file.
  const std::string backup = name.substr(0, name.size() - file.size()) + base + ".bck";
  if (file_exists(backup) && std::remove(backup.c_str()) != 0)
    tmpl_fatal("IMPFERFIC", backup);
  return std::rename(name.c_str(), backup.c_str());
}

void tmpl_backup_generated(const std::string& name)
{
  if (!file_exists(name))
    return;
  if (tmpl_backup_file(name) != 0)
    tmpl_fatal("IMPFICREN", name);
  tmpl_info("FICRENAME", name);
}

void tmpl_complete_file_name(std::string& name, int kind)
{
  std::string directory, file, extension, base;
  file_split_path(name, directory, file);
  file_split_extension(file, extension, base);
  const bool completes = kind == 4 || kind == 6 || kind == 7 || kind == 8 || kind == 9 ||
                         kind == 10 || kind == 11 || kind == 15;
  if (file.find('.') == std::string::npos && completes)
    extension = file_kind_extension(kind);
  name = directory + base;
  if (!extension.empty())
    name += "." + extension;
}

void str_replace_char(std::string& text, char from, char to)
{
  for (char& c : text)
    if (c == from)
      c = to;
}

bool tmpl_same_name(const std::string& a, const std::string& b) { return same_text(a, b); }

bool tmpl_same_file(const std::string& a, const std::string& b)
{
  if (same_text(a, b))
    return true;
  struct stat sa, sb;
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

void tmpl_refuse_input_as_output(const std::string& generated)
{
  const TmplRunState& s = tmpl_state();
  std::vector<const std::string*> inputs = {&s.tested_file};
  for (const auto* list : {&s.used, &s.integrated, &s.simulated})
    for (const std::string& name : *list)
      inputs.push_back(&name);
  for (const std::string* input : inputs)
    if (!input->empty() && tmpl_same_file(generated, *input))
      tmpl_fatal("IMPOUVFIC", generated);
}

std::string tmpl_file_part(const std::string& path)
{
  std::string directory, file;
  file_split_path(path, directory, file);
  return file;
}

std::string tmpl_base_name(const std::string& path)
{
  std::string extension, base;
  file_split_extension(tmpl_file_part(path), extension, base);
  return base;
}
