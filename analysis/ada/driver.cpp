// The front end's driver: start-up, the first reading of the link files and
// of STANDARD and SYSTEM, and the parse of texts and files.
#include "analysis/ada/fe.h"
#include "analysis/ada/scan.h"

#include <cstdlib>

int fe_yyparse();
extern fe_node* fe_yylval;

fe_node* fe_parse_result = nullptr;

namespace {

int phase = 0;

// Parses the specification of a predefined unit from its link-file entry.
bool load_predefined(const char* name) {
  FeUnit* u = unit_find(name);
  if (!u || !u->spec_file || u->spec_node) return false;
  u->spec_loading = true;
  if (!fe_push_file(u->spec_file, u->spec_link, nullptr, 1, u->flags & 1)) return false;
  fe_set_pending_token(SEL_COMPILATION);
  fe_parse_result = nullptr;
  fe_yyparse();
  return fe_parse_result != nullptr || u->spec_node != nullptr;
}

}  // namespace

int fe_yylex_value() {
  int t = fe_yylex();
  fe_yylval = fe_last_value;
  return t;
}

void fe_yyerror(const char*) {
  fe_scan_errors++;
  fe_report(FE_Erreur, 6, fe_last_value, {fe_last_value ? fe_name_text(fe_last_value->name) : ""});
}

void fe_init(int user_data_size, int unit_user_data_size) {
  if (user_data_size != 2) fe_report(FE_Fatale, 18, nullptr, {"FE_SIZE_USER_DATA"});
  if (unit_user_data_size != 0) fe_report(FE_Fatale, 18, nullptr, {"FE_SIZE_UNIT_USER_DATA"});
  phase = 1;
}

static void ensure_standard() {
  if (phase >= 2) return;
  phase = 2;
  fe_read_link_files();
  FeUnit* standard = unit_find("STANDARD");
  if (!standard || !standard->spec_file || !load_predefined("STANDARD")) {
    fe_report(FE_Fatale, 10, nullptr);
    return;
  }
  load_predefined("SYSTEM");
}

fe_node* fe_parse(const char* text, const char* file, int line, int selector) {
  fe_set_ada83(false);
  ensure_standard();
  if (!text || !*text) return nullptr;
  fe_push_text(text, file, line, false);
  fe_set_pending_token(selector);
  fe_parse_result = nullptr;
  fe_yyparse();
  return fe_parse_result;
}

fe_node* fe_parse_file(const std::string& path, bool ada83) {
  ensure_standard();
  if (!fe_push_file(fe_name_intern(path), nullptr, nullptr, 1, ada83)) return nullptr;
  fe_set_pending_token(SEL_COMPILATION);
  fe_parse_result = nullptr;
  fe_yyparse();
  return fe_parse_result;
}
