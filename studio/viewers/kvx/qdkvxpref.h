// The curve viewer's preferences, one set per process: the chart background,
// the navigator pane's colours and the styles of the chart, its axes and
// twenty curves; shown as the pages "Graphics Viewer" and "Styles" and kept
// in the studio settings as the group "kvx_viewer".
#pragma once

#include "project/qdstpreference.h"
#include "repdoc/dstyleview.h"
#include "toolkit/qdres.h"

#include <QColor>
#include <QObject>
#include <QPointer>

class QDColorButton;
class QDKVXPref;

// The page "Graphics Viewer": the three colours.
class QDKVXPrefGeneral : public PreferenceItem {
  Q_OBJECT
public:
  explicit QDKVXPrefGeneral(QDKVXPref* pref);
  QWidget* createWidget(QWidget* parent) override;
  void updateContents() override;
  void apply() override;
  void cancel() override {}
  void defaults() override;

private:
  QDKVXPref* m_pref;
  QPointer<QDColorButton> m_background;
  QPointer<QDColorButton> m_pane;
  QPointer<QDColorButton> m_paneBack;
};

// The page "Styles": the twenty-four chart styles in the style editor.
class QDKVXPrefStyles : public PreferenceItem {
  Q_OBJECT
public:
  explicit QDKVXPrefStyles(QDKVXPref* pref);
  QWidget* createWidget(QWidget* parent) override;
  void updateContents() override;
  void apply() override;
  void cancel() override {}
  void defaults() override;
  // The style editor while the page's widget exists.
  DStyleView* view() const { return m_view; }

private:
  QDKVXPref* m_pref;
  QPointer<DStyleView> m_view;
};

class QDKVXPref : public QObject, public QDResProducer {
  Q_OBJECT
public:
  enum Axis { X = 0, Y = 1, Z = 2 };
  static constexpr int CurveStyles = 20;

  // The process's preferences, made on first use.
  static QDKVXPref* instance();
  ~QDKVXPref() override;

  // The page the plug-in hands to the studio (its child is the styles page).
  QDKVXPrefGeneral* generalPage() const { return m_general; }
  QDKVXPrefStyles* stylesPage() const { return m_styles; }

  QColor backgroundColor() const { return m_background; }
  QColor paneColor() const { return m_pane; }
  QColor paneBackgroundColor() const { return m_paneBack; }
  void setColors(const QColor& background, const QColor& pane, const QColor& paneBack);
  void setDefaultColors();

  DStyle* graphicStyle() const { return m_allStyles[0]; }
  DStyle* axisStyle(int axis) const { return m_allStyles[1 + qBound(0, axis, 2)]; }
  // Curve style n, 0 to 19 (taken modulo 20).
  DStyle* curveStyle(int n) const { return m_allStyles[4 + ((n % CurveStyles) + CurveStyles) % CurveStyles]; }
  // Graphic, the three axes, then the twenty curves.
  DStyleList& allStyles() { return m_allStyles; }
  // Puts every style back to its default font and colours.
  void setDefaultStyles();

  // The settings group "kvx_viewer" (owned by the caller).
  QDResGroup* toResources();
  QDRes* toResources(const QByteArray&) override { return toResources(); }
  // Reads a "kvx_viewer" group; any other entry changes nothing.
  void fromResources(QDRes* entry);

signals:
  void updated();

public slots:
  void prefDialogAccepted() { emit updated(); }
  void prefDialogRejected() {}

private:
  QDKVXPref();
  static const char* styleEntry(int index, QByteArray& buffer);

  QDKVXPrefGeneral* m_general;
  QDKVXPrefStyles* m_styles;
  QColor m_background, m_pane, m_paneBack;
  DStyleList m_allStyles;
};
