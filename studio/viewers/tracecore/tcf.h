// Trace-display configurations (.tcf, the installation's tracer.tcf): how a
// family of traces is identified (the length of a block's identification),
// whether calls nest, the instance types, thread states and glyph kinds, the
// naming of instances and loops, and the drawing styles.
#pragma once

#include "tdflist.h"
#include "toolkit/qdres.h"

#include <QString>

#include <functional>

class TCF;

// One drawing style of a configuration. The viewer derives its own.
class TCFStyle {
public:
  enum TextStyle { NORMAL = 0, BOLD = 1, ITALIC = 2, UNDERLINE = 4 };
  enum LineStyle { SOLID_LINE = 0, DOT_LINE = 1, DASH_LINE = 2, DASH_DOT_LINE = 3, DASH_DOT_DOT_LINE = 4 };
  enum Arrow { PLAIN_ARROW = 0, OPEN_ARROW = 1, HALF_ARROW = 2 };

  TCFStyle(const QString& name, int id);
  virtual ~TCFStyle();
  virtual void setTextColor(const RGBValue& color);
  virtual void setBackgroundColor(const RGBValue& color);
  virtual void setLineColor(const RGBValue& color);
  virtual void setTextStyle(int style);
  virtual void setLineStyle(int style);
  virtual void setArrow(int arrow);
  virtual void setFontSize(int size);
  virtual void setFont(const QString& font);
  // ORs one text-style bit in.
  virtual void addTextStyle(int bit);

  const QString& name() const { return m_name; }
  void setName(const QString& name) { m_name = name; }
  int id() const { return m_id; }
  const RGBValue& textColor() const { return m_textColor; }
  const RGBValue& backgroundColor() const { return m_backgroundColor; }
  const RGBValue& lineColor() const { return m_lineColor; }
  int textStyle() const { return m_textStyle; }
  int lineStyle() const { return m_lineStyle; }
  int arrow() const { return m_arrow; }
  const QString& font() const { return m_font; }
  int fontSize() const { return m_fontSize; }
  bool isBold() const { return m_textStyle & BOLD; }
  bool isItalic() const { return m_textStyle & ITALIC; }
  bool isUnderline() const { return m_textStyle & UNDERLINE; }

  // A new settings group holding the style (name, id, text, background, line).
  QDResGroup* toSettings(const QByteArray& groupName = "style") const;
  // Reads what a settings group holds; absent or mistyped entries change nothing.
  void fromSettings(const QDRes* group, bool withName);

private:
  QString m_name;
  int m_id;
  RGBValue m_textColor{0, 0, 0};
  RGBValue m_backgroundColor{255, 255, 255};
  RGBValue m_lineColor{0, 0, 0};
  int m_textStyle = NORMAL;
  int m_lineStyle = SOLID_LINE;
  int m_arrow = PLAIN_ARROW;
  QString m_font;
  int m_fontSize = 12;
};

// Keyword of a text style, line style or arrow, and back (unknown: 0 or null).
int textStyleFromName(const QString& name);
int lineStyleFromName(const QString& name);
int arrowFromName(const QString& name);
const char* lineStyleName(int style);
const char* arrowName(int arrow);

// One element of a naming list.
struct TCFNamingElement {
  enum Kind { TEXT = 0, D_OCCURENCE = 1, STATIC_NAME = 2, LOOP_ID = 3, LOOP_REPEAT = 4, LOOP_NUMBER = 5 };
  int kind = TEXT;
  QString text;
};

// How names are built: a pattern whose %n markers the elements fill in turn.
struct TCFNaming {
  QString pattern;
  std::vector<TCFNamingElement> elements;  // the first one is the pattern itself
};

// A kind of lifeline (the IN records name it).
class TCFInstanceType {
public:
  TCFInstanceType(TCF* configuration, const QString& name);
  ~TCFInstanceType();
  TCF* configuration() const { return m_configuration; }
  const QString& name() const { return m_name; }
  const QString& iconTag() const { return m_iconTag; }
  void setIconTag(const QString& tag) { m_iconTag = tag; }
  TCFStyle* style() const { return m_style; }
  void setStyle(TCFStyle* style) { m_style = style; }
  const TCFNaming* naming() const { return m_naming; }
  // Takes the naming (null for none).
  void setNaming(TCFNaming* naming);
  bool isControlFlowDefined() const { return m_controlFlowDefined; }
  int controlFlow() const { return m_controlFlow; }
  void setControlFlow(int flow) {
    m_controlFlow = flow;
    m_controlFlowDefined = true;
  }
  // The control flow that applies: its own, else its configuration's.
  int effectiveControlFlow() const;

private:
  TCF* m_configuration;
  QString m_name;
  QString m_iconTag;
  TCFStyle* m_style = nullptr;
  TCFNaming* m_naming = nullptr;
  int m_controlFlow = 0;
  bool m_controlFlowDefined = false;
};

// A state a thread can be in (the TI records name it by id).
struct TCFThreadState {
  TCF* configuration = nullptr;
  QString name;
  int id = 0;
  bool isActiveState = false;
};

// A kind of glyph (the GL records name it by id).
struct TCFGlyphKind {
  enum Type { CALL_FAILED = 0, UNEXPECTED_CALL = 1, VERIFICATION_POINT_FAILED = 2, UNEXPECTED_DATA = 3 };
  TCF* configuration = nullptr;
  QString name;
  int id = 0;
  QString iconTag;
  int type = CALL_FAILED;
};

// One trace-display configuration; it owns its styles, types, states and kinds.
class TCF {
public:
  enum ControlFlow { FLAT = 0, NESTED = 1 };
  enum DefaultStyle {
    WORLD = 0, INSTANCE_TITLE = 1, INSTANCE_ACTIVATED = 2, INSTANCE_DESACTIVATED = 3, INSTANCE_DELETE = 4,
    INSTANCE_NOTE = 5, MESSAGE_BODY = 6, MESSAGE_RETURN = 7, MESSAGE_NOTE = 8, SYNCHRONISATION = 9, ACTION = 10,
    LOOP_START = 11, LOOP_END = 12, TIME = 13, DEFAULT_STYLE_COUNT = 14
  };

  explicit TCF(const QString& name);
  ~TCF();
  TCF(const TCF&) = delete;
  TCF& operator=(const TCF&) = delete;

  const QString& name() const { return m_name; }
  // The public name when it is not empty, else the name.
  QString displayName() const;
  const QString& publicName() const { return m_publicName; }
  void setPublicName(const QString& name) { m_publicName = name; }
  const QString& comment() const { return m_comment; }
  void setComment(const QString& comment) { m_comment = comment; }
  int idLength() const { return m_idLength; }
  void setIdLength(int length) { m_idLength = length; }
  int controlFlow() const { return m_controlFlow; }
  void setControlFlow(int flow) { m_controlFlow = flow; }
  bool displayWorldActor() const { return m_displayWorldActor; }
  void setDisplayWorldActor(bool on) { m_displayWorldActor = on; }
  const TCFNaming* loopNaming() const { return m_loopNaming; }
  // Takes the naming (null for none).
  void setLoopNaming(TCFNaming* naming);

  // The default style of an element (WORLD ... TIME); null outside 0..13.
  TCFStyle* defaultStyle(int index) const;
  // Sets one default style (null means the first style); other indexes are ignored.
  void setDefaultStyle(int index, TCFStyle* style);

  TCFStyle* findStyle(int id) const;
  TCFStyle* firstStyle() const { return m_styles.first(); }
  TCFInstanceType* findInstanceType(const QString& name) const;
  TCFThreadState* findThreadState(int id) const;
  TCFGlyphKind* findGlyphKind(int id) const;
  // Each takes the object, or refuses a duplicate id (name) and returns false.
  bool addStyle(TCFStyle* style);
  bool addInstanceType(TCFInstanceType* type);
  bool addThreadState(TCFThreadState* state);
  bool addGlyphKind(TCFGlyphKind* kind);

  const TDFList<TCFStyle>& styles() const { return m_styles; }
  const TDFList<TCFInstanceType>& instanceTypes() const { return m_instanceTypes; }
  const TDFList<TCFThreadState>& threadStates() const { return m_threadStates; }
  const TDFList<TCFGlyphKind>& glyphKinds() const { return m_glyphKinds; }

private:
  QString m_name;
  QString m_publicName;
  QString m_comment;
  int m_idLength = 1;
  int m_controlFlow = FLAT;
  TCFStyle* m_defaultStyles[DEFAULT_STYLE_COUNT] = {};
  TDFList<TCFStyle> m_styles;
  TDFList<TCFInstanceType> m_instanceTypes;
  TDFList<TCFThreadState> m_threadStates;
  TDFList<TCFGlyphKind> m_glyphKinds;
  bool m_displayWorldActor = true;
  TCFNaming* m_loopNaming = nullptr;
};

// The loaded configurations; the list owns them.
class TCFList : public TDFList<TCF> {
public:
  TCFList() = default;
  ~TCFList() { deleteAll(); }
  TCF* findConfiguration(const QString& name) const;
};

// Makes the style objects of a configuration (the viewer's own class).
using TCFStyleCreator = std::function<TCFStyle*(const QString& name, int id)>;

// Reads every "tcf" group among the top-level entries that start at
// `entries`; errors go to reportTraceError. Null when `entries` is null.
TCFList* loadTCF(const QDRes* entries, const TCFStyleCreator& styleCreator = {});
// Reads a configuration file (tracer.tcf); null when it cannot be read.
TCFList* loadTCFFile(const QString& fileName, const TCFStyleCreator& styleCreator = {});
