// Resource (settings) files: a parsed text as a tree of typed, tagged entries,
// searched by dotted path and written back in the same syntax.
#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QTextStream>

#include <cstdio>
#include <functional>

class QDResGroup;
class QDResList;
class QDResChar;
class QDResInt;
class QDResFloat;
class QDResString;
class QDResRGB;
class QDResIdentifier;
class QDResBoolean;

// A colour as three components, red, green and blue.
struct RGBValue {
  int red = 0;
  int green = 0;
  int blue = 0;
  bool operator==(const RGBValue&) const = default;
};

// Writes "( r, g, b )".
QTextStream& operator<<(QTextStream& out, const RGBValue& rgb);

// One entry of a resource text: a tag, a typed value, and the following
// sibling. An entry owns its tag, value, children and following siblings, so
// deleting the first entry of a parsed file frees the whole file.
class QDRes {
public:
  enum Type { Generic = 0, Group = 1, List = 2, Char = 3, Int = 4, Float = 5,
              String = 6, RGB = 7, Identifier = 8, Boolean = 9 };
  // Receives every reading error in place of the standard error output.
  using ErrorHandler = std::function<void(const QString& file, int line, int column, const QString& message)>;

  // A generic entry (no value) with the given tag (null for none).
  explicit QDRes(const QByteArray& tag = QByteArray());
  virtual ~QDRes();
  QDRes(const QDRes&) = delete;
  QDRes& operator=(const QDRes&) = delete;

  // Reads a file; null when it cannot be opened (no message), when it is
  // empty, or after a syntax error. With `crIsSeparator` a newline after an
  // "=" ends the entry (the form of tp.ini files).
  static QDRes* read(const QString& fileName, bool crIsSeparator = false);
  // Reads an open file; `name` is used in messages and recorded in the entries.
  static QDRes* read(FILE* file, const QString& name, bool crIsSeparator = false);
  // Reads a text held in memory, as read() does a file.
  static QDRes* readText(const QByteArray& text, const QString& name, bool crIsSeparator = false);
  // Number of errors reported since the last read began.
  static int errorCount();
  // The newline mode of the last read.
  static bool isCRSeparator();
  // Installs the receiver of reading errors; an empty handler restores standard error.
  static void setErrorHandler(ErrorHandler handler);
  // Counts one error and hands it to the handler (or standard error).
  static void error(const QString& file, int line, int column, const QString& message);
  // The name of a type code ("Group", "Int" ...; "<unknown QDRes::Type>").
  static const char* typeString(int type);

  // Writes a chain of top-level entries as a file, atomically; false on failure.
  static bool writeFile(const QString& fileName, const QDRes* first);
  // The text of a chain of top-level entries, byte for byte as writeFile writes it.
  static QByteArray toText(const QDRes* first);

  Type type() const { return m_type; }
  // The tag; a null array when the entry has none.
  const QByteArray& tag() const { return m_tag; }
  // Copies the tag; a null or empty text clears it.
  virtual void setTag(const QByteArray& tag);
  // True when the tag equals `name` (false when either is null).
  bool isTag(const char* name) const;
  // True when both tag and type match.
  bool isTagType(const char* name, Type type) const;
  QDRes* next() const { return m_next; }
  // Links `next` after this entry, which then owns it; what followed before
  // is released to the caller, not deleted.
  virtual void setNext(QDRes* next);
  // Links `entry` after the last entry of this chain.
  void append(QDRes* entry);

  // Where the entry's tag was read: file, line and column (1-based; 0 in memory).
  QString srcFileName() const { return m_srcFile; }
  int srcLine() const { return m_srcLine; }
  int srcColumn() const { return m_srcColumn; }
  void setSource(int line, int column, const QString& fileName);

  // This entry as its class when the type code matches, else null.
  QDResGroup* toResGroup();
  QDResList* toResList();
  QDResChar* toResChar();
  QDResInt* toResInt();
  QDResFloat* toResFloat();
  QDResString* toResString();
  QDResRGB* toResRGB();
  QDResIdentifier* toResIdentifier();
  QDResBoolean* toResBoolean();

  // Finds an entry among this one and its following siblings by a path such
  // as "a.b[1].c"; the first component ends at `separator`, the others at
  // "."; "[n]" names the n-th entry of that name. Null when none.
  QDRes* search(const char* path, char separator = '.') const;
  // Searches the first path here, each further one among the children of
  // the group found; `paths` ends with a null pointer.
  QDRes* search(const char* const* paths) const;

  // Writes the entry (not its siblings) with the given indent. Use a stream
  // set to Latin-1 (as writeFile does) to get the file's bytes exactly.
  virtual void write(QTextStream& out, const QString& indent) const;

protected:
  QDRes(Type type, const QByteArray& tag);
  // Writes the indent, tag and " = " of a tagged entry.
  void writeTagPart(QTextStream& out, const QString& indent) const;

private:
  QString m_srcFile;
  Type m_type;
  QByteArray m_tag;
  QDRes* m_next = nullptr;
  int m_srcLine = 0;
  int m_srcColumn = 0;
};

// An entry holding one value of type T.
template <typename T>
class QDResSingle : public QDRes {
public:
  QDResSingle(const QByteArray& tag, const T& value);
  const T& value() const { return m_value; }
  virtual void setValue(const T& value) { m_value = value; }
  void write(QTextStream& out, const QString& indent) const override;

protected:
  T m_value;
};

// A 32-bit signed integer.
class QDResInt : public QDResSingle<int> {
public:
  using QDResSingle<int>::QDResSingle;
};

// A 32-bit float, written with 6 significant digits.
class QDResFloat : public QDResSingle<float> {
public:
  using QDResSingle<float>::QDResSingle;
};

// true or false.
class QDResBoolean : public QDResSingle<bool> {
public:
  using QDResSingle<bool>::QDResSingle;
  // "true" or "false".
  static const char* booleanString(bool value);
};

// One 16-bit character.
class QDResChar : public QDResSingle<QChar> {
public:
  using QDResSingle<QChar>::QDResSingle;
};

// A bare word (8-bit text).
class QDResIdentifier : public QDResSingle<QByteArray> {
public:
  QDResIdentifier(const QByteArray& tag, const QByteArray& word);
  // Copies the word; an empty word gives a null one.
  void setValue(const QByteArray& word) override;
};

// A colour.
class QDResRGB : public QDResSingle<RGBValue> {
public:
  QDResRGB(const QByteArray& tag, int red, int green, int blue);
  QDResRGB(const QByteArray& tag, const RGBValue& value);
  int R() const { return m_value.red; }
  int G() const { return m_value.green; }
  int B() const { return m_value.blue; }
  void setR(int red) { m_value.red = red; }
  void setG(int green) { m_value.green = green; }
  void setB(int blue) { m_value.blue = blue; }
  void setRGB(int red, int green, int blue) { m_value = RGBValue{red, green, blue}; }
};

// Writes "rgb( r, g, b )".
QTextStream& operator<<(QTextStream& out, const QDResRGB& rgb);

// A text, optionally with translation data (context, source text, comment):
// such a string is written back as QT_TRANSLATE_NOOP.
class QDResString : public QDResSingle<QString> {
public:
  QDResString(const QByteArray& tag, const QString& value);
  // A translatable string; its value is the translation of the source text.
  QDResString(const QByteArray& tag, const QString& context, const QString& sourceText,
              const QString& comment);
  // True when the context is not null (an empty context counts).
  bool hasTranslation() const { return !m_context.isNull(); }
  const QString& translateContext() const { return m_context; }
  const QString& translateSourceText() const { return m_sourceText; }
  const QString& translateComment() const { return m_comment; }
  void write(QTextStream& out, const QString& indent) const override;

  // Writes bytes below 0x20, from 0x80 up, "&" and the double quote as "&#HH;".
  static QByteArray encode(const QByteArray& text);
  // Turns "&#HH;" back into bytes; decode(encode(t)) == t.
  static QByteArray decode(const QByteArray& text);

private:
  QString m_context;
  QString m_sourceText;
  QString m_comment;
};

// An entry with a chain of children.
class QDResMultiple : public QDRes {
public:
  ~QDResMultiple() override;
  QDRes* child() const { return m_child; }
  // Replaces the chain of children and recounts; the previous chain is
  // released to the caller, not deleted.
  virtual void setChild(QDRes* first);
  // The count of children as last counted.
  int count() const { return m_count; }
  // Recounts the children, stores and returns the count.
  int processCount();

protected:
  QDResMultiple(Type type, const QByteArray& tag, QDRes* first);

private:
  int m_count = 0;
  QDRes* m_child = nullptr;
};

// A group of tagged entries.
class QDResGroup : public QDResMultiple {
public:
  QDResGroup(const QByteArray& tag, QDRes* first);
  void write(QTextStream& out, const QString& indent) const override;
};

// A list of untagged values.
class QDResList : public QDResMultiple {
public:
  QDResList(const QByteArray& tag, QDRes* first);
  // The element at a 0-based index; null out of range.
  QDRes* at(int index) const;
  QDRes* operator[](int index) const { return at(index); }
  // Every element has the type (true for an empty list).
  bool isListOf(Type type) const;
  // Exactly `n` elements, each of the type.
  bool isNtupleOf(int n, Type type) const;
  void write(QTextStream& out, const QString& indent) const override;
};

// Something that saves its state as a resource entry in the studio's settings.
class QDResProducer {
public:
  virtual ~QDResProducer() = default;
  // A new entry (owned by the caller) holding the state, under that name.
  virtual QDRes* toResources(const QByteArray& name) = 0;
};
