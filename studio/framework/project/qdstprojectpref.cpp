// The project preferences: their settings group and the port directories.
#include "project/qdstprojectpref.h"

#include "project/qdstdata.h"
#include "project/qdstpreference.h"
#include "toolkit/qdinstall.h"

namespace {
QDStProjectPrefPageFactory g_pageFactory = nullptr;
}  // namespace

QDStProjectPref::~QDStProjectPref() { delete m_pages; }

QStringList QDStProjectPref::tdpDirectories() const {
  QStringList list = m_tdpDirList;
  if (m_useDefaultTdpDir) {
    const QString targets = QDStData::targetDir();
    list.append(targets.isEmpty() ? QDInstall::targetDir() : targets);
  }
  return list;
}

void QDStProjectPref::fromResources(QDRes* group) {
  QDResGroup* g = group ? group->toResGroup() : nullptr;
  if (!g || !g->isTag("kolvane_project")) return;
  static const struct {
    const char* key;
    bool QDStProjectPref::*value;
  } flags[] = {{"autotag", &QDStProjectPref::m_autoTag},
               {"calcmet", &QDStProjectPref::m_calcMet},
               {"verbose", &QDStProjectPref::m_verbose},
               {"testnode", &QDStProjectPref::m_testNode},
               {"use_default_tdp_dir", &QDStProjectPref::m_useDefaultTdpDir},
               {"use_relative_path", &QDStProjectPref::m_useRelativePath},
               {"use_keep_execution", &QDStProjectPref::m_keepLastExecResults}};
  QRect& r = m_view.geometry;
  for (QDRes* e = g->child(); e; e = e->next()) {
    const QByteArray tag = e->tag();
    for (const auto& f : flags)
      if (tag == f.key && e->toResBoolean()) this->*f.value = e->toResBoolean()->value();
    if (tag == "tdpDirectories" && e->toResString()) {
      m_tdpDirList = e->toResString()->value().split(QStringLiteral(" ; "), Qt::SkipEmptyParts);
    } else if (tag == "fileTypes" && e->toResList()) {
      // Pairs of a pattern and its type name.
      QMap<QString, QString> types;
      for (QDRes* c = e->toResList()->child(); c; c = c->next()) {
        if (!c->toResString()) {
          types.insert(QString(), QString());
          continue;
        }
        QDRes* type = c->next();
        types.insert(c->toResString()->value(), type && type->toResString() ? type->toResString()->value() : QString());
        if (!type) break;
        c = type;
      }
      m_fileTypes = types;
    } else if (QDResInt* i = e->toResInt()) {
      const int v = i->value();
      if (tag == "place") m_view.place = v;
      else if (tag == "dock") m_view.dock = v;
      else if (tag == "x") r.setLeft(v);
      else if (tag == "y") r.setTop(v);
      else if (tag == "width") r.setWidth(v);
      else if (tag == "height") r.setHeight(v);
    }
  }
}

QDRes* QDStProjectPref::toResources(const QByteArray&) {
  QDRes* first = nullptr;
  auto add = [&first](QDRes* entry) {
    if (first) first->append(entry); else first = entry;
  };
  auto flag = [&add](const char* key, bool value) { add(new QDResBoolean(key, value)); };
  flag("autotag", m_autoTag);
  flag("calcmet", m_calcMet);
  flag("verbose", m_verbose);
  flag("testnode", m_testNode);
  flag("autorel", true);
  flag("use_default_tdp_dir", m_useDefaultTdpDir);
  flag("use_relative_path", m_useRelativePath);
  flag("use_keep_execution", m_keepLastExecResults);
  add(new QDResString("tdpDirectories", m_tdpDirList.join(QStringLiteral(" ; "))));
  QDRes* types = nullptr;
  for (auto it = m_fileTypes.cbegin(); it != m_fileTypes.cend(); ++it) {
    auto* pattern = new QDResString("", it.key());
    pattern->setNext(new QDResString("", it.value()));
    if (types) types->append(pattern); else types = pattern;
  }
  add(new QDResList("fileTypes", types));
  const QRect& r = m_view.geometry;
  add(new QDResInt("place", m_view.place));
  add(new QDResInt("dock", m_view.dock));
  add(new QDResInt("x", r.left()));
  add(new QDResInt("y", r.top()));
  add(new QDResInt("width", r.right() - r.left() + 1));
  add(new QDResInt("height", r.bottom() - r.top() + 1));
  return new QDResGroup("kolvane_project", first);
}

PreferenceItem* QDStProjectPref::preferenceSettings() {
  if (!m_pages && g_pageFactory) m_pages = g_pageFactory(this);
  return m_pages;
}

PreferencePageInterface* QDStProjectPref::preferencePage() { return preferenceSettings(); }

void QDStProjectPref::setPageFactory(QDStProjectPrefPageFactory factory) { g_pageFactory = factory; }
