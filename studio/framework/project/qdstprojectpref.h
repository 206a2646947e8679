// The studio-wide project preferences: automatic tagging, verbosity, test
// nodes, relative paths, keeping the last run results, the target package
// directories and the user's file types.
#pragma once

#include "toolkit/qdres.h"

#include <QMap>
#include <QObject>
#include <QRect>
#include <QStringList>

class PreferenceItem;
class PreferencePageInterface;

// Where the project browser is placed.
struct QDStProjectViewPref {
  int place = 0;
  int dock = 4;
  QRect geometry{0, 0, -1, -1};
};

// Builds the preference pages of the project preferences (installed by the widget library).
using QDStProjectPrefPageFactory = PreferenceItem* (*)(class QDStProjectPref* preferences);

class QDStProjectPref : public QObject, public QDResProducer {
  Q_OBJECT
public:
  QDStProjectPref() = default;
  ~QDStProjectPref() override;
  QDStProjectPref(const QDStProjectPref&) = delete;
  QDStProjectPref& operator=(const QDStProjectPref&) = delete;

  bool autoTag() const { return m_autoTag; }
  void setAutoTag(bool on) { m_autoTag = on; }
  bool calcMet() const { return m_calcMet; }
  void setCalcMet(bool on) { m_calcMet = on; }
  bool verbose() const { return m_verbose; }
  void setVerbose(bool on) { m_verbose = on; }
  bool isTestNode() const { return m_testNode; }
  void setTestNode(bool on) { m_testNode = on; }
  bool useRelativePath() const { return m_useRelativePath; }
  void setUseRelativePath(bool on) { m_useRelativePath = on; }
  // Whether project files keep the result of each item's last run.
  bool keepLastExecResults() const { return m_keepLastExecResults; }
  void setKeepLastExecResults(bool on) { m_keepLastExecResults = on; }
  bool useDefaultTdpDir() const { return m_useDefaultTdpDir; }
  void setUseDefaultTdpDir(bool on) { m_useDefaultTdpDir = on; }
  QStringList tdpDirList() const { return m_tdpDirList; }
  void setTdpDirList(const QStringList& list) { m_tdpDirList = list; }
  QMap<QString, QString> fileTypes() const { return m_fileTypes; }
  void setFileTypes(const QMap<QString, QString>& types) { m_fileTypes = types; }
  QDStProjectViewPref view() const { return m_view; }
  void setView(const QDStProjectViewPref& view) { m_view = view; }

  // The directories scanned for target packages: the user's list, then the
  // installation's targets directory when the default one is used.
  QStringList tdpDirectories() const;

  // Reads the settings group tagged "kolvane_project"; anything else is ignored.
  void fromResources(QDRes* group);
  // The group "kolvane_project" of the values (owned by the caller), whatever the name.
  QDRes* toResources(const QByteArray& name) override;
  // The root page of the preference pages ("Project", with "TDP Directories"
  // below it and "Source File Types" after that); null without the widget library.
  PreferenceItem* preferenceSettings();
  PreferencePageInterface* preferencePage();
  static void setPageFactory(QDStProjectPrefPageFactory factory);

signals:
  void updated();

public slots:
  void prefDialogAccepted() { emit updated(); }
  void prefDialogRejected() {}

private:
  PreferenceItem* m_pages = nullptr;
  QDStProjectViewPref m_view;
  bool m_autoTag = true;
  bool m_calcMet = true;
  bool m_verbose = false;
  bool m_testNode = true;
  bool m_useRelativePath = false;
  bool m_keepLastExecResults = true;
  bool m_useDefaultTdpDir = true;
  QStringList m_tdpDirList;
  QMap<QString, QString> m_fileTypes;
};
