// The routine filters of the performance-profiling viewer: seventeen
// criteria on a routine record, their group, the filter with its form in
// filter files ("tvifilter") and the manager with its editor.
#include "qdtvi.h"

#include "project/qdstplugin.h"
#include "tdfobjects.h"
#include "toolkit/int64.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QDomElement>

namespace {

const struct {
  const char* xml;
  const char* label;
} kCriteria[] = {{"Name", "Name"},
                 {"CallsGT", "Calls >"},
                 {"CallsLT", "Calls <"},
                 {"FTimeGT", "F Time >"},
                 {"FTimeLT", "F Time <"},
                 {"FDTimeGT", "F+D Time >"},
                 {"FDTimeLT", "F+D Time <"},
                 {"FTimePercentGT", "F Time (%) >"},
                 {"FTimePercentLT", "F Time (%) <"},
                 {"FDTimePercentGT", "F+D Time (%) >"},
                 {"FDTimePercentLT", "F+D Time (%) <"},
                 {"AverageGT", "Average >"},
                 {"AverageLT", "Average <"},
                 {"MinGT", "Min >"},
                 {"MinLT", "Min <"},
                 {"MaxGT", "Max >"},
                 {"MaxLT", "Max <"}};

// Decimal digits from the start of the text; valid when the text is empty or starts with a digit.
quint64 readNumber(const QString& text, bool* valid) {
  *valid = text.isEmpty() || text.at(0).isDigit();
  return text.isEmpty() ? 0 : Int64::toUInt64(text);
}

QString flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

// The filter editor of the viewer: its help goes to the studio's help.
class QDTVIFilterEditor : public QDFilterEditor {
public:
  using QDFilterEditor::QDFilterEditor;

protected:
  void pbHelp() override {
    if (StudioInterface* studio = QDTVIShared::instance().studio)
      studio->openLink(QStringLiteral("help://#tvi_filter_dialog"), 3, true);
  }
};

class QDTVIFiltersMgrEditor : public QDFiltersMgrEditor {
public:
  using QDFiltersMgrEditor::QDFiltersMgrEditor;
  QDFilterEditorAbstract* createEditor(QWidget* parent, const char* name) override {
    return new QDTVIFilterEditor(parent, name);
  }
};

}  // namespace

QDTVIFilterExpr::QDTVIFilterExpr(uint type, const QString& text) : QDFilterExpr(type) {
  m_expression.setCaseSensitivity(Qt::CaseSensitive);
  setText(text);
}

void QDTVIFilterExpr::setText(const QString& text) {
  QDFilterExpr::setText(text);
  m_expression.setPattern(text);
  m_value = readNumber(text, &m_valueValid);
  m_whole = m_value;
  m_fraction = 0;
  m_percentValid = m_valueValid;
  const qsizetype dot = text.indexOf(QRegularExpression(QStringLiteral("[.,]")));
  if (m_valueValid && dot >= 0) m_fraction = readNumber(text.mid(dot + 1), &m_percentValid);
}

bool QDTVIFilterExpr::match(void* item, void* context, bool wildcard) {
  const auto* r = static_cast<const TZFRoutine*>(item);
  const uint64_t total = context ? *static_cast<const uint64_t*>(context) : 0;
  if (!r) return false;
  const uint t = type();
  if (t == 0) {
    m_expression.setPatternSyntax(wildcard ? QRegExp::Wildcard : QRegExp::RegExp);
    if (!m_expression.isValid()) return false;
    return m_expression.exactMatch(r->definition ? r->definition->name() : QString());
  }
  if (t >= 7 && t <= 10) {
    if (!m_percentValid) return false;
    const TZFPercent p = percent(t <= 8 ? r->fTime : r->fdTime, total);
    const auto value = std::make_pair(uint64_t(p.whole), uint64_t(p.hundredths));
    const auto bound = std::make_pair(uint64_t(m_whole), uint64_t(m_fraction));
    return (t == 7 || t == 9) ? value > bound : value < bound;
  }
  if (t >= 13 && t <= 16) {
    if (!r->hasMin()) return true;
    if (!m_valueValid) return false;
    const uint64_t v = t <= 14 ? r->min : r->max;
    return (t == 13 || t == 15) ? v > m_value : v < m_value;
  }
  if (!m_valueValid) return false;
  uint64_t v = 0;
  switch (t) {
    case 1: case 2: v = r->calls; break;
    case 3: case 4: v = r->fTime; break;
    case 5: case 6: v = r->fdTime; break;
    case 11: case 12: v = average(*r); break;
    default: return false;
  }
  return (t % 2 == 1) ? v > m_value : v < m_value;
}

QString QDTVIFilterExprGroup::strType(uint type) {
  return type <= 16 ? QString::fromLatin1(kCriteria[type].xml) : QStringLiteral("unknown");
}

QString QDTVIFilterExprGroup::typeName(uint type) {
  return type <= 16 ? QCoreApplication::translate("QDTVIFilterExprGroup", kCriteria[type].label)
                    : QStringLiteral("unknown");
}

uint QDTVIFilterExprGroup::toType(const QString& name, bool* ok) {
  for (uint t = 0; t <= 16; ++t)
    if (name == QLatin1String(kCriteria[t].xml)) {
      if (ok) *ok = true;
      return t;
    }
  if (ok) *ok = false;
  return 0;
}

QDTVIFilter::QDTVIFilter() : QDFilter(QString(), false), m_group(new QDTVIFilterExprGroup) {
  m_group->setMatchAll(true);
  m_group->setInvertFilter(false);
  m_group->expressions().append(new QDTVIFilterExpr);
  groups().append(m_group);
  setUseWildcard(false);
}

QDTVIFilter::~QDTVIFilter() = default;

void QDTVIFilter::xmlSave(QDomDocument& document, QDomElement& parent) {
  QDomElement f = document.createElement(xmlTag());
  f.setAttribute(QStringLiteral("name"), filterName());
  f.setAttribute(QStringLiteral("enabled"), flag(enabled()));
  f.setAttribute(QStringLiteral("use_wildcard"), flag(useWildcard()));
  f.setAttribute(QStringLiteral("match_all"), flag(m_group->matchAll()));
  f.setAttribute(QStringLiteral("invert_filter"), flag(m_group->invertFilter()));
  for (QDFilterExpr* e : m_group->expressions()) {
    QDomElement x = document.createElement(QStringLiteral("expr"));
    x.setAttribute(QStringLiteral("type"), m_group->strType(e->type()));
    x.setAttribute(QStringLiteral("text"), e->text());
    f.appendChild(x);
  }
  parent.appendChild(f);
}

bool QDTVIFilter::xmlLoad(QDomDocument&, QDomElement& element) {
  if (element.tagName() != xmlTag()) return false;
  if (element.hasAttribute(QStringLiteral("name"))) setFilterName(element.attribute(QStringLiteral("name")));
  auto on = [&](const char* name, const char* fallback) {
    return element.attribute(QLatin1String(name), QLatin1String(fallback)) == QLatin1String("1");
  };
  setEnabled(on("enabled", "0"));
  setUseWildcard(on("use_wildcard", "0"));
  m_group->setMatchAll(on("match_all", "1"));
  m_group->setInvertFilter(on("invert_filter", "0"));
  qDeleteAll(m_group->expressions());
  m_group->expressions().clear();
  for (QDomNode n = element.firstChild(); !n.isNull(); n = n.nextSibling()) {
    const QDomElement x = n.toElement();
    if (x.isNull() || x.tagName() != QLatin1String("expr") || !x.hasAttribute(QStringLiteral("type"))) return false;
    bool ok = false;
    const uint type = m_group->toType(x.attribute(QStringLiteral("type")), &ok);
    if (!ok) return false;
    m_group->expressions().append(new QDTVIFilterExpr(type, x.attribute(QStringLiteral("text"))));
  }
  return true;
}

QDTVIFiltersMgr::~QDTVIFiltersMgr() {
  qDeleteAll(list());
  list().clear();
}

QDFiltersMgrEditor* QDTVIFiltersMgr::createEditor(QWidget* parent, const char* name) {
  return new QDTVIFiltersMgrEditor(this, parent, name);
}

bool QDTVIFiltersMgr::xmlLoad(QDomDocument& document, QDomElement& root) {
  for (QDomNode n = root.firstChild(); !n.isNull(); n = n.nextSibling()) {
    QDomElement e = n.toElement();
    if (e.isNull()) continue;
    QDFilter* f = createFilter();
    list().append(f);
    if (!f->xmlLoad(document, e)) return false;
  }
  return true;
}
