// The main window's remembered state.
#include "qdstmwpref.h"

#include "qdstmainwindow.h"
#include "qdstsettings.h"
#include "qdstudio.h"
#include "toolkit/qdsmallwidgets.h"

#include <QGuiApplication>
#include <QScreen>

using QDStSettings::chain;

namespace {
QDStMWPref* g_pref = nullptr;

}  // namespace

QDStMWPref::QDStMWPref() {
  QRect desk(0, 0, 1280, 1024);
  if (QScreen* s = QGuiApplication::primaryScreen()) desk = s->geometry();
  const int w = desk.width(), h = desk.height();
  width = int(0.8 * w);
  height = int(0.8 * h);
  x = int((w - 0.8 * w) * 0.5);
  y = int((h - 0.8 * h) * 0.5);
}

QDStMWPref::~QDStMWPref() { qWarning("QDStMWPref::~QDStMWPref"); }

QDStMWPref* QDStMWPref::instance() { return g_pref; }

void QDStMWPref::registerMainWindowPreferences(QDRes* tree) {
  if (g_pref) return;
  g_pref = new QDStMWPref;
  if (tree && tree->toResGroup())
    if (QDRes* entry = tree->toResGroup()->child() ? tree->toResGroup()->child()->search("MAIN_WINDOW") : nullptr)
      g_pref->fromResources(entry);
  if (QDStudio::studio()) QDStudio::studio()->addResProducer(g_pref);
}

void QDStMWPref::fromResources(QDRes* entry) {
  QDResGroup* group = entry ? entry->toResGroup() : nullptr;
  QDRes* first = group ? group->child() : nullptr;
  QDRes* main = first ? first->search("main_window") : nullptr;
  if (!main || !main->toResGroup()) return;
  QDRes* inner = main->toResGroup()->child();
  auto readInt = [inner](const char* path, int& value) {
    if (QDRes* e = inner ? inner->search(path) : nullptr)
      if (QDResInt* i = e->toResInt()) value = i->value();
  };
  readInt("window_size.window_size_w", width);
  readInt("window_size.window_size_h", height);
  readInt("window_position.window_position_x", x);
  readInt("window_position.window_position_y", y);
  if (QDRes* e = inner ? inner->search("maximized") : nullptr)
    if (QDResBoolean* b = e->toResBoolean()) isMaximized = b->value();
  if (QDRes* e = inner ? inner->search("window_state2") : nullptr)
    if (QDResString* s = e->toResString()) windowLayout = s->value();
  QDRes* recent = first->search("recent_files2");
  if (!recent || !recent->toResGroup()) return;
  QDRes* r = recent->toResGroup()->child();
  if (QDRes* e = r ? r->search("recent_files_category_number") : nullptr)
    if (QDResInt* i = e->toResInt()) categoryCount = i->value();
  if (QDRes* e = r ? r->search("recent_files_list") : nullptr)
    if (QDResList* list = e->toResList()) {
      recentFiles.clear();
      for (int k = 0; k < categoryCount; ++k) recentFiles.append(QStringList());
      int k = 0;
      for (QDRes* item = list->child(); item; item = item->next(), ++k) {
        QDResList* inner = item->toResList();
        if (!inner || k >= categoryCount) continue;
        for (QDRes* s = inner->child(); s; s = s->next())
          if (QDResString* str = s->toResString(); str && !str->value().isNull()) recentFiles[k].append(str->value());
      }
    }
}

void QDStMWPref::capture(QDStMainWindow* window) {
  if (!window) return;
  const QRect g = window->geometry();
  width = g.width();
  height = g.height();
  x = window->x();
  y = window->y();
  isMaximized = window->isMaximized();
  windowLayout = QString::fromLatin1(window->saveState().toBase64());
  QDRecentFile* recent = window->recentFiles();
  categoryCount = recent->category();
  recentFiles.clear();
  for (int i = 0; i < categoryCount; ++i) recentFiles.append(recent->filesCategory(i));
}

QDRes* QDStMWPref::toResources(const QByteArray&) {
  if (QDStudio::studio()) capture(QDStudio::studio()->mainWindow());
  QDRes* lists = nullptr;
  QDRes* lastList = nullptr;
  for (int k = 0; k < categoryCount; ++k) {
    QDRes* strings = nullptr;
    QDRes* lastString = nullptr;
    for (const QString& f : recentFiles.value(k)) {
      auto* s = new QDResString(QByteArray(), f);
      if (!strings)
        strings = s;
      else
        lastString->setNext(s);
      lastString = s;
    }
    auto* inner = new QDResList(QByteArray(), strings);
    if (!lists)
      lists = inner;
    else
      lastList->setNext(inner);
    lastList = inner;
  }
  auto* main = new QDResGroup(
      "main_window",
      chain({new QDResGroup("window_size", chain({new QDResInt("window_size_w", width), new QDResInt("window_size_h", height)})),
             new QDResGroup("window_position",
                            chain({new QDResInt("window_position_x", x), new QDResInt("window_position_y", y)})),
             new QDResString("window_state2", windowLayout), new QDResBoolean("maximized", isMaximized)}));
  auto* recent = new QDResGroup("recent_files2", chain({new QDResInt("recent_files_category_number", categoryCount),
                                                        new QDResList("recent_files_list", lists)}));
  return new QDResGroup("MAIN_WINDOW", chain({main, recent}));
}

void QDStMWPref::applyToMainWindow(QDStMainWindow* window) {
  if (!window) return;
  window->resize(width, height);
  window->move(x, y);
  if (!windowLayout.isEmpty()) window->restoreState(QByteArray::fromBase64(windowLayout.toLatin1()));
  QDRecentFile* recent = window->recentFiles();
  recent->setCategory(categoryCount);
  for (int k = 0; k < categoryCount; ++k) recent->setFilesCategory(k, recentFiles.value(k));
}
