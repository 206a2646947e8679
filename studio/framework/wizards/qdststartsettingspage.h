// The start settings page of the component-testing wizards and the advanced
// options dialog: the generation settings of the components under test in
// a property editor over a start configuration.
#pragma once

#include "start/qdststartcomponent.h"
#include "start/qdststartconfiguration.h"
#include "wizards/qdwizardpages.h"

#include <QDialog>

#include <memory>

class QDProperty;
class QDPropertyEditor;

class QDStStartSettingsPage : public QDWizardPage {
  Q_OBJECT
public:
  explicit QDStStartSettingsPage(const QString& description, QWidget* parent = nullptr, const char* name = nullptr);
  QDStStartSettingsPage(quint32 mask, const QString& description, QWidget* parent = nullptr,
                        const char* name = nullptr);
  ~QDStStartSettingsPage() override;

  // A fresh general data: empty node name, typical and single modes.
  void clearGenData();
  // Taken at the next setNode.
  void setMask(quint32 mask) { m_mask = mask; }
  quint32 mask() const { return m_mask; }
  void setNodeName(const QString& name);
  // The "Test Name" value; null without configuration.
  QString getNodeName() const;
  // Writes the edited values back into the components.
  void commit();
  void setSingleList(const QDStStartComponentTestingList& list) { m_single = list; }
  void setMultipleList(const QDStStartComponentTestingList& list) { m_multiple = list; }
  bool isSingleMode() const;
  bool isTypicalMode() const;
  // The list of the current mode, and the other one.
  QDStStartComponentTestingList startComponentList() const;
  QDStStartComponentTestingList obsoleteComponentList() const;
  QDStStartConfiguration* configuration() const { return m_configuration.get(); }
  QDStStartGeneralData* generalData() const { return m_general.get(); }
  QDPropertyEditor* editor() const { return m_editor; }

public slots:
  void setNode(QDStStartComponentTesting* component);
  void setNode(const QDStStartComponentTestingList& list);
  void setModified(QDProperty* property);

signals:
  // Whether the node name is acceptable.
  void valid(bool on);

protected:
  void showEvent(QShowEvent* event) override;

private:
  void init();
  // Rebuilds the editor from the list of the mode now chosen.
  void switchMode();
  // Shows a new configuration in the editor, reselecting a group.
  void show(std::unique_ptr<QDStStartConfiguration> configuration, const QString& group);

  std::unique_ptr<QDStStartConfiguration> m_configuration;
  std::unique_ptr<QDStStartGeneralData> m_general;
  quint32 m_mask = 0xffffffffu;
  QDStStartComponentTestingList m_single;
  QDStStartComponentTestingList m_multiple;
  QDPropertyEditor* m_editor = nullptr;
};

class QDStAdvancedDialog : public QDialog {
  Q_OBJECT
public:
  explicit QDStAdvancedDialog(quint32 mask = 0xffffffffu, QWidget* parent = nullptr, const char* name = nullptr,
                              bool modal = false);
  ~QDStAdvancedDialog() override;
  QDStStartConfiguration* configuration() const { return m_configuration.get(); }
  QDPropertyEditor* editor() const { return m_editor; }

public slots:
  void setNode(QDStStartComponentTesting* component);
  void setNode(const QDStStartComponentTestingList& list);
  void setModified(QDProperty* property);

protected:
  void showEvent(QShowEvent* event) override;

private slots:
  void accept() override;
  void reject() override;
  void commit();
  void help();

private:
  void show(std::unique_ptr<QDStStartConfiguration> configuration, const QString& group);

  QDPropertyEditor* m_editor;
  std::unique_ptr<QDStStartConfiguration> m_configuration;
  quint32 m_mask;
};
