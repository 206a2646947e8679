// Rule logic without the front end: the operator context, constants,
// conversions, null statements and macro replacement lists.
#include "review/checks.h"

#include "review/rules.h"

#include <algorithm>
#include <array>

OpGroup op_group(OpToken token) {
  switch (token) {
    case OpToken::paren_arithmetic:
    case OpToken::plusplus:
    case OpToken::minusminus:
    case OpToken::amp:
    case OpToken::star:
    case OpToken::plus:
    case OpToken::minus:
    case OpToken::tilde:
    case OpToken::slash:
    case OpToken::percent:
    case OpToken::shl:
    case OpToken::shr:
    case OpToken::caret:
    case OpToken::pipe:
    case OpToken::question:
    case OpToken::min:
    case OpToken::max: return OpGroup::arithmetic;
    case OpToken::paren_boolean:
    case OpToken::exclaim:
    case OpToken::ampamp:
    case OpToken::pipepipe: return OpGroup::logical;
    case OpToken::less:
    case OpToken::greater:
    case OpToken::lessequal:
    case OpToken::greaterequal:
    case OpToken::equalequal:
    case OpToken::exclaimequal: return OpGroup::relational;
    case OpToken::colon:
    case OpToken::equal:
    case OpToken::star_equal:
    case OpToken::slash_equal:
    case OpToken::percent_equal:
    case OpToken::plus_equal:
    case OpToken::minus_equal:
    case OpToken::shl_equal:
    case OpToken::shr_equal:
    case OpToken::amp_equal:
    case OpToken::caret_equal:
    case OpToken::pipe_equal:
    case OpToken::comma: return OpGroup::neutral;
    default: return OpGroup::outside;
  }
}

int operator_context_note(OpToken t, ExpressionContext& context) {
  const OpToken old = context.operator_context;
  context.operator_context = t;
  const OpGroup group = op_group(t);
  if (group == OpGroup::outside) return -1;
  const bool logical_t = t == OpToken::exclaim || t == OpToken::ampamp || t == OpToken::pipepipe;
  switch (op_group(old)) {
    case OpGroup::arithmetic:
      if (t == OpToken::star || t == OpToken::plus)
        return old == OpToken::paren_arithmetic || old == t ? -1 : CRC_120_10;
      if (logical_t) return CRC_120_60;
      if (group == OpGroup::neutral) return -1;
      return old == OpToken::paren_arithmetic ? -1 : CRC_120_10;
    case OpGroup::logical:
      if (t == OpToken::exclaim || group == OpGroup::relational)
        return old == OpToken::paren_boolean ? -1 : CRC_120_50;
      if (t == OpToken::ampamp || t == OpToken::pipepipe)
        return t != old && old != OpToken::paren_boolean ? CRC_120_50 : -1;
      if (group == OpGroup::neutral) return -1;
      context.operator_context = old;
      return CRC_120_61;
    case OpGroup::relational:
      if (logical_t) return CRC_120_50;
      if (group == OpGroup::relational) return CRC_120_61;
      if (group == OpGroup::neutral) return -1;
      context.operator_context = old;
      return CRC_120_10;
    default:
      return -1;
  }
}

int parenthesis_close_check(OpToken saved, OperandClass enclosed, ExpressionContext& context) {
  context.operator_context = saved;
  const OpGroup group = op_group(saved);
  const bool marker = saved == OpToken::paren_arithmetic || saved == OpToken::paren_boolean;
  if (!marker && (group == OpGroup::arithmetic || group == OpGroup::relational) &&
      enclosed == OperandClass::boolean)
    return CRC_120_61;
  if ((saved == OpToken::exclaim || saved == OpToken::ampamp || saved == OpToken::pipepipe) &&
      enclosed == OperandClass::arithmetic)
    return CRC_120_60;
  if (enclosed == OperandClass::arithmetic) context.operator_context = OpToken::paren_arithmetic;
  if (enclosed == OperandClass::boolean) context.operator_context = OpToken::paren_boolean;
  return -1;
}

bool constant_fits(long long value, bool is_signed_type, bool plain_int_type, int size) {
  if (!plain_int_type || size <= 0) return false;
  int bits = 1;
  if (is_signed_type && value < 0) {
    // The smallest n with value >= -2^(n-1).
    while (bits < 64 && value < -(1LL << (bits - 1))) ++bits;
  } else {
    const unsigned long long v = static_cast<unsigned long long>(value);
    while (bits < 64 && v >= (1ULL << bits)) ++bits;
  }
  return bits < 8 * size;
}

namespace {

int conversion_rule(const ConversionFacts& f, bool is_implicit, int implicit_rule, int cast_rule) {
  if (is_implicit) {
    if (f.target_same_kind) {
      if (f.target_size == 0 || f.source_size == 0) return -1;
      if (f.target_size >= f.source_size &&
          (f.target_size == f.source_size || !f.complex_expression))
        return -1;
      if (f.constant_fits) return -1;
    }
    return implicit_rule;
  }
  if (!f.complex_expression) return -1;
  if (!f.target_same_kind) return cast_rule;
  if (f.target_size == 0 || f.source_size == 0 || f.source_size >= f.target_size) return -1;
  return cast_rule;
}

}  // namespace

int integer_conversion_rule(const ConversionFacts& facts, bool is_implicit) {
  return conversion_rule(facts, is_implicit, CRC_100_10, CRC_100_30);
}

int floating_conversion_rule(const ConversionFacts& facts, bool is_implicit) {
  ConversionFacts f = facts;
  f.constant_fits = false;
  return conversion_rule(f, is_implicit, CRC_100_20, CRC_100_40);
}

bool null_statement_conforms(std::string_view line, std::size_t column) {
  if (column >= line.size() || line[column] != ';') return false;
  for (std::size_t i = 0; i < column; ++i)
    if (line[i] != ' ' && line[i] != '\t') return false;
  std::size_t at = column + 1;
  if (at >= line.size() || (line[at] != ' ' && line[at] != '\t')) return false;
  while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
  const std::string_view rest = line.substr(at);
  return rest.substr(0, 2) == "/*" || rest.substr(0, 2) == "//";
}

namespace {

constexpr std::array kOperatorSpellings = {
    "[",  "]",  "(",  ")",  ".",  "->", "++", "--", "&",   "*",   "+",  "-",  "~",  "!",
    "/",  "%",  "<<", ">>", "<",  ">",  "<=", ">=", "==",  "!=",  "^",  "|",  "&&", "||",
    "?",  ":",  "=",  "*=", "/=", "%=", "+=", "-=", "<<=", ">>=", "&=", "^=", "|=", ",",
    "#",  "##", "<?", ">?", "{",  "}",  ";",  "...", "::", ".*", "->*"};

constexpr std::array kStatementKeywords = {
    "break", "case",  "char",   "continue", "default", "do",     "double",  "else",  "enum",
    "float", "for",   "goto",   "if",       "int",     "long",   "return",  "short", "signed",
    "sizeof", "struct", "switch", "typedef", "union",  "unsigned", "void",  "while"};

template <std::size_t N>
bool listed(const std::array<const char*, N>& list, std::string_view word) {
  return std::any_of(list.begin(), list.end(), [word](const char* w) { return word == w; });
}

}  // namespace

bool macro_list_violates(const std::vector<MacroToken>& list) {
  if (list.empty()) return false;
  if (list.size() == 1) {
    const MacroToken& t = list.front();
    if (t.kind == MacroToken::punctuator) return listed(kOperatorSpellings, t.spelling);
    return t.kind == MacroToken::identifier && listed(kStatementKeywords, t.spelling);
  }
  int braces = 0, parens = 0;
  for (const MacroToken& t : list) {
    if (t.kind != MacroToken::punctuator) continue;
    if (t.spelling == "{") ++braces;
    if (t.spelling == "}") --braces;
    if (t.spelling == "(") ++parens;
    if (t.spelling == ")") --parens;
  }
  if (braces != 0 || parens != 0) return true;
  const std::string& first = list.front().spelling;
  const std::string& last = list.back().spelling;
  if ((first == "{" && last == "}") || (first == "(" && last == ")")) return false;
  // do ... while ( number )
  const std::size_t n = list.size();
  return !(n >= 5 && first == "do" && list[n - 4].spelling == "while" && list[n - 3].spelling == "(" &&
           list[n - 2].kind == MacroToken::literal && list[n - 1].spelling == ")");
}

bool is_reserved_keyword(std::string_view name) {
  static constexpr std::array kKeywords = {
      "auto", "break", "case", "char", "const", "continue", "default", "do", "double", "else",
      "enum", "extern", "float", "for", "goto", "if", "int", "long", "register", "return", "short",
      "signed", "sizeof", "static", "struct", "switch", "typedef", "union", "unsigned", "void",
      "volatile", "while", "__generic", "__genericfx", "__ALIGNOF__", "__INTADDR__", "va_start",
      "va_arg", "va_end", "va_copy", "__builtin_varargs_start", "restrict", "_Bool", "_Complex",
      "_Imaginary", "__I__", "__NAN__", "__INFINITY__", "_Fract", "_Accum", "_Sat", "__cdecl",
      "__declspec", "__fastcall", "__inline", "__forceinline", "__stdcall", "__unaligned", "__try",
      "__finally", "__leave", "__except", "__int8", "__int16", "__int32", "__int64", "__based",
      "__uuidof", "__assume", "__if_exists", "__if_not_exists", "__super", "__noop", "__interface",
      "__w64", "__LPREFIX", "__identifier", "__asm", "__func__", "__FUNCTION__",
      "__PRETTY_FUNCTION__", "__FUNCDNAME__", "__near", "__far", "__attribute__", "asm", "catch",
      "class", "delete", "friend", "inline", "new", "operator", "private", "protected", "public",
      "template", "this", "throw", "try", "virtual", "wchar_t", "const_cast", "dynamic_cast",
      "explicit", "export", "mutable", "namespace", "reinterpret_cast", "static_cast", "typeid",
      "using", "bool", "false", "true", "typename", "__typeof__", "__extension__", "__null",
      "overload", "__global", "__symbolic", "__hidden", "__thread", "unimplemented", "error"};
  return listed(kKeywords, name);
}

bool is_directive_name(std::string_view name) {
  static constexpr std::array kDirectives = {
      "if",     "ifdef", "ifndef", "elif",  "else",     "endif",  "include",
      "define", "undef", "line",   "error", "pragma",   "null",   "linedef",
      "ident",  "assert", "unassert", "import", "include_next", "warning"};
  return listed(kDirectives, name);
}
