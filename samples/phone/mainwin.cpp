// The phone's main window.
#include "samples/phone/mainwin.h"

#include "samples/phone/mobilephone.h"

#include <QLabel>

MainWin::MainWin(const QString& host, int port, QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("CellPhone-win"));
  m_phone = std::make_unique<MobilePhone>(host.toLocal8Bit().constData(), port);
  m_phone->setRefresh([this] { refreshDisplay(); });
  m_handset = new PhoneUI(this);
  setCentralWidget(m_handset);
  connect(m_handset, &PhoneUI::buttonClicked, this, &MainWin::buttonClicked);
}

MainWin::~MainWin() = default;

void MainWin::buttonClicked(PhoneUI::Button button) {
  try {
    char key = PhoneUI::keyOf(button);
    if (key) m_phone->handleKey(key);
    refreshDisplay();
  } catch (...) {
    // The window keeps running whatever the model raised.
  }
}

void MainWin::refreshDisplay() {
  m_handset->line1()->setText(m_phone->line1());
  m_handset->line2()->clear();
  m_handset->line2()->setText(m_phone->line2());
}

bool phonesim_arguments(const QStringList& args, QString* host, int* port) {
  if (args.size() == 2) {
    *host = args[0];
    *port = args[1].toInt();
    return true;
  }
  *host = QStringLiteral("localhost");
  *port = 1810;
  return args.isEmpty();
}
