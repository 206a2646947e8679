// The code-review XML scanner: vocabularies of its two modes, the token
// actions of revxml.l and the entity helpers.
#include "review/revxml_scan.h"

#include <array>

// The generated scanner's entry points (reentrant, prefix revxml_).
using yyscan_t = void*;
struct yy_buffer_state;
int revxml_lex_init_extra(XmlScanner::State* extra, yyscan_t* scanner);
int revxml_lex_destroy(yyscan_t scanner);
void revxml_set_in(std::FILE* input, yyscan_t scanner);
yy_buffer_state* revxml__scan_bytes(const char* bytes, int length, yyscan_t scanner);
int revxml_lex(yyscan_t scanner);

namespace {

const std::array<const char*, 2> kConfigElements = {"group", "rule"};
const std::array<const char*, 6> kConfigAttributes = {"name",   "label",  "severity",
                                                      "repeat", "errmsg", "param"};
const std::array<const char*, 14> kObjectElements = {
    "declare", "define",   "enum",      "field",      "filename", "function", "justify",
    "object",  "position", "reference", "sourcefile", "trap",     "typedef",  "xobj"};
const std::array<const char*, 24> kObjectAttributes = {
    "all",      "base",     "cle",      "command",     "comment", "date",  "enum",  "filename",
    "filenum",  "fulldef",  "fullname", "indirection", "level",   "line",  "mode",  "name",
    "nbline",   "param",    "row",      "scope",       "storageclass", "struct", "sysinclude",
    "type"};

char lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool same_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

template <std::size_t N>
int find_prefix(const std::array<const char*, N>& names, std::string_view written) {
  if (written.empty()) return -1;
  for (std::size_t i = 0; i < N; ++i) {
    const std::string_view name = names[i];
    if (written.size() <= name.size() && same_ignoring_case(written, name.substr(0, written.size())))
      return int(i);
  }
  return -1;
}

template <std::size_t N>
int find_exact(const std::array<const char*, N>& names, std::string_view written) {
  for (std::size_t i = 0; i < N; ++i)
    if (same_ignoring_case(written, names[i])) return int(i);
  return -1;
}

int set_lexeme(XmlScanner::State* s, XmlToken token, std::string text) {
  s->lexeme = XmlLexeme{};
  s->lexeme.token = token;
  s->lexeme.text = std::move(text);
  s->lexeme.line = s->line_feeds + 1;
  return int(token);
}

}  // namespace

int xml_element_of(XmlMode mode, std::string_view name) {
  return mode == XmlMode::config ? find_prefix(kConfigElements, name)
                                 : find_prefix(kObjectElements, name);
}

int xml_attribute_of(XmlMode mode, std::string_view name) {
  return mode == XmlMode::config ? find_exact(kConfigAttributes, name)
                                 : find_exact(kObjectAttributes, name);
}

std::string xml_escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string xml_unescape(std::string_view text, bool apostrophe) {
  static const std::array<std::pair<std::string_view, char>, 5> kEntities = {
      {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}}};
  const std::size_t known = apostrophe ? kEntities.size() : kEntities.size() - 1;
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    bool replaced = false;
    if (text[i] == '&') {
      for (std::size_t k = 0; k < known; ++k) {
        const auto& [entity, c] = kEntities[k];
        if (text.substr(i, entity.size()) == entity) {
          out += c;
          i += entity.size();
          replaced = true;
          break;
        }
      }
    }
    if (!replaced) out += text[i++];
  }
  return out;
}

void xml_line_feed(XmlScanner::State* s) { ++s->line_feeds; }

void xml_comment_open(XmlScanner::State* s) { ++s->comment_depth; }

bool xml_comment_close(XmlScanner::State* s) { return --s->comment_depth == 0; }

int xml_token(XmlScanner::State* s, XmlToken token, const char* text, int length) {
  return set_lexeme(s, token, std::string(text, std::size_t(length)));
}

int xml_start_tag(XmlScanner::State* s, const char* text, int length) {
  const int r = set_lexeme(s, XmlToken::start_tag, std::string(text, std::size_t(length)));
  s->lexeme.element = xml_element_of(s->mode, std::string_view(text + 1, std::size_t(length - 1)));
  return r;
}

int xml_end_tag(XmlScanner::State* s, const char* text, int length) {
  const int r = set_lexeme(s, XmlToken::end_tag, std::string(text, std::size_t(length)));
  s->lexeme.element = xml_element_of(s->mode, std::string_view(text + 2, std::size_t(length - 3)));
  return r;
}

int xml_attribute(XmlScanner::State* s, const char* text, int length) {
  const int r = set_lexeme(s, XmlToken::attribute, std::string(text, std::size_t(length)));
  s->lexeme.attribute = xml_attribute_of(s->mode, s->lexeme.text);
  return r;
}

int xml_value(XmlScanner::State* s, const char* text, int length) {
  std::string_view inside(text + 1, std::size_t(length - 2));
  // Object files escape their values; configuration values are taken as written.
  return set_lexeme(s, XmlToken::value,
                    s->mode == XmlMode::object ? xml_unescape(inside) : std::string(inside));
}

XmlScanner::XmlScanner(std::FILE* input, XmlMode mode) : m_state(std::make_unique<State>()) {
  m_state->mode = mode;
  revxml_lex_init_extra(m_state.get(), &m_state->scanner);
  revxml_set_in(input, m_state->scanner);
}

XmlScanner::XmlScanner(std::string_view text, XmlMode mode) : m_state(std::make_unique<State>()) {
  m_state->mode = mode;
  m_state->memory.assign(text);
  revxml_lex_init_extra(m_state.get(), &m_state->scanner);
  revxml__scan_bytes(m_state->memory.data(), int(m_state->memory.size()), m_state->scanner);
}

XmlScanner::~XmlScanner() { revxml_lex_destroy(m_state->scanner); }

XmlLexeme XmlScanner::next() {
  revxml_lex(m_state->scanner);
  return m_state->lexeme;
}

void XmlScanner::set_mode(XmlMode mode) { m_state->mode = mode; }

XmlMode XmlScanner::mode() const { return m_state->mode; }

int XmlScanner::line_feeds() const { return m_state->line_feeds; }
