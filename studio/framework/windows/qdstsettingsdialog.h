// The configuration settings dialog of a node: one configuration at a time
// in the property editor, chosen in a combo box, edited on private copies
// and written back on Apply or Ok; only the settings the user changed are
// written, so changes made meanwhile elsewhere are kept.
#pragma once

#include "project/qdstconfiguration.h"
#include "project/qdstnode.h"

#include <QDialog>
#include <QMap>
#include <QPointer>
#include <QVariant>

#include <map>
#include <memory>

class QComboBox;
class QPushButton;
class QDPropertyEditor;
class QDProperty;
class QDStNode;

// A copy of a node configuration under edit, with the values it started
// from (or was last committed with).
class QDStEditedConfiguration : public QDStConfiguration {
public:
  explicit QDStEditedConfiguration(QDStConfiguration* source);
  QDStEditedConfiguration(const QDStEditedConfiguration&) = delete;
  QDStEditedConfiguration& operator=(const QDStEditedConfiguration&) = delete;
  ~QDStEditedConfiguration() override;

  QDStConfiguration* source() const { return m_source; }
  // What the source inherits from, while the source lives.
  QDPropertyStore* inheritOf() const override;
  // Writes the settings changed since the copy was made (or last
  // committed) into the source; the number written.
  int commit();
  // The settings whose own value differs from the starting one.
  QStringList changedSettings() const;

private:
  QMap<QString, QVariant> ownValues() const;
  QPointer<QDStConfiguration> m_source;
  QMap<QString, QVariant> m_start;
};

class QDStSettingsDialog : public QDialog {
  Q_OBJECT
public:
  explicit QDStSettingsDialog(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                              Qt::WindowFlags flags = {});
  QDStSettingsDialog(const QDStSettingsDialog&) = delete;
  QDStSettingsDialog& operator=(const QDStSettingsDialog&) = delete;
  ~QDStSettingsDialog() override;

  QDStNode* node() const { return m_node; }
  bool isModified() const { return m_modified; }
  QString currentConfigurationName() const { return m_currentName; }
  // The copy under edit of a configuration, or null.
  QDStEditedConfiguration* editedConfiguration(const QString& name) const;
  QComboBox* configurationBox() const { return m_box; }
  QPushButton* applyButton() const { return m_apply; }
  QPushButton* managerButton() const { return m_manager; }
  QDPropertyEditor* editor() const { return m_editor; }
  // The help link the Help button opens now.
  QString helpLink() const;

public slots:
  void setNode(QDStNode* node);
  void clear() { setNode(nullptr); }
  // Commits the copies into the node (Apply).
  void apply();
  void changeConfiguration(const QString& name);
  void setModified(QDProperty* property);

signals:
  void commited(QDStNode* node);

private slots:
  void accept() override;
  void reject() override;
  void help();
  void openConfigurationManager();
  void addConfiguration(const QString& name);
  void removeConfiguration(const QString& name);
  void beforeRemoveConfiguration(const QString& name);

private:
  void commitNode();
  void showCopy(QDStEditedConfiguration* copy, quint32 mask);

  QPointer<QDStNode> m_node;
  bool m_modified = false;
  QString m_currentName;
  QString m_openGroup;
  std::map<QString, std::unique_ptr<QDStEditedConfiguration>> m_copies;
  QDStEditedConfiguration* m_current = nullptr;
  QComboBox* m_box;
  QPushButton* m_manager;
  QDPropertyEditor* m_editor;
  QPushButton* m_apply;
  QList<QMetaObject::Connection> m_nodeLinks;
};
