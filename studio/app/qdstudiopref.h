// The studio's preferences: the pages of the topic "General" with their
// values, the settings groups STUDIO, RAVELIN and fontsAndColors, and the
// preferences dialog that shows every page of the studio, the editor and
// the plug-ins.
#pragma once

#include "project/qdstpreference.h"
#include "toolkit/qdpathbox.h"
#include "toolkit/qdres.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPair>
#include <QPointer>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QDPathItem;
class QDStyle;
class QLabel;
class QLineEdit;
class QListWidget;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

// The root page "General": a title only.
class QDStPrefRoot : public PreferenceItem {
  Q_OBJECT
public:
  QDStPrefRoot(const QString& title, const QString& tag, const QString& help);
  QWidget* createWidget(QWidget* parent) override;
  void updateContents() override {}
  void apply() override {}
  void cancel() override {}
  void defaults() override {}
};

// "Connections": whether other programs may connect to the command server, and its port.
class QDStPrefGen : public PreferenceItem {
  Q_OBJECT
public:
  QDStPrefGen(const QString& title, const QString& tag, const QString& help);
  QWidget* createWidget(QWidget* parent) override;
  void updateContents() override;
  void apply() override;
  void cancel() override {}
  void defaults() override { m_allowed = true; }
  bool allowed() const { return m_allowed; }
  void setAllowed(bool on) { m_allowed = on; }
  int port() const { return m_port; }
  // Written by the command server.
  void setPort(int port) { m_port = port; }

private:
  QPointer<QCheckBox> m_box;
  QPointer<QLabel> m_portLabel;
  bool m_allowed = true;
  int m_port = -1;
};

// "Environment": name and value pairs.
class QDStPrefEnv : public PreferenceItem {
  Q_OBJECT
public:
  QDStPrefEnv(const QString& title, const QString& tag, const QString& help);
  QWidget* createWidget(QWidget* parent) override;
  void updateContents() override {}
  void apply() override;
  void cancel() override {}
  void defaults() override;
  QList<QPair<QString, QString>> variables() const { return m_variables; }
  void setVariables(const QList<QPair<QString, QString>>& v) { m_variables = v; }

public slots:
  void add();
  void remove();
  void modify();
  void select();

private:
  QList<QPair<QString, QString>> m_variables;
  QPointer<QListWidget> m_list;
  QPointer<QLineEdit> m_name;
  QPointer<QLineEdit> m_value;
};

// "CMS": the configuration-management tool and the repository directory.
class QDStPrefConf : public PreferenceItem {
  Q_OBJECT
public:
  QDStPrefConf(const QString& title, const QString& tag, const QString& help);
  QWidget* createWidget(QWidget* parent) override;
  void updateContents() override;
  void apply() override;
  void cancel() override {}
  void defaults() override;
  QString toolName() const { return m_tool; }
  QString repository() const { return m_repository; }
  void setToolName(const QString& s) { m_tool = s; }
  void setRepository(const QString& s) { m_repository = s; }
  static QString noDefaultTool();

private:
  QString m_tool, m_repository;
  QPointer<QDPathItem> m_path;
  QPointer<QComboBox> m_combo;
};

// "Data Table": the CSV separators.
class QDStPrefCSV : public PreferenceItem {
  Q_OBJECT
public:
  QDStPrefCSV(const QString& title, const QString& tag, const QString& help);
  QWidget* createWidget(QWidget* parent) override;
  void updateContents() override;
  void apply() override;
  void cancel() override {}
  void defaults() override;
  // Separator, escape separator, decimal separator, thousands separator.
  QString values[4];

private:
  QPointer<QLineEdit> m_edits[4];
};

// "Internationalization": the codec of the locale.
class QDStPrefI18N : public PreferenceItem {
  Q_OBJECT
public:
  QDStPrefI18N(const QString& title, const QString& tag, const QString& help);
  QWidget* createWidget(QWidget* parent) override;
  void updateContents() override;
  void apply() override;
  void cancel() override {}
  void defaults() override;
  // The codec name; empty for automatic.
  QString codecForLocale() const;
  void setChoice(const QString& name);
  static QString autoDetect();
  QStringList codecEntries() const { return m_entries; }
  QComboBox* comboBox() const { return m_combo; }

private:
  QString m_choice;
  QStringList m_entries;
  QPointer<QComboBox> m_combo;
};

// "Colors and Font": the registered text styles.
class QDStPrefFontColor : public PreferenceItem, public QDResProducer {
  Q_OBJECT
public:
  QDStPrefFontColor(const QString& title, const QString& tag, const QString& help);
  QWidget* createWidget(QWidget* parent) override;
  void updateContents() override;
  void apply() override;
  void cancel() override {}
  void defaults() override;
  QDRes* toResources(const QByteArray& name) override;
  void fromResources(QDRes* topLevel);

private:
  QList<QDStyle*> m_styles;
  QPointer<QWidget> m_editor;
};

// "Ravelin": the defect tracker's connection settings. The password is held
// in memory only and never written to the settings file.
class QDStRavelinPref : public PreferenceItem, public QDResProducer {
  Q_OBJECT
public:
  QDStRavelinPref(const QString& title, const QString& tag, const QString& help);
  QWidget* createWidget(QWidget* parent) override;
  void updateContents() override;
  void apply() override;
  void cancel() override {}
  void defaults() override;
  QDRes* toResources(const QByteArray& name) override;
  void fromResources(QDRes* studioEntry);
  // Repository, database, user name, password, record type.
  QString values[5];
  static QString defaultRepository();
  static QString defaultDatabase();

private:
  QPointer<QLineEdit> m_edits[5];
};

// The studio's preferences object: the pages and the STUDIO group.
class QDStudioPref : public QObject, public QDResProducer {
  Q_OBJECT
public:
  QDStudioPref();
  ~QDStudioPref() override;
  // The process's preferences, made by initStudioPreferences; null before.
  static QDStudioPref* instance();
  // Builds the preferences once, reads them from the tree, registers the producers.
  static void initStudioPreferences(QDRes* tree);

  void fromResources(QDRes* studioEntry);
  QDRes* toResources(const QByteArray& name) override;

  PreferenceItem* rootPage() const { return m_root; }
  QDStPrefGen* connections() const { return m_gen; }
  QDStPrefEnv* environment() const { return m_env; }
  QDStPrefConf* configuration() const { return m_conf; }
  QDStPrefCSV* dataTable() const { return m_csv; }
  QDStPrefI18N* i18n() const { return m_i18n; }
  QDStPrefFontColor* colors() const { return m_colors; }
  QDStRavelinPref* ravelin() const { return m_ravelin; }

  QString csvSeparator() const;
  QString csvEscapeSeparator() const;
  QString decimalSeparator() const;
  QString thousandSeparator() const;
  QString codecForLocale() const;
  QString vcsName() const;
  QString repositoryDirectory() const;

private:
  QDStPrefRoot* m_root;
  QDStPrefGen* m_gen;
  QDStPrefEnv* m_env;
  QDStPrefConf* m_conf;
  QDStPrefCSV* m_csv;
  QDStPrefI18N* m_i18n;
  QDStPrefFontColor* m_colors;
  QDStRavelinPref* m_ravelin;
};

// The preferences dialog: topics on the left, the page of the selected one on the right.
class QDStPreferencesDialog : public QDialog {
  Q_OBJECT
public:
  explicit QDStPreferencesDialog(QWidget* parent = nullptr, const char* name = "pref-diag");
  ~QDStPreferencesDialog() override;
  QTreeWidget* topics() const { return m_tree; }
  // The page shown now, or null.
  PreferencePageInterface* currentPage() const;
  // Selects the topic of a page tag; false when none has it.
  bool selectTag(const QString& tag);
  // The tag the next dialog opens on.
  static QString lastShownTag();

public slots:
  void accept() override;
  void reject() override;
  void help();
  void reset();
  void updateWidget(QTreeWidgetItem* item);

private:
  QTreeWidgetItem* insertTree(PreferencePageInterface* page, QTreeWidgetItem* parent, QTreeWidgetItem* after);
  PreferencePageInterface* pageOf(QTreeWidgetItem* item) const;

  QTreeWidget* m_tree;
  QStackedWidget* m_stack;
  QTreeWidgetItem* m_current = nullptr;
  QMap<QTreeWidgetItem*, QWidget*> m_built;
};
