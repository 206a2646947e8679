// MainWin: the phone's main window, the handset as its central widget and
// the phone model behind it.
#pragma once

#include "samples/phone/phoneui.h"

#include <QMainWindow>

#include <memory>

class MobilePhone;

class MainWin : public QMainWindow {
  Q_OBJECT
 public:
  // A window whose phone calls the station at host:port.
  MainWin(const QString& host, int port, QWidget* parent = nullptr);
  ~MainWin() override;
  MobilePhone* phone() const { return m_phone.get(); }
  PhoneUI* handset() const { return m_handset; }
  // The display lines again from the model.
  void refreshDisplay();

 public slots:
  void buttonClicked(PhoneUI::Button button);

 private:
  std::unique_ptr<MobilePhone> m_phone;
  PhoneUI* m_handset;
};

// The station's host and port from phonesim's arguments (without the
// program's name): two arguments name them, any other count gives localhost
// and 1810; false when the usage line is due (one or more than two).
bool phonesim_arguments(const QStringList& args, QString* host, int* port);
