// The coverage viewer's preferences: the background colour of its documents
// and the sixteen text styles of the annotated source and the rates report,
// saved under the settings group "duv_viewer".
#pragma once

#include "project/qdstpreference.h"
#include "repdoc/ditem.h"
#include "repdoc/dstyleview.h"
#include "toolkit/qdres.h"

#include <QColor>
#include <QHash>
#include <QMap>
#include <QObject>

class DStyleView;
class QDColorButton;
class StudioInterface;

class QDCVIPrefGeneral : public PreferenceItem {
  Q_OBJECT
public:
  QDCVIPrefGeneral();
  QWidget* createWidget(QWidget* parent) override;
  void updateContents() override;
  void apply() override;
  void cancel() override {}
  void defaults() override;
  QColor background() const { return m_background; }
  void setBackground(const QColor& color) { m_background = color; }

private:
  QColor m_background;
  QDColorButton* m_button = nullptr;
};

class QDCVIPrefStyles : public PreferenceItem {
  Q_OBJECT
public:
  QDCVIPrefStyles();
  ~QDCVIPrefStyles() override;
  QWidget* createWidget(QWidget* parent) override;
  void updateContents() override;
  void apply() override;
  void cancel() override {}
  void defaults() override;
  // The editable styles, in table order.
  const DStyleList& styles() const { return m_styles; }
  // A style by name (editable and chart styles), or null.
  DStyle* style(const QString& name) const { return m_byName.value(name); }
  // The settings key of an editable style: "Coverage" and its name with "_" for blanks.
  static QByteArray settingsKey(const QString& name);

private:
  DStyleList m_styles;
  QList<DStyle*> m_charts;
  QHash<QString, DStyle*> m_byName;
  QMap<QString, QString> m_translation;
  DStyleView* m_view = nullptr;
};

class QDDuvPref : public QObject, public QDResProducer {
  Q_OBJECT
public:
  explicit QDDuvPref(StudioInterface* studio);
  ~QDDuvPref() override;
  QDCVIPrefGeneral* generalPage() const { return m_general; }
  QDCVIPrefStyles* stylesPage() const { return m_styles; }
  DStyle* style(const QString& name) const { return m_styles->style(name); }
  QColor background() const { return m_general->background(); }
  // Reads a group tagged "duv_viewer"; any other entry is ignored.
  void readSettings(QDRes* entry);
  QDRes* toResources(const QByteArray& name) override;

signals:
  void preferencesChanged();
  void StroudChanged(float);

public slots:
  void prefDialogAccepted() { emit preferencesChanged(); }
  void prefDialogRejected() {}

private:
  StudioInterface* m_studio;
  QDCVIPrefGeneral* m_general;
  QDCVIPrefStyles* m_styles;
};
