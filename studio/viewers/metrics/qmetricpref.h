// The metrics viewer's preferences, one set per process: the background of
// its pages, the Stroud number and eight report styles; shown as the pages
// "Metric Viewer" and "Styles" and kept in the studio settings as the group
// "metric_viewer".
#pragma once

#include "project/qdstpreference.h"
#include "repdoc/dstyleview.h"
#include "toolkit/qdres.h"
#include "toolkit/qdstyle.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QSpinBox>

class QDColorButton;
class QMetricPref;

// A spin box of tenths: 185 shows as 18.5; typed text is read as a number times 10.
class QMetPrefStroudNumber : public QSpinBox {
  Q_OBJECT
public:
  explicit QMetPrefStroudNumber(QWidget* parent = nullptr);

protected:
  QString textFromValue(int value) const override;
  int valueFromText(const QString& text) const override;
  QValidator::State validate(QString& text, int& pos) const override;
};

// The page "Metric Viewer": background colour and Stroud number.
class QDMetPrefGeneral : public PreferenceItem {
  Q_OBJECT
public:
  explicit QDMetPrefGeneral(QMetricPref* pref);
  QWidget* createWidget(QWidget* parent) override;
  void updateContents() override;
  void apply() override;
  void cancel() override {}
  void defaults() override;

  QColor backgroundColor() const { return m_background; }
  void setBackgroundColor(const QColor& color) { m_background = color; }
  float stroudNumber() const { return m_stroud; }
  void setStroudNumber(float value) { m_stroud = value; }
  QDColorButton* colorButton() const { return m_button; }
  QMetPrefStroudNumber* stroudBox() const { return m_spin; }

private:
  QColor m_background;
  float m_stroud = 18.0f;
  QPointer<QDColorButton> m_button;
  QPointer<QMetPrefStroudNumber> m_spin;
};

// The page "Styles": the eight report styles in the style editor.
class QDMetPrefStyles : public PreferenceItem {
  Q_OBJECT
public:
  explicit QDMetPrefStyles(QMetricPref* pref);
  ~QDMetPrefStyles() override;
  QWidget* createWidget(QWidget* parent) override;
  void updateContents() override;
  void apply() override;
  void cancel() override {}
  void defaults() override;

  DStyleList& styles() { return m_styles; }
  DStyleView* view() const { return m_view; }
  // The style of that name ("Table title" ...), or null.
  DStyle* style(const QString& name) const;

private:
  DStyleList m_styles;
  QPointer<DStyleView> m_view;
};

class QMetricPref : public QObject, public QDResProducer {
  Q_OBJECT
public:
  // The settings keys of the eight styles, in order.
  static const char* const styleKeys[8];

  // The process's preferences, made on first use.
  static QMetricPref* instance();
  ~QMetricPref() override;

  QDMetPrefGeneral* generalPage() const { return m_general; }
  QDMetPrefStyles* stylesPage() const { return m_styles; }
  QColor backgroundColor() const { return m_general->backgroundColor(); }
  float stroudNumber() const { return m_general->stroudNumber(); }

  // The group "metric_viewer" (owned by the caller).
  QDResGroup* produceMetricViewerSettings();
  QDRes* toResources(const QByteArray&) override { return produceMetricViewerSettings(); }
  // Reads a "metric_viewer" group; any other entry changes nothing.
  void readMetricViewerSettings(QDRes* entry);

signals:
  void StroudChanged(float value);
  void updated();

public slots:
  void prefDialogAccepted();
  void prefDialogRejected() {}

private:
  QMetricPref();
  QDMetPrefGeneral* m_general;
  QDMetPrefStyles* m_styles;
};
