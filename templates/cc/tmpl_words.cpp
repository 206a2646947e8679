// The words and blocks shared by the C and C++ skeleton scripts.
#include "templates/cc/tmpl_words.h"

#include "templates/cc/tmpl_cc.h"
#include "foundation/textlib.h"
#include "templates/core/tmpl_files.h"

const TmplText TMPL_ENVIRONMENT_WORD = {"ENVIRONNEMENT", nullptr, "ENVIRONMENT"};
const TmplText TMPL_END_WORD = {"FIN", nullptr, "END"};
const TmplText TMPL_USE_WORD = {"UTILISE", nullptr, "USE"};
const TmplText TMPL_DEFINE_WORD = {"DEFINIR", nullptr, "DEFINE"};
const TmplText TMPL_STUB_WORD = {"MUET", nullptr, "STUB"};
const TmplText TMPL_OTHERS_WORD = {"autres", nullptr, "others"};
const TmplText TMPL_ARRAY_WORD = {"TAB", nullptr, "ARRAY"};
const TmplText TMPL_EV_WORD = {"va", nullptr, "ev"};
namespace {

const TmplText kGlobalsTitle = {"-- Declarations des variables globales du fichier teste",
                                     "-- D\xe9\x63larations des variables globales du fichier test\xe9",
                                     "-- Declarations of the global variables of the tested file"};
const TmplText kIntegratedFileTitle = {"-- Declarations liees au fichier integre ",
                                             "-- D\xe9\x63larations li\xe9\x65s au fichier int\xe9gr\xe9 ",
                                             "-- Integrated file declarations "};
const TmplText kSimulatedFileTitle = {"-- Declarations liees au fichier simule ",
                                            "-- D\xe9\x63larations li\xe9\x65s au fichier simul\xe9 ",
                                            "-- Simulated file declarations "};

const TmplText kEnvironmentTitle = {"-- Environnement du fichier ", nullptr,
                                    "-- Environment of the file "};
const TmplText kServiceTitle = {"-- Declaration du service ", "-- D\xe9\x63laration du service ",
                                "-- Declaration of the service "};
const TmplText kParametersTitle = {"-- Declarations des parametres du service teste",
                                   "-- D\xe9\x63larations des param\xe8tres du service test\xe9",
                                   "-- Tested service parameters declarations"};
const TmplText kReturnTitle = {"-- Declaration du type retourne par la fonction",
                               "-- D\xe9\x63laration du type retourn\xe9 par la fonction",
                               "-- By function returned type declaration"};
const TmplText kInstanceTitle = {"-- Declarations des instances de classes",
                                 "-- D\xe9\x63larations des instances de classes",
                                 "-- class instance declarations"};
const TmplText kFamilyWord = {"FAMILLE", nullptr, "FAMILY"};
const TmplText kServiceTypeWord = {"TYPE_SERVICE", nullptr, "SERVICE_TYPE"};
const TmplText kExternWord = {"externe", nullptr, "extern"};

}  // namespace

void tmpl_write_native(const std::string& text)
{
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos)
      end = text.size();
    const std::string line = text.substr(start, end - start);
    if (line.find_first_not_of(" \t") != std::string::npos)
      tmpl_line("    #" + line);
    start = end + 1;
  }
}

const char* tmpl_extern_word() { return tmpl_text(kExternWord); }

std::string tmpl_var_line(const std::string& indent, const std::string& word,
                          const std::string& name, const std::string& value)
{
  return indent + word + " " + name + ",\t\tinit = " + value + ",\t\t" + tmpl_text(TMPL_EV_WORD) +
         " = init";
}

void tmpl_write_file_environment(const std::string& file, const std::vector<std::string>& lines)
{
  const std::string e = tmpl_unit_word(file);
  const std::string environment = tmpl_word(TMPL_ENVIRONMENT_WORD);
  tmpl_empty_line();
  tmpl_line(tmpl_word(kEnvironmentTitle) + file);
  tmpl_line(environment + " ENV_" + e);
  for (const std::string& line : lines)
    tmpl_line(line);
  tmpl_line(tmpl_word(TMPL_END_WORD) + " " + environment + " -- ENV_" + e);
  tmpl_line(tmpl_word(TMPL_USE_WORD) + " ENV_" + e);
  tmpl_empty_line();
}

void tmpl_write_service_header(const std::string& title_name, const std::string& service_name,
                               const char* type_word)
{
  tmpl_empty_line();
  tmpl_line(TMPL_RULE);
  tmpl_line(tmpl_word(kServiceTitle) + title_name);
  tmpl_line(TMPL_RULE);
  tmpl_line("SERVICE " + service_name);
  tmpl_line(tmpl_word(kServiceTypeWord) + " " + type_word);
  tmpl_empty_line();
}

void tmpl_write_service_body(const std::string& service_name, const TmplServiceBody& body)
{
  const std::string environment = tmpl_word(TMPL_ENVIRONMENT_WORD);
  const std::string end = tmpl_word(TMPL_END_WORD);
  for (std::size_t i = 0; i < body.parameters.size(); ++i) {
    if (i == 0)
      tmpl_line("    " + tmpl_word(kParametersTitle));
    tmpl_line("    #" + body.parameters[i]);
  }
  if (!body.return_declaration.empty()) {
    tmpl_line("    " + tmpl_word(kReturnTitle));
    tmpl_line("    #" + body.return_declaration);
  }
  if (!body.instance_declaration.empty()) {
    tmpl_line("    " + tmpl_word(kInstanceTitle));
    tmpl_line("    #" + body.instance_declaration);
  }
  if (body.blank_line)
    tmpl_empty_line();
  if (!body.parameters.empty() || !body.return_declaration.empty()) {
    tmpl_line("    " + environment + " ENV_" + service_name);
    for (const std::string& line : body.environment)
      tmpl_line(line);
    tmpl_line("    " + end + " " + environment + " -- ENV_" + service_name);
    tmpl_line("    " + tmpl_word(TMPL_USE_WORD) + " ENV_" + service_name);
    tmpl_empty_line();
  }
  tmpl_line("    TEST 1");
  tmpl_line("    " + tmpl_word(kFamilyWord) + " nominal");
  tmpl_empty_line();
  tmpl_line("        ELEMENT");
  for (const std::string& call : body.calls)
    tmpl_line("        #" + call);
  tmpl_line("        " + end + " ELEMENT");
  tmpl_empty_line();
  tmpl_line("    " + end + " TEST -- TEST 1");
  tmpl_empty_line();
  tmpl_line(end + " SERVICE -- " + service_name);
  tmpl_empty_line();
}

void tmpl_stub_block_open(const std::string& name)
{
  tmpl_line(tmpl_word(TMPL_DEFINE_WORD) + " " + tmpl_word(TMPL_STUB_WORD) + " " + name);
}

void tmpl_stub_block_close() { tmpl_line(tmpl_word(TMPL_END_WORD) + " " + tmpl_word(TMPL_DEFINE_WORD)); }

void tmpl_write_file_stubs(const std::string& file, const std::vector<std::string>& texts)
{
  if (texts.empty())
    return;
  tmpl_empty_line();
  tmpl_stub_block_open(tmpl_unit_word(file));
  for (const std::string& text : texts)
    tmpl_write_native(text);
  tmpl_stub_block_close();
  tmpl_empty_line();
}

void tmpl_globals_title()
{
  tmpl_empty_line();
  tmpl_line(tmpl_word(kGlobalsTitle));
  tmpl_empty_line();
}

void tmpl_integrated_title(const std::string& file)
{
  tmpl_line(tmpl_word(kIntegratedFileTitle) + tmpl_base_name(file));
  tmpl_empty_line();
}

void tmpl_simulated_title(const std::string& file)
{
  tmpl_empty_line();
  tmpl_line(tmpl_word(kSimulatedFileTitle) + tmpl_base_name(file));
  tmpl_empty_line();
}

std::string tmpl_trimmed(const std::string& text)
{
  std::string out;
  str_trim(text, out);
  return out;
}

std::string tmpl_function_list(const std::vector<std::string>& names)
{
  std::string list = "{";
  for (const std::string& name : names)
    list += (list.size() > 1 ? "," : "") + name;
  return list + "}";
}
