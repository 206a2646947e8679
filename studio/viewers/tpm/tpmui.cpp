// The monitor's process-wide state and its questions to the user.
#include "tpmui.h"

#include "project/qdstplugin.h"

#include <QCoreApplication>
#include <QDialog>
#include <QMenu>
#include <QMessageBox>

TPMShared& tpmShared() {
  static TPMShared shared;
  return shared;
}

TPMUiHooks& tpmUiHooks() {
  static TPMUiHooks hooks;
  return hooks;
}

QString tpmCaption() {
  if (StudioInterface* studio = tpmShared().studio) return studio->productName();
  return QCoreApplication::translate("QDTPM", "Test Process Monitor", "Default title for message box");
}

QWidget* tpmBoxParent() {
  StudioInterface* studio = tpmShared().studio;
  return studio ? studio->mainWindow() : nullptr;
}

void TPMShowWarning(const QString& text) {
  if (tpmUiHooks().message) {
    tpmUiHooks().message(QStringLiteral("warning"), text);
    return;
  }
  QMessageBox::warning(tpmBoxParent(), tpmCaption(), text);
}

void tpmShowCritical(const QString& text) {
  if (tpmUiHooks().message) {
    tpmUiHooks().message(QStringLiteral("critical"), text);
    return;
  }
  QMessageBox::critical(tpmBoxParent(), tpmCaption(), text);
}

int tpmExec(QDialog* dialog) {
  if (tpmUiHooks().dialog) return tpmUiHooks().dialog(dialog);
  return dialog->exec();
}

QAction* tpmPopup(QMenu* menu, const QPoint& at) {
  if (tpmUiHooks().popup) return tpmUiHooks().popup(menu);
  return menu->exec(at);
}

QString currentUser() {
  return tpmShared().currentUser;
}
