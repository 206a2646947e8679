// The phone's menus: a Menu is a List of MenuItem pointers; an item is a leaf
// with an action code or opens a sub-menu.
#pragma once

#include "samples/common/list.h"

#include <QString>

class Menu;

// One entry of a menu.
struct MenuItem {
  bool leaf = true;
  QString label;
  Menu* subMenu = nullptr;  // owned, for an item that is no leaf
  int action = 0;           // the code a leaf answers to OK
};

class Menu : public List {
 public:
  explicit Menu(int capacity) : List(capacity) {}
  ~Menu();
  Menu(const Menu&) = delete;
  Menu& operator=(const Menu&) = delete;

  // Adds a leaf answering `action` to OK.
  void addLeaf(const QString& label, int action);
  // Adds an item opening `subMenu` (the menu takes it).
  void addSubMenu(const QString& label, Menu* subMenu);
  // Handles a key: 1 when 'C' leaves this menu, a leaf's action code for
  // OK, 0 when a sub-menu opened or closed, else the key itself.
  int handleKey(char key);
  // The label of the current item of the innermost open menu.
  QString label() const;
  // True while a sub-menu of the current item is open.
  bool isOpen() const { return m_open; }

 private:
  MenuItem* current() const { return static_cast<MenuItem*>(getCurrent()); }
  bool m_open = false;
};
