// The front end's driver: start-up, the first reading of the link files and
// of STANDARD and SYSTEM, and the parse of texts and files.
#include "analysis/ada/fe.h"
#include "analysis/ada/scan.h"

#include <cstdlib>
#include <vector>

int fe_yyparse();
extern fe_node* fe_yylval;

fe_node* fe_parse_result = nullptr;
void fe_yyerror(const char* message);

namespace {

// Depths of the parser's stack where the compilations being read began.
std::vector<long> compilation_bases;
bool stack_overflowed = false;

void reset_parse_state() {
  compilation_bases.clear();
  stack_overflowed = false;
}

}  // namespace

namespace {

int phase = 0;

// Parses the declaration of a predefined unit from its link-file entry.
bool load_predefined(const char* name) {
  FeUnit* u = unit_find(name);
  if (!u || !u->spec_file || u->spec_node) return false;
  u->spec_loading = true;
  if (!fe_push_file(u->spec_file, u->spec_link, nullptr, 1, u->flags & 1)) return false;
  fe_set_pending_token(SEL_COMPILATION);
  fe_parse_result = nullptr;
  reset_parse_state();
  fe_yyparse();
  fe_reset_input();
  return fe_parse_result != nullptr || u->spec_node != nullptr;
}

}  // namespace


int fe_yylex_value(long depth) {
  int t = fe_yylex();
  fe_yylval = fe_last_value;
  if (t == 359) compilation_bases.push_back(depth);
  else if (t == 360 && !compilation_bases.empty()) compilation_bases.pop_back();
  long base = compilation_bases.empty() ? 0 : compilation_bases.back();
  if (stack_overflowed || depth - base >= 500) {
    // The parse ends here: the end of input after one message.
    if (!stack_overflowed) fe_yyerror("yacc stack overflow");
    stack_overflowed = true;
    return 0;
  }
  return t;
}

void fe_yyerror(const char*) {
  if (stack_overflowed) return;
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
  if (fe_syntax_only()) return;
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
  reset_parse_state();
  fe_yyparse();
  fe_reset_input();
  return fe_parse_result;
}

fe_node* fe_parse_file(const std::string& path, bool ada83) {
  ensure_standard();
  if (!fe_push_file(fe_name_intern(path), nullptr, nullptr, 1, ada83)) return nullptr;
  fe_set_pending_token(SEL_COMPILATION);
  fe_parse_result = nullptr;
  reset_parse_state();
  fe_yyparse();
  fe_reset_input();
  return fe_parse_result;
}

fe_node* fe_parse_unit(const std::string& name, bool body) {
  std::string upper = name;
  for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
  ensure_standard();
  FeUnit* u = unit_find(upper);
  fe_name* source = u ? (body ? u->body_file : u->spec_file) : nullptr;
  if (!source) {
    fe_report_at(FE_Fatale, 12, nullptr, 0, 0, {upper});
    return nullptr;
  }
  fe_node* loaded = body ? u->body_node : u->spec_node;
  if (loaded) return loaded;
  (body ? u->body_loading : u->spec_loading) = true;
  if (!fe_push_file(source, body ? u->body_link : u->spec_link, nullptr, body ? 0 : 1, u->flags & (body ? 2 : 1)))
    return nullptr;
  fe_set_pending_token(SEL_COMPILATION);
  fe_parse_result = nullptr;
  reset_parse_state();
  fe_yyparse();
  fe_reset_input();
  return fe_parse_result;
}

void fe_list_tokens(const std::string& path, bool var, bool bracket, bool stub, bool ada83, std::FILE* out) {
  if (!fe_push_file(fe_name_intern(path), nullptr, nullptr, 1, ada83)) return;
  fe_set_modes(var, bracket, stub);
  for (int code = fe_yylex(); code > 0; code = fe_yylex()) {
    fe_node* t = fe_last_value;
    std::fprintf(out, "%d:%d %d %s\n", t ? t->begin.line : 0, t ? t->begin.column : 0, code,
                 t ? fe_name_text(t->name) : "");
  }
  fe_set_modes(false, false, false);
}
