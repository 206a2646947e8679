// The preference page of one trace configuration: its styles' text,
// background and line colours and fonts, with a preview.
#pragma once

#include "project/qdstpreference.h"

#include <QColor>
#include <QFont>
#include <QFrame>
#include <QPointer>

#include <vector>

class QDColorButton;
class QDTStyle;
class QListWidget;
class QListWidgetItem;
class TCF;

// A working copy of a style while its page is open.
struct QDTStyleCopy {
  QDTStyle* style;
  QFont font;
  QColor text, background, line;
};

// Draws one working copy: a box in its colours with a sample text.
class QDTStylePreview : public QFrame {
public:
  explicit QDTStylePreview(QWidget* parent = nullptr);
  void show(const QDTStyleCopy* copy) { m_copy = copy; update(); }
  QSize sizeHint() const override { return {500, 50}; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  const QDTStyleCopy* m_copy = nullptr;
};

class QDTStylePanel : public PreferenceItem {
  Q_OBJECT
public:
  explicit QDTStylePanel(TCF* configuration);
  QWidget* createWidget(QWidget* parent) override;
  void updateContents() override;
  void apply() override;
  void cancel() override {}
  void defaults() override {}

  QListWidget* list() const { return m_list; }
  QDColorButton* textButton() const { return m_text; }
  const std::vector<QDTStyleCopy>& copies() const { return m_copies; }

public slots:
  void chooseFont();
  void textColorChanged(QDColorButton* button);
  void lineColorChanged(QDColorButton* button);
  void backColorChanged(QDColorButton* button);
  void currentChanged(QListWidgetItem* item);

private:
  QDTStyleCopy* copyOf(QListWidgetItem* item);
  // Gives a change to every selected entry and refreshes the preview.
  template <typename F> void forSelected(F change);

  TCF* m_tcf;
  std::vector<QDTStyleCopy> m_copies;
  QPointer<QWidget> m_widget;
  QListWidget* m_list = nullptr;
  QDColorButton *m_text = nullptr, *m_back = nullptr, *m_line = nullptr;
  QDTStylePreview* m_preview = nullptr;
};
