// The viewer's general preference page ("UML/SD Viewer"): colours, print
// options, tooltips and the time-stamp formats.
#pragma once

#include "project/qdstpreference.h"

#include <QPointer>

class QCheckBox;
class QComboBox;
class QDColorButton;
class QLabel;
class QPushButton;
class QWidget;

class QDTracerPrefGeneral : public PreferenceItem {
  Q_OBJECT
public:
  QDTracerPrefGeneral();
  QWidget* createWidget(QWidget* parent) override;
  void updateContents() override;
  void apply() override;
  void cancel() override {}
  void defaults() override;

  // The time-format unit a format shows last ("%s" seconds, "%0H" minutes ...), for the preview.
  static int unitOfFormat(const QString& format);

  QComboBox* formats() const { return m_formats; }
  QLabel* preview() const { return m_preview; }
  QPushButton* removeButton() const { return m_remove; }
  QDColorButton* backgroundButton() const { return m_background; }
  QCheckBox* headerBox() const { return m_header; }

public slots:
  void backColorChanged(QDColorButton* button);
  void cbTimeFormatChanged(const QString& format);
  void pbTimeFormatRemove();

private:
  QPointer<QWidget> m_widget;
  QDColorButton *m_background = nullptr, *m_pane = nullptr, *m_paneBackground = nullptr, *m_memory = nullptr,
                *m_coverage = nullptr, *m_pageBreak = nullptr;
  QCheckBox *m_header = nullptr, *m_footer = nullptr, *m_breaks = nullptr, *m_tooltip = nullptr;
  QComboBox* m_formats = nullptr;
  QLabel* m_preview = nullptr;
  QPushButton* m_remove = nullptr;
};
