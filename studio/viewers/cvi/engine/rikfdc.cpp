// The annotated-structure reader: the "@RIK" sections of a coverage
// description, scanned and parsed by hand into file records with their
// structure nodes, coverage kinds, branches, element tree and token chains;
// and the analysis of compound conditions (BITCOND).
#include "rikmodel.h"

#include <QFileInfo>
#include <QStringDecoder>

#include <functional>

namespace {

const char* const kNodeTypes[] = {
  "FILE", "CLASS", "PACKAGE_SPEC", "PACKAGE", "PACKAGE_GEN", "PACKAGE_INST", "TASK_TYPE", "TASK_OBJECT", "TASK",
  "FUNCTION_DECL", "FUNCTION", "FUNCTION_GEN", "FUNCTION_INST", "CONSTRUCTOR", "DESTRUCTOR", "METHOD",
  "PROCEDURE_DECL", "PROCEDURE", "PROCEDURE_GEN", "PROCEDURE_INST", "PROTECTED_TYPE", "PROTECTED_OBJECT",
  "PROTECTED", "ENTRY_DECL", "ENTRY_BODY", "LABEL", "DECLARE", "STATE", "TRANSITION", "CAPSULE", "CHOICE_POINT"};

const char* const kKeywords[] = {
  "/RIK", "NODE", "/NODE", "BRANCH", "/BRANCH", "START", "SHORTCUT", "ALT", "-ALT", "/ALT", "POPUP", "-POPUP",
  "/POPUP", "BITCOND", "LINK", "JUMP", "/JUMP", "COMMENT", "/COMMENT", "DECISION", "/DECISION", "TOKEN", "SRC",
  "DIR", "DATE", "CHECKSUM", "ENCODING", "SUMS", "ERRORS", "TYPE", "NAME", "VG", "INST", "HALS", "LINES", "MARK",
  "TP", "TA", "TB", "TE", "ID", "SUM", "NO", "UNREACHABLE"};

bool isKeyword(const QByteArray& word) {
  if (word.size() < 2 || word.size() > 16) return false;
  for (const char* k : kKeywords)
    if (word == k) return true;
  for (const char* k : kNodeTypes)
    if (word == k) return true;
  return false;
}

enum TokType { T_EOF, T_RIK, T_KEYWORD, T_WORD, T_PUNCT, T_STRING, T_NUMBER, T_TEXT, T_NEWLINE };

struct Token {
  TokType type = T_EOF;
  QByteArray raw;   // keyword, word, string bytes
  QString text;     // decoded text of TEXT and strings
  uint64_t number = 0;
  bool overflow = false;
  char punct = 0;
};

// Thrown after a syntax error: the parser skips to the end of the section.
struct SectionError {};

class Scanner {
public:
  Scanner(const QByteArray& data, const QString& path) : m_data(data), m_path(path) {}
  unsigned line() const { return m_line; }
  void setEncoding(const QByteArray& name) {
    auto encoding = QStringConverter::encodingForName(name.constData());
    if (encoding) m_decoder = QStringDecoder(*encoding);
  }
  QString decode(const QByteArray& bytes) { return m_decoder.isValid() ? m_decoder.decode(bytes) : QString::fromLocal8Bit(bytes); }

  Token next() {
    Token t;
    const qsizetype n = m_data.size();
    while (m_pos < n) {
      const char c = m_data[m_pos];
      if (m_state == Skip) {
        ++m_pos;
        if (c == '\n') {
          ++m_line;
        } else if (c == '@') {
          while (m_pos < n && m_data[m_pos] == '\t') ++m_pos;
          if (m_data.mid(m_pos, 3) == "RIK") {
            m_pos += 3;
            m_state = Tag;
            t.type = T_RIK;
            return t;
          }
          if (m_pos < n) {
            if (m_data[m_pos] == '\n') ++m_line;
            ++m_pos;
          }
        }
        continue;
      }
      if (m_state == Tag) {
        if (c == '@') { ++m_pos; m_state = Text; continue; }
        if (c == ' ' || c == '\t' || c == '\r') { ++m_pos; continue; }
        if (c == '\n') { ++m_pos; ++m_line; continue; }
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '-' || c == '/' || c == '_') {
          qsizetype s = m_pos;
          while (m_pos < n && (std::isalpha(static_cast<unsigned char>(m_data[m_pos])) || m_data[m_pos] == '-' ||
                               m_data[m_pos] == '/' || m_data[m_pos] == '_'))
            ++m_pos;
          t.raw = m_data.mid(s, m_pos - s);
          t.type = isKeyword(t.raw) ? T_KEYWORD : T_WORD;
          if (t.raw == "/RIK") m_afterRik = true;
          return t;
        }
        if (std::isdigit(static_cast<unsigned char>(c))) {
          while (m_pos < n && std::isdigit(static_cast<unsigned char>(m_data[m_pos]))) {
            t.number = t.number * 10 + uint64_t(m_data[m_pos] - '0');
            if (t.number > 0xFFFFFFFFull) { t.overflow = true; t.number = 0xFFFFFFFFull; }
            ++m_pos;
          }
          t.type = T_NUMBER;
          return t;
        }
        if (c == '"') {
          qsizetype p = m_pos + 1;
          QByteArray bytes;
          bool closed = false;
          while (p < n && m_data[p] != '\n') {
            if (m_data[p] == '\\' && p + 1 < n && m_data[p + 1] != '\n') {
              if (m_data[p + 1] != '"') bytes += '\\';
              bytes += m_data[p + 1];
              p += 2;
              continue;
            }
            if (m_data[p] == '"') { closed = true; break; }
            bytes += m_data[p++];
          }
          if (closed) {
            m_pos = p + 1;
            t.type = T_STRING;
            t.raw = bytes;
            t.text = decode(bytes);
            return t;
          }
        }
        if (std::strchr("=+,|&()!", c) && c) {
          ++m_pos;
          t.type = T_PUNCT;
          t.punct = c;
          return t;
        }
        ++m_pos;
        rik_message(2, "APIRIK_MSG_LEXICAL_ERROR",
                    {QString(QChar::fromLatin1(c)), QStringLiteral("[%1:%2]").arg(m_path).arg(m_line), QString(), QStringLiteral("0")});
        continue;
      }
      // Text state.
      if (c == '@' && !(m_pos + 1 < n && m_data[m_pos + 1] == '@')) { ++m_pos; m_state = Tag; continue; }
      if (c == '\n') {
        ++m_pos;
        ++m_line;
        m_column = 0;
        if (m_afterRik) { m_afterRik = false; m_state = Skip; }
        t.type = T_NEWLINE;
        t.text = QStringLiteral("\n");
        return t;
      }
      if (c == '\r') { ++m_pos; continue; }
      QByteArray run;
      while (m_pos < n) {
        const char d = m_data[m_pos];
        if (d == '\n' || d == '\r') break;
        if (d == '@') {
          if (m_pos + 1 < n && m_data[m_pos + 1] == '@') { run += '@'; m_pos += 2; m_column += 2; continue; }
          break;
        }
        if (d == '\t') {
          int blanks = 8 - m_column % 8;
          run.append(blanks, ' ');
          m_column += blanks;
        } else {
          run += d;
          ++m_column;
        }
        ++m_pos;
      }
      t.type = T_TEXT;
      t.text = decode(run);
      return t;
    }
    return t;
  }

private:
  enum State { Skip, Tag, Text };
  const QByteArray& m_data;
  QString m_path;
  qsizetype m_pos = 0;
  State m_state = Skip;
  unsigned m_line = 1;
  int m_column = 0;
  bool m_afterRik = false;
  QStringDecoder m_decoder{QStringConverter::System};
};

QString exprText(const RikExpr* e) {
  if (!e) return QString();
  switch (e->kind) {
    case 1: return QString::number(e->value);
    case 3: return exprText(e->left.get()) + QLatin1Char('|') + exprText(e->right.get());
    case 4: return exprText(e->left.get()) + QLatin1Char('&') + exprText(e->right.get());
    case 5: return QLatin1Char('(') + exprText(e->left.get()) + QLatin1Char(')');
    case 6: return QStringLiteral("%1..%2").arg(e->value).arg(e->last);
    case 7: return QStringLiteral("v%1").arg(e->value);
    case 8: return QStringLiteral("!(") + exprText(e->left.get()) + QLatin1Char(')');
    default: return QStringLiteral("c%1").arg(e->value);
  }
}

std::unique_ptr<RikExpr> leaf(int kind, uint32_t value) {
  auto e = std::make_unique<RikExpr>();
  e->kind = kind;
  e->value = value;
  return e;
}

std::unique_ptr<RikExpr> binary(int kind, std::unique_ptr<RikExpr> l, std::unique_ptr<RikExpr> r) {
  auto e = std::make_unique<RikExpr>();
  e->kind = kind;
  e->left = std::move(l);
  e->right = std::move(r);
  return e;
}

}  // namespace

class RikFdcBuilder {
public:
  RikFdcBuilder(RikContext* context, const QByteArray& data, const QString& path)
      : m_context(context), m_scanner(data, path), m_path(path) {}

  std::vector<std::unique_ptr<DRik>> run() {
    advance();
    while (m_tok.type != T_EOF) {
      if (m_tok.type != T_RIK) { advance(); continue; }
      try {
        section();
      } catch (const SectionError&) {
        // Skip to the end of the bad section so later sections are checked too.
        while (m_tok.type != T_EOF && !(m_tok.type == T_KEYWORD && m_tok.raw == "/RIK")) advance();
        if (m_tok.type != T_EOF) advance();
        m_record.reset();
      }
    }
    if (m_errors) return {};
    return std::move(m_done);
  }

  // Element makers, shared with the compound-condition analysis.
  RikElement* element(int kind) {
    RikElement& e = m_record->elements.emplace_back();
    e.kind = kind;
    e.node = m_node;
    return &e;
  }
  RikElement* tokenElement(const QString& text, bool newline, bool marker, uint8_t kind) {
    RikElement* e = element(24);
    RikText& t = m_record->texts.emplace_back();
    t.text = text;
    t.newline = newline;
    t.marker = marker;
    t.kind = kind;
    t.owner = e;
    e->token = &t;
    return e;
  }
  static void adopt(RikElement* parent, std::vector<RikElement*>& list, RikElement* child) {
    child->parent = parent;
    list.push_back(child);
  }
  std::vector<RikElement*> copyTexts(const std::vector<RikElement*>& texts) {
    std::vector<RikElement*> out;
    for (RikElement* e : texts) {
      if (e->kind != 24 || !e->token) rik_internal(QStringLiteral("Bad elt in CopyTree()"));
      out.push_back(tokenElement(e->token->text, e->token->newline, e->token->marker, e->token->kind));
    }
    return out;
  }
  RikSelecter* kindFor(uint32_t sum) {
    auto found = m_record->basicKinds.find(sum);
    if (found == m_record->basicKinds.end() || found->second->cell < 0)
      rik_internal(QStringLiteral("No existing selectable coverage type for a branch\n"));
    return found->second;
  }
  // The branch of the current node with that kind and expression, made when missing.
  RikBranch* branchFor(int mark, std::unique_ptr<RikExpr> id, uint32_t sum, bool shared = true) {
    if (!m_node) syntaxError(QStringLiteral("Semantic assertion failed : branch outside of any node on"));
    RikSelecter* kind = kindFor(sum);
    const QString key = QStringLiteral("%1/%2/%3").arg(sum).arg(mark).arg(exprText(id.get()));
    if (shared)
      for (RikBranch* b : m_node->branches)
        if (b->key == key) return b;
    RikBranch& b = m_record->branches.emplace_back();
    b.mark = mark;
    b.excluded = id && id->kind == 8;
    b.id = std::move(id);
    b.kind = kind;
    b.node = m_node;
    b.key = shared ? key : QString();
    m_node->branches.push_back(&b);
    return &b;
  }
  RikElement* branchElement(RikBranch* branch, const std::vector<RikElement*>& inside) {
    RikElement* e = element(11);
    e->branch = branch;
    for (RikElement* c : inside) adopt(e, e->children, c);
    return e;
  }

private:
  void advance() { m_tok = m_scanner.next(); }
  QString tokenText() const {
    switch (m_tok.type) {
      case T_EOF: return QStringLiteral("end of file");
      case T_NUMBER: return QString::number(m_tok.number);
      case T_PUNCT: return QString(QChar::fromLatin1(m_tok.punct));
      case T_TEXT: case T_NEWLINE: return m_tok.text;
      case T_RIK: return QStringLiteral("@RIK");
      default: return QString::fromLatin1(m_tok.raw);
    }
  }
  [[noreturn]] void syntaxError(const QString& message) {
    ++m_errors;
    rik_message(2, "APIRIK_MSG_SYNTAX_ERROR",
                {message, tokenText(), QStringLiteral("[%1:%2]").arg(m_path).arg(m_scanner.line())});
    throw SectionError();
  }
  bool isKey(const char* word) const { return m_tok.type == T_KEYWORD && m_tok.raw == word; }
  bool isPunct(char c) const { return m_tok.type == T_PUNCT && m_tok.punct == c; }
  void expectKey(const char* word) {
    if (!isKey(word)) syntaxError(QStringLiteral("syntax error near"));
    advance();
  }
  void expectPunct(char c) {
    if (!isPunct(c)) syntaxError(QStringLiteral("syntax error near"));
    advance();
  }
  uint32_t number() {
    if (m_tok.type != T_NUMBER) syntaxError(QStringLiteral("syntax error near"));
    if (m_tok.overflow) syntaxError(QStringLiteral("number out of range near"));
    uint32_t v = uint32_t(m_tok.number);
    advance();
    return v;
  }
  Token string() {
    if (m_tok.type != T_STRING) syntaxError(QStringLiteral("syntax error near"));
    if (m_tok.raw.isEmpty()) rik_internal(QStringLiteral("Empty String"));
    Token t = m_tok;
    advance();
    return t;
  }
  int mark() {
    expectKey("MARK");
    expectPunct('=');
    return markWord();
  }
  int markWord() {
    static const char* const marks[] = {"TP", "TA", "TB", "TE"};
    for (int i = 0; i < 4; ++i)
      if (isKey(marks[i])) { advance(); return i; }
    syntaxError(QStringLiteral("syntax error near"));
  }

  std::unique_ptr<RikExpr> orExpr() {
    auto left = andExpr();
    while (isPunct('|')) {
      advance();
      left = binary(3, std::move(left), andExpr());
    }
    return left;
  }
  std::unique_ptr<RikExpr> andExpr() {
    auto left = atom();
    while (isPunct('&')) {
      advance();
      left = binary(4, std::move(left), atom());
    }
    return left;
  }
  std::unique_ptr<RikExpr> atom() {
    if (m_tok.type == T_NUMBER) return leaf(1, number());
    bool negated = isPunct('!');
    if (negated) advance();
    expectPunct('(');
    auto inside = binary(5, orExpr(), nullptr);
    expectPunct(')');
    return negated ? binary(8, std::move(inside), nullptr) : std::move(inside);
  }

  void section() {
    advance();  // RIK
    m_record = std::make_unique<DRik>();
    m_srcLine = 1;
    m_counting = true;
    m_countStack.clear();
    m_node = nullptr;
    m_lastChild = nullptr;
    m_branchDepth = 0;
    m_altDepth = 0;
    DRik& r = *m_record;
    if (isKey("ENCODING")) {
      advance();
      expectPunct('=');
      Token t = string();
      r.encoding = QString::fromLatin1(t.raw);
      m_scanner.setEncoding(t.raw);
    }
    expectKey("TOKEN"); expectPunct('=');
    QByteArray tokenRaw = string().raw;
    r.token = QString::fromLocal8Bit(tokenRaw);
    expectKey("SRC"); expectPunct('=');
    r.srcRaw = string().raw;
    expectKey("DIR"); expectPunct('=');
    r.dirRaw = string().raw;
    r.src = m_scanner.decode(r.srcRaw);
    r.dir = m_scanner.decode(r.dirRaw);
    expectKey("DATE"); expectPunct('=');
    r.date = number();
    uint32_t checksum = 0;
    bool keyGiven = false;
    if (isKey("CHECKSUM")) {
      advance();
      expectPunct('=');
      checksum = number();
      if (isPunct('&')) {
        advance();
        r.key = number();
        keyGiven = true;
      }
    }
    if (isKey("SUMS")) {
      advance();
      family();
      while (isPunct(',')) { advance(); family(); }
    }
    if (isKey("ERRORS")) {
      advance();
      error();
      while (isPunct(',')) { advance(); error(); }
    }
    r.section = element(10);
    elements(r.section, r.section->children);
    expectKey("/RIK");
    if (m_tok.type != T_NEWLINE) syntaxError(QStringLiteral("syntax error near"));
    finish(tokenRaw, checksum, keyGiven);
    advance();
  }

  void family() {
    expectPunct('(');
    auto f = std::make_unique<RikFamily>();
    for (;;) {
      Token t = m_tok;
      if (t.type != T_STRING) syntaxError(QStringLiteral("syntax error near"));
      advance();
      auto k = std::make_unique<RikSelecter>();
      QString name = t.text;
      if (name.startsWith(QLatin1Char('-'))) { k->shown = false; name.remove(0, 1); }
      const int amp = name.indexOf(QLatin1Char('&'));
      if (amp >= 0) {
        if (amp + 1 < name.size()) k->key = name[amp + 1].toUpper();
        name.remove(amp, 1);
      }
      if (name.isEmpty()) rik_internal(QStringLiteral("Bad function use"));
      k->name = name;
      if (isPunct('=')) {
        advance();
        k->hasSum = true;
        k->sum.push_back(number());
        while (isPunct('+')) { advance(); k->sum.push_back(number()); }
        if (k->key.isNull() && k->sum.size() == 1) k->key = name[0].toUpper();
        k->cell = int(m_record->cellKinds.size());
        m_record->cellKinds.push_back(k.get());
        if (k->sum.size() == 1) m_record->basicKinds.emplace(k->sum[0], k.get());
      }
      k->family = f.get();
      if (!f->kinds.empty()) f->kinds.back()->next = k.get();
      f->kinds.push_back(std::move(k));
      if (!isPunct(',')) break;
      advance();
    }
    expectPunct(')');
    if (!m_record->families.empty()) m_record->families.back()->next = f.get();
    m_record->families.push_back(std::move(f));
  }

  void error() {
    uint32_t code = number();
    expectPunct('=');
    Token t = m_tok;
    if (t.type != T_STRING) syntaxError(QStringLiteral("syntax error near"));
    advance();
    m_context->errors.emplace(uint8_t(code), t.text);
  }

  // Texts of a BITCOND or a comment: one or more texts, newlines and comments.
  std::vector<RikElement*> texts(bool required) {
    std::vector<RikElement*> out;
    for (;;) {
      if (m_tok.type == T_TEXT || m_tok.type == T_NEWLINE) {
        out.push_back(tokenElement(m_tok.text, m_tok.type == T_NEWLINE, false, 0));
        if (m_tok.type == T_NEWLINE && m_counting) ++m_srcLine;
        advance();
      } else if (isKey("COMMENT")) {
        out.push_back(comment());
      } else {
        break;
      }
    }
    if (required && out.empty()) syntaxError(QStringLiteral("syntax error near"));
    return out;
  }

  RikElement* comment() {
    advance();
    RikElement* e = element(23);
    for (RikElement* c : texts(false)) adopt(e, e->children, c);
    expectKey("/COMMENT");
    return e;
  }

  void pushCounting() {
    if (m_countStack.size() >= 256) rik_internal(QStringLiteral("Too many columns pushed"));
    m_countStack.push_back(m_counting);
    m_counting = false;
  }
  void popCounting() {
    if (m_countStack.empty()) rik_internal(QStringLiteral("Too many columns pushed"));
    m_counting = m_countStack.back();
    m_countStack.pop_back();
  }

  void elements(RikElement* parent, std::vector<RikElement*>& list) {
    for (;;) {
      if (m_tok.type == T_TEXT || m_tok.type == T_NEWLINE) {
        adopt(parent, list, tokenElement(m_tok.text, m_tok.type == T_NEWLINE, false, 0));
        if (m_tok.type == T_NEWLINE && m_counting) ++m_srcLine;
        advance();
        continue;
      }
      if (m_tok.type != T_KEYWORD) return;
      const QByteArray word = m_tok.raw;
      if (word == "NODE") node(parent, list);
      else if (word == "BRANCH") branch(parent, list);
      else if (word == "DECISION") decision(parent, list);
      else if (word == "SHORTCUT") shortcut(parent, list);
      else if (word == "ALT") alternative(parent, list);
      else if (word == "POPUP") popup(parent, list);
      else if (word == "LINK") link(parent, list);
      else if (word == "JUMP") jump(parent, list);
      else if (word == "COMMENT") adopt(parent, list, comment());
      else if (word == "BITCOND") bitcond(parent, list);
      else if (word == "/ALT" && m_altDepth == 0) syntaxError(QStringLiteral("/ALT without corresponding ALT and -ALT on"));
      else return;
    }
  }

  void node(RikElement* parent, std::vector<RikElement*>& list) {
    advance();
    expectKey("TYPE");
    expectPunct('=');
    int type = 0;
    for (int i = 0; i < 31; ++i)
      if (m_tok.type == T_KEYWORD && m_tok.raw == kNodeTypes[i]) type = i + 1;
    if (!type) syntaxError(QStringLiteral("syntax error near"));
    advance();
    expectKey("NAME");
    expectPunct('=');
    Token name = string();
    RikNode& n = m_record->nodes.emplace_back();
    n.type = type;
    n.name = name.text;
    n.firstLine = m_srcLine;
    n.file = m_record.get();
    n.cells.resize(m_record->cellKinds.size());
    for (;;) {
      std::vector<uint32_t> values;
      int metric = -1;
      size_t count = 0;
      if (isKey("VG")) { metric = 0; count = 1; }
      else if (isKey("INST")) { metric = 2; count = 2; }
      else if (isKey("LINES")) { metric = 4; count = 6; }
      else if (isKey("HALS")) { metric = 6; count = 4; }
      else break;
      advance();
      expectPunct('=');
      for (size_t i = 0; i < count; ++i) {
        if (i) expectPunct(',');
        values.push_back(number());
      }
      rik_metrics_add_base(&n, metric, values);
    }
    n.parent = m_node;
    if (m_node && !m_node->firstChild) m_node->firstChild = &n;
    if (!m_node && !m_record->first) m_record->first = &n;
    n.prev = m_lastChild;
    if (m_lastChild) m_lastChild->next = &n;
    RikNode* outer = m_node;
    m_node = &n;
    m_lastChild = nullptr;
    elements(parent, list);
    expectKey("/NODE");
    m_node = outer;
    m_lastChild = &n;
  }

  void branch(RikElement* parent, std::vector<RikElement*>& list) {
    advance();
    if (isKey("NO")) {
      advance();
      RikElement* e = element(13);
      adopt(parent, list, e);
      elements(e, e->children);
      expectKey("/BRANCH");
      return;
    }
    if (isKey("UNREACHABLE")) {
      advance();
      adopt(parent, list, tokenElement(QString(), false, true, 4));
      return;
    }
    const bool start = isKey("START");
    if (start) {
      advance();
      if (m_branchDepth == 0) syntaxError(QStringLiteral("Semantic assertion failed : branch start outside of any branch on"));
    }
    const int m = mark();
    expectKey("ID");
    expectPunct('=');
    auto id = orExpr();
    expectKey("SUM");
    expectPunct('=');
    const uint32_t sum = number();
    if (!m_node) syntaxError(QStringLiteral("Semantic assertion failed : branch outside of any node on"));
    RikElement* e = element(11);
    e->branch = branchFor(m, std::move(id), sum);
    adopt(parent, list, e);
    ++m_branchDepth;
    elements(e, e->children);
    --m_branchDepth;
    if (!start) expectKey("/BRANCH");
  }

  void decision(RikElement* parent, std::vector<RikElement*>& list) {
    advance();
    expectKey("SUM");
    expectPunct('=');
    number();
    while (isPunct('+')) { advance(); number(); }
    if (isKey("ID")) {
      advance();
      expectPunct('=');
      auto id = orExpr();
      if (id->kind != 3 && id->kind != 1) rik_internal(QStringLiteral("Bad decision in FDC file, operator must be a |"));
      if (id->kind == 3 && id->left->kind == 5 && id->right->kind != 1)
        rik_internal(QStringLiteral("Bad decision in FDC file, right operand of | must be an id"));
    }
    RikElement* e = element(14);
    adopt(parent, list, e);
    elements(e, e->children);
    expectKey("/DECISION");
  }

  void shortcut(RikElement* parent, std::vector<RikElement*>& list) {
    advance();
    if (!m_node) syntaxError(QStringLiteral("Semantic assertion failed : shortcut outside of any node on"));
    const int m = mark();
    expectKey("ID");
    expectPunct('=');
    RikShortcut& s = m_record->shortcuts.emplace_back();
    s.mark = m;
    s.id = number();
    s.node = m_node;
    RikElement* e = element(15);
    e->shortcut = &s;
    adopt(parent, list, e);
  }

  void alternative(RikElement* parent, std::vector<RikElement*>& list) {
    advance();
    RikElement* e = element(16);
    adopt(parent, list, e);
    adopt(e, e->children, tokenElement(QString(), false, true, 0x10));
    for (RikElement* t : texts(false)) adopt(e, e->children, t);
    expectKey("-ALT");
    pushCounting();
    ++m_altDepth;
    elements(e, e->detail);
    --m_altDepth;
    if (!isKey("/ALT")) syntaxError(QStringLiteral("ALT and -ALT without corresponding /ALT on"));
    advance();
    popCounting();
  }

  void popup(RikElement* parent, std::vector<RikElement*>& list) {
    advance();
    RikElement* e = element(19);
    adopt(parent, list, e);
    elements(e, e->children);
    expectKey("-POPUP");
    pushCounting();
    RikElement* d = element(20);
    adopt(e, e->detail, d);
    elements(d, d->children);
    expectKey("/POPUP");
    popCounting();
  }

  void link(RikElement* parent, std::vector<RikElement*>& list) {
    advance();
    expectKey("NAME");
    expectPunct('=');
    Token name = string();
    if (!m_node) syntaxError(QStringLiteral("Semantic error : link outside of any node on"));
    RikLink& l = m_record->links.emplace_back();
    l.name = name.text;
    l.line = m_srcLine;
    l.node = m_node;
    m_node->links.push_back(&l);
    RikElement* e = element(21);
    adopt(e, e->children, tokenElement(QString(), false, true, 0x40));
    adopt(parent, list, e);
  }

  void jump(RikElement* parent, std::vector<RikElement*>& list) {
    advance();
    expectKey("NAME");
    expectPunct('=');
    Token name = string();
    if (!m_node) syntaxError(QStringLiteral("Semantic error : jump outside of any node on"));
    RikJump& j = m_record->jumps.emplace_back();
    j.name = name.text;
    j.node = m_node;
    RikElement* e = element(22);
    e->jump = &j;
    for (RikElement* t : texts(true)) adopt(e, e->children, t);
    adopt(parent, list, e);
    expectKey("/JUMP");
  }

  void bitcond(RikElement* parent, std::vector<RikElement*>& list) {
    advance();
    if (!m_node) syntaxError(QStringLiteral("Semantic assertion failed : branch outside of any node on"));
    expectPunct('=');
    expectPunct('(');
    RikBitCond cond;
    for (int i = 0; i < 6; ++i) {
      cond.texts[i] = texts(true);
      expectPunct(',');
    }
    if (m_tok.type != T_STRING) syntaxError(QStringLiteral("syntax error near"));
    cond.expression = m_tok.raw;
    advance();
    expectPunct(',');
    cond.firstId = number();
    expectPunct(',');
    cond.mark = markWord();
    expectPunct(',');
    cond.condKind = number();
    expectPunct(',');
    cond.vectorKind = number();
    while (isPunct(',')) {
      advance();
      cond.conditions.push_back(texts(true));
    }
    expectPunct(')');
    for (RikElement* e : rik_bitcond(*this, cond)) adopt(parent, list, e);
  }

  // Links the tokens of the element tree into chains.
  void linkTokens(RikElement* e, uint8_t flags, RikText*& head, RikText*& tail) {
    if (e->kind == 24) {
      RikText* t = e->token;
      t->prev = tail;
      if (tail) tail->next = t;
      else head = t;
      tail = t;
      if (!t->newline && (t->kind & 0x0F) != 4 && (t->kind & 0xF0) == 0) t->kind |= flags;
      return;
    }
    const uint8_t inner = e->kind == 19 ? uint8_t(flags | 0x20) : flags;
    for (RikElement* c : e->children) linkTokens(c, inner, head, tail);
    if (!e->detail.empty()) {
      RikText* dhead = nullptr;
      RikText* dtail = nullptr;
      for (RikElement* c : e->detail) linkTokens(c, flags & ~0x20, dhead, dtail);
      e->detailFirst = dhead;
    }
  }

  void finish(const QByteArray& tokenRaw, uint32_t checksum, bool keyGiven) {
    DRik& r = *m_record;
    const QByteArray full = r.dirRaw + r.srcRaw;
    QFileInfo source(QString::fromLocal8Bit(full));
    if (source.exists()) {
      const qint64 mtime = source.lastModified().toSecsSinceEpoch();
      const qint64 diff = mtime - qint64(r.date);
      if (diff % 3600 != 0)
        rik_message(2, diff > 0 ? "APIRIK_MSG_SOURCE_CHANGED" : "APIRIK_MSG_SOURCE_OLDER", {QString::fromLocal8Bit(full)});
    }
    if (!keyGiven) r.key = fileKey(full);
    r.checksum = checksum ^ foldWords(tokenRaw);
    RikText* tail = nullptr;
    linkTokens(r.section, 0, r.firstText, tail);
    for (RikShortcut& s : r.shortcuts)
      for (RikBranch* b : s.node->branches)
        if (b->mark == s.mark && b->single() && b->id->value == s.id) { s.branch = b; break; }
    m_done.insert(m_done.begin(), std::move(m_record));
  }

  static uint32_t foldWords(const QByteArray& text) {
    uint32_t key = 0;
    for (qsizetype i = 0; i < text.size(); i += 4) {
      uint32_t word = 0;
      for (int k = 0; k < 4; ++k) {
        const qsizetype at = i + k;
        const uint32_t b = at < text.size() ? uint8_t(text[at]) : 0;
        word |= b << (8 * (3 - k));
      }
      key ^= word;
    }
    return key;
  }

public:
  // The 32-bit key of a path: zero-padded big-endian words (at least one zero byte), seeded.
  static uint32_t fileKey(const QByteArray& path) {
    QByteArray padded = path;
    padded.append(4 - padded.size() % 4, '\0');
    uint32_t key = 0x4A4A4A4Au;
    for (qsizetype i = 0; i < padded.size(); i += 4) {
      uint32_t word = 0;
      for (int k = 0; k < 4; ++k) word += uint32_t(int32_t(int8_t(padded[i + k]))) << (8 * (3 - k));
      key ^= word;
    }
    return key;
  }

private:
  RikContext* m_context;
  Scanner m_scanner;
  QString m_path;
  Token m_tok;
  int m_errors = 0;
  std::unique_ptr<DRik> m_record;
  std::vector<std::unique_ptr<DRik>> m_done;
  RikNode* m_node = nullptr;
  RikNode* m_lastChild = nullptr;
  unsigned m_srcLine = 1;
  bool m_counting = true;
  std::vector<bool> m_countStack;
  int m_branchDepth = 0;
  int m_altDepth = 0;
};

std::vector<std::unique_ptr<DRik>> rik_read_fdc(RikContext* context, const QByteArray& data, const QString& path) {
  RikFdcBuilder builder(context, data, path);
  return builder.run();
}

uint32_t rik_file_key(const QByteArray& path) {
  return RikFdcBuilder::fileKey(path);
}

// ------------------------------------------------------------ compound conditions

namespace {

bool evalPrefix(const QByteArray& e, int& p, int& dot, uint32_t v, bool& ok, int depth) {
  if (p >= e.size() || depth > 256) { ok = false; return false; }
  const char c = e[p++];
  switch (c) {
    case '.': {
      const bool r = dot < 32 && ((v >> dot) & 1u);
      ++dot;
      return r;
    }
    case 'A': case 'a': {
      const bool l = evalPrefix(e, p, dot, v, ok, depth + 1);
      const bool r = evalPrefix(e, p, dot, v, ok, depth + 1);
      return l && r;
    }
    case 'O': case 'o': {
      const bool l = evalPrefix(e, p, dot, v, ok, depth + 1);
      const bool r = evalPrefix(e, p, dot, v, ok, depth + 1);
      return l || r;
    }
    case 'X': {
      const bool l = evalPrefix(e, p, dot, v, ok, depth + 1);
      const bool r = evalPrefix(e, p, dot, v, ok, depth + 1);
      return l != r;
    }
    case 'N': return !evalPrefix(e, p, dot, v, ok, depth + 1);
    default: ok = false; return false;
  }
}

}  // namespace

bool rik_calcul_vector(const QByteArray& expression, uint32_t vector, bool* ok, int* used) {
  int p = 0, dot = 0;
  bool good = true;
  const bool r = evalPrefix(expression, p, dot, vector, good, 0);
  if (ok) *ok = good;
  if (used) *used = p;
  return good && r;
}

std::vector<RikElement*> rik_bitcond(RikFdcBuilder& b, const RikBitCond& cond) {
  const int n = int(cond.expression.count('.'));
  if (n > 30) rik_internal(QStringLiteral("Too many modified conditions in ParseBitCond()"));
  if (cond.conditions.size() < 2) rik_internal(QStringLiteral("No modified conditions texts in ParseBitCond()"));
  bool ok = true;
  int used = 0;
  rik_calcul_vector(cond.expression, 0, &ok, &used);
  if (!ok || used != cond.expression.size()) rik_internal(QStringLiteral("Bad expression in CalculVector()"));
  const uint32_t vectors = 1u << n;
  const bool details = vectors <= 4096;
  std::vector<RikElement*> out;
  auto add = [&](const std::vector<RikElement*>& list) { out.insert(out.end(), list.begin(), list.end()); };
  auto conditionText = [&](int j) {
    return size_t(j) < cond.conditions.size() ? b.copyTexts(cond.conditions[j]) : std::vector<RikElement*>();
  };
  add(b.copyTexts(cond.texts[0]));
  if (details) {
    std::vector<char> result(vectors);
    for (uint32_t i = 0; i < vectors; ++i) result[i] = rik_calcul_vector(cond.expression, i, &ok);
    auto vectorText = [&](uint32_t i) {
      QString t;
      for (int j = 0; j < n; ++j) t += (i >> j) & 1u ? QLatin1Char('T') : QLatin1Char('F');
      return t;
    };
    auto vectorBranch = [&](uint32_t i) {
      return b.branchFor(cond.mark, leaf(1, cond.firstId + i), cond.vectorKind);
    };
    auto vectorElements = [&](uint32_t i) {
      std::vector<RikElement*> e;
      e.push_back(b.branchElement(vectorBranch(i), {b.tokenElement(vectorText(i), false, false, 0)}));
      e.push_back(b.tokenElement(result[i] ? QStringLiteral("=T") : QStringLiteral("=F"), false, false, 0));
      return e;
    };
    std::vector<char> inCouple(vectors, 0);
    for (int j = 0; j < n; ++j) {
      add(b.copyTexts(cond.texts[1]));
      const uint32_t bit = 1u << j;
      std::vector<std::pair<uint32_t, uint32_t>> couples;
      for (uint32_t i = 0; i < vectors; ++i)
        if (!(i & bit) && result[i] != result[i | bit]) couples.emplace_back(i, i | bit);
      if (couples.empty()) {
        out.push_back(b.tokenElement(QString(), false, true, 4));
        add(conditionText(j));
        add(b.copyTexts(cond.texts[2]));
        continue;
      }
      std::unique_ptr<RikExpr> expr;
      for (const auto& [a, c] : couples) {
        inCouple[a] = inCouple[c] = 1;
        auto pair = binary(4, leaf(1, cond.firstId + a), leaf(1, cond.firstId + c));
        pair->left->ref = vectorBranch(a);
        pair->right->ref = vectorBranch(c);
        auto paren = binary(5, std::move(pair), nullptr);
        expr = expr ? binary(3, std::move(expr), std::move(paren)) : std::move(paren);
      }
      RikBranch* condBranch = b.branchFor(cond.mark, std::move(expr), cond.condKind, false);
      out.push_back(b.branchElement(condBranch, conditionText(j)));
      add(b.copyTexts(cond.texts[2]));
      for (size_t k = 0; k < couples.size(); ++k) {
        if (k) add(b.copyTexts(cond.texts[3]));
        add(vectorElements(couples[k].first));
        out.push_back(b.tokenElement(QStringLiteral(","), false, false, 0));
        add(vectorElements(couples[k].second));
      }
    }
    bool first = true;
    for (uint32_t i = 0; i < vectors; ++i) {
      if (inCouple[i]) continue;
      if (first) add(b.copyTexts(cond.texts[4]));
      first = false;
      add(b.copyTexts(cond.texts[5]));
      add(vectorElements(i));
    }
    return out;
  }
  // Too many vectors to list: one range branch over every vector, and per
  // condition a branch reached when both vectors of one of its couples were
  // (found among the vectors hit, never by listing 2^n rows).
  auto range = leaf(6, cond.firstId);
  range->last = cond.firstId + vectors - 1;
  RikBranch* rangeBranch = b.branchFor(cond.mark, std::move(range), cond.vectorKind);
  for (int j = 0; j < n; ++j) {
    add(b.copyTexts(cond.texts[1]));
    auto couples = leaf(9, uint32_t(j));
    couples->ref = rangeBranch;
    couples->expression = cond.expression;
    RikBranch* condBranch = b.branchFor(cond.mark, std::move(couples), cond.condKind, false);
    out.push_back(b.branchElement(condBranch, conditionText(j)));
  }
  add(b.copyTexts(cond.texts[5]));
  QString message = rik_text("APIRIK_TEXT_TOO_MANY_COMPOUND", "\nToo many compound conditions,\nconditions detail is disabled");
  out.push_back(b.tokenElement(message, false, false, 0));
  out.push_back(b.branchElement(rangeBranch, {}));
  return out;
}
