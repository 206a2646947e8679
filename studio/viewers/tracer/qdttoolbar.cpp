#include "qdttoolbar.h"

#include "qdtracerpref.h"
#include "qdtview.h"

#include <QComboBox>
#include <QMainWindow>
#include <QMenu>
#include <QStyle>
#include <QToolButton>

QDTToolBar::QDTToolBar(const QString& label, QMainWindow* main) : QToolBar(label, main) {
  setObjectName(QStringLiteral("tracer-toolbar"));
  if (!main) return;
  main->addToolBar(Qt::TopToolBarArea, this);
  const char* const whats = "This text used in What's This tip; <x> are HTML tags";
  auto button = [this](const QString& text, const QString& status, QStyle::StandardPixmap icon) {
    auto* b = new QToolButton(this);
    b->setText(text);
    b->setToolTip(text);
    b->setStatusTip(status);
    b->setIcon(style()->standardIcon(icon));
    addWidget(b);
    return b;
  };
  triggers = button(tr("Triggers"), tr("Open Triggers editor."), QStyle::SP_FileDialogDetailedView);
  triggers->setCheckable(true);
  triggers->setWhatsThis(tr("<b>Trigger</b><br>Use this dialog box to active <i>triggering</i>.", whats));
  stepOver = button(tr("Step over"), tr("Acquire next message and all of it's submessage"), QStyle::SP_ArrowDown);
  stepOver->setWhatsThis(tr("<b>Step</b><br>Acquire next selected objets.  The selected object is defined in the drop down window of the step button.", whats));
  // The step popup: the kinds of object a step acquires, saved in the preferences at once.
  stepMenu = new QMenu(tr("Step"), stepOver);
  stepMenu->setObjectName(QStringLiteral("qdttb-steppopup"));
  const char* const kinds[QDTracerPref::StepKindCount] = {
      QT_TR_NOOP("Messages"), QT_TR_NOOP("Message Return"), QT_TR_NOOP("Instance Creation"),
      QT_TR_NOOP("Instance Destruction"), QT_TR_NOOP("Instance Notes"), QT_TR_NOOP("Actions"),
      QT_TR_NOOP("Synchronisations")};
  for (int k = 0; k < QDTracerPref::StepKindCount; ++k) {
    QAction* a = stepMenu->addAction(tr(kinds[k]));
    a->setCheckable(true);
    a->setChecked(QDTracerPref::instance()->step[k]);
    connect(a, &QAction::toggled, this, [k](bool on) { QDTracerPref::instance()->step[k] = on; });
  }
  connect(stepMenu, &QMenu::aboutToShow, this, [this] {
    const QList<QAction*> actions = stepMenu->actions();
    for (int k = 0; k < actions.size(); ++k) actions[k]->setChecked(QDTracerPref::instance()->step[k]);
  });
  stepOver->setMenu(stepMenu);
  stepOver->setPopupMode(QToolButton::MenuButtonPopup);
  cont = button(tr("Continue"), tr("Acquire all the messages"), QStyle::SP_MediaSeekForward);
  cont->setWhatsThis(tr("<b>Continue</b><br>Acquire all pending objets up to the end of the traces.", whats));
  restart = button(tr("Restart"), tr("Reset current traces and restart Step by Step mode"), QStyle::SP_BrowserReload);
  restart->setWhatsThis(tr("<b>Restart</b><br>Restart <i>Step By Step</i> mode at the beginning of the traces.", whats));
  addSeparator();
  previous = button(tr("Previous TDF"), tr("Switch to previous TDF file."), QStyle::SP_ArrowLeft);
  previous->setWhatsThis(tr("<B>Trace Files List</B><br>Switch to previous Trace File in list.", whats));
  tdfs = new QComboBox(this);
  tdfs->setObjectName(QStringLiteral("qdttb-tdfs"));
  tdfs->setToolTip(tr("Select TDF file"));
  tdfs->setWhatsThis(tr("<B>Trace File List</B><br>Directly choose Trace File entry from list.", whats));
  tdfs->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  addWidget(tdfs);
  next = button(tr("Next TDF"), tr("Switch to next TDF file."), QStyle::SP_ArrowRight);
  next->setWhatsThis(tr("<B>Trace File List</B><br>Switch to next Trace File in list.", whats));
  addSeparator();
  pause = button(tr("Pause Traces"), tr("Pause On The Fly Traces"), QStyle::SP_MediaPause);
  pause->setWhatsThis(tr("<B>Pause Traces</B><br>Suspend and Resume Runtime Traces for On The Fly Mode.", whats));
  pause->setEnabled(false);
  addSeparator();
  zoomBox = new QComboBox(this);
  zoomBox->setObjectName(QStringLiteral("qdttb-zoomcbox"));
  for (int t = 0; t < 10; ++t) zoomBox->addItem(QStringLiteral("%1%").arg(int(QDTZoom::factor(t) * 100)));
  addWidget(zoomBox);
  connect(QDTracerPref::instance(), &QDTracerPref::zoomValueChanged, this, &QDTToolBar::defaultZoomChanged);
  connect(triggers, &QToolButton::clicked, this, &QDTToolBar::triggerClicked);
  connect(stepOver, &QToolButton::clicked, this, &QDTToolBar::stepOverClicked);
  connect(cont, &QToolButton::clicked, this, &QDTToolBar::continueClicked);
  connect(restart, &QToolButton::clicked, this, &QDTToolBar::restartClicked);
  connect(previous, &QToolButton::clicked, this, &QDTToolBar::tbTDFListPrevClicked);
  connect(next, &QToolButton::clicked, this, &QDTToolBar::tbTDFListNextClicked);
  connect(tdfs, &QComboBox::activated, this, &QDTToolBar::cbTDFListActivated);
  connect(pause, &QToolButton::clicked, this, &QDTToolBar::pauseClicked);
  connect(zoomBox, &QComboBox::activated, this, &QDTToolBar::cbZoomActivated);
  setAllEnabled(false);
}

void QDTToolBar::setBusy(bool busy) {
  if (!tdfs || busy == m_busy) return;
  m_busy = busy;
  QWidget* controls[8] = {stepOver, restart, cont, triggers, previous, next, tdfs, pause};
  for (int i = 0; i < 8; ++i) {
    if (busy) {
      m_saved[i] = controls[i]->isEnabled();
      controls[i]->setEnabled(false);
    } else {
      controls[i]->setEnabled(m_saved[i]);
    }
  }
}

void QDTToolBar::setPauseAllowed(bool allowed) {
  m_pauseAllowed = allowed;
  if (pause) pause->setEnabled(allowed);
}

void QDTToolBar::setPauseText(const QString& text) {
  if (!pause) return;
  pause->setText(text);
  pause->setToolTip(text);
}

void QDTToolBar::setPauseState(int state) {
  if (!pause || (state != 0 && state != 1)) return;
  m_pauseState = state;
  pause->setIcon(style()->standardIcon(state ? QStyle::SP_MediaPlay : QStyle::SP_MediaPause));
}

void QDTToolBar::setTriggersActive(bool active) {
  if (triggers) triggers->setChecked(active);
}

void QDTToolBar::setStepMode(bool on) {
  if (!tdfs) return;
  for (QWidget* w : {static_cast<QWidget*>(stepOver), static_cast<QWidget*>(restart), static_cast<QWidget*>(cont)})
    w->setEnabled(on);
  triggers->setEnabled(true);
  tdfs->setEnabled(true);
  updateTDFListButtonState(true);
  pause->setEnabled(!on && m_pauseAllowed);
}

void QDTToolBar::setAllEnabled(bool on) {
  if (!tdfs) return;
  for (QWidget* w : {static_cast<QWidget*>(stepOver), static_cast<QWidget*>(cont), static_cast<QWidget*>(restart),
                     static_cast<QWidget*>(triggers), static_cast<QWidget*>(tdfs)})
    w->setEnabled(on);
  updateTDFListButtonState(on);
  pause->setEnabled(m_pauseAllowed);
}

void QDTToolBar::setTDFList(const QStringList& names, int index) {
  if (!tdfs) return;
  tdfs->clear();
  tdfs->addItems(names);
  selectTDF(index);
}

void QDTToolBar::selectTDF(int index) {
  if (!tdfs) return;
  tdfs->setCurrentIndex(index);
  updateTDFListButtonState(true);
}

void QDTToolBar::showZoom(int type) {
  if (zoomBox && type >= 0 && type < zoomBox->count()) zoomBox->setCurrentIndex(type);
}

void QDTToolBar::cbZoomActivated(int index) { emit zoomChanged(index); }

void QDTToolBar::defaultZoomChanged(int type, float factor) {
  if (zoomBox && type >= 7 && type <= 9 && type < zoomBox->count())
    zoomBox->setItemText(type, QStringLiteral("%1%").arg(double(factor) * 100, 0, 'g', 6));
}

void QDTToolBar::cbTDFListActivated(int) {
  updateTDFListButtonState(true);
  emit TDFChanged(tdfs->currentIndex());
}

void QDTToolBar::tbTDFListNextClicked() {
  if (!tdfs || tdfs->currentIndex() + 1 >= tdfs->count()) return;
  selectTDF(tdfs->currentIndex() + 1);
  emit TDFChanged(tdfs->currentIndex());
}

void QDTToolBar::tbTDFListPrevClicked() {
  if (!tdfs || tdfs->currentIndex() <= 0) return;
  selectTDF(tdfs->currentIndex() - 1);
  emit TDFChanged(tdfs->currentIndex());
}

void QDTToolBar::updateTDFListButtonState(bool on) {
  if (!tdfs) return;
  previous->setEnabled(on && tdfs->currentIndex() > 0);
  next->setEnabled(on && tdfs->currentIndex() + 1 < tdfs->count());
}
