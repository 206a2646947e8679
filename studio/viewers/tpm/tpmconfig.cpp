// Reading and writing of the monitor's configuration files, and the
// detection of metrics from the data files' names.
#include "tpmconfig.h"

#include "tpmdialogs.h"
#include "tpmui.h"

#include "reports/tpm/tpmdb.h"

#include "project/qdstplugin.h"
#include "toolkit/qdres.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <memory>

namespace {

QString trConfig(const char* text, const char* comment = nullptr) {
  return QCoreApplication::translate("TPMConfig", text, comment);
}

const char EDITED[] = "_EDITED_METRIC_";

QDResRGB* rgbEntry(const QByteArray& tag, const QColor& c, bool custom) {
  return custom ? new QDResRGB(tag, c.red(), c.green(), c.blue()) : new QDResRGB(tag, 0, 0, 0);
}

struct Chain {
  QDRes* first = nullptr;
  QDRes* last = nullptr;
  void add(QDRes* e) {
    if (!first) first = e;
    else last->setNext(e);
    last = e;
  }
};

}  // namespace

QByteArray tpmTagOfKey(const QString& key) {
  static const QRegularExpression tag(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
  if (tag.match(key).hasMatch() && !key.startsWith(QStringLiteral("__K"))) return key.toLatin1();
  return "__K" + key.toUtf8().toHex();
}

QString tpmKeyOfTag(const QByteArray& tag) {
  if (tag.startsWith("__K")) return QString::fromUtf8(QByteArray::fromHex(tag.mid(3)));
  return QString::fromLatin1(tag);
}

TPMConfig::TPMConfig(QWidget* o) : owner(o) {
  setObjectName(QStringLiteral("TPMConfig"));
}

QString TPMConfig::label(const QString& key, int index) const {
  const TPMLabels* l = labels.find(key);
  return l ? l->value(index) : QString();
}

bool TPMConfig::readFile(const QString& path, const QString& failure, QDRes** top) {
  *top = QDRes::read(path);
  QDResGroup* group = *top ? (*top)->toResGroup() : nullptr;
  if (!group || !group->child()) {
    delete *top;
    *top = nullptr;
    tpmShowCritical(failure);
    return false;
  }
  return true;
}

void TPMConfig::readMetricGroups(QDRes* first, bool keepPresent) {
  for (QDRes* e = first; e && e->toResGroup(); e = e->next()) {
    TPMLabels l;
    int index = 0;
    for (QDRes* s = e->toResGroup()->child(); s && s->toResString(); s = s->next())
      l.insert(index++, s->toResString()->value());
    const QString key = tpmKeyOfTag(e->tag());
    if (keepPresent && labels.contains(key)) continue;
    labels.insert(key, l);
  }
}

bool TPMConfig::ReadBuiltInConfig() {
  StudioInterface* studio = tpmShared().studio;
  // Outside the studio the installation named by KOLVANEDIR is used, and labels are optional.
  const QString dir = studio ? studio->libraryDir() : qEnvironmentVariable("KOLVANEDIR") + QStringLiteral("/lib");
  const QString path = dir + QStringLiteral("/TPM_built_in.cfg");
  if (!studio && !QFileInfo::exists(path)) return true;
  QDRes* top = nullptr;
  if (!readFile(path, trConfig("Unable to read Test Process Monitor configuration file (built in).\n"), &top))
    return false;
  std::unique_ptr<QDRes> owned(top);
  QDRes* first = top->toResGroup()->child();
  if (first->toResGroup()) readMetricGroups(first->toResGroup()->child(), false);
  return true;
}

bool TPMConfig::ReadConfig(const QString& dir, QList<TPMCurve*>& curves, QDateTime& start, QDateTime& end, int& zoom,
                           TPMCurve*& left, TPMCurve*& right, QList<TPMEvent*>& events) {
  const QString failure = trConfig("Unable to read Test Process Monitor configuration file.\n");
  QDRes* top = nullptr;
  if (!readFile(dir + QStringLiteral("/TPM.cfg"), failure, &top)) return false;
  std::unique_ptr<QDRes> owned(top);
  auto malformed = [&] {
    TPMShowWarning(failure);
    return false;
  };
  QDateTime fileStart, fileEnd;
  QDRes* measure = top->toResGroup()->child();
  if (!measure->toResGroup()) return malformed();
  readMetricGroups(measure->toResGroup()->child(), true);
  QDRes* after = measure;
  QDRes* next = measure->next();
  if (next && next->toResGroup() && next->tag() == "EVENTSLIST") {
    for (QDRes* g = next->toResGroup()->child(); g && g->toResGroup(); g = g->next()) {
      QDRes* e = g->toResGroup()->child();
      QDRes* text = e ? e->next() : nullptr;
      QDRes* colour = text ? text->next() : nullptr;
      QDRes* visible = colour ? colour->next() : nullptr;
      if (!e || !e->toResString() || !text->toResString() || !colour || !colour->toResRGB() || !visible ||
          !visible->toResBoolean())
        return malformed();
      auto* event = new TPMEvent(tpmFromTimeValue(e->toResString()->value().toLongLong()).date(),
                                 text->toResString()->value(), visible->toResBoolean()->value());
      const QDResRGB* rgb = colour->toResRGB();
      event->colour = QColor(rgb->R(), rgb->G(), rgb->B());
      event->customColour = true;
      events.append(event);
    }
    after = next;
  }
  QDRes* scene = after->next();
  if (scene) {
    if (!scene->toResGroup()) return malformed();
    QDRes* s = scene->toResGroup()->child();
    QDRes* e = s ? s->next() : nullptr;
    QDRes* z = e ? e->next() : nullptr;
    if (!s || !s->toResString() || !e->toResString() || !z || !z->toResInt()) return malformed();
    // A value that is no unsigned decimal number reads as 0.
    bool ok = false;
    const qint64 sv = s->toResString()->value().toLongLong(&ok);
    start = fileStart = tpmFromTimeValue(ok && sv >= 0 ? sv : 0);
    const qint64 ev = e->toResString()->value().toLongLong(&ok);
    end = fileEnd = tpmFromTimeValue(ok && ev >= 0 ? ev : 0);
    zoom = z->toResInt()->value();
    QDRes* view = scene->next();
    if (view && view->toResGroup()) {
      for (QDRes* g = view->toResGroup()->child(); g && g->toResGroup(); g = g->next()) {
        QDRes* items[7] = {};
        QDRes* it = g->toResGroup()->child();
        for (int i = 0; i < 7 && it; ++i, it = it->next()) items[i] = it;
        if (!items[0] || !items[0]->toResString() || !items[1] || !items[1]->toResString() || !items[2] ||
            !items[2]->toResInt() || !items[3] || !items[3]->toResInt() || !items[4] || !items[4]->toResRGB() ||
            !items[5] || !items[5]->toResInt() || (items[6] && !items[6]->toResInt()))
          return malformed();
        const QString key = items[0]->toResString()->value();
        const QString user = items[1]->toResString()->value();
        const int count = items[2]->toResInt()->value();
        const int field = items[3]->toResInt()->value();
        const QDateTime noted = start;
        TPMCurve* a = nullptr;
        if (key.size() > 15 && key.startsWith(QLatin1String(EDITED))) {
          // The base metric's own key names its data file; its label may be any text.
          const QString base = key.mid(15);
          a = new TPMCurve(dir, base, field, count, user, start, end, tpmShared().studio);
          QDateTime s2 = start, e2 = end;
          TPMCurve c(dir, base, field + count / 2, count, user, s2, e2, tpmShared().studio);
          a->makeRelative(c);
          a->zeroBasedScale = true;
        } else {
          a = new TPMCurve(dir, key, field, count, user, start, end, tpmShared().studio);
        }
        const QDResRGB* rgb = items[4]->toResRGB();
        a->colour = QColor(rgb->R(), rgb->G(), rgb->B());
        a->customColour = true;
        lastColour = a->colour;
        if (items[6]) {
          a->scaleTop = items[6]->toResInt()->value();
          a->zeroBasedScale = true;
        }
        if (!a->hasPoints() || !start.isValid()) {
          if (!start.isValid()) start = noted;
          delete a;
          continue;
        }
        const qint64 d = noted.secsTo(start);
        for (TPMCurve* c : curves) c->rebase(d, start, end, false);
        curves.append(a);
        const int use = items[5]->toResInt()->value();
        if (use == 1 || use == 3) left = a;
        if (use == 2 || use == 3) right = a;
      }
    }
  }
  const qint64 d = fileStart.isValid() ? fileStart.secsTo(start) : 0;
  start = fileStart;
  end = fileEnd;
  for (TPMCurve* c : curves) {
    c->rebase(-d, start, end, true);
  }
  return true;
}

bool TPMConfig::DetectMetrics(const QString& dir, bool interactive) {
  const std::vector<std::string> files = tpm_list_data_files(dir.toLocal8Bit().toStdString());
  if (files.empty()) {
    if (interactive) tpmShowCritical(trConfig("There is nothing to display.\n"));
    return false;
  }
  if (!interactive) return true;
  for (const std::string& file : files) {
    const TpmName name = tpm_split_name(file);
    const QString measure = QString::fromLocal8Bit(name.measure.c_str());
    const QString key = measure + QString::number(name.fields);
    userMetrics[QString::fromLocal8Bit(name.user.c_str())].append(key);
    if (askConfigure && !labels.contains(key)) {
      configureNew = TPMConfigMsg::ask(tpmBoxParent()) == 1;
      askConfigure = false;
    }
    bool accepted = false;
    if (configureNew && !labels.contains(key)) {
      TPMConfigDlg dialog(tpmBoxParent(), name.fields, measure);
      if (tpmExec(&dialog) == QDialog::Accepted) {
        TPMLabels l;
        for (int i = 0; i <= name.fields; ++i) l.insert(i, dialog.GetLabel(i));
        labels.insert(key, l);
        accepted = true;
      }
    }
    if (!labels.contains(key) && !accepted) {
      TPMLabels l;
      l.insert(0, measure);
      for (int i = 1; i <= name.fields; ++i) l.insert(i, QStringLiteral("Field ") + QString::number(i));
      labels.insert(key, l);
    }
  }
  return true;
}

bool TPMConfig::WriteConfig(const QString& dir, const QList<TPMCurve*>& curves, const QDateTime& start,
                            const QDateTime& end, int zoom, const TPMCurve* left, const TPMCurve* right,
                            const QList<TPMEvent*>& events) {
  Chain metrics;
  for (const QString& key : labels.keys()) {
    Chain strings;
    const TPMLabels& l = *labels.find(key);
    for (auto it = l.begin(); it != l.end(); ++it)
      strings.add(new QDResString("label", QString::fromLatin1(it.value().toLatin1())));
    metrics.add(new QDResGroup(tpmTagOfKey(key), strings.first));
  }
  Chain top;
  top.add(new QDResGroup("MEASURE", metrics.first));
  if (!events.isEmpty()) {
    Chain list;
    for (const TPMEvent* e : events) {
      Chain g;
      g.add(new QDResString("DATE", QString::number(tpmTimeValue(QDateTime(e->date, QTime(0, 0))))));
      g.add(new QDResString("TEXT", e->label));
      g.add(rgbEntry("COLOR", e->colour, e->customColour));
      g.add(new QDResBoolean("VISIBLE", e->visible));
      list.add(new QDResGroup("CURVE", g.first));
    }
    top.add(new QDResGroup("EVENTSLIST", list.first));
  }
  Chain scene;
  scene.add(new QDResString("START", QString::number(start.isValid() ? tpmTimeValue(start) : 0)));
  scene.add(new QDResString("END", QString::number(end.isValid() ? tpmTimeValue(end) : 0)));
  scene.add(new QDResInt("ZOOM", zoom));
  top.add(new QDResGroup("SCENEDATES", scene.first));
  Chain view;
  for (const TPMCurve* c : curves) {
    Chain g;
    g.add(new QDResString("MEASURELABEL", c->relative ? QLatin1String(EDITED) + c->measureName : c->measureName));
    g.add(new QDResString("USER", c->user));
    g.add(new QDResInt("NBFIELDS", c->fieldCount));
    g.add(new QDResInt("FIELDNUM", c->fieldNumber));
    g.add(rgbEntry("COLOR", c->colour, c->customColour));
    g.add(new QDResInt("DISPSCALE", (c == left ? 1 : 0) | (c == right ? 2 : 0)));
    if (c->zeroBasedScale) g.add(new QDResInt("SCALEY", static_cast<int>(c->scaleTop)));
    view.add(new QDResGroup("CURVE", g.first));
  }
  top.add(new QDResGroup("LASTVIEW", view.first));
  std::unique_ptr<QDRes> root(new QDResGroup("TPMConfig", top.first));
  QDRes::writeFile(dir + QStringLiteral("/TPM.cfg"), root.get());
  return true;
}
