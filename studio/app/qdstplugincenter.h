// The studio's plug-in centre: one plug-in manager per interface the studio
// asks for, filled once per process from the application's library paths,
// and the studio interface handed to every plug-in.
#pragma once

#include <QObject>
#include <QStringList>
#include <QUuid>

#include <memory>
#include <vector>

class QDRes;
class QDStPluginManager;
class QUnknownInterface;
class StudioInterface;

class QDStPluginCenter : public QObject {
  Q_OBJECT
public:
  // The centre, made (and the plug-ins found) on first use.
  static QDStPluginCenter* instance();
  // Forgets the centre so that the next instance() scans again (tests).
  static void resetInstance();

  StudioInterface* studioInterface() const { return m_studio; }
  // The features of the manager of that identifier; empty for any other.
  QStringList featureList(const QUuid& id) const;
  // The feature's interface under the identifier (referenced, or null);
  // 0, or 0x80000004 for an identifier without a manager.
  long queryInterface(const QString& feature, const QUuid& id, QUnknownInterface** result);
  // Hands every plug-in the studio interface and the settings tree, once.
  void initializePlugins(QDRes* settings);
  bool pluginsInitialized() const { return m_initialized; }
  // File-dialog filters of the project plug-ins then the viewers; or of one of the two.
  QStringList fileFilters();
  QStringList fileFilters(const QUuid& id);
  // Libraries that could not be loaded, one line each.
  QStringList errors() const;
  // The identifiers the centre has managers for, in order.
  static QList<QUuid> managedInterfaces();

private:
  QDStPluginCenter();
  ~QDStPluginCenter() override;
  QDStPluginManager* manager(const QUuid& id) const;

  StudioInterface* m_studio = nullptr;
  std::vector<std::unique_ptr<QDStPluginManager>> m_managers;
  std::vector<QStringList> m_features;
  bool m_initialized = false;
};
