// The report markup reader: a SAX handler that builds report documents and
// named styles from markup, with the attribute descriptors it parses with.
#pragma once

#include "ditem.h"

#include <QList>
#include <QMap>
#include <QStringList>
#include <QXmlDefaultHandler>
#include <QXmlSimpleReader>

#include <memory>
#include <vector>

class QXmlAttributes;

// One attribute an element accepts: its name, whether it is required, and
// whether a value was parsed since the last reset.
class DXmlAttribute {
public:
  DXmlAttribute(const QString& name, bool required) : m_name(name), m_required(required) {}
  virtual ~DXmlAttribute() = default;
  // Claims the attribute when the name is its own (true); a bad value sets
  // *error and the message.
  virtual bool parse(const QString& name, const QString& value, bool* error, QString& message) = 0;
  virtual void reset() { m_defined = false; }
  QString name() const { return m_name; }
  bool required() const { return m_required; }
  bool defined() const { return m_defined; }

protected:
  void setDefined() { m_defined = true; }

private:
  QString m_name;
  bool m_required;
  bool m_defined = false;
};

// An attribute with a value of type T and a default.
template <typename T>
class DXmlAttTemplate : public DXmlAttribute {
public:
  DXmlAttTemplate(const QString& name, bool required, const T& fallback)
      : DXmlAttribute(name, required), m_default(fallback), m_value(fallback) {}
  void reset() override {
    DXmlAttribute::reset();
    m_value = m_default;
  }
  const T& value() const { return m_value; }

protected:
  T m_default;
  T m_value;
};

class DXmlAttString : public DXmlAttTemplate<QString> {
public:
  DXmlAttString(const QString& name, bool required, const QString& fallback = QString())
      : DXmlAttTemplate(name, required, fallback) {}
  bool parse(const QString& name, const QString& value, bool* error, QString& message) override;
};

// A decimal integer, optionally limited to [min, max].
class DXmlAttInt : public DXmlAttTemplate<int> {
public:
  DXmlAttInt(const QString& name, bool required, int fallback = 0, int min = INT_MIN, int max = INT_MAX)
      : DXmlAttTemplate(name, required, fallback), m_min(min), m_max(max) {}
  bool parse(const QString& name, const QString& value, bool* error, QString& message) override;

private:
  int m_min, m_max;
};

// A finite float, optionally limited to [min, max].
class DXmlAttFloat : public DXmlAttTemplate<float> {
public:
  DXmlAttFloat(const QString& name, bool required, float fallback = 0.0f, float min = -3.0e38f, float max = 3.0e38f)
      : DXmlAttTemplate(name, required, fallback), m_min(min), m_max(max) {}
  bool parse(const QString& name, const QString& value, bool* error, QString& message) override;

private:
  float m_min, m_max;
};

// A name of an enumeration, parsed by the enumeration's converter.
template <typename T>
class DXmlAttEnum : public DXmlAttTemplate<T> {
public:
  using Converter = T (*)(const QString&, bool*);
  DXmlAttEnum(const QString& name, bool required, Converter converter, T fallback)
      : DXmlAttTemplate<T>(name, required, fallback), m_converter(converter) {}
  bool parse(const QString& name, const QString& value, bool* error, QString& message) override {
    *error = false;
    if (name != this->name()) return false;
    bool ok = false;
    this->m_value = m_converter(value, &ok);
    if (ok)
      this->setDefined();
    else {
      *error = true;
      message = QStringLiteral("unknown ") + name + QStringLiteral(" value.");
    }
    return true;
  }

private:
  Converter m_converter;
};

// The attributes of one element, parsed together.
class DXmlAttList {
public:
  // Declares an attribute (not owned; it lives while the element is handled).
  void append(DXmlAttribute* attribute) { m_list.prepend(attribute); }
  bool parse(const QXmlAttributes& attributes, QString& message);

private:
  QList<DXmlAttribute*> m_list;
};

// The SAX handler of report markup. Viewers derive their own handlers from it
// for the wrapper elements of their files.
class DRmlHandler : public QXmlDefaultHandler {
public:
  // Deepest nesting of elements accepted.
  static constexpr int MaxDepth = 200;

  DRmlHandler();
  ~DRmlHandler() override;

  // The first document of the chain read (the caller owns the chain).
  DDocument* documents() const { return m_first; }
  QStringList styleNames() const { return m_styleNames; }
  QList<DStyle*> styles() const { return m_styles; }
  // The external styles of the next read.
  void setStyles(const QList<DStyle*>& styles) { m_styles = styles; }
  // Tables of a read make private colours, fonts and styles.
  void setEnabledLocalStyle(bool on) { m_localStyle = on; }
  bool hasError() const { return m_error; }
  void resetError() { m_error = false; }
  // The last problem reported, as written on standard error (no line end).
  QString lastReport() const { return m_lastReport; }
  // Writes the problems to standard error (on by default).
  void setReportToStderr(bool on) { m_toStderr = on; }

  bool startDocument() override;
  bool endDocument() override;
  bool startElement(const QString& namespaceURI, const QString& localName, const QString& qName,
                    const QXmlAttributes& attributes) override;
  bool endElement(const QString& namespaceURI, const QString& localName, const QString& qName) override;
  bool characters(const QString& text) override;
  QString errorString() const override { return m_message; }
  bool warning(const QXmlParseException& exception) override;
  bool error(const QXmlParseException& exception) override;
  bool fatalError(const QXmlParseException& exception) override;
  bool startCDATA() override;
  bool endCDATA() override;

  // The item of the innermost open item element; null when none.
  DItem* currentItem() const { return m_current; }
  // The id of a markup element name; -1 when unknown.
  static int elementId(const QString& name);

protected:
  bool defineColor(const QXmlAttributes& attributes);
  bool defineFont(const QXmlAttributes& attributes);
  bool defineStyle(const QXmlAttributes& attributes);
  bool startDDocument(const QXmlAttributes& attributes);
  bool startDHeader(const QXmlAttributes& attributes, bool footer);
  bool startDPoint(const QXmlAttributes& attributes);
  // Builds an item element other than DOCUMENT, HEADER, FOOTER and POINT.
  bool startDItem(int id, const QString& name, const QXmlAttributes& attributes);
  // Sets the message and fails.
  bool fail(const QString& message);

private:
  struct Family {
    DItem* item;
    DItem* last = nullptr;
  };
  bool openItem(int id, const QString& name);
  bool endDItem(DItem* item, const DXmlAttString* style);
  bool addChild(Family& family, DItem* item);
  bool resolveStyle(DItem* item, const DXmlAttString* style);
  void report(const char* kind, const QXmlParseException& exception);

  std::vector<int> m_elements;
  QString m_message;
  QMap<int, DColor*> m_colors;
  QMap<int, DFont*> m_fonts;
  QMap<QString, DStyle*> m_styleTable;
  std::vector<Family> m_items;
  DDocument* m_first = nullptr;
  DItem* m_lastDocument = nullptr;
  QMap<QString, DAxis*> m_axes;
  DItem* m_current = nullptr;
  QStringList m_styleNames;
  bool m_localStyle = false;
  QList<DStyle*> m_styles;
  bool m_error = false;
  bool m_toStderr = true;
  QString m_lastReport;
  // The axes of the chart being read, to refuse a repeated name within it.
  DGraphic* m_axisGraphic = nullptr;
  QStringList m_graphicAxes;
  // The private colours and fonts of the tables of a read with local
  // styles (the styles hold copies of their own).
  std::vector<std::unique_ptr<DColor>> m_localColors;
  std::vector<std::unique_ptr<DFont>> m_localFonts;
};

// The parser of report markup: Qt's SAX reader with a DRmlHandler.
class DRmlReader : public QXmlSimpleReader {
public:
  DRmlReader();
  // Uses the caller's handler (not owned).
  explicit DRmlReader(DRmlHandler* handler);
  ~DRmlReader() override;
  DRmlReader(const DRmlReader&) = delete;
  DRmlReader& operator=(const DRmlReader&) = delete;

  // Parses markup held in memory; false when it was refused.
  bool parseData(const QByteArray& markup);
  // Parses a file; false when it cannot be read or was refused.
  bool parseFile(const QString& fileName);

  DRmlHandler* handler() const { return m_handler; }
  bool hasError() const { return m_handler->hasError(); }
  DDocument* documents() const { return m_handler->documents(); }
  QStringList styleNames() const { return m_handler->styleNames(); }
  QList<DStyle*> styles() const { return m_handler->styles(); }
  void setStyles(const QList<DStyle*>& styles) { m_handler->setStyles(styles); }
  void setEnabledLocalStyle(bool on) { m_handler->setEnabledLocalStyle(on); }

private:
  DRmlHandler* m_handler;
  bool m_owns;
};
