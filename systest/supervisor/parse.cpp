// Reading a supervisor script: files and includes, the token stream and
// the syntax errors.
#include "systest/supervisor/scanner_state.h"

#include "foundation/messages.h"
#include "grammar.hpp"

#include <climits>
#include <cstdlib>
#include <map>
#include <sys/stat.h>
#include <vector>

int spv_yyparse();

namespace spv {
namespace {

// One open script file of the include chain.
struct Frame {
  FILE* file = nullptr;
  const std::string* name = nullptr;
  std::string identity;  // device and inode: a file is the same whatever its path
  int line = 1;
};

struct Parser {
  Program* program = nullptr;
  ScanFlags flags;
  std::vector<Frame> frames;
  int last = 0;  // kind of the token last handed to the parser (0: none yet)
  int last_line = 0;
  const std::string* last_file = nullptr;
  std::string last_text;
  int previous_kind = 0;  // the kind before `last`
  std::string include_path;
  Value* out = nullptr;
};

Parser g;

const char* store(const std::string& text) {
  g.program->file_names.push_back(text);
  return g.program->file_names.back().c_str();
}

std::string identity_of(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return path;
  return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
}

Frame& top() { return g.frames.back(); }

// A fatal error on the INCLUDE line just read (its line end is counted already).
[[noreturn]] void fatal_on_include_line(const char* code, const std::string& arg) {
  err_display_positioned(MSG_FATAL, code, arg, top().name->c_str(), top().line - 1);
  std::abort();
}

void open_include(const std::string& path) {
  const std::string id = identity_of(path);
  for (const Frame& f : g.frames)
    if (f.identity == id) fatal_on_include_line("INCLOOPDT", path);
  FILE* file = std::fopen(path.c_str(), "r");
  if (!file) fatal_on_include_line("CANNOTOPN", path);
  g.program->files.push_back(path);
  Frame f;
  f.file = file;
  f.name = &g.program->file_names.emplace_back(path);
  f.identity = id;
  g.frames.push_back(f);
  scanner_push_file(file);
}

// Keyword and operator codes of syntax errors, by token kind.
const std::map<int, const char*>& error_codes() {
  static const std::map<int, const char*> codes{
      {0, "UNEXPTEOF"},       {T_EOL, "UNEXPTEOL"},   {T_ID, "UNEXPIDEN"},    {T_NUMBER, "UNEXPDECI"},
      {T_STRING, "UNEXPSTRI"}, {T_ENVREF, "UNEXPVENV"}, {T_HOSTNAME, "UNEXPHOSN"}, {T_REST, "UNEXPCOLN"},
      {T_ASSIGN, "UNEXPASGN"}, {T_SHL, "UNEXPASGN"},  {T_COLON, "UNEXPCOLN"}, {T_LPAR, "UNEXPLPAR"},
      {T_RPAR, "UNEXPRPAR"},  {T_PLUS, "UNEXPPLUS"},  {T_MINUS, "UNEXPMINU"}, {T_MUL, "UNEXPMULT"},
      {T_DIV, "UNEXPDIVI"},   {T_MOD, "UNEXPTMOD"},   {T_NOT, "UNEXPTNOT"},   {T_AND, "UNEXPTAND"},
      {T_OR, "UNEXPTKOR"},    {T_EQ, "UNEXPEQUA"},    {T_NE, "UNEXPDIFF"},    {T_LT, "UNEXPTINF"},
      {T_LE, "UNEXPINFE"},    {T_GT, "UNEXPTSUP"},    {T_GE, "UNEXPSUPE"},    {T_ASCII, "UNEXPASCI"},
      {T_UNKNOWN, "LEXSEQUNK"}, {K_COPY, "UNEXPCOPY"}, {K_DELETE, "UNEXPDELE"}, {K_ELSE, "UNEXPELSE"},
      {K_END, "UNEXPTEND"},   {K_ENDOF, "UNEXPENDO"}, {K_ERROR, "UNEXPERRO"}, {K_EXECUTE, "UNEXPEXEC"},
      {K_EXIT, "UNEXPEXIT"},  {K_FROM, "UNEXPFROM"},  {K_HOST, "UNEXPHOST"},  {K_IF, "UNEXPTKIF"},
      {K_INCLUDE, "UNEXPINCL"}, {K_IS, "UNEXPTKIS"},  {K_OFF, "UNEXPTOFF"},   {K_ON, "UNEXPTKON"},
      {K_PRINT, "UNEXPPRNT"}, {K_PRINTLN, "UNEXPPRTN"}, {K_RENDEZVOUS, "UNEXPTRDV"}, {K_SHELL, "UNEXPSHEE"},
      {K_STATUS, "UNEXPSTAT"}, {K_THEN, "UNEXPTHEN"}, {K_TRACE, "UNEXPTRAC"}, {K_WHILE, "UNEXPWHIL"},
      {K_MEMBERS, "UNEXPMEMB"}, {K_TIMEOUT, "UNEXPECTO"}, {K_STOP, "UNEXPSTOP"}, {K_DO, "UNEXPTKDO"},
      {K_MKDIR, "UNEXPMKDR"}, {K_CHDIR, "UNEXPCHDR"}, {K_RMDIR, "UNEXPRMDR"}, {K_SET, "UNEXPSETV"},
      {K_UNSET, "UNEXPUSET"}, {K_PAUSE, "UNEXPAUSE"},
  };
  return codes;
}

}  // namespace

ScanFlags& state() { return g.flags; }
Program& current_program() { return *g.program; }

int token(int kind, const char* text) {
  const std::size_t n = std::strlen(text);
  if (n > 4095) {
    err_display_positioned(MSG_FATAL, "LEXTKTLNG", "", top().name->c_str(), top().line);
    std::abort();
  }
  g.last_text.assign(text, n);
  g.last_line = top().line;
  g.last_file = top().name;
  return kind;
}

int string_token(const char* text) {
  std::string s;
  const std::size_t n = std::strlen(text);
  for (std::size_t i = 1; i + 1 < n; ++i) {
    if (text[i] == '\\' && i + 2 < n && (text[i + 1] == '"' || text[i + 1] == '\\')) ++i;
    s += text[i];
  }
  token(T_STRING, text);
  g.last_text = s;
  return T_STRING;
}

int rest_token(const char* text) {
  while (*text == ' ' || *text == '\t' || *text == '\f') ++text;
  return token(T_REST, text);
}

int line_end() {
  g.last_text.clear();
  g.last_line = top().line;
  g.last_file = top().name;
  ++top().line;
  return T_EOL;
}

bool continuation() {
  if (g.flags.include_line) return false;
  ++top().line;
  return true;
}

int end_of_file() {
  if (g.last != 0 && g.last != T_EOL) {
    // The last line of a file ends its statement even without a line end.
    g.last_text.clear();
    g.last_line = top().line;
    g.last_file = top().name;
    return T_EOL;
  }
  if (g.frames.size() <= 1) return 0;
  std::fclose(top().file);
  g.frames.pop_back();
  scanner_pop_file();
  return -1;
}

int next_token(Value* value) {
  for (;;) {
    const int t = scan_raw_token();
    if (t == T_EOL) {
      const bool include = g.flags.include_line;
      g.flags = ScanFlags();
      if (g.last == 0 || g.last == T_EOL) continue;
      g.previous_kind = g.last;
      g.last = T_EOL;
      *value = Value{nullptr, "", g.last_line};
      if (include && !g.include_path.empty()) {
        const std::string path = g.include_path;
        g.include_path.clear();
        open_include(path);
      }
      return T_EOL;
    }
    if (t == T_STRING && g.last == K_INCLUDE && g.flags.include_line) g.include_path = g.last_text;
    g.previous_kind = g.last;
    g.last = t;
    *value = Value{nullptr, t == 0 ? "" : store(g.last_text), g.last_line};
    return t;
  }
}

Node* make_node(int kind, Node* a, Node* b, Node* c, const char* text, int line) {
  Node& n = g.program->nodes.emplace_back();
  n.kind = kind;
  n.first = a;
  n.second = b;
  n.third = c;
  n.line = line;
  n.file = g.last_file ? g.last_file : (g.frames.empty() ? nullptr : top().name);
  if (text) n.text = text;
  return &n;
}

void report_syntax_error() {
  const char* file = g.last_file ? g.last_file->c_str() : nullptr;
  if (g.last == T_WORD) {
    err_display_positioned(MSG_INTERNAL, "STXNOMESS", std::to_string(T_WORD), file, g.last_line);
    return;
  }
  auto it = error_codes().find(g.last);
  const char* code = it == error_codes().end() ? "LEXSEQUNK" : it->second;
  err_display_positioned(MSG_ERROR, code, g.last == T_ID ? g.last_text : std::string(), file, g.last_line);
}

std::unique_ptr<Program> parse_script(const std::string& file_name) {
  auto program = std::make_unique<Program>();
  FILE* file = std::fopen(file_name.c_str(), "r");
  if (!file) err_fatal("FICNOTOPN", file_name, "");
  g = Parser();
  g.program = program.get();
  program->files.push_back(file_name);
  Frame f;
  f.file = file;
  f.name = &program->file_names.emplace_back(file_name);
  f.identity = identity_of(file_name);
  g.frames.push_back(f);
  scanner_push_file(file);
  spv_yyparse();
  while (!g.frames.empty()) {
    std::fclose(top().file);
    g.frames.pop_back();
    scanner_pop_file();
  }
  if (!program->root) program->root = make_node(N_PROGRAM);
  g = Parser();
  return program;
}

}  // namespace spv
