// Properties: the description of one editable setting (key, label, help,
// the kinds of node it applies to, its editor) in typed kinds, and groups
// of them. Where a value lives is left to the storage classes.
#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

class QDPropertyGroup;
class QValidator;
class QWidget;

// File-dialog modes of the path properties and path editors.
enum class QDFileMode { AnyFile = 0, ExistingFile = 1, Directory = 2, ExistingFiles = 3, DirectoryOnly = 4 };

// The abstract property.
class QDProperty {
public:
  // Makes the editor widget of a property; installed by the widget library.
  using EditorFactory = QWidget* (*)(QDProperty* property, QWidget* parent);

  explicit QDProperty(const QString& tag);
  QDProperty(const QDProperty&) = default;
  QDProperty& operator=(const QDProperty&) = default;
  virtual ~QDProperty();

  virtual bool isGroup() const { return false; }
  // The value as one line of text.
  virtual QString displayValue() = 0;
  // The property has a value of its own (not inherited or default).
  virtual bool isOverriden() const = 0;
  // The value can be reset to an inherited or default one.
  virtual bool isResetable() const = 0;
  // Removes the property's own value.
  virtual void reset() = 0;
  virtual void setValue(const QVariant& value) = 0;
  virtual QVariant value() = 0;
  // The type of the value.
  virtual QMetaType::Type type() = 0;
  // The editor widget of the kind (owned by the caller); null without the widget library.
  virtual QWidget* createEditor(QWidget* parent) = 0;

  QString name() const { return m_name; }
  void setName(const QString& name) { m_name = name; }
  QString whatThis() const { return m_whatThis; }
  void setWhatThis(const QString& text) { m_whatThis = text; }
  // Bits of the node kinds and languages the property applies to.
  quint32 filterFlag() const { return m_filterFlag; }
  void setFilterFlag(quint32 flag) { m_filterFlag = flag; }
  QString tag() const { return m_tag; }
  void setTag(const QString& tag) { m_tag = tag; }
  bool readOnly() const { return m_readOnly; }
  void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
  const QValidator* validator() const { return m_validator; }
  void setValidator(const QValidator* validator) { m_validator = validator; }
  QString perlVarName() const { return m_perlVarName; }
  void setPerlVarName(const QString& name) { m_perlVarName = name; }
  QDPropertyGroup* group() const { return m_group; }
  QVariant initValue() const { return m_initValue; }
  void setInitValue(const QVariant& value) { m_initValue = value; }
  bool hasInitValue() const { return m_initValue.isValid(); }
  // A property whose changes this one's displayed value follows.
  QDProperty* linkedWith() const { return m_linkedWith; }
  void setLinkedWith(QDProperty* other) { m_linkedWith = other; }

  static void setEditorFactory(EditorFactory factory);

protected:
  QWidget* makeEditor(QWidget* parent);

private:
  friend class QDPropertyGroup;
  QString m_name;
  QString m_whatThis;
  quint32 m_filterFlag = 0xFFFFFFFFu;
  QString m_tag;
  bool m_readOnly = false;
  const QValidator* m_validator = nullptr;
  QString m_perlVarName;
  QDPropertyGroup* m_group = nullptr;
  QVariant m_initValue;
  QDProperty* m_linkedWith = nullptr;
};

// An integer shown in a spin box, with bounds, step and a suffix.
class QDPropertyInt : public QDProperty {
public:
  QDPropertyInt(const QString& tag, int min, int max, int step);
  QString displayValue() override;
  QMetaType::Type type() override { return QMetaType::Int; }
  QWidget* createEditor(QWidget* parent) override { return makeEditor(parent); }
  int min() const { return m_min; }
  void setMin(int min) { m_min = min; }
  int max() const { return m_max; }
  void setMax(int max) { m_max = max; }
  int step() const { return m_step; }
  void setStep(int step) { m_step = step; }
  QString suffix() const { return m_suffix; }
  void setSuffix(const QString& suffix) { m_suffix = suffix; }

private:
  int m_min, m_max, m_step;
  QString m_suffix;
};

// An integer chosen among named choices.
class QDPropertyComboInt : public QDProperty {
public:
  explicit QDPropertyComboInt(const QString& tag) : QDProperty(tag) {}
  // The text of the first choice (in text order) whose number is the value.
  QString displayValue() override;
  QMetaType::Type type() override { return QMetaType::Int; }
  QWidget* createEditor(QWidget* parent) override { return makeEditor(parent); }
  void insertItem(const QString& text, int value) { m_content.insert(text, value); }
  const QMap<QString, int>& content() const { return m_content; }

private:
  QMap<QString, int> m_content;
};

// A boolean shown as True or False.
class QDPropertyBool : public QDProperty {
public:
  explicit QDPropertyBool(const QString& tag) : QDProperty(tag) {}
  QString displayValue() override;
  QMetaType::Type type() override { return QMetaType::Bool; }
  QWidget* createEditor(QWidget* parent) override { return makeEditor(parent); }
  // "True" or "False".
  virtual QString text(bool value) const;
};

// A boolean shown as Yes or No.
class QDPropertyYesNo : public QDPropertyBool {
public:
  explicit QDPropertyYesNo(const QString& tag) : QDPropertyBool(tag) {}
  QString text(bool value) const override;
};

// A line of text.
class QDPropertyLineEdit : public QDProperty {
public:
  explicit QDPropertyLineEdit(const QString& tag) : QDProperty(tag) {}
  QString displayValue() override { return value().toString(); }
  QMetaType::Type type() override { return QMetaType::QString; }
  QWidget* createEditor(QWidget* parent) override { return makeEditor(parent); }
};

// A string chosen among named choices.
class QDPropertyComboString : public QDProperty {
public:
  explicit QDPropertyComboString(const QString& tag) : QDProperty(tag) {}
  QString displayValue() override;
  QMetaType::Type type() override { return QMetaType::QString; }
  QWidget* createEditor(QWidget* parent) override { return makeEditor(parent); }
  // Adds or replaces a choice.
  virtual void insertItem(const QString& text, const QString& value) { m_content.insert(text, value); }
  virtual const QMap<QString, QString>& content() const { return m_content; }

private:
  QMap<QString, QString> m_content;
};

// One path chosen with a file dialog.
class QDPropertyPathItem : public QDProperty {
public:
  explicit QDPropertyPathItem(const QString& tag) : QDProperty(tag) {}
  QString displayValue() override { return value().toString(); }
  QMetaType::Type type() override { return QMetaType::QString; }
  QWidget* createEditor(QWidget* parent) override { return makeEditor(parent); }
  // The directory chosen paths are stored relative to; null stores them as chosen.
  virtual QString basePath() { return QString(); }
  QDFileMode mode() const { return m_mode; }
  void setMode(QDFileMode mode) { m_mode = mode; }
  QStringList filters() const { return m_filters; }
  void setFilters(const QStringList& filters) { m_filters = filters; }

private:
  QDFileMode m_mode = QDFileMode::ExistingFile;
  QStringList m_filters;
};

// A list of texts.
class QDPropertyListBox : public QDProperty {
public:
  explicit QDPropertyListBox(const QString& tag) : QDProperty(tag) {}
  // The list joined with ",".
  QString displayValue() override { return value().toStringList().join(u','); }
  QMetaType::Type type() override { return QMetaType::QStringList; }
  QWidget* createEditor(QWidget* parent) override { return makeEditor(parent); }
};

// A list of paths.
class QDPropertyPathBox : public QDProperty {
public:
  explicit QDPropertyPathBox(const QString& tag) : QDProperty(tag) {}
  QString displayValue() override { return value().toStringList().join(u','); }
  QMetaType::Type type() override { return QMetaType::QStringList; }
  QWidget* createEditor(QWidget* parent) override { return makeEditor(parent); }
  virtual QString basePath() { return QString(); }
  // Buttons and selector modes of the path-list editor (QDPathBox).
  int buttonsMode() const { return m_buttonsMode; }
  void setButtonsMode(int mode) { m_buttonsMode = mode; }
  int selectionMode() const { return m_selectionMode; }
  void setSelectionMode(int mode) { m_selectionMode = mode; }
  QDFileMode mode() const { return m_mode; }
  void setMode(QDFileMode mode) { m_mode = mode; }
  QStringList filters() const { return m_filters; }
  void setFilters(const QStringList& filters) { m_filters = filters; }

private:
  int m_buttonsMode = 6;
  int m_selectionMode = 1;
  QDFileMode m_mode = QDFileMode::ExistingFiles;
  QStringList m_filters;
};

// An ordered group of properties, some of them groups; owns its children.
class QDPropertyGroup : public QDProperty {
public:
  explicit QDPropertyGroup(const QString& tag) : QDProperty(tag) {}
  // A copy refers to the same children without owning them.
  QDPropertyGroup(const QDPropertyGroup& other);
  QDPropertyGroup& operator=(const QDPropertyGroup&) = delete;
  ~QDPropertyGroup() override;
  bool isGroup() const override { return true; }
  QString displayValue() override { return QString(); }
  // True when a property anywhere below is.
  bool isOverriden() const override;
  bool isResetable() const override { return false; }
  void reset() override {}
  void setValue(const QVariant&) override {}
  QVariant value() override { return QVariant(0); }
  QMetaType::Type type() override { return QMetaType::UnknownType; }
  QWidget* createEditor(QWidget*) override { return nullptr; }
  // Appends a property and makes this group its group; null is ignored.
  virtual void addChild(QDProperty* property);
  // Takes a child out (it is handed back to the caller, not deleted).
  virtual void removeChild(QDProperty* property);

  const QList<QDProperty*>& children() const { return m_children; }
  int count() const { return int(m_children.size()); }
  // Number of children that are groups.
  int nbGroup() const;
  // The first direct child with the tag, or null.
  QDProperty* property(const QString& tag) const;
  // Names of the built-in pixmaps that show the group open and closed.
  QString openedPix() const { return m_openedPix; }
  void setOpenedPix(const QString& name) { m_openedPix = name; }
  QString closedPix() const { return m_closedPix; }
  void setClosedPix(const QString& name) { m_closedPix = name; }

private:
  QList<QDProperty*> m_children;
  bool m_owner = true;
  QString m_openedPix = QStringLiteral("folderopened_xpm");
  QString m_closedPix = QStringLiteral("folderclosed_xpm");
};
