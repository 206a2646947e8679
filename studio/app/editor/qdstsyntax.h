// Syntax descriptions of the source editor: colour attributes, balance
// rules, contexts and transitions read from syntax files, and the syntax
// holder of one editor window.
#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QRegExp>
#include <QString>
#include <QStringList>

class QDRes;
class QDResGroup;
class QDstEditorAction;

// A named colour attribute: colours and style bits (1 italic, 2 bold, 4 underline, 8 strikeout).
class QDstSyntaxAttribute {
public:
  int ident = 0;
  QString name;
  QColor dftcolor;
  QColor sldcolor;
  int style = 0;
  void setItalic(bool on) { setBit(1, on); }
  void setBold(bool on) { setBit(2, on); }
  void setUnderline(bool on) { setBit(4, on); }
  void setStrikeout(bool on) { setBit(8, on); }
  bool italic() const { return style & 1; }
  bool bold() const { return style & 2; }
  bool underline() const { return style & 4; }
  bool strikeout() const { return style & 8; }

private:
  void setBit(int bit, bool on) { style = on ? (style | bit) : (style & ~bit); }
};

// A counted pair of characters of a balance entry.
struct QDstSyntaxCount {
  char incrementChar = 0;
  char decrementChar = 0;
  int initCount = 0;
  int currentCount = -1;
  bool defaultOperation = false;
};

// A zone boundary marker; a condition (offset, text) that holds cancels it.
struct QDstSyntaxMarker {
  QString text;
  QList<int> offsets;
  QStringList texts;
};

// A stretch (string, comment) in which characters are not counted.
struct QDstSyntaxZone {
  bool endOfLine = false;
  QList<QDstSyntaxMarker> begin;
  QList<QDstSyntaxMarker> end;
};

// One character a balance rule tests.
struct QDstSyntaxDetectEntry {
  QString detectChar;
  int maxLines = -1;
  int memoLine = -1;
  int memoColumn = -1;
  QDstSyntaxCount count;
  QList<QDstSyntaxCount> optionalCounts;
  QList<QDstSyntaxZone> zones;
  void clearMemo() { memoLine = memoColumn = -1; }
};

// A balance rule read from a "rule" group; ident -1 when reading failed.
class QDstSyntaxDetect {
public:
  explicit QDstSyntaxDetect(QDResGroup* rule);
  ~QDstSyntaxDetect();
  int ident = -1;
  QString name;
  // Null for "Do Nothing".
  QList<QDstSyntaxDetectEntry*>* entries = nullptr;
};

class QDstSyntaxContext;

// A transition of a context: expressions, attribute of the match, next context.
class QDstSyntaxTransition {
public:
  int ident = -1;
  bool caseSensitive = true;
  QDstSyntaxDetect* rule = nullptr;
  QDstSyntaxAttribute* attribute = nullptr;
  QDstSyntaxContext* nextContext = nullptr;
  QList<QRegExp> expressions;
  int expressionCount = -1;
  // The best match at or after `position`: true with its start and length.
  bool search(const QString& text, int& position, int& length) const;
};

// A state of the colouring automaton.
class QDstSyntaxContext {
public:
  ~QDstSyntaxContext();
  int ident = 0;
  QDstSyntaxDetect* rule = nullptr;
  QDstSyntaxContext* endOfLineContext = nullptr;
  QDstSyntaxAttribute* attribute = nullptr;
  QList<QDstSyntaxTransition*> transitions;
  // The transition whose match comes first from `position`; null when none.
  QDstSyntaxTransition* findTransition(const QString& text, int& position, int& length) const;
};

// One syntax description: its actions, balance rules and contexts.
class QDstSyntaxNet {
public:
  ~QDstSyntaxNet();
  QList<QDstEditorAction*>* actions = nullptr;
  QList<QDstSyntaxDetect*>* rules = nullptr;
  QList<QDstSyntaxContext*> contexts;
  // The context at a position; the first one outside the list.
  QDstSyntaxContext* context(int position) const;
  int indexOf(const QDstSyntaxContext* context) const { return contexts.indexOf(const_cast<QDstSyntaxContext*>(context)); }
};

// One entry of the colour configuration's other nets.
struct QDstSyntaxFileType {
  QString name;
  QString fileName;
  QList<QRegExp> wildcards;
  QStringList mimeTypes;
};

// The syntax holder of one editor window: the nets loaded for it.
class QDstMultiSyntax : public QObject {
public:
  explicit QDstMultiSyntax(QObject* parent = nullptr) : QObject(parent) {}
  ~QDstMultiSyntax() override;
  QDstSyntaxNet* currentNet() const { return m_current; }
  void setCurrentNet(QDstSyntaxNet* net) { m_current = net; }
  const QList<QDstSyntaxNet*>& nets() const { return m_nets; }

  // Reads directory + fileName and adds its net (owned by this holder); null on failure.
  QDstSyntaxNet* addNet(const QString& fileName, const QString& directory);
  // Adds a net owned elsewhere; false for none.
  bool addNet(QDstSyntaxNet* net);

  // Builds a net from a QDST_SYNTAX_COLOR group; null when its contexts cannot be read.
  static QDstSyntaxNet* getNet(QDResGroup* root);
  static QList<QDstSyntaxDetect*>* readDetect(QDRes* autodetect);
  static QList<QDstEditorAction*>* readActions(QDResGroup* group);
  static QDstEditorAction* initActions(QDResGroup* group);
  static QList<QDstSyntaxContext*>* readContext(QDRes* contexts, QList<QDstSyntaxDetect*>* rules);
  static bool readTransit(QDRes* transitions, QList<QDstSyntaxContext*>* contexts,
                          QList<QDstSyntaxDetect*>* rules, QList<QDstSyntaxTransition*>& out);
  // The attribute table of a DEFAULT_ATTRIBUTS group; null on failure.
  static QList<QDstSyntaxAttribute*>* readAttribut(QDRes* data);
  // A new DEFAULT_ATTRIBUTS group of the attributes.
  static QDResGroup* writeAttribut(const QList<QDstSyntaxAttribute*>& attributes);

  // The table attributes are looked up in while nets are read (the editor manager's defaults).
  static void setAttributeTable(const QList<QDstSyntaxAttribute*>* table);
  // The attribute of that name, else the table's first; null for an empty table.
  static QDstSyntaxAttribute* lookupAttribute(const QString& name);

private:
  QDstSyntaxNet* m_current = nullptr;
  QList<QDstSyntaxNet*> m_nets;
  QList<QDstSyntaxNet*> m_owned;
};
