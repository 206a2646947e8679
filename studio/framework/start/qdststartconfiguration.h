// The generation settings the test wizards edit: the general data (test
// name, test mode, node creation mode) and a configuration that edits copies
// of the start components and writes them back.
#pragma once

#include "project/qdstattribute.h"
#include "project/qdstdata.h"
#include "start/qdststartcomponent.h"

#include <QList>
#include <QMap>
#include <QString>

#include <memory>
#include <vector>

class QDProperty;
class QDPropertyGroup;

// The wizard's general settings, owned by the settings page.
class QDStStartGeneralData {
public:
  QDStStartGeneralData() = default;
  // Copies values and set flags, not the inherited links.
  QDStStartGeneralData(const QDStStartGeneralData& other) = default;
  // Copies values, set flags and inherited links.
  QDStStartGeneralData& operator=(const QDStStartGeneralData& other);

  QDStAttribute<QString> testName;
  QDStAttribute<int> testMode;          // 0 typical, 1 expert
  QDStAttribute<int> nodeCreationMode;  // 0 single, 1 multiple
};

class QDStStartConfiguration : public QDStData {
  Q_OBJECT
public:
  // Edits copies of the components and the general data (not owned).
  QDStStartConfiguration(const QDStStartComponentTestingList& components, QDStStartGeneralData* general);
  QDStStartConfiguration(QDStStartComponentTesting* component, QDStStartGeneralData* general);
  // Deletes the property groups it built that are still alive.
  ~QDStStartConfiguration() override;

  // The edited copies, one per component of a known kind, in the given order.
  QDStStartComponentTestingList& startList() { return m_startList; }
  // A new group "gensettings" holding the general and per-component
  // properties. The configuration owns it and deletes it with itself; a
  // caller may delete it earlier. Each call builds a new tree and replaces
  // the three properties the configuration names.
  QDPropertyGroup* propertyGroup() override;
  // Makes the test-boundary properties of the live groups read-only (false) or editable (true).
  void setEnabledTestBoundaries(bool on);
  // Copies the edited general data and components back to the given ones.
  void write();

  // The properties of the last group built; null before and once that group is deleted.
  QDProperty* testNameProperty() const { return m_testNameProperty; }
  QDProperty* testModeProperty() const { return m_testModeProperty; }
  QDProperty* creationModeProperty() const { return m_creationModeProperty; }

  QMenu* popupMenu(QWidget*) override { return nullptr; }
  QMenu* addChildPopupMenu(QWidget*) override { return nullptr; }
  QMenu* addNextPopupMenu(QWidget*) override { return nullptr; }
  QMenu* viewPopupMenu(QWidget*) override { return nullptr; }
  void localActionMenuItems(QMenu*) override {}
  QStringList vcsItems() override { return QStringList(); }

private:
  void init(const QDStStartComponentTestingList& components);
  void init(QDStStartGeneralData* general);
  void initGlobal() {}

  // The copies, shared with the property groups that edit them, so that a
  // group kept after its configuration still edits live attributes.
  using Copies = std::vector<std::unique_ptr<QDStStartComponentTesting>>;
  std::shared_ptr<Copies> m_copies = std::make_shared<Copies>();
  QDStStartComponentTestingList m_startList;
  QMap<QString, QDStStartComponentTesting*> m_componentsByName;
  QDStStartGeneralData* m_editedGeneralData = nullptr;
  QDStStartGeneralData* m_targetGeneralData = nullptr;
  friend class QDStStartPropertyGroup;
  // A group the caller deleted takes its properties out of the records.
  void groupDeleted(QDPropertyGroup* group);

  // The boundary properties of each live group this configuration built.
  struct GroupRecord {
    QDPropertyGroup* group;
    QList<QDProperty*> boundaryProperties;
  };
  QList<GroupRecord> m_groups;
  QDPropertyGroup* m_lastGroup = nullptr;
  QDProperty* m_testNameProperty = nullptr;
  QDProperty* m_testModeProperty = nullptr;
  QDProperty* m_creationModeProperty = nullptr;
};
