// Syntax nodes, the parse of a script and its syntax errors.
#include "scripts/system/syntax_build.h"

#include "grammar.hpp"
#include "foundation/textlib.h"
#include "scripts/system/messages.h"

#include <cstdio>
#include <vector>

int ptsyyparse();

namespace {

struct ParseState {
  SyntaxNode* root = nullptr;
  bool keep_comments = true;
};

ParseState g_parse;

// The message code of a syntax error at each token, from 257 on.
const char* const kTokenCodes[] = {
    "UNEXPTRET", "UNEXPLPAR", "UNEXPRPAR", "UNEXPLBRA", "UNEXPRBRA", "UNEXPARRW", "UNEXPCOMM",
    "UNEXPAROB", "UNEXPCALL", "UNEXPCASE", "UNEXPTCAR", "UNEXPDFTR", "UNEXPDISC", "UNEXPELSE",
    "UNEXPENAC", "UNEXPTEND", "UNEXPENVV", "UNEXPERRR", "UNEXPEXCP", "UNEXPEXPR", "UNEXPEXIT",
    "UNEXPFAML", "UNEXPFDAD", "UNEXPFDDE", "UNEXPFRMT", "UNEXPHEAD", "UNEXPTKIF", "UNEXPINCL",
    "UNEXPINTZ", "UNEXPTKIS", "UNEXPOTHR", "UNEXPALLC", "UNEXPPROC", "UNEXPTRDV", "UNEXPTREF",
    "UNEXPSCEN", "UNEXPSEMI", "UNEXPTSET", "UNEXPSHAR", "UNEXPTERM", "UNEXPTHEN", "UNEXPTRIG",
    "UNEXPUNST", "UNEXPTVAR", "UNEXPVARI", "UNEXPVARV", "UNEXPVARV", "UNEXPWAIT", "UNEXPWHIL",
    "UNEXPDECM", "UNEXPSTRG", "UNEXPIDNT", "UNEXPIDWH", "UNEXPFILT", "UNEXPFILT", "UNEXPCMMT",
    "UNEXPNIAN", "UNEXPNIAN", "UNEXPWHEN", "UNEXPADDI", "UNEXPCLBK",
    // VIRTUAL CALLBACK: misplaced, it is reported as a misplaced CALLBACK.
    "UNEXPCLBK", "UNEXPCHAN", "UNEXPCLRI", "UNEXPCOLN", "UNEXPCMTY", "UNEXPDFMS", "UNEXPMSGE",
    "UNEXPMSDT", "UNEXPMULT", "UNEXPNOMS", "UNEXPCBON", "UNEXPTOUT", "UNEXPWITH", "UNEXMATIG",
    "UNEXMATED", "UNEXNMTIG", "UNEXNMTED", "UNEXPCOMM", "UNEXPRPAR", "UNEXPTIMR", "UNEXPREST",
    "UNEXPAUSE", "UNEXPRINT", "LEXSEQUNK", "UNEXPLOOP", "UNEXPCATC", "UNEXPSND", "UNEXPPSND",
    // VIRTUAL PROCSEND, likewise.
    "UNEXPPSND", "UNEXPIDCL", "UNEXPIST", "UNEXPFTRC", "UNEXPTRON", "UNEXPTROF", "UNEXPISND",
    "UNEXPIRCV"};
static_assert(sizeof kTokenCodes / sizeof kTokenCodes[0] == 353 - 257 + 1);

std::string trimmed(const std::string& s)
{
  std::string out;
  return str_trim(s, out);
}

}  // namespace

const char* pts_token_error_code(int token)
{
  if (token < 257 || token > 353)
    return "";
  return kTokenCodes[token - 257];
}

SyntaxNode* pts_node(int kind, SyntaxNode* c1, SyntaxNode* c2, SyntaxNode* c3)
{
  auto* n = new SyntaxNode;
  n->kind = kind;
  n->child1 = c1;
  n->child2 = c2;
  n->child3 = c3;
  n->line = pts_scan_line();
  n->file_name = pts_scan_file_name();
  n->file_number = pts_scan_file_number();
  return n;
}

SyntaxNode* pts_text_node(int kind, std::string* text, int skip)
{
  SyntaxNode* n = pts_node(kind);
  n->has_text = true;
  n->text = text->substr(std::min<std::size_t>(std::size_t(skip), text->size()));
  delete text;
  return n;
}

SyntaxNode* pts_native_expression(std::string* text)
{
  std::string t = text->empty() ? std::string() : text->substr(0, text->size() - 1);
  delete text;
  t = trimmed(t);
  if (t.empty())
    return pts_node(SN_EMPTY);
  return pts_text_node(SN_NATIVE_EXPR, new std::string(t), 0);
}

SyntaxNode* pts_comment(std::string* text)
{
  if (!g_parse.keep_comments) {
    delete text;
    return nullptr;
  }
  return pts_text_node(SN_COMMENT, text, 0);
}

SyntaxNode* pts_include(SyntaxNode* string_node)
{
  std::string name = string_node->text;
  if (name.size() >= 2)
    name = name.substr(1, name.size() - 2);
  pts_free_syntax_tree(string_node);
  pts_scan_include(name);
  return pts_node(SN_INCLUDE);
}

SyntaxNode* pts_section(int kind, SyntaxNode* start, SyntaxNode* content, SyntaxNode* end,
                        SyntaxNode* next)
{
  pts_free_syntax_tree(end);
  return pts_node(kind, start, content, next);
}

SyntaxNode* pts_make_root(SyntaxNode* script)
{
  g_parse.root = script;
  return script;
}

void pts_syntax_error(int token)
{
  // Without a lookahead (the stack ran out after a shift), the token just read.
  if (token < 0)
    token = pts_scan_last_token();
  const char* code = token <= 0 ? "UNEXPTEOF" : pts_token_error_code(token);
  err_display_positioned_dvs(MSG_ERROR, code, "", pts_scan_file_name(), pts_scan_line());
}

void pts_free_syntax_tree(SyntaxNode* node)
{
  // Lists are long chains: free with a work list, not by recursion.
  std::vector<SyntaxNode*> work;
  if (node)
    work.push_back(node);
  while (!work.empty()) {
    SyntaxNode* n = work.back();
    work.pop_back();
    for (SyntaxNode* c : {n->child1, n->child2, n->child3})
      if (c)
        work.push_back(c);
    delete n;
  }
}

void pts_run_front_end(const std::string& file_name, const std::vector<std::string>& include_dirs,
                       bool keep_comments, ParseResult& result)
{
  result = ParseResult();
  std::FILE* f = std::fopen(file_name.c_str(), "rb");
  if (!f)
    dvs_report(MSG_FATAL, "FICNOTOPN", file_name, "");
  g_parse = ParseState();
  g_parse.keep_comments = keep_comments;
  pts_scan_begin(f, file_name, result.files, include_dirs);
  const int status = ptsyyparse();
  result.usage_flags = pts_scan_end();
  // A parse abandoned after the script rule was reduced has freed the root.
  result.root = status == 0 ? g_parse.root : nullptr;
  if (result.root && result.root->child3) {
    // The top level becomes one anonymous scenario.
    SyntaxNode* items = result.root->child3;
    SyntaxNode* name = pts_node(SN_IDENTIFIER);
    name->has_text = true;
    SyntaxNode* body = pts_node(SN_SCENARIO_BODY, nullptr, pts_node(SN_EMPTY), items);
    SyntaxNode* scenario = pts_node(SN_SCENARIO, name, body);
    result.root->child3 = pts_node(SN_SCENARIO_ITEM_ELEMENT, scenario);
    for (SyntaxNode* n : {name, body, scenario, result.root->child3}) {
      n->file_name = result.files.back().name.c_str();
      n->file_number = result.files.back().number;
      n->line = result.root->line;
    }
  }
}
