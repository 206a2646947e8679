// Development probe of the C source analyser: parses declaration files and
// test values and prints what the analyser made of them, so that tests can
// run the library as a process before the C script compiler exists.
#include <QString>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/c/cana_decl.h"
#include "analysis/c/cana_expr.h"
#include "analysis/c/cana_text.h"
#include "analysis/cxx/cmodif.h"
#include "foundation/messages.h"
#include "foundation/ribbon.h"

namespace {

const char* kUsage =
    "usage: cana_probe [-lang 0|1|2] [-owner NAME] [-modifier WORD] COMMAND ...\n"
    "  dump FILE...                 declarations, tags and members, sorted\n"
    "  listing FILE... [-services a,b]  the symbol-table listing\n"
    "  text MODE SUFFIX FILE...     each global declaration written in MODE on one line, renamed NAME+SUFFIX\n"
    "  expr FILE TEXT...            parse, fold and type test values\n"
    "  init FILE DIMS TEXT          array value over DIMS (low..high,low..high)\n"
    "  struct FILE TAG TEXT         structure value for struct TAG\n"
    "  check FILE TEXT              constant indices against array bounds\n"
    "  fold FILE TEXT               fold enumerators and constants\n"
    "FILE is a declaration file, SERVICE=FILE for declarations local to SERVICE, or - for none.\n";

void print_message(unsigned severity, const char* code, const QString* argument, const char* file, int line) {
  if (severity <= 1) severity = 2;  // the probe reports and goes on
  err_display_positioned(severity, code, argument ? *argument : QString(), file && *file ? file : nullptr, line);
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cana_probe: cannot read %s\n", path.c_str());
    std::exit(2);
  }
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void load(CanaSymbolTable& table, const std::string& arg) {
  if (arg == "-") {
    cana_set_current_table(&table);
    return;
  }
  std::string owner, path = arg;
  size_t eq = arg.find('=');
  if (eq != std::string::npos) {
    owner = arg.substr(0, eq);
    path = arg.substr(eq + 1);
  }
  std::string text = read_file(path);
  cana_parse_declarations(text.c_str(), &table, owner.c_str(), path.c_str(), 1, print_message, 0);
}

std::string type_text(CanaTypeDesc* t) {
  if (!t) return "none";
  if (t->kind == CANA_INTEGRAL && !t->intData()->name)
    return "integral(" + std::to_string(t->intData()->signedSize) + (t->intData()->charFlag ? ",char)" : ")");
  if (t->kind == CANA_FLOATING && !t->floatData()->name) return "floating";
  std::string b, p, s;
  cana_type_to_text_chained(t, b, p, s, false, "", 0, 0);
  return b + " " + p + s;
}

std::string expr_text(const CanaExprNode* n) {
  std::string s;
  cana_print_expression(n, s);
  return s;
}

// ---------------------------------------------------------------------------

bool is_unnamed_void(const CanaParam* p) {
  return p && p->decl && !p->decl->name && p->decl->type && p->decl->type->kind == CANA_VOID;
}

std::string member_names(CanaTypeDesc* t) {
  std::string out;
  for (CanaMember* m = t->structData() ? t->structData()->first : nullptr; m; m = m->next) {
    const char* name = m->decl ? m->decl->name : nullptr;
    out += " ";
    out += name && std::strncmp(name, "noname", 6) != 0 ? name : "<anon>";
  }
  return out;
}

void dump(CanaSymbolTable& table) {
  std::vector<std::string> lines;
  for (int b = 0; b < 100; b++)
    for (CanaLink* n = table.symbols[b].head; n; n = n->next) {
      CanaDecl* d = n->decl;
      if (!d || d->owner || !d->name || std::strcmp(d->name, "__dravo_var") == 0) continue;
      CanaTypeDesc* t = d->type;
      if (t && t->kind == CANA_TYPEDEF && t->typedefData() && t->typedefData()->name == d->name) {
        lines.push_back(std::string("typedef ") + d->name);
      } else if (t && t->kind == CANA_FUNCTION) {
        auto* fd = t->functionData();
        int count = 0;
        bool variadic = false;
        for (CanaParam* p = fd->first; p; p = p->next) {
          if (p->decl && p->decl->type && p->decl->type->kind == CANA_ELLIPSIS) variadic = true;
          else if (!is_unnamed_void(p)) count++;
        }
        lines.push_back(std::string("func ") + d->name + " " + std::to_string(count) + (variadic ? " ..." : ""));
      } else {
        lines.push_back(std::string("var ") + d->name);
      }
    }
  for (int b = 0; b < 100; b++)
    for (CanaLink* n = table.tags[b].head; n; n = n->next) {
      CanaTypeDesc* t = n->decl ? n->decl->type : nullptr;
      if (!t || !t->data) continue;
      if (t->kind == CANA_ENUM) {
        if (!t->enumData()->tag) continue;
        std::string line = std::string("enum ") + t->enumData()->tag + " {";
        for (CanaEnumerator* e = t->enumData()->first; e; e = e->next) line += std::string(" ") + e->name;
        lines.push_back(line + " }");
      } else {
        if (!t->structData()->tag) continue;
        const char* kw = t->kind == CANA_STRUCT ? "struct " : "union ";
        if (!t->structData()->first) lines.push_back(std::string(kw) + t->structData()->tag);
        else lines.push_back(std::string(kw) + t->structData()->tag + " {" + member_names(t) + " }");
      }
    }
  std::sort(lines.begin(), lines.end());
  for (const std::string& l : lines) std::printf("%s\n", l.c_str());
}

void listing(CanaSymbolTable& table, const std::string& services) {
  CanaExprNode* list = nullptr;
  if (!services.empty()) list = cana_parse_expression(("{" + services + "}").c_str(), "", 0, print_message);
  cana_write_symbol_listing(stdout, "probe.lis", &table, list, "cana_probe", "1.0", "cana_probe listing",
                            "DATE", [](const char*, FILE* f, const std::string& text) {
                              std::fwrite(text.data(), 1, text.size(), f);
                              std::fputc('\n', f);
                            });
  cana_expr_free(&list);
}

void texts(CanaSymbolTable& table, int mode, const std::string& suffix) {
  std::vector<CanaDecl*> decls;
  for (int b = 0; b < 100; b++)
    for (CanaLink* n = table.symbols[b].head; n; n = n->next)
      if (n->decl && !n->decl->owner && n->decl->name) decls.push_back(n->decl);
  std::sort(decls.begin(), decls.end(), [](CanaDecl* a, CanaDecl* b) { return std::strcmp(a->name, b->name) < 0; });
  for (CanaDecl* d : decls) {
    // The copy is a twin entry under the new name; a typedef's twin names
    // itself, as a typedef entry does.
    CanaDecl twin = *d;
    twin.name = strid_get((std::string(d->name) + suffix).c_str());
    CanaTypedefData twinData{};
    CanaTypeDesc twinType{};
    CanaTypeDesc* t = d->type;
    if (t && t->kind == CANA_TYPEDEF && t->typedefData() && t->typedefData()->name == d->name) {
      twinData = CanaTypedefData{twin.name, t->typedefData()->named};
      twinType = *t;
      twinType.data = &twinData;
      twin.type = &twinType;
    }
    std::string out;
    cana_decl_to_text(&twin, out, d->name, mode, false, false, "");
    // One declaration a line: the line ends and tabs of bodies become blanks.
    for (char& c : out)
      if (c == '\n' || c == '\t') c = ' ';
    std::printf("%s\t%s\n", d->name, out.c_str());
  }
}

std::vector<CanaExprDimension> dimensions(const std::string& bounds) {
  std::vector<CanaExprDimension> dims;
  std::stringstream in(bounds);
  std::string part;
  while (std::getline(in, part, ',')) {
    size_t dots = part.find("..");
    std::string lo = dots == std::string::npos ? "0" : part.substr(0, dots);
    std::string hi = dots == std::string::npos ? part : part.substr(dots + 2);
    dims.push_back({cana_parse_expression(lo.c_str(), "", 0, print_message),
                    cana_parse_expression(hi.c_str(), "", 0, print_message), nullptr});
  }
  for (size_t i = 0; i + 1 < dims.size(); i++) dims[i].next = &dims[i + 1];
  return dims;
}

}  // namespace

int main(int argc, char** argv) {
  strid_init();
  msg_load_anaccpp_catalogue();
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string owner;
  while (args.size() >= 2 && (args[0] == "-lang" || args[0] == "-owner" || args[0] == "-modifier")) {
    if (args[0] == "-lang") cana_settings().language = std::atoi(args[1].c_str());
    else if (args[0] == "-modifier") cmodif_add(args[1].c_str(), 0, &cmodif_first, &cmodif_last);
    else owner = args[1];
    args.erase(args.begin(), args.begin() + 2);
  }
  if (args.empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  std::string command = args[0];
  args.erase(args.begin());
  CanaSymbolTable table{};
  cana_set_current_table(&table);
  cana_expr_set_owner(owner.c_str());
  auto need = [&](size_t n) {
    if (args.size() < n) {
      std::fputs(kUsage, stderr);
      std::exit(2);
    }
  };
  if (command == "dump" || command == "listing") {
    std::string services;
    for (size_t i = 0; i < args.size(); i++) {
      if (args[i] == "-services" && i + 1 < args.size()) services = args[++i];
      else load(table, args[i]);
    }
    if (command == "dump") dump(table);
    else listing(table, services);
  } else if (command == "text") {
    need(3);
    for (size_t i = 2; i < args.size(); i++) load(table, args[i]);
    texts(table, std::atoi(args[0].c_str()), args[1]);
  } else if (command == "expr") {
    need(1);
    load(table, args[0]);
    for (size_t i = 1; i < args.size(); i++) {
      CanaExprNode* n = cana_parse_expression(args[i].c_str(), "value", 1, print_message);
      std::printf("%s\tkind=%d", args[i].c_str(), n ? n->kind : -99);
      if (n && n->kind == CANA_EXPR_INT) std::printf(" width=%d char=%d long=%d", n->typeWidth, n->charFlag, n->longMarker);
      if (n && n->kind == CANA_EXPR_BINARY) std::printf(" op=%d", n->op);
      std::printf(" text=%s type=%s\n", expr_text(n).c_str(),
                  type_text(cana_expression_type(n, "value", 1, cana_expr_owner(), print_message)).c_str());
      cana_expr_free(&n);
    }
  } else if (command == "init") {
    need(3);
    load(table, args[0]);
    std::vector<CanaExprDimension> dims = dimensions(args[1]);
    CanaExprNode* v = cana_parse_expression(args[2].c_str(), "value", 1, print_message);
    int level = 1;
    cana_array_initializer(&v, dims.empty() ? nullptr : &dims[0], &level, 0, "value", 1, 0);
    std::printf("%s\n", expr_text(v).c_str());
    cana_expr_free(&v);
    for (CanaExprDimension& d : dims) {
      cana_expr_free(&d.low);
      cana_expr_free(&d.high);
    }
  } else if (command == "struct") {
    need(3);
    load(table, args[0]);
    CanaLink* tag = cana_lookup_tag(strid_get(args[1].c_str()), &table, CANA_STRUCT);
    CanaExprNode* v = cana_parse_expression(args[2].c_str(), "value", 1, print_message);
    cana_struct_initializer(&v, tag ? tag->decl->type : nullptr, "value", 1);
    std::printf("%s\n", expr_text(v).c_str());
    cana_expr_free(&v);
  } else if (command == "check" || command == "fold") {
    need(2);
    load(table, args[0]);
    CanaExprNode* v = cana_parse_expression(args[1].c_str(), "value", 1, print_message);
    if (command == "check") {
      cana_check_indices(v, "value", 1, cana_expr_owner(), print_message);
    } else {
      CanaExprNode* f = cana_fold_constant(v, cana_expr_owner(), "value", 1);
      std::printf("%s\tkind=%d\n", expr_text(f).c_str(), f ? f->kind : -99);
      cana_expr_free(&f);
    }
    cana_expr_free(&v);
  } else {
    std::fputs(kUsage, stderr);
    return 2;
  }
  cana_symtab_free(&table);
  std::fflush(stdout);
  return 0;
}
