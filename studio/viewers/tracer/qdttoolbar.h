// The viewer's toolbar: the trigger dialog, the step-by-step commands, the
// list of the active window's dynamic trace files, the pause of live traces
// and the zoom box. It only emits signals and shows states; the active
// window connects to it.
#pragma once

#include <QToolBar>

class QComboBox;
class QMenu;
class QMainWindow;
class QToolButton;

class QDTToolBar : public QToolBar {
  Q_OBJECT
public:
  // Without a main window the toolbar has no controls and its operations do nothing.
  QDTToolBar(const QString& label, QMainWindow* main);

  void setBusy(bool busy);
  void setPauseAllowed(bool allowed);
  void setPauseText(const QString& text);
  // 0: running (the pause image), 1: paused (the resume image).
  void setPauseState(int state);
  int pauseState() const { return m_pauseState; }
  void setTriggersActive(bool active);
  void setStepMode(bool on);
  void setAllEnabled(bool on);
  void setTDFList(const QStringList& names, int index);
  void selectTDF(int index);
  void showZoom(int type);

  QMenu* stepMenu = nullptr;  // the kinds a step acquires
  QToolButton *triggers = nullptr, *stepOver = nullptr, *cont = nullptr, *restart = nullptr, *previous = nullptr,
              *next = nullptr, *pause = nullptr;
  QComboBox* tdfs = nullptr;
  QComboBox* zoomBox = nullptr;

signals:
  void zoomChanged(int type);
  void triggerClicked();
  void stepOverClicked();
  void continueClicked();
  void restartClicked();
  void TDFChanged(int index);
  void pauseClicked();

public slots:
  // A user zoom's new factor in the zoom box.
  void defaultZoomChanged(int type, float factor);
  void cbZoomActivated(int index);
  void cbTDFListActivated(int index);
  void tbTDFListNextClicked();
  void tbTDFListPrevClicked();
  void updateTDFListButtonState(bool on);

private:
  bool m_pauseAllowed = false;
  int m_pauseState = 0;
  bool m_busy = false;
  bool m_saved[8] = {};
};
