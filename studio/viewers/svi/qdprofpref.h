// The preferences of the two profiling viewers: a general page (background
// colour of the report, raise on tree selection) with a styles page under
// it, read from and written to the viewer's settings group. Each viewer
// compiles its own copy with its own group name, texts and style table.
#pragma once

#include "project/qdstpreference.h"
#include "toolkit/qdres.h"

#include <QColor>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>

#include "repdoc/dstyleview.h"
#include "toolkit/qdstyle.h"

#include <QCheckBox>

class DStyle;
class QDProfPref;

// One report style: its settings key, display name and defaults.
struct QDProfStyleEntry {
  const char* key;
  const char* name;
  int sizeDelta;
  int bits;
  int fore;  // 0xRRGGBB, -1 none
  int back;
};

// What tells one viewer's preferences from the other's.
struct QDProfPrefIdentity {
  const char* group;           // settings group, "svi_viewer"
  const char* context;         // translation context of the page titles
  const char* generalTitle;
  const char* generalComment;
  const char* stylesTitle;
  const char* stylesComment;
  const char* pageTag;         // tag and help tag of both pages
  const char* generalContext;  // translation context of the general page
  const char* stylesContext;   // translation context of the style names
  const QDProfStyleEntry* styles;
  int styleCount;
};

class QDProfPrefGeneral : public PreferenceItem {
  Q_OBJECT
public:
  QDProfPrefGeneral(QDProfPref* pref, const QString& title, const QString& tag);
  QWidget* createWidget(QWidget* parent) override;
  void updateContents() override;
  void apply() override;
  void cancel() override {}
  // Shows the default values; they are stored only when the dialog is accepted.
  void defaults() override;
  QDColorButton* colorButton() const { return m_color; }
  QCheckBox* raiseBox() const { return m_raise; }

private:
  QDProfPref* m_pref;
  QPointer<QDColorButton> m_color;
  QPointer<QCheckBox> m_raise;
};

class QDProfPrefStyles : public PreferenceItem {
  Q_OBJECT
public:
  QDProfPrefStyles(QDProfPref* pref, const QString& title, const QString& tag);
  ~QDProfPrefStyles() override;
  QWidget* createWidget(QWidget* parent) override;
  // Shows working copies of the styles; the stored styles change in apply only.
  void updateContents() override;
  void apply() override;
  void cancel() override {}
  void defaults() override;
  DStyleView* editor() const { return m_view; }

private:
  void dropWork();
  QDProfPref* m_pref;
  QPointer<DStyleView> m_view;
  QList<DStyle*> m_work;
};

class QDProfPref : public QObject, public QDResProducer {
  Q_OBJECT
public:
  // `mainWindow`: whether the viewer runs inside the studio application.
  QDProfPref(const QDProfPrefIdentity& identity, bool mainWindow);
  ~QDProfPref() override;
  const QDProfPrefIdentity& identity() const { return m_identity; }
  bool insideStudio() const { return m_mainWindow; }
  QColor background() const { return m_background; }
  void setBackground(const QColor& color) { m_background = color; }
  bool autoRaise() const { return m_autoRaise; }
  void setAutoRaise(bool on) { m_autoRaise = on; }
  // The style of a key ("sty_normal"), or null.
  DStyle* style(const char* key) const;
  QList<DStyle*>& styles() { return m_styles; }
  QMap<QString, QString> styleTranslation() const;
  // Sets a style to the defaults of its entry in the table.
  void resetStyle(DStyle* style, int index) const;
  PreferenceItem* pages() const { return m_general; }
  QDProfPrefStyles* stylesPage() const { return m_stylesPage; }
  QDRes* toResources(const QByteArray& tag) override;
  // Reads the viewer's group; anything else changes nothing.
  void fromResources(QDRes* group);

signals:
  void updated();

public slots:
  void prefDialogAccepted() { emit updated(); }
  void prefDialogRejected() {}

private:
  QDProfPrefIdentity m_identity;
  bool m_mainWindow;
  QColor m_background;
  bool m_autoRaise = true;
  QList<DStyle*> m_styles;
  QDProfPrefGeneral* m_general = nullptr;
  QDProfPrefStyles* m_stylesPage = nullptr;
};
