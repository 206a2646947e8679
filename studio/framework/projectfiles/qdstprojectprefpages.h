// The pages of the project preferences in the studio's preferences dialog:
// "Project" (the six switches), "TDP Directories" below it (the directories
// searched for target packages) and "Source File Types" (user file types).
#pragma once

#include "project/qdstpreference.h"

#include "toolkit/qdpathbox.h"

#include <QCheckBox>
#include <QPointer>
#include <QTableWidget>

class QDStProjectPref;

class QDStProjectPrefGeneral : public PreferenceItem {
  Q_OBJECT
public:
  explicit QDStProjectPrefGeneral(QDStProjectPref* pref);
  QWidget* createWidget(QWidget* parent) override;
  void updateContents() override;
  void apply() override;
  void cancel() override {}
  void defaults() override;
  QCheckBox* box(int index) const { return m_boxes.value(index); }

private:
  QDStProjectPref* m_pref;
  QList<QPointer<QCheckBox>> m_boxes;
};

class QDStProjectPrefDir : public PreferenceItem {
  Q_OBJECT
public:
  explicit QDStProjectPrefDir(QDStProjectPref* pref);
  QWidget* createWidget(QWidget* parent) override;
  void updateContents() override;
  // Stores the page; the installed target packages are scanned again when it changed anything.
  void apply() override;
  void cancel() override {}
  void defaults() override;
  QCheckBox* useDefault() const { return m_useDefault; }
  QDPathBox* pathBox() const { return m_paths; }
  // How many times the page had the target packages scanned again.
  int rescans() const { return m_rescans; }

private:
  QDStProjectPref* m_pref;
  QPointer<QCheckBox> m_useDefault;
  QPointer<QDPathBox> m_paths;
  int m_rescans = 0;
};

class QDStProjectPrefFileTypes : public PreferenceItem {
  Q_OBJECT
public:
  explicit QDStProjectPrefFileTypes(QDStProjectPref* pref);
  QWidget* createWidget(QWidget* parent) override;
  void updateContents() override {}
  void apply() override;
  void cancel() override {}
  void defaults() override;
  // Patterns and type names, one row each.
  QTableWidget* table() const { return m_table; }

private:
  void fill(const QMap<QString, QString>& types);
  QDStProjectPref* m_pref;
  QPointer<QTableWidget> m_table;
};
