// The stack of open scripts, input file operations, INCLUDE and the include scan.
#include "scripts/engine/scripts.h"
#include "scripts/engine/run_state.h"

#include "foundation/system.h"
#include "foundation/textlib.h"
#include "scripts/engine/diag.h"
#include "scripts/engine/reader.h"
#include "scripts/engine/settings.h"
#include "scripts/engine/statements.h"
#include "scripts/engine/tdc.h"
#include "scripts/engine/vocab.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

struct ScriptFrame {
  std::string path;
  FILE* stream = nullptr;
  int resume_line = -1;
  int file_index = 0;
  std::string saved_line;
  bool has_saved_line = false;
};

std::vector<std::unique_ptr<ScriptFrame>> frames;  // innermost last
int next_file_index = 1;

// One stream per kind F_INC and F_SOURCE.
FILE* inc_stream;
FILE* source_stream;
[[maybe_unused]] const int run_state = [] {
  ptu_run_state_add([] {
    for (const auto& frame : frames)
      if (frame->stream != nullptr)
        std::fclose(frame->stream);
    frames.clear();
    for (FILE* stream : {inc_stream, source_stream})
      if (stream != nullptr)
        std::fclose(stream);
  });
  return ptu_run_state(next_file_index, inc_stream, source_stream);
}();

const char* const kind_names[3] = {"F_INC", "F_SOURCE", "F_PTU"};
const char* const action_names[5] = {"A_OUVRIR", "A_OUVRIR_ECR", "A_FERMER_SAUV", "A_FERMER_DEL",
                                     "A_RESETER"};

// Reads one line without its line end; false at the end of the file.
bool read_line(FILE* stream, std::string& line)
{
  line.clear();
  if (stream == nullptr)
    return false;
  int c;
  bool any = false;
  while ((c = std::fgetc(stream)) != EOF) {
    any = true;
    if (c == '\n')
      break;
    line += static_cast<char>(c);
  }
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
    line.pop_back();
  return any;
}

}  // namespace

bool ptu_open_script_file(const std::string& path)
{
  for (const auto& f : frames) {
    if (f->path == path) {
      ptu_warning("LIGNTRAIT", path);
      return false;
    }
  }
  FILE* stream = std::fopen(path.c_str(), "r");
  if (stream == nullptr)
    ptu_fatal("IMPOUVFIC", path);
  auto frame = std::make_unique<ScriptFrame>();
  frame->path = path;
  frame->stream = stream;
  if (!frames.empty()) {
    frame->file_index = next_file_index++;
    std::string full;
    file_full_name(path.c_str(), full);
    ptu_tdc_write("E11 " + std::to_string(frame->file_index) + " " + full);
    frames.back()->resume_line = ptu_current_line();
  }
  frames.push_back(std::move(frame));
  ptu_set_current_file(path);
  ptu_set_current_line(-1);
  return true;
}

void ptu_close_script_file()
{
  if (frames.empty())
    return;
  if (frames.back()->stream != nullptr)
    std::fclose(frames.back()->stream);
  frames.pop_back();
}

void ptu_close_all_scripts()
{
  while (!frames.empty())
    ptu_close_script_file();
}

bool ptu_in_included_script() { return frames.size() > 1; }
int ptu_script_depth() { return static_cast<int>(frames.size()); }
int ptu_script_file_index() { return frames.empty() ? 0 : frames.back()->file_index; }

void ptu_restore_script_position()
{
  if (frames.empty())
    return;
  ptu_set_current_file(frames.back()->path);
  ptu_set_current_line(frames.back()->resume_line);
}

bool ptu_read_script_line(std::string& line)
{
  if (frames.empty() || !read_line(frames.back()->stream, line)) {
    ptu_save_position();
    return false;
  }
  ptu_set_current_line(ptu_current_line() < 0 ? 1 : ptu_current_line() + 1);
  return true;
}

void ptu_save_including_line(const std::string* line, int line_number)
{
  if (frames.size() >= 2) {
    frames[frames.size() - 2]->has_saved_line = line != nullptr;
    frames[frames.size() - 2]->saved_line = line != nullptr ? *line : std::string();
    frames[frames.size() - 2]->resume_line = line_number;
  }
}

bool ptu_including_saved_line(std::string& line)
{
  if (frames.empty() || !frames.back()->has_saved_line)
    return false;
  line = frames.back()->saved_line;
  frames.back()->has_saved_line = false;
  return true;
}

bool ptu_read_directive_line(std::string& line)
{
  const bool at_sign = ptu_settings().analysed && ptu_settings().language_index == 6;
  std::string raw;
  while (ptu_read_script_line(raw)) {
    if (!raw.empty() && (raw[0] == '#' || (at_sign && raw[0] == '@'))) {
      line = raw.substr(1);
      return true;
    }
  }
  return false;
}

int ptu_maj_fic(int action, int kind, const std::string& name)
{
  if (action < 0 || action > 4)
    ptu_internal_error("ERRINTFCT",
                       "MAJ_FIC / " + std::to_string(action) + " : action demandee inconnue");
  auto bad = [&] {
    const std::string kind_name = kind >= 0 && kind <= 2 ? kind_names[kind] : std::to_string(kind);
    ptu_internal_error("ERRINTFCT", "MAJ_FIC / " + kind_name +
                                        " : type enum fic inconnu, ou operation interdite ");
  };
  if (kind == F_PTU) {
    if (action != A_RESETER || frames.empty())
      bad();
    std::rewind(frames.back()->stream);
    ptu_set_current_file(frames.back()->path);
    ptu_set_current_line(-1);
    return 1;
  }
  if (kind != F_INC && kind != F_SOURCE)
    bad();
  FILE*& stream = kind == F_INC ? inc_stream : source_stream;
  const char* which = kind == F_INC ? "inc" : "source";
  switch (action) {
    case A_OUVRIR: {
      if (stream != nullptr)
        std::fclose(stream);
      stream = std::fopen(name.c_str(), "r");
      if (stream == nullptr && kind == F_SOURCE)
        ptu_fatal("IMPOUVFIC", name);
      ptu_set_current_file(name);
      ptu_set_current_line(-1);
      return stream != nullptr;
    }
    case A_OUVRIR_ECR:
      ptu_internal_error("ERRINTFCT", std::string("MAJ_FIC / ouvert. en ecr. interdite sur ") + which);
    case A_FERMER_SAUV:
      if (stream != nullptr)
        std::fclose(stream);
      stream = nullptr;
      return 1;
    case A_FERMER_DEL:
      ptu_internal_error("ERRINTFCT",
                         std::string("MAJ_FIC / fermeture + delete interdite sur ") + which);
    default:
      if (stream != nullptr)
        std::rewind(stream);
      ptu_set_current_file(name);
      ptu_set_current_line(-1);
      return 1;
  }
}

bool ptu_read_file_line(int kind, std::string& line)
{
  switch (kind) {
    case F_INC:
    case F_SOURCE:
      if (!read_line(kind == F_INC ? inc_stream : source_stream, line))
        return false;
      ptu_set_current_line(ptu_current_line() < 0 ? 1 : ptu_current_line() + 1);
      return true;
    case F_PTU:
      return ptu_read_directive_line(line);
    default:
      ptu_internal_error("ERRINTFCT", "MAJ_FIC / " + std::to_string(kind) +
                                          " : type enum fic inconnu");
  }
}

std::string ptu_resolve_include_path(const std::string& name)
{
  if (file_unreadable(name.c_str()) == 0)
    return name;
  for (const std::string& dir : ptu_settings().include_dirs) {
    std::string absolute;
    file_make_absolute(absolute, dir);
    if (!absolute.empty() && absolute.back() != '/')
      absolute += '/';
    if (file_unreadable((absolute + name).c_str()) == 0)
      return absolute + name;
  }
  return {};
}

std::string ptu_tdc_include_text(const std::string& name, const std::string& including)
{
  std::string trimmed;
  str_trim(name, trimmed);
  std::string full;
  file_full_name(trimmed.c_str(), full);
  if (full.empty()) {
    const std::string found = ptu_resolve_include_path(trimmed);
    if (!found.empty())
      file_full_name(found.c_str(), full);
  }
  std::string text = trimmed;
  if (text.size() < 25)
    text.resize(25, ' ');
  text += " / ";
  text += full.empty() ? std::string(34, '-') : full;
  if (text.size() < 85)
    text.resize(85, ' ');
  std::string directory, file;
  file_split_path(including, directory, file);
  return text + " / " + file;
}

void ptu_include_statement(const std::string& operand)
{
  std::string rest;
  const KeywordSpelling* k = ptu_second_keyword(ptu_include_keywords(), W_INCLUDE, operand, rest);
  if (k == nullptr)
    return;
  if (!ptu_generation_active())
    return;
  std::string name;
  str_trim(rest, name);
  switch (k->code) {
    case 0:  // CODE
      ptu_include_record(ptu_tdc_include_text(name, ptu_current_file()));
      if (!frames.empty())
        frames.back()->resume_line = ptu_current_line();
      if (ptu_include_code(name)) {
        const std::string resolved = ptu_resolve_include_path(name);
        if (!ptu_settings().analysed)
          ptu_scan_includes_and_version(resolved, F_INC, "");
        ptu_restore_script_position();
      }
      break;
    case 1: {  // PTU
      ptu_include_record(ptu_tdc_include_text(name, ptu_current_file()));
      std::string resolved;
      if (ptu_check_include_file(name, resolved) && ptu_open_script_file(resolved)) {
        if (!ptu_settings().analysed)
          ptu_scan_includes_and_version(resolved, F_PTU, "");
        ptu_restore_script_position();
      }
      break;
    }
    default:
      ptu_include_segment(name);
      break;
  }
}

namespace {

std::string included_including;  // the file being scanned, as including file of the I records
std::vector<std::string> included_files;
bool version_found;
std::string version_text;
[[maybe_unused]] const int scan_state = ptu_run_state(included_including, included_files, version_found, version_text);

// The name of a "#include" line, or "" (INC_NVIDE when it has no delimiters).
bool include_name(const std::string& line, std::string& name)
{
  std::string trimmed;
  str_trim(line, trimmed);
  if (!trimmed.empty() && trimmed[0] == '#') {
    std::string rest;
    str_trim(trimmed.substr(1), rest);
    if (rest.compare(0, 7, "include") != 0)
      return false;
    const std::size_t open = rest.find_first_of("\"<", 7);
    if (open != std::string::npos) {
      const char closing = rest[open] == '"' ? '"' : '>';
      const std::size_t close = rest.find(closing, open + 1);
      if (close != std::string::npos) {
        str_trim(rest.substr(open + 1, close - open - 1), name);
        return true;
      }
    }
    ptu_warning("INC_NVIDE", included_including);
    return false;
  }
  if (ptu_is_include_code(trimmed) || ptu_is_include_ptu(trimmed)) {
    std::string word, rest, second, after;
    split_word(trimmed, word, rest);
    split_word(rest, second, after);
    str_trim(after, name);
    return true;
  }
  return false;
}

void scan_one(int kind, const std::string& strver)
{
  std::string line;
  while (ptu_read_file_line(kind, line)) {
    std::string name;
    if (include_name(line, name)) {
      ptu_include_record(ptu_tdc_include_text(name, included_including));
      if (std::find(included_files.begin(), included_files.end(), name) != included_files.end())
        ptu_warning("FICDEJAPR", name);
      else
        included_files.push_back(name);
    }
    if (kind == F_SOURCE && !strver.empty()) {
      const int at = str_index_nocase(line, strver);
      if (at < 0)
        continue;
      if (version_found) {
        ptu_warning("NUVER_DBL", version_text);
        continue;
      }
      const std::string after = line.substr(at + strver.size());
      const std::size_t open = after.find_first_of("\"'");
      if (open == std::string::npos)
        continue;
      const std::size_t close = after.find(after[open], open + 1);
      version_text = after.substr(open + 1, close == std::string::npos ? std::string::npos
                                                                       : close - open - 1);
      str_to_upper(version_text);
      version_found = true;
    }
  }
}

}  // namespace

std::string ptu_scan_includes_and_version(const std::string& path, int kind,
                                          const std::string& strver)
{
  version_found = false;
  version_text.clear();
  if (ptu_settings().analysed) {
    if (kind == F_SOURCE && !strver.empty()) {
      ptu_maj_fic(A_RESETER, F_SOURCE, path);
      included_including = path;
      // With analysis the included files are not followed.
      included_files.clear();
      scan_one(F_SOURCE, strver);
      included_files.clear();
    }
    return version_text;
  }
  if (kind != F_INC && kind != F_SOURCE && kind != F_PTU)
    ptu_internal_error("ERRINTFCT", "TRAITE_INCVERS / type enum fic inconnu");
  included_files.assign(1, path);
  for (std::size_t i = 0; i < included_files.size(); ++i) {
    const std::string entry = included_files[i];
    if (i == 0 && kind != F_INC) {
      ptu_maj_fic(A_RESETER, kind, entry);
      included_including = entry;
      scan_one(kind, strver);
      continue;
    }
    const std::string found = ptu_resolve_include_path(entry);
    if (found.empty() || !ptu_maj_fic(A_OUVRIR, F_INC, found))
      continue;
    included_including = found;
    scan_one(F_INC, "");
    ptu_maj_fic(A_FERMER_SAUV, F_INC, found);
  }
  if (kind == F_SOURCE || kind == F_PTU)
    ptu_maj_fic(A_RESETER, kind, path);
  included_files.clear();
  return version_text;
}
