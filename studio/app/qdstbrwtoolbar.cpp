// The browser toolbar of the main window.
#include "qdstbrwtoolbar.h"

#include "qdstudio.h"
#include "toolkit/qdpixmap.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>

QDStMWBrwToolBar::QDStMWBrwToolBar(const QString& label, QWidget* parent, QObject* receiver)
    : QToolBar(label, parent) {
  m_group = new QAction(tr("&Start Page"), this);
  m_group->setObjectName(QStringLiteral("Web_browser"));
  m_group->setIconText(tr("Start Page"));
  m_group->setToolTip(tr("Start Page"));
  auto* menu = new QMenu(parent);
  m_group->setMenu(menu);
  auto make = [&](const char* name, const QString& menuText, const QString& text, const char* icon) {
    auto* a = new QAction(menuText, this);
    a->setObjectName(QLatin1String(name));
    a->setIconText(text);
    a->setToolTip(text);
    a->setIcon(QIcon(GETPIX(QLatin1String(icon))));
    menu->addAction(a);
    addAction(a);
    return a;
  };
  m_show = make("Show_Start_Page", tr("&Show Start Page"), tr("Show Start Page"), "show_browser.xpm");
  m_show->setToolTip(tr("Start Page"));
  m_show->setShortcut(QKeySequence(tr("Ctrl+Shift+R")));
  m_show->setWhatsThis(tr("Click this button to display the Start Page foreground.<br><br>You can also select the "
                          "<b>Start Page/Show Start Page</b> command from the View menu."));
  connect(m_show, SIGNAL(triggered()), receiver, SLOT(showBrowser()));
  m_back = make("Back_Browser", tr("&Back"), tr("Back"), "backBrowser.xpm");
  m_back->setWhatsThis(tr("Click this button to display the previous page.<br><br>You can also select the "
                          "<b>Start Page/Back</b> command from the View menu."));
  m_forward = make("Forward_Browser", tr("&Forward"), tr("Forward"), "forwardBrowser.xpm");
  m_forward->setWhatsThis(tr("Click this button to display the forward page.<br><br>You can also select the "
                             "<b>Start Page/Forward</b> command from the View menu."));
  m_back->setEnabled(false);
  m_forward->setEnabled(false);
  m_location = new QComboBox(this);
  m_location->setObjectName(QStringLiteral("location"));
  m_location->setEditable(true);
  m_location->setMinimumWidth(200);
  m_location->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  m_location->setWhatsThis(tr("This combo box lists all the pages already displayed in the Start Page, so you can "
                              "easily browse through these pages or editing a new one."));
  addWidget(m_location);
}

void QDStMWBrwToolBar::setBrowserEnabled(bool enabled) {
  m_show->setEnabled(true);
  m_back->setEnabled(enabled);
  m_forward->setEnabled(enabled);
  m_location->setEnabled(enabled);
}
