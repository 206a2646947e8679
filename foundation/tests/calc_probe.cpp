// Expression calculator: runs the expression analyser, the symbol table,
// lists, designators and the generated-file functions from its arguments,
// one command after the other, so that tests run the real code as a process.
//
//   lang L | proc P | type T | format F | bits N | percent 0|1 | msglang FR|FA|GB
//                         analysis settings (names or codes)
//   eval EXPR             analyse EXPR and print "<class> <text of the value>"
//   define NAME EXPR      enter NAME (not removable); print the result
//   redefine NAME EXPR    enter NAME removable; print the result
//   remove NAME           symtab_remove
//   abs EXPR              analyse, take the absolute value, print
//   range DESIGNATOR      print the parts of a designator
//   item LIST N           print element N of a value list
//   log FILE              name the studio log (generated-files list)
//   create NAME           create a generated file and write one line to it
//   header NAME COMMAND DATE   write a listing header into the open file NAME
//   close NAME            close the generated file NAME normally
//   fatal                 a fatal error through the plain-text helpers
//   nomem                 ask for more memory than there is
//   pint                  read arithmetic requests from the standard input (below)
//   finish                end of run (also done after the last command)
//
// Arithmetic requests, one a line: an operation and its operands, Pints
// written as 42 hexadecimal digits (byte 0, then bytes 20 down to 1), ints
// in decimal. Each answer line holds the results (Pints in the same form)
// and, last, the number of errors the operation reported:
//   add|sub|mul|div|and|or|xor|cmp A B    addi|muli A N    not|toint|dec A
//   shl|shr A COUNT    fits|sext|trunc A N
#include <QCoreApplication>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "foundation/expr.h"
#include "foundation/files.h"
#include "foundation/files_lists.h"
#include "foundation/messages.h"
#include "foundation/symtab.h"
#include "foundation/textlib.h"

namespace {

struct Settings {
  int language = LANG_C;
  int processor = PROC_NONE;
  int type = TYPE_INCONNU;
  int format = FMT_DECIMAL_DEF;
  int bits = 0;
  int percent = 0;
};

Settings settings;
std::map<std::string, FILE*> outputs;

[[noreturn]] void usage(const std::string& what) {
  std::fprintf(stderr, "calcprobe: bad command near '%s'\n", what.c_str());
  std::exit(64);
}

// A code given by its name in `names`, or as a number.
int code_of(const std::string& word, const char* const* names, int count) {
  for (int i = 0; i < count; ++i)
    if (word == names[i]) return i;
  char* end;
  long n = std::strtol(word.c_str(), &end, 10);
  if (word.empty() || *end) usage(word);
  return int(n);
}

bool analyse(const std::string& text, ExprValue& value) {
  return expr_parse(text, value, settings.language, settings.processor, settings.percent,
                    settings.type, settings.bits);
}

void print_value(const ExprValue& value) {
  std::string text;
  const char* name = kw_value_classes[2][int(value.cls)];
  if (value.cls == ExprClass::ERROR) {
    std::printf("ERROR\n");
  } else if (expr_value_text(value, settings.language, settings.processor, settings.type,
                             settings.format, settings.bits, text)) {
    std::printf("%s %s\n", name, text.c_str());
  } else {
    std::printf("%s (no text)\n", name);
  }
  std::fflush(stdout);
}

void print_range(const std::string& designator) {
  VarRangePart* chain = nullptr;
  int ok = var_range_parse(designator, chain);
  std::printf("%d", ok);
  for (VarRangePart* p = chain; p; p = p->next) {
    std::printf(" [%s", p->text.c_str());
    if (p->has_range) std::printf(" %s..%s", p->low.c_str(), p->high.c_str());
    std::printf("]");
  }
  std::string text;
  var_range_text(chain, text);
  std::printf(" = %s\n", text.c_str());
  var_range_free(chain);
}

FILE* output(const std::string& name) {
  auto it = outputs.find(name);
  if (it == outputs.end()) usage(name);
  return it->second;
}

// --- Arithmetic requests. ---

Pint read_pint(const std::string& hex) {
  if (hex.size() != 42) usage(hex);
  Pint p;
  for (int i = 0; i < 21; ++i) {
    int byte = std::stoi(hex.substr(std::size_t(2 * i), 2), nullptr, 16);
    p.b[i == 0 ? 0 : std::size_t(21 - i)] = std::uint8_t(byte);
  }
  return p;
}

std::string write_pint(const Pint& p) {
  char buffer[43];
  for (int i = 0; i < 21; ++i)
    std::snprintf(buffer + 2 * i, 3, "%02X", p.b[i == 0 ? 0 : std::size_t(21 - i)]);
  return buffer;
}

std::string arithmetic(const std::string& line) {
  std::istringstream in(line);
  std::string op, x, y;
  in >> op >> x >> y;
  Pint a = read_pint(x), r, q;
  int before = err_get_error_count();
  std::string answer;
  auto number = [&] { return std::atoi(y.c_str()); };
  if (op == "add") pint_add(r, a, read_pint(y)), answer = write_pint(r);
  else if (op == "sub") pint_sub(r, a, read_pint(y)), answer = write_pint(r);
  else if (op == "mul") pint_mul(r, a, read_pint(y)), answer = write_pint(r);
  else if (op == "div") pint_divmod(q, a, read_pint(y), r), answer = write_pint(q) + " " + write_pint(r);
  else if (op == "and") pint_and(r, a, read_pint(y)), answer = write_pint(r);
  else if (op == "or") pint_or(r, a, read_pint(y)), answer = write_pint(r);
  else if (op == "xor") pint_xor(r, a, read_pint(y)), answer = write_pint(r);
  else if (op == "cmp") answer = std::to_string(pint_compare(a, read_pint(y)));
  else if (op == "addi") pint_add_int(r, a, number()), answer = write_pint(r);
  else if (op == "muli") pint_mul_int(r, a, number()), answer = write_pint(r);
  else if (op == "not") pint_not(r, a), answer = write_pint(r);
  else if (op == "toint") {
    int n;
    pint_to_int(n, a);
    answer = std::to_string(n);
  } else if (op == "dec") pint_image(a, FMT_DECIMAL, 0, answer);
  else if (op == "shl" || op == "shr") {
    Pint count;
    pint_from_int(count, number());
    (op == "shl" ? pint_shift_left : pint_shift_right)(r, a, count);
    answer = write_pint(r);
  } else if (op == "fits") answer = pint_fits_signed(a, number()) ? "1" : "0";
  else if (op == "sext") r = a, pint_sign_extend(r, number()), answer = write_pint(r);
  else if (op == "trunc") r = a, pint_truncate(r, number()), answer = write_pint(r);
  else usage(op);
  return answer + " " + std::to_string(err_get_error_count() - before);
}

void arithmetic_requests() {
  // Only the counts matter here: the messages themselves are not shown.
  err_open_message_file(nullptr, 0);
  std::string line;
  while (std::getline(std::cin, line))
    if (!line.empty()) std::cout << arithmetic(line) << '\n';
  std::cout.flush();
  std::exit(0);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  i18n_install_translators(app, {QStringLiteral("modbas_"), QStringLiteral("bibli_")});
  msg_load_modbas_catalogue();
  msg_load_bibli_catalogue();
  int i = 1;
  auto next = [&](const std::string& what) -> std::string {
    if (i >= argc) usage(what);
    return argv[i++];
  };
  while (i < argc) {
    const std::string cmd = argv[i++];
    ExprValue value;
    if (cmd == "lang") settings.language = code_of(next(cmd), kw_languages, 8);
    else if (cmd == "proc") settings.processor = tool_settings().target_processor = code_of(next(cmd), kw_processors, 5);
    else if (cmd == "type") settings.type = code_of(next(cmd), kw_expected_types, 12);
    else if (cmd == "format") settings.format = code_of(next(cmd), kw_display_formats, 7);
    else if (cmd == "bits") settings.bits = code_of(next(cmd), nullptr, 0);
    else if (cmd == "percent") settings.percent = code_of(next(cmd), nullptr, 0);
    else if (cmd == "msglang") tool_settings().message_language = code_of(next(cmd), kw_message_languages, 3);
    else if (cmd == "eval") {
      if (!analyse(next(cmd), value)) value.cls = ExprClass::ERROR;
      print_value(value);
    } else if (cmd == "define" || cmd == "redefine") {
      const std::string name = next(cmd);
      if (!analyse(next(cmd), value)) usage(name);
      std::printf("%d\n", symtab_define(name, cmd == "redefine", value, settings.language));
    } else if (cmd == "remove") {
      symtab_remove(next(cmd), settings.language);
    } else if (cmd == "abs") {
      if (!analyse(next(cmd), value) || !expr_abs(value, settings.language)) value.cls = ExprClass::ERROR;
      print_value(value);
    } else if (cmd == "range") {
      print_range(next(cmd));
    } else if (cmd == "item") {
      ListValue* list = list_parse(next(cmd), settings.language);
      std::string item;
      int ok = list_item(list, code_of(next(cmd), nullptr, 0), item);
      std::printf("%d %d [%s]\n", list->count, ok, item.c_str());
      list_free(list);
    } else if (cmd == "log") {
      tool_settings().generated_files_list = next(cmd);
    } else if (cmd == "create") {
      const std::string name = next(cmd);
      gio_create_output(name.c_str(), outputs[name]);
      gio_write_line(name.c_str(), outputs[name], "generated");
    } else if (cmd == "header") {
      const std::string name = next(cmd), command = next(cmd), date = next(cmd);
      gio_write_listing_header(name.c_str(), output(name), "/*", "*/", command, date);
    } else if (cmd == "close") {
      const std::string name = next(cmd);
      gio_close(name.c_str(), outputs[name], 0);
    } else if (cmd == "fatal") {
      err_fatal_text("IMPOUVFIC", "probe.in");
    } else if (cmd == "nomem") {
      xfree(xmalloc(SIZE_MAX / 2));
    } else if (cmd == "pint") {
      arithmetic_requests();
    } else if (cmd == "finish") {
      break;
    } else {
      usage(cmd);
    }
  }
  err_finish();
}
