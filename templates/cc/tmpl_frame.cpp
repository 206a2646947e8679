// The frame of the C and C++ skeleton scripts: the preprocessing contexts
// of the analysis, the opening of the script with its header comment, the
// sections in their fixed order, the end of the run, and the
// preprocess-only mode of the C generator.
#include "templates/cc/tmpl_cc.h"

#include "analysis/cxx/cxxpp.h"
#include "foundation/files_settings.h"
#include "foundation/messages.h"
#include "templates/core/tmpl.h"
#include "templates/core/tmpl_files.h"
#include "templates/core/tmpl_script.h"

namespace {

PpMacro* macro_tables[3][CXXPP_MACRO_BUCKETS];

const TmplText kHeader = {"ENTETE", nullptr, "HEADER"};
const TmplText kBegin = {"DEBUT", nullptr, "BEGIN"};
const TmplText kUsedTitle = {"-- DECLARATIONS DES HEADERS EN INCLUSION (OPTION -UTILISE)", nullptr,
                             "-- INCLUDED HEADERS DECLARATIONS (-USE OPTION)"};
const TmplText kInsertedTitle = {"-- DECLARATIONS DU FICHIER EN INCLUSION (OPTION -INSERE)", nullptr,
                                 "-- INCLUDED FILE DECLARATIONS (-INCLUDED OPTION)"};
const TmplText kIntegratedTitle = {"-- DECLARATIONS NECESSAIRES AU TEST (OPTION -INTEGRE)", nullptr,
                                   "-- TO THE TEST NECESSARY DECLARATIONS (-INTEGRATE OPTION)"};
const TmplText kEnvironmentsTitle = {"-- DECLARATIONS DES ENVIRONNEMENTS", nullptr,
                                     "-- ENVIRONMENTS DECLARATIONS"};
const TmplText kServicesTitle = {"-- DECLARATIONS DES SERVICES", nullptr, "-- SERVICES DECLARATIONS"};
const TmplText kIntegratedEnv = {"-- ENVIRONNEMENTS DES FICHIERS INTEGRES", nullptr,
                                 "-- INTEGRATED FILES ENVIRONNEMENTS"};
const TmplText kSimulatedEnv = {"-- ENVIRONNEMENTS DES FICHIERS SIMULES", nullptr,
                                "-- SIMULATED FILES ENVIRONNEMENTS"};
const TmplText kInsertedEnv = {"-- ENVIRONNEMENT DU FICHIER INSERE", nullptr,
                               "-- INCLUDED FILE ENVIRONNEMENT"};
const TmplText kTestedEnv = {"-- ENVIRONNEMENT DU FICHIER TESTE", nullptr,
                             "-- TESTED FILE ENVIRONNEMENT"};
const TmplText kTestedTitle = {"-- DECLARATIONS LIEES AU FICHIER TESTE ", nullptr,
                               "-- TESTED FILE DECLARATIONS "};
const TmplText kSimulatedTitle = {"-- DECLARATIONS DES MUETS DES FICHIERS SIMULES ", nullptr,
                                  "-- STUB DECLARATIONS OF THE SIMULATED FILES"};

// Completes the names of the inputs so that later lines and comparisons see them whole.
void complete_input_names(const TmplLanguage& language)
{
  TmplRunState& s = tmpl_state();
  tmpl_complete_file_name(s.tested_file, language.source_kind);
  for (std::string& f : s.integrated)
    tmpl_complete_file_name(f, language.source_kind);
  for (std::string& f : s.simulated)
    tmpl_complete_file_name(f, language.source_kind);
  for (std::string& f : s.used)
    tmpl_complete_file_name(f, TMPL_KIND_EXH);
}

}  // namespace

TmplBuild tmpl_cc_build(const char* language_word)
{
  TmplBuild build;
  build.language_word = language_word;
  build.translation_prefixes = {"squelet_", "kolvident_", "modbas_", "bibli_", "anaccpp_", "cab_"};
  build.register_catalogues = [] {
    msg_load_modbas_catalogue();
    msg_load_bibli_catalogue();
    msg_load_anaccpp_catalogue();
  };
  // "#pragma dravo" without a word is no mistake in the code under test.
  build.start = [] { cxxpp_template_mode = 1; };
  return build;
}

// --- Preprocessing contexts. ---

PpMacro** tmpl_macros(int context) { return macro_tables[context < 0 || context > 2 ? 0 : context]; }

void tmpl_pp_start(int context, const std::vector<std::string>& extra_definitions)
{
  const TmplRunState& s = tmpl_state();
  std::vector<const char*> definitions, directories;
  for (const std::string& d : extra_definitions)
    definitions.push_back(d.c_str());
  for (const std::string& d : s.defines)
    definitions.push_back(d.c_str());
  for (const std::string& d : s.include_dirs)
    directories.push_back(d.c_str());
  definitions.push_back(nullptr);
  directories.push_back(nullptr);
  // Exact line synchronisation, and a header that cannot be found is a
  // warning: the script can still be written from what was read.
  cxxpp_set_preprocess_only(1);
  cxx_set_message_callback(tmpl_analysis_message);
  cxxpp_run_file(s.restrictions[TMPL_ANSI], s.restrictions[TMPL_KR], s.language, definitions.data(),
                 directories.data(), nullptr, tmpl_macros(context), context == 0 ? 1 : 0);
}

std::string tmpl_pp_text(int context, const std::string& text, const std::string& name)
{
  std::string out;
  cxxpp_preprocess_string(text.c_str(), 1, name.c_str(), 0, out, tmpl_macros(context),
                          tmpl_analysis_message);
  return out;
}

std::string tmpl_pp_file(int context, const std::string& file)
{
  std::string name = "\"" + file + "\"";
  std::string value;
  // A file named by a macro whose expansion is a header name.
  if (cxxpp_macro_value(tmpl_macros(context), file.c_str(), value)) {
    std::string expanded = tmpl_pp_text(context, file);
    std::string line;
    for (std::size_t start = 0; start < expanded.size();) {
      std::size_t end = expanded.find('\n', start);
      if (end == std::string::npos)
        end = expanded.size();
      std::string piece = expanded.substr(start, end - start);
      if (!piece.empty() && piece[0] != '#' && piece.find_first_not_of(" \t") != std::string::npos)
        line += piece;
      start = end + 1;
    }
    const std::size_t first = line.find_first_not_of(" \t");
    if (first != std::string::npos && (line[first] == '"' || line[first] == '<'))
      name = line.substr(first);
  }
  return tmpl_pp_text(context, "#include " + name);
}

void tmpl_pp_finish(int context) { cxxpp_finish(tmpl_macros(context), context == 0 ? 1 : 0); }

// --- Shared texts. ---

std::string tmpl_unit_word(const std::string& file, bool dash)
{
  std::string part = tmpl_file_part(file);
  std::string base = part, extension;
  const std::size_t dot = part.rfind('.');
  if (dot != std::string::npos) {
    base = part.substr(0, dot);
    extension = part.substr(dot + 1);
  }
  std::string word = base + "_" + extension;
  for (char& c : word)
    if (c == '.' || c == ',' || (dash && c == '-'))
      c = '_';
  return word;
}

// --- The script. ---

int tmpl_open_script(const TmplLanguage& language, const std::string& command_echo)
{
  TmplRunState& s = tmpl_state();
  complete_input_names(language);
  tmpl_complete_file_name(s.generated_file, TMPL_KIND_PTU);
  if (!s.symbtab.empty())
    tmpl_complete_file_name(s.symbtab, TMPL_KIND_SMB);
  if (!s.std_define.empty())
    tmpl_complete_file_name(s.std_define, TMPL_KIND_DEF);
  // Backing up an input named as the output would move the user's source away.
  tmpl_refuse_input_as_output(s.generated_file);
  language.setup_contexts();
  tmpl_backup_generated(s.generated_file);
  TmplScript& script = tmpl_script();
  script.name = s.generated_file;
  tmpl_open_file(script.name, script.handle, 1);
  std::string date;
  date_now_text(date);
  tmpl_write_header_comment(script.name, script.handle, "--", "", command_echo, date);
  return 1;
}

void tmpl_write_script(const TmplLanguage& language)
{
  const TmplRunState& s = tmpl_state();
  tmpl_line(std::string(tmpl_text(kHeader)) + " " + tmpl_base_name(s.tested_file) + ", , ");
  tmpl_empty_line();
  if (!s.insert)
    tmpl_scan_tested_file(language, s.tested_file);
  if (!s.used.empty()) {
    tmpl_title_block(tmpl_text(kUsedTitle));
    tmpl_empty_line();
    for (const std::string& header : s.used) {
      language.used_header(header);
      tmpl_line("##include \"" + header + "\"");
    }
    tmpl_empty_line();
  }
  if (s.insert) {
    tmpl_title_block(tmpl_text(kInsertedTitle));
    tmpl_empty_line();
    language.inserted_file(s.tested_file);
    tmpl_line("##include \"" + s.tested_file + "\"");
    tmpl_empty_line();
  } else {
    tmpl_title_block(tmpl_text(kTestedTitle));
    language.tested_declarations();
  }
  if (!s.integrated.empty()) {
    tmpl_title_block(tmpl_text(kIntegratedTitle));
    tmpl_empty_line();
    for (const std::string& file : s.integrated)
      language.integrated_file(file);
    tmpl_empty_line();
  }
  tmpl_line(TMPL_RULE);
  tmpl_empty_line();
  tmpl_line(tmpl_text(kBegin));
  tmpl_empty_line();
  if (!s.simulated.empty()) {
    tmpl_title_block(tmpl_text(kSimulatedTitle));
    for (const std::string& file : s.simulated)
      language.simulated_stubs(file);
  }
  if (language.unit_stubs != nullptr)
    language.unit_stubs();
  tmpl_title_block(tmpl_text(kEnvironmentsTitle));
  tmpl_empty_line();
  if (!s.integrated.empty()) {
    tmpl_short_title_block(tmpl_text(kIntegratedEnv));
    for (const std::string& file : s.integrated)
      language.file_environment(file, false);
  }
  if (!s.simulated.empty()) {
    tmpl_short_title_block(tmpl_text(kSimulatedEnv));
    for (const std::string& file : s.simulated)
      language.file_environment(file, false);
  }
  tmpl_short_title_block(tmpl_text(s.insert ? kInsertedEnv : kTestedEnv));
  language.file_environment(s.tested_file, s.insert);
  tmpl_title_block(tmpl_text(kServicesTitle));
  language.services();
}

void tmpl_finish(const TmplLanguage& language, const std::string& command_echo)
{
  if (!tmpl_state().symbtab.empty())
    language.symbol_listing(command_echo);
  language.finish_contexts();
  TmplScript& script = tmpl_script();
  tmpl_close_file(script.name, script.handle, 0);
}

void tmpl_generate(const TmplLanguage& language, const std::string& command_echo)
{
  tmpl_open_script(language, command_echo);
  tmpl_write_script(language);
  tmpl_finish(language, command_echo);
}

void tmpl_preprocess_only(const TmplLanguage& language)
{
  TmplRunState& s = tmpl_state();
  tmpl_complete_file_name(s.tested_file, TMPL_KIND_EXC);
  // The output must not be the tested file (nor any other input): the
  // backup would move it away and the expansion would take its place.
  tmpl_refuse_input_as_output(s.generated_file);
  language.setup_contexts();
  tmpl_backup_generated(s.generated_file);
  FILE* out = nullptr;
  tmpl_open_file(s.generated_file, out, 1);
  const std::string text = tmpl_pp_text(0, "#include \"" + s.tested_file + "\"");
  if (!text.empty() && std::fwrite(text.data(), 1, text.size(), out) != text.size())
    tmpl_fatal("IMPECRFIC", s.generated_file);
  tmpl_close_file(s.generated_file, out, 0);
}
