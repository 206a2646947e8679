// Filters of viewer items: a filter is a named list of expression groups; a
// group's expressions must all match (or one is enough), optionally
// inverted; the manager holds a viewer's filters. A viewer derives its own
// group, expression, filter and manager classes: the frame never looks into
// an item, which reaches every match() as two untyped pointers.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QDomDocument;
class QDomElement;
class QWidget;
class QDFiltersMgrEditor;

// One condition: a type chosen from what the group offers, a text and a case flag.
class QDFilterExpr : public QObject {
  Q_OBJECT
public:
  explicit QDFilterExpr(uint type = 0, const QString& text = QString(), bool caseSensitive = false);
  // A new parentless copy.
  QDFilterExpr(const QDFilterExpr& other);
  uint type() const { return m_type; }
  void setType(uint type) { m_type = type; }
  QString text() const { return m_text; }
  virtual void setText(const QString& text) { m_text = text; }
  bool caseSensitive() const { return m_caseSensitive; }
  void setCaseSensitive(bool on) { m_caseSensitive = on; }
  // Whether the item satisfies the condition; never here.
  virtual bool match(void* item, void* context, bool wildcard);

private:
  uint m_type;
  QString m_text;
  bool m_caseSensitive;
};

using QDFilterExprList = QList<QDFilterExpr*>;

// A group of expressions; the kind of group says which types exist.
class QDFilterExprGroup : public QObject {
  Q_OBJECT
public:
  QDFilterExprGroup() = default;
  // A copy takes the flags and starts without expressions.
  QDFilterExprGroup(const QDFilterExprGroup& other);
  bool enabled() const { return m_enabled; }
  void setEnabled(bool on) { m_enabled = on; }
  bool matchAll() const { return m_matchAll; }
  void setMatchAll(bool on) { m_matchAll = on; }
  bool invertFilter() const { return m_invert; }
  void setInvertFilter(bool on) { m_invert = on; }
  // The expressions, in order (not deleted with the group).
  QDFilterExprList& expressions() { return m_expressions; }
  const QDFilterExprList& expressions() const { return m_expressions; }

  // The label of the group's tab in the editor.
  virtual QString groupName() { return QString(); }
  // The kind of group; pairs groups with their editor widgets.
  virtual QString groupTag() { return QStringLiteral("group"); }
  // The code word of a type, and back.
  virtual QString strType(uint) { return QString(); }
  virtual QString typeName(uint) { return QStringLiteral("<unknown>"); }
  virtual uint toType(const QString&, bool* ok = nullptr);
  // The types offered, by position.
  virtual uint exprCount() { return 0; }
  virtual uint exprTypeAt(uint) { return 0; }
  virtual bool canHandle(uint) { return false; }
  virtual bool exprNeedText(uint) { return false; }
  virtual bool exprNeedCaseSensitive(uint) { return false; }
  virtual bool haveDisable() { return false; }
  virtual bool haveCaseSensitive() { return false; }
  // All (or one) expression matches, negated when inverted; an empty group
  // matches in match-all mode only.
  virtual bool match(void* item, void* context, bool wildcard);
  // A new expression of this kind, owned by the caller.
  virtual QDFilterExpr* createExpr() { return new QDFilterExpr; }

private:
  bool m_matchAll = true;
  bool m_enabled = true;
  bool m_invert = false;
  QDFilterExprList m_expressions;
};

using QDFilterExprGroupList = QList<QDFilterExprGroup*>;

// A named filter: matches when one of its groups matches.
class QDFilter : public QObject {
  Q_OBJECT
public:
  // Does not own its groups.
  QDFilter();
  // Owns its groups (deleted with the filter).
  QDFilter(const QString& filterName, bool enabled);
  // Copies name and flags and shares the groups without owning them.
  QDFilter(const QDFilter& other);
  ~QDFilter() override;
  QString filterName() const { return m_name; }
  void setFilterName(const QString& name) { m_name = name; }
  bool enabled() const { return m_enabled; }
  void setEnabled(bool on) { m_enabled = on; }
  bool modified() const { return m_modified; }
  void setModified(bool on) { m_modified = on; }
  bool useWildcard() const { return m_wildcard; }
  void setUseWildcard(bool on) { m_wildcard = on; }
  QDFilterExprGroupList& groups() { return m_groups; }
  const QDFilterExprGroupList& groups() const { return m_groups; }
  virtual bool match(void* item, void* context);
  // The element tag of the filter in filter files.
  virtual QString xmlTag() { return QStringLiteral("filter"); }
  // Appends the filter's content to the parent element; nothing here.
  virtual void xmlSave(QDomDocument& document, QDomElement& parent);
  virtual bool xmlLoad(QDomDocument& document, QDomElement& element);

private:
  QString m_name;
  bool m_enabled = false;
  bool m_modified = false;
  bool m_wildcard = false;
  bool m_ownsGroups = false;
  QDFilterExprGroupList m_groups;
};

// The filters of a viewer, in order.
class QDFilterList : public QList<QDFilter*> {
public:
  // The first filter whose object name (not its filter name) is the name.
  QDFilter* fromName(const QString& name) const;
};

// The filters of one viewer, with their manager dialog.
class QDFiltersMgr : public QObject {
  Q_OBJECT
public:
  QDFiltersMgr() = default;
  ~QDFiltersMgr() override;
  QDFilterList& list() { return m_filters; }
  QDFilter* fromName(const QString& name) const { return m_filters.fromName(name); }
  // Appends a filter; an open dialog shows it selected.
  void addFilter(QDFilter* filter);
  // Deletes the filter at the index; false for a bad index.
  bool remove(int index);
  // Shows the filter's enabled flag in the dialog.
  void updateEnabled(QDFilter* filter);
  // True when a filter is enabled.
  bool filterActive() const;
  // True when one enabled filter matches.
  bool match(void* item, void* context);
  bool modified() const { return m_modified; }
  void setModified(bool on) { m_modified = on; }
  // The manager's flag or any filter's.
  bool hasModification() const;
  // Runs the manager dialog (made on first use); false when none could be made.
  virtual bool edit(QWidget* parent = nullptr, const char* name = nullptr);
  virtual QDFiltersMgrEditor* createEditor(QWidget* parent, const char* name);
  virtual QDFilter* createFilter() { return new QDFilter; }
  // Creates the filters of a "filters" element; nothing here.
  virtual bool xmlLoad(QDomDocument& document, QDomElement& root);
  QDFiltersMgrEditor* editor() const { return m_editor.data(); }

private:
  QDFilterList m_filters;
  bool m_modified = false;
  QPointer<QDFiltersMgrEditor> m_editor;
};
