// The phone's menus.
#include "samples/phone/menu.h"

Menu::~Menu() {
  for (int i = 0; i < count(); ++i) {
    auto* entry = static_cast<MenuItem*>(item(i));
    delete entry->subMenu;
    delete entry;
  }
}

void Menu::addLeaf(const QString& label, int action) {
  auto* entry = new MenuItem{true, label, nullptr, action};
  if (!addItem(entry)) delete entry;
}

void Menu::addSubMenu(const QString& label, Menu* subMenu) {
  auto* entry = new MenuItem{false, label, subMenu, 0};
  if (!addItem(entry)) {
    delete subMenu;
    delete entry;
  }
}

int Menu::handleKey(char key) {
  if (m_open) {
    int answer = current()->subMenu->handleKey(key);
    if (answer != 1) return answer;
    m_open = false;
    return 0;
  }
  switch (key) {
    case 'C':
      goFirst();
      return 1;
    case 'D':
      goNext();
      return key;
    case 'U':
      goPrevious();
      return key;
    case 'O':
      if (!current()) return key;
      if (current()->leaf) return current()->action;
      m_open = true;
      return 0;
    default:
      return key;
  }
}

QString Menu::label() const {
  const Menu* menu = this;
  while (menu->m_open) menu = menu->current()->subMenu;
  return menu->current() ? menu->current()->label : QString();
}
