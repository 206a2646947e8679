// The project preferences read from the studio's settings.
#include "project/qdstprojectpref.h"

#include "toolkit/qdres.h"

void QDStProjectPref::fromResources(QDRes* group) {
  QDResGroup* g = group ? group->toResGroup() : nullptr;
  if (!g || !g->isTag("kolvane_project") || !g->child()) return;
  QDRes* first = g->child();
  auto flag = [first](const char* key, bool& out) {
    if (QDRes* e = first->search(key); e && e->toResBoolean()) out = e->toResBoolean()->value();
  };
  flag("autotag", m_autoTag);
  flag("calcmet", m_calcMet);
  flag("verbose", m_verbose);
  flag("testnode", m_testNode);
  flag("use_default_tdp_dir", m_useDefaultTdpDir);
  flag("use_relative_path", m_useRelativePath);
  flag("use_keep_execution", m_keepLastExecResults);
  if (QDRes* e = first->search("tdpDirectories"); e && e->toResString())
    m_tdpDirList = e->toResString()->value().split(QStringLiteral(" ; "), Qt::SkipEmptyParts);
  if (QDRes* e = first->search("fileTypes"); e && e->toResList()) {
    m_fileTypes.clear();
    for (QDRes* c = e->toResList()->child(); c; c = c->next()) {
      if (!c->toResString()) continue;
      const QStringList parts = c->toResString()->value().split(u'=');
      m_fileTypes.insert(parts.value(0), parts.value(1));
    }
  }
  auto number = [first](const char* key, int& out) {
    if (QDRes* e = first->search(key); e && e->toResInt()) out = e->toResInt()->value();
  };
  number("place", m_view.place);
  number("dock", m_view.dock);
  int x = m_view.geometry.x(), y = m_view.geometry.y(), w = m_view.geometry.width(), h = m_view.geometry.height();
  number("x", x);
  number("y", y);
  number("width", w);
  number("height", h);
  m_view.geometry = QRect(x, y, w, h);
}
