// The coding-rule configuration: the setting that names the rule file
// ("<default>" for the installation's), its editor widget, and the editor
// of the file's rules (severity, first occurrence, parameter). Files are
// written beside and renamed, and a file that could not be written, or
// could not be read whole, is reported and left as it was.
#pragma once

#include "toolkit/qdpropertystore.h"
#include "toolkit/qdpropertywidgets.h"

#include <QDomDocument>
#include <QTreeWidgetItem>
#include <QWidget>

#include <memory>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTreeWidget;
class QDPathItem;

// An item of the rule tree: a group, a rule or another node of the file.
class QDStMisraRuleItem : public QTreeWidgetItem {
public:
  static constexpr int Type = 10000;
  QDStMisraRuleItem(QTreeWidget* view, const QDomElement& element, bool group);
  QDStMisraRuleItem(QTreeWidgetItem* parent, QTreeWidgetItem* after, const QDomElement& element, bool group);

  bool isGroup() const { return m_group; }
  QDomElement element() const { return m_element; }
  bool isRule() const { return m_element.tagName() == QLatin1String("rule"); }
  // 0 disabled, 1 warning, 2 error; -1 for what is not a rule.
  int severity() const;
  bool repeat() const;
  // Null when the rule has no parameter.
  QString param() const;
  QString errMsg() const;
  void setSeverity(int severity);
  void setRepeat(bool repeat);
  void setParam(const QString& param);
  // The label, or "no label".
  QString label() const;

private:
  QDomElement m_element;
  bool m_group;
};

class QDStMisraConfEditor : public QWidget {
  Q_OBJECT
public:
  explicit QDStMisraConfEditor(QWidget* parent = nullptr, const char* name = nullptr);
  QDStMisraConfEditor(const QDStMisraConfEditor&) = delete;
  QDStMisraConfEditor& operator=(const QDStMisraConfEditor&) = delete;

  // Reads a rule file; false (reported, the tree empty) when it cannot be read whole.
  virtual bool setFile(const QString& file);
  QString file() const { return m_file; }
  QDomDocument* domDocument() const { return m_document.get(); }
  // Whether the last file was read whole (only then may it be written).
  bool isLoaded() const { return m_loaded; }
  // Writes the rules to the file, beside and renamed; false with the reason in `error`.
  bool save(const QString& file, QString* error) const;
  QTreeWidget* tree() const { return m_tree; }
  QButtonGroup* severityGroup() const { return m_severity; }
  QCheckBox* repeatBox() const { return m_repeat; }
  QLineEdit* paramEdit() const { return m_param; }
  QLabel* description() const { return m_description; }

protected slots:
  void selectRule(QTreeWidgetItem* item);
  void setSeverity(int severity);
  void setRepeat(bool repeat);
  void setParam();

private:
  void init(const QDomElement& element, QTreeWidgetItem* parent);
  QDStMisraRuleItem* currentRule() const;

  QString m_file;
  std::unique_ptr<QDomDocument> m_document;
  bool m_loaded = false;
  QLabel* m_fileLabel;
  QTreeWidget* m_tree;
  QGroupBox* m_severityBox;
  QButtonGroup* m_severity;
  QCheckBox* m_repeat;
  QLabel* m_paramLabel;
  QLineEdit* m_param;
  QLabel* m_description;
};

// The setting of the rule file.
class QDStPropertyMisra : public QDPropertyMapPathItem {
public:
  using QDPropertyMapPathItem::QDPropertyMapPathItem;
  QWidget* createEditor(QWidget* parent) override;
};

class QDStMisraConfWidget : public QDPropertyWidget {
  Q_OBJECT
public:
  QDStMisraConfWidget(QDProperty* property, QWidget* parent = nullptr, const char* name = nullptr);
  QDPathItem* pathItem() const { return m_path; }
  // The installation's rule file for "<default>", else the value itself.
  static QString fileToRead(const QString& value);
  // Writes the editor's rules to the target and stores its path; false (reported) when it cannot be written.
  bool saveRules(QDStMisraConfEditor* editor, const QString& target);

public slots:
  void commit(const QString& path);
  void edit() override;
  void saveas();

protected:
  void update(const QVariant& value) override;

private:
  QDPathItem* m_path;
  QDStMisraConfEditor* m_editor = nullptr;
};
