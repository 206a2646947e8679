// Template variables and expressions: the values a configured writer takes
// from the item it writes (a title's level, a link's target ...), their
// scopes, the valuator that computes them, and expressions read from
// settings that mix literal text with variable references.
#pragma once

#include "diterator.h"

#include <QString>

#include <vector>

class QDRes;
class QTextStream;
class DVStr;
class DVInt;
class DVFloat;

// A variable (or, alone, a reference to one inside an expression).
class DVar {
public:
  explicit DVar(int id = -1, DVar* next = nullptr) : m_type(id), m_next(next) {}
  virtual ~DVar() = default;
  virtual int type() const { return m_type; }
  // Writes the value (nothing for a reference).
  virtual void generate(QTextStream&) const {}
  virtual DVStr* toVStr() { return nullptr; }
  virtual DVInt* toVInt() { return nullptr; }
  virtual DVFloat* toVFloat() { return nullptr; }
  DVar* next() const { return m_next; }
  void setNext(DVar* next) { m_next = next; }
  // The first variable of this chain with that id.
  DVar* search(int id);

private:
  int m_type;
  DVar* m_next;
};

class DVStr : public DVar {
public:
  DVStr(int id, const QString& value, DVar* next = nullptr) : DVar(id, next), m_value(value) {}
  void generate(QTextStream& stream) const override;
  DVStr* toVStr() override { return this; }
  QString value() const { return m_value; }
  void setString(const QString& value) { m_value = value; }

private:
  QString m_value;
};

class DVInt : public DVar {
public:
  DVInt(int id, int value, DVar* next = nullptr) : DVar(id, next), m_value(value) {}
  void generate(QTextStream& stream) const override;
  DVInt* toVInt() override { return this; }
  int value() const { return m_value; }

private:
  int m_value;
};

class DVFloat : public DVar {
public:
  DVFloat(int id, float value, DVar* next = nullptr) : DVar(id, next), m_value(value) {}
  void generate(QTextStream& stream) const override;
  DVFloat* toVFloat() override { return this; }
  float value() const { return m_value; }

private:
  float m_value;
};

// Scopes of variables, innermost searched first.
class DVarStack {
public:
  explicit DVarStack(DVar* vars = nullptr, bool owns = true);
  ~DVarStack();
  DVarStack(const DVarStack&) = delete;
  DVarStack& operator=(const DVarStack&) = delete;
  // Opens a new, empty innermost scope.
  void push();
  // Closes the innermost scope (nothing without a pushed one).
  void pop();
  // Puts a chain in front of the innermost scope's variables.
  void insert(DVar* chain);
  DVar* search(int id) const;
  DVar* top() const { return m_scopes.back(); }

private:
  static void deleteChain(DVar* chain);
  std::vector<DVar*> m_scopes;
  bool m_owns;
};

// Computes the variables of an item into a new scope, and looks variables up.
class DValuator : public DIterator {
public:
  enum VarId {
    CONSTANT = 0, DOCUMENT_TAG, DOCUMENT_TITLE, SECTION_TAG, PARAGRAPH_ALIGN, TITLE_TAG, TITLE_LEVEL, TITLE_NUMBER,
    TITLE_FULL_NUMBER, IMAGE_NAME, LIST_TYPE, LINK_TARGET, LINK_TARGET_DOCUMENT, LINK_TARGET_SECTION,
    LINK_TARGET_TAG, POPUP_LINK_METHOD, TAG_NAME, TABLE_WIDTH, TABLE_BORDER, TABLE_COLUMNS, TABLE_ROWS, ROW_CELLS,
    CELL_COLSPAN, CELL_ROWSPAN, CELL_COL, CELL_ROW, CELL_WIDTH, POPUP_TAG, INDEX_OF, INDEX_TYPE, INDEX_ENTRY_TYPE,
    INDEX_ENTRY_NUMBER, SUMMARY_ENTRY_TEXT, GRAPHIC_TITLE, GRAPHIC_WIDTH, GRAPHIC_HEIGHT,
    LAST_BASE_VAR = GRAPHIC_HEIGHT
  };

  DValuator();
  ~DValuator() override;
  DValuator(const DValuator&) = delete;
  DValuator& operator=(const DValuator&) = delete;

  // Opens a scope and fills it with the item's variables.
  void pushItemVar(DItem* item);
  void popItemVar();
  void insertVar(DVar* var);
  // A variable searched before the scopes; the valuator owns it.
  void insertSpecialVar(DVar* var);
  void removeSpecialVar(int id, bool destroy);
  // The special variables first, then the scopes; null when undefined.
  DVar* search(int id) const;
  // The name of an id; empty when it has none.
  virtual QString strVarType(int id, bool ownOnly) const;
  // The id of a name; -1 when none.
  virtual int toVarType(const QString& name, bool ownOnly) const;

protected:
  // A new string variable; derived valuators may give their own kind.
  virtual DVar* makeString(int id, const QString& value);
  void insertString(int id, const QString& value) { insertVar(makeString(id, value)); }

  void doDocument(DItem* item) override;
  void doSection(DItem* item) override;
  void doTitle(DItem* item) override;
  void doHeader(DItem*) override {}
  void doFooter(DItem*) override {}
  void doParagraph(DItem* item) override;
  void doImage(DItem* item) override;
  void doList(DItem* item) override;
  void doLink(DItem* item) override;
  void doTag(DItem* item) override;
  void doTagPointer(DItem* item) override;
  void doTable(DItem* item) override;
  void doRow(DItem* item) override;
  void doCell(DItem* item) override;
  void doCellText(DItem* item) override;
  void doPopupLink(DItem* item) override;
  void doPopup(DItem* item) override;
  void doIndex(DItem* item) override;
  void doSummary(DItem* item) override;
  void doIEntry(DItem* item) override;
  void doSEntry(DItem* item) override;
  void doGraphic(DItem* item) override;
  void doCurve(DItem*) override {}

private:
  DVarStack m_stack;
  DVar* m_special = nullptr;
};

// A template expression: literal texts and variable references in order.
class DVarExpr {
public:
  DVarExpr() = default;
  DVarExpr(DVar* head, bool owns) : m_head(head), m_owns(owns) {}
  ~DVarExpr() { remove(); }
  DVarExpr(const DVarExpr&) = delete;
  DVarExpr& operator=(const DVarExpr&) = delete;
  // Reads a list of strings and identifiers; false when the entry is no list.
  bool fromResources(QDRes* entry, DValuator* valuator);
  // Writes the texts and the values of the referenced variables.
  void generate(QTextStream& stream, const DValuator* valuator) const;
  void remove();
  DVar* head() const { return m_head; }

private:
  DVar* m_head = nullptr;
  bool m_owns = false;
};
