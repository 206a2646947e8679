// Resource entries: their tree, search, reading entry points and writer.
#include "toolkit/qdres.h"

#include "toolkit/resource_parse.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QStringConverter>

#include <cfloat>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace {

int g_errorCount = 0;
bool g_crIsSeparator = false;
QDRes::ErrorHandler g_errorHandler;

// Deletes a chain of siblings one after the other, so a long chain does not
// recurse once per entry.
void deleteChain(QDRes* first) {
  while (first) {
    QDRes* following = first->next();
    first->setNext(nullptr);
    delete first;
    first = following;
  }
}

QDRes* parse(ResParse& p, const std::function<void(yyscan_t)>& setInput) {
  g_errorCount = 0;
  g_crIsSeparator = p.crIsSeparator;
  yyscan_t scanner = nullptr;
  if (qdres_lex_init_extra(&p, &scanner) != 0) return nullptr;
  setInput(scanner);
  qdres_parse(&p, scanner);
  if (p.failed) res_drain(scanner);
  qdres_lex_destroy(scanner);
  if (p.failed) {
    delete p.result;
    return nullptr;
  }
  return p.result;
}

}  // namespace

// --- Grammar actions ---

void ResChain::add(QDRes* entry) {
  if (!entry) return;
  if (tail)
    tail->setNext(entry);
  else
    head = entry;
  tail = entry;
  ++count;
}

QDRes* ResChain::release() {
  QDRes* first = head;
  head = tail = nullptr;
  count = 0;
  return first;
}

ResChain* res_chain(ResChain* chain, QDRes* entry) {
  chain->add(entry);
  return chain;
}

QDRes* res_entry(ResParse* p, QByteArray* tag, int line, int column, QDRes* body) {
  body->setTag(*tag);
  delete tag;
  body->setSource(line, column, p->fileName);
  return body;
}

QDRes* res_group(ResChain* children) {
  QDRes* group = new QDResGroup(QByteArray(), children->release());
  delete children;
  return group;
}

QDRes* res_list(ResChain* elements) {
  QDRes* list = new QDResList(QByteArray(), elements->release());
  delete elements;
  return list;
}

QDRes* res_string(QByteArray* bytes) {
  QDRes* entry = new QDResString(QByteArray(), QString::fromUtf8(QDResString::decode(*bytes)));
  delete bytes;
  return entry;
}

QDRes* res_translated(QByteArray* context, QByteArray* source, QByteArray* comment) {
  const QString ctx = context ? QString::fromLatin1(*context) : QStringLiteral("Resources");
  const QString cmt = comment ? QString::fromLatin1(*comment) : QString(QLatin1String(""));
  QDRes* entry = new QDResString(QByteArray(), ctx, QString::fromLatin1(*source), cmt);
  delete context;
  delete source;
  delete comment;
  return entry;
}

QDRes* res_rgb(ResParse* p, const int value[3], const int line[3], const int column[3]) {
  static const char* const messages[3] = {"rgb R value not in [0..255]\n", "rgb G value not in [0..255]\n",
                                          "rgb B value not in [0..255]\n"};
  int v[3];
  for (int i = 0; i < 3; ++i) {
    v[i] = value[i];
    if (v[i] < 0 || v[i] > 255) {
      QDRes::error(p->fileName, line[i], column[i], QCoreApplication::translate("QDRes", messages[i]));
      v[i] = v[i] < 0 ? 0 : 255;
    }
  }
  return new QDResRGB(QByteArray(), v[0], v[1], v[2]);
}

void res_syntax_error(ResParse* p, const char* message) {
  if (p->failed) return;
  p->failed = true;
  const bool overflow = std::strcmp(message, "memory exhausted") == 0;
  QDRes::error(p->fileName, p->line, p->column,
               QString::fromLatin1(overflow ? "yacc stack overflow" : "syntax error"));
}

// Integers convert as atoi does (a sign alone is 0), without its undefined
// behaviour on overflow: the value is limited to the long range, then cut.
int res_integer(const char* text) {
  return int(std::strtol(text, nullptr, 10));
}

// Floats convert in the C locale whatever the process's locale is; values
// beyond a 32-bit float's range are kept at its nearest end.
float res_float(const char* text) {
  static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", nullptr);
  const double value = strtod_l(text, nullptr, c_locale);
  if (value > FLT_MAX) return FLT_MAX;
  if (value < -FLT_MAX) return -FLT_MAX;
  return float(value);
}

int res_hex(const char* text, int digits) {
  int value = 0;
  for (int i = 0; i < digits; ++i) {
    const char c = text[i];
    value = value * 16 + (c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
  }
  return value;
}

// --- QDRes ---

QTextStream& operator<<(QTextStream& out, const RGBValue& rgb) {
  return out << "( " << rgb.red << ", " << rgb.green << ", " << rgb.blue << " )";
}

QTextStream& operator<<(QTextStream& out, const QDResRGB& rgb) {
  return out << "rgb( " << rgb.R() << ", " << rgb.G() << ", " << rgb.B() << " )";
}

QDRes::QDRes(const QByteArray& tag) : QDRes(Generic, tag) {}

QDRes::QDRes(Type type, const QByteArray& tag) : m_type(type) {
  QDRes::setTag(tag);
}

QDRes::~QDRes() {
  deleteChain(m_next);
}

QDRes* QDRes::read(const QString& fileName, bool crIsSeparator) {
  FILE* file = std::fopen(QFile::encodeName(fileName).constData(), "r");
  if (!file) return nullptr;
  QDRes* result = read(file, fileName, crIsSeparator);
  std::fclose(file);
  return result;
}

QDRes* QDRes::read(FILE* file, const QString& name, bool crIsSeparator) {
  ResParse p;
  p.fileName = name;
  p.crIsSeparator = crIsSeparator;
  return parse(p, [file](yyscan_t scanner) { qdres_set_in(file, scanner); });
}

QDRes* QDRes::readText(const QByteArray& text, const QString& name, bool crIsSeparator) {
  ResParse p;
  p.fileName = name;
  p.crIsSeparator = crIsSeparator;
  return parse(p, [&text](yyscan_t scanner) { res_scan_text(text, scanner); });
}

int QDRes::errorCount() {
  return g_errorCount;
}

bool QDRes::isCRSeparator() {
  return g_crIsSeparator;
}

void QDRes::setErrorHandler(ErrorHandler handler) {
  g_errorHandler = std::move(handler);
}

void QDRes::error(const QString& file, int line, int column, const QString& message) {
  ++g_errorCount;
  if (g_errorHandler) {
    g_errorHandler(file, line, column, message);
    return;
  }
  QByteArray text;
  if (!file.isEmpty()) text += file.toLocal8Bit() + ':';
  if (line) text += QByteArray::number(line) + ':';
  if (column) text += QByteArray::number(column) + ':';
  text += message.toLocal8Bit() + '\n';
  std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
}

const char* QDRes::typeString(int type) {
  static const char* const names[] = {"Generic", "Group", "List", "Char", "Int",
                                      "Float", "String", "RGB", "Identifier", "Boolean"};
  if (type < 0 || type > Boolean) return "<unknown QDRes::Type>";
  return names[type];
}

QByteArray QDRes::toText(const QDRes* first) {
  QByteArray bytes;
  QTextStream out(&bytes);
  out.setEncoding(QStringConverter::Latin1);
  for (const QDRes* e = first; e; e = e->next()) e->write(out, QString());
  out.flush();
  return bytes;
}

bool QDRes::writeFile(const QString& fileName, const QDRes* first) {
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly)) return false;
  const QByteArray bytes = toText(first);
  if (file.write(bytes) != bytes.size()) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

void QDRes::setTag(const QByteArray& tag) {
  m_tag = tag.isEmpty() ? QByteArray() : QByteArray(tag.constData(), tag.size());
}

bool QDRes::isTag(const char* name) const {
  return name && !m_tag.isNull() && m_tag == name;
}

bool QDRes::isTagType(const char* name, Type type) const {
  return m_type == type && isTag(name);
}

void QDRes::setNext(QDRes* next) {
  m_next = next;
}

void QDRes::append(QDRes* entry) {
  QDRes* last = this;
  while (last->m_next) last = last->m_next;
  last->setNext(entry);
}

void QDRes::setSource(int line, int column, const QString& fileName) {
  m_srcLine = line;
  m_srcColumn = column;
  if (!fileName.isNull()) m_srcFile = fileName;
}

QDResGroup* QDRes::toResGroup() { return m_type == Group ? static_cast<QDResGroup*>(this) : nullptr; }
QDResList* QDRes::toResList() { return m_type == List ? static_cast<QDResList*>(this) : nullptr; }
QDResChar* QDRes::toResChar() { return m_type == Char ? static_cast<QDResChar*>(this) : nullptr; }
QDResInt* QDRes::toResInt() { return m_type == Int ? static_cast<QDResInt*>(this) : nullptr; }
QDResFloat* QDRes::toResFloat() { return m_type == Float ? static_cast<QDResFloat*>(this) : nullptr; }
QDResString* QDRes::toResString() { return m_type == String ? static_cast<QDResString*>(this) : nullptr; }
QDResRGB* QDRes::toResRGB() { return m_type == RGB ? static_cast<QDResRGB*>(this) : nullptr; }
QDResIdentifier* QDRes::toResIdentifier() {
  return m_type == Identifier ? static_cast<QDResIdentifier*>(this) : nullptr;
}
QDResBoolean* QDRes::toResBoolean() { return m_type == Boolean ? static_cast<QDResBoolean*>(this) : nullptr; }

QDRes* QDRes::search(const char* path, char separator) const {
  if (!path) return nullptr;
  const QDRes* chain = this;
  const char* component = path;
  char end = separator;
  for (;;) {
    const char* stop = std::strchr(component, end);
    const size_t length = stop ? size_t(stop - component) : std::strlen(component);
    if (length == 0) return nullptr;
    QByteArray name(component, qsizetype(length));
    int wanted = 0;
    const qsizetype open = name.indexOf('[');
    if (name.endsWith(']') && open >= 0) {
      if (open == 0) return nullptr;
      wanted = std::atoi(name.constData() + open + 1);
      name.truncate(open);
    }
    const QDRes* found = nullptr;
    for (const QDRes* e = chain; e; e = e->next()) {
      if (e->isTag(name.constData()) && wanted-- == 0) {
        found = e;
        break;
      }
    }
    if (!found) return nullptr;
    if (!stop) return const_cast<QDRes*>(found);
    if (found->type() != Group) return nullptr;
    chain = static_cast<const QDResGroup*>(found)->child();
    if (!chain) return nullptr;
    component = stop + 1;
    end = '.';
  }
}

QDRes* QDRes::search(const char* const* paths) const {
  if (!paths || !paths[0]) return nullptr;
  QDRes* found = search(paths[0]);
  for (int i = 1; found && paths[i]; ++i) {
    QDResGroup* group = found->toResGroup();
    if (!group || !group->child()) return nullptr;
    found = group->child()->search(paths[i]);
  }
  return found;
}

void QDRes::writeTagPart(QTextStream& out, const QString& indent) const {
  if (m_tag.isNull()) return;
  out << indent << QString::fromLatin1(m_tag) << " = ";
}

void QDRes::write(QTextStream& out, const QString& indent) const {
  writeTagPart(out, indent);
  if (!m_tag.isNull()) out << ";\n";
}

// --- Single values ---

namespace {

void writeValue(QTextStream& out, int value) { out << QString::number(value); }

void writeValue(QTextStream& out, float value) {
  // The general notation with 6 significant digits, always with a point.
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, double(value),
                                    std::chars_format::general, 6);
  const std::string_view text(buffer, std::size_t(result.ptr - buffer));
  out << QLatin1String(text.data(), qsizetype(text.size()));
  // A whole value ("1", "-0") would read back as an integer.
  if (text.find_first_not_of("-0123456789") == std::string_view::npos)
    out << ".0";
}

void writeValue(QTextStream& out, bool value) { out << QDResBoolean::booleanString(value); }

void writeValue(QTextStream& out, const QByteArray& word) { out << QString::fromLatin1(word); }

void writeValue(QTextStream& out, const RGBValue& rgb) {
  out << "rgb( " << rgb.red << ", " << rgb.green << ", " << rgb.blue << " )";
}

void writeValue(QTextStream& out, QChar c) {
  const ushort code = c.unicode();
  out << '\'';
  if (code >= 32 && code <= 127)
    out << c;
  else
    out << "&#" << QString::number(code, 16).toUpper().rightJustified(code < 16 ? 2 : 4, QLatin1Char('0'))
        << ';';
  out << '\'';
}

void writeValue(QTextStream& out, const QString& value) {
  out << '"' << QString::fromLatin1(QDResString::encode(value.toUtf8())) << '"';
}

template <typename T> constexpr QDRes::Type typeOf();
template <> constexpr QDRes::Type typeOf<int>() { return QDRes::Int; }
template <> constexpr QDRes::Type typeOf<float>() { return QDRes::Float; }
template <> constexpr QDRes::Type typeOf<bool>() { return QDRes::Boolean; }
template <> constexpr QDRes::Type typeOf<QChar>() { return QDRes::Char; }
template <> constexpr QDRes::Type typeOf<QString>() { return QDRes::String; }
template <> constexpr QDRes::Type typeOf<QByteArray>() { return QDRes::Identifier; }
template <> constexpr QDRes::Type typeOf<RGBValue>() { return QDRes::RGB; }

}  // namespace

template <typename T>
QDResSingle<T>::QDResSingle(const QByteArray& tag, const T& value) : QDRes(typeOf<T>(), tag), m_value(value) {}

template <typename T>
void QDResSingle<T>::write(QTextStream& out, const QString& indent) const {
  writeTagPart(out, indent);
  writeValue(out, m_value);
  if (!tag().isNull()) out << ";\n";
}

template class QDResSingle<int>;
template class QDResSingle<float>;
template class QDResSingle<bool>;
template class QDResSingle<QChar>;
template class QDResSingle<QString>;
template class QDResSingle<QByteArray>;
template class QDResSingle<RGBValue>;

const char* QDResBoolean::booleanString(bool value) {
  return value ? "true" : "false";
}

QDResIdentifier::QDResIdentifier(const QByteArray& tag, const QByteArray& word)
    : QDResSingle<QByteArray>(tag, QByteArray()) {
  QDResIdentifier::setValue(word);
}

void QDResIdentifier::setValue(const QByteArray& word) {
  m_value = word.isEmpty() ? QByteArray() : QByteArray(word.constData(), word.size());
}

QDResRGB::QDResRGB(const QByteArray& tag, int red, int green, int blue)
    : QDResSingle<RGBValue>(tag, RGBValue{red, green, blue}) {}

QDResRGB::QDResRGB(const QByteArray& tag, const RGBValue& value) : QDResSingle<RGBValue>(tag, value) {}

QDResString::QDResString(const QByteArray& tag, const QString& value) : QDResSingle<QString>(tag, value) {}

QDResString::QDResString(const QByteArray& tag, const QString& context, const QString& sourceText,
                         const QString& comment)
    : QDResSingle<QString>(tag, QString()),
      m_context(context.isNull() ? QString(QLatin1String("")) : context),
      m_sourceText(sourceText),
      m_comment(comment) {
  if (m_context.isEmpty()) {
    m_value = sourceText;
  } else {
    const QByteArray c = m_context.toLatin1(), s = sourceText.toLatin1(), d = comment.toLatin1();
    m_value = QCoreApplication::translate(c.constData(), s.constData(), d.isEmpty() ? nullptr : d.constData());
  }
}

void QDResString::write(QTextStream& out, const QString& indent) const {
  if (!hasTranslation()) {
    QDResSingle<QString>::write(out, indent);
    return;
  }
  writeTagPart(out, indent);
  out << "QT_TRANSLATE_NOOP( \"" << m_context << "\", \"" << m_sourceText << '"';
  if (!m_comment.isEmpty()) out << ", \"" << m_comment << '"';
  out << " )";
  if (!tag().isNull()) out << ";\n";
}

QByteArray QDResString::encode(const QByteArray& text) {
  if (text.isNull()) return QByteArray();
  static const char hex[] = "0123456789ABCDEF";
  QByteArray out;
  out.reserve(text.size());
  for (const char ch : text) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c >= 0x80 || c == '&' || c == '"') {
      out += "&#";
      out += hex[c >> 4];
      out += hex[c & 15];
      out += ';';
    } else {
      out += char(c);
    }
  }
  return out;
}

QByteArray QDResString::decode(const QByteArray& text) {
  if (text.isNull()) return QByteArray();
  auto hexValue = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  QByteArray out;
  out.reserve(text.size());
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n;) {
    const char c = text[i];
    if (c != '&') {
      out += c;
      ++i;
      continue;
    }
    // "&" is held back: dropped unless "#" and two digits follow.
    if (i + 1 >= n) break;
    if (text[i + 1] != '#') {
      ++i;
      continue;
    }
    if (i + 2 >= n) break;
    const int high = hexValue(text[i + 2]);
    if (high < 0) {
      i += 2;  // the non-digit is copied by the next round
      continue;
    }
    if (i + 3 >= n) break;
    const int low = hexValue(text[i + 3]);
    if (low < 0) {
      i += 3;
      continue;
    }
    out += char(high * 16 + low);
    i += 4;
    if (i < n && text[i] == ';') ++i;
  }
  return out;
}

// --- Groups and lists ---

QDResMultiple::QDResMultiple(Type type, const QByteArray& tag, QDRes* first) : QDRes(type, tag) {
  QDResMultiple::setChild(first);
}

QDResMultiple::~QDResMultiple() {
  deleteChain(m_child);
}

void QDResMultiple::setChild(QDRes* first) {
  m_child = first;
  processCount();
}

int QDResMultiple::processCount() {
  m_count = 0;
  for (QDRes* e = m_child; e; e = e->next()) ++m_count;
  return m_count;
}

QDResGroup::QDResGroup(const QByteArray& tag, QDRes* first) : QDResMultiple(Group, tag, first) {}

void QDResGroup::write(QTextStream& out, const QString& indent) const {
  writeTagPart(out, indent);
  out << "{\n";
  const QString inner = indent + QLatin1String("  ");
  for (const QDRes* e = child(); e; e = e->next()) e->write(out, inner);
  out << indent << "}\n";
}

QDResList::QDResList(const QByteArray& tag, QDRes* first) : QDResMultiple(List, tag, first) {}

QDRes* QDResList::at(int index) const {
  if (index < 0) return nullptr;
  QDRes* e = child();
  while (e && index-- > 0) e = e->next();
  return e;
}

bool QDResList::isListOf(Type type) const {
  for (const QDRes* e = child(); e; e = e->next())
    if (e->type() != type) return false;
  return true;
}

bool QDResList::isNtupleOf(int n, Type type) const {
  int count = 0;
  for (const QDRes* e = child(); e; e = e->next(), ++count)
    if (e->type() != type) return false;
  return count == n;
}

void QDResList::write(QTextStream& out, const QString& indent) const {
  writeTagPart(out, indent);
  out << "( ";
  for (const QDRes* e = child(); e; e = e->next()) {
    if (e != child()) out << ", ";
    e->write(out, QString());
  }
  out << ")";
  if (!tag().isNull()) out << ";\n";
}
