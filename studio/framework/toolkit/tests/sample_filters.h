// A filter kind as a viewer would write one, over items that are texts:
// expressions "contains", "starts with" and "is empty"; groups, filters and
// a manager that save and load themselves in filter files.
#pragma once

#include "toolkit/qdfilter.h"
#include "toolkit/qdfiltereditor.h"

#include <QDomDocument>
#include <QRegularExpression>

class TextExpr : public QDFilterExpr {
public:
  enum { Contains = 1, StartsWith = 2, IsEmpty = 3 };
  using QDFilterExpr::QDFilterExpr;
  bool match(void* item, void*, bool wildcard) override {
    const QString& s = *static_cast<const QString*>(item);
    const Qt::CaseSensitivity cs = caseSensitive() ? Qt::CaseSensitive : Qt::CaseInsensitive;
    switch (type()) {
      case Contains:
        if (wildcard) {
          QRegularExpression re(QRegularExpression::wildcardToRegularExpression(QStringLiteral("*") + text() + u'*'),
                                cs == Qt::CaseSensitive ? QRegularExpression::NoPatternOption
                                                        : QRegularExpression::CaseInsensitiveOption);
          return re.match(s).hasMatch();
        }
        return s.contains(text(), cs);
      case StartsWith: return s.startsWith(text(), cs);
      case IsEmpty: return s.isEmpty();
      default: return false;
    }
  }
};

class TextGroup : public QDFilterExprGroup {
public:
  explicit TextGroup(const QString& tag = QStringLiteral("text"), bool disable = false) : m_tag(tag), m_disable(disable) {}
  QString groupName() override { return m_tag == QLatin1String("text") ? QStringLiteral("Text") : QStringLiteral("Names"); }
  QString groupTag() override { return m_tag; }
  QString strType(uint t) override {
    return t == TextExpr::Contains ? QStringLiteral("contains")
         : t == TextExpr::StartsWith ? QStringLiteral("starts") : QStringLiteral("empty");
  }
  QString typeName(uint t) override {
    return t == TextExpr::Contains ? QStringLiteral("Contains")
         : t == TextExpr::StartsWith ? QStringLiteral("Starts with") : QStringLiteral("Is empty");
  }
  uint toType(const QString& word, bool* ok) override {
    for (uint t = 1; t <= 3; ++t)
      if (strType(t) == word) {
        if (ok) *ok = true;
        return t;
      }
    if (ok) *ok = false;
    return 0;
  }
  uint exprCount() override { return 3; }
  uint exprTypeAt(uint i) override { return i + 1; }
  bool canHandle(uint t) override { return t >= 1 && t <= 3; }
  bool exprNeedText(uint t) override { return t != TextExpr::IsEmpty; }
  bool exprNeedCaseSensitive(uint t) override { return t != TextExpr::IsEmpty; }
  bool haveDisable() override { return m_disable; }
  bool haveCaseSensitive() override { return true; }
  QDFilterExpr* createExpr() override { return new TextExpr; }

private:
  QString m_tag;
  bool m_disable;
};

class TextFilter : public QDFilter {
public:
  explicit TextFilter(const QString& name = QString()) : QDFilter(name, false) {
    groups().append(new TextGroup(QStringLiteral("text")));
    groups().append(new TextGroup(QStringLiteral("names"), true));
  }
  void xmlSave(QDomDocument& doc, QDomElement& parent) override {
    QDomElement f = doc.createElement(xmlTag());
    f.setAttribute(QStringLiteral("name"), filterName());
    f.setAttribute(QStringLiteral("enabled"), enabled() ? 1 : 0);
    f.setAttribute(QStringLiteral("wildcard"), useWildcard() ? 1 : 0);
    for (QDFilterExprGroup* g : groups()) {
      QDomElement ge = doc.createElement(QStringLiteral("group"));
      ge.setAttribute(QStringLiteral("tag"), g->groupTag());
      ge.setAttribute(QStringLiteral("all"), g->matchAll() ? 1 : 0);
      ge.setAttribute(QStringLiteral("invert"), g->invertFilter() ? 1 : 0);
      ge.setAttribute(QStringLiteral("on"), g->enabled() ? 1 : 0);
      for (QDFilterExpr* e : g->expressions()) {
        QDomElement ee = doc.createElement(QStringLiteral("expr"));
        ee.setAttribute(QStringLiteral("type"), g->strType(e->type()));
        ee.setAttribute(QStringLiteral("case"), e->caseSensitive() ? 1 : 0);
        ee.appendChild(doc.createTextNode(e->text()));
        ge.appendChild(ee);
      }
      f.appendChild(ge);
    }
    parent.appendChild(f);
  }
  bool xmlLoad(QDomDocument&, QDomElement& f) override {
    setFilterName(f.attribute(QStringLiteral("name")));
    setEnabled(f.attribute(QStringLiteral("enabled")) == QLatin1String("1"));
    setUseWildcard(f.attribute(QStringLiteral("wildcard")) == QLatin1String("1"));
    for (QDomElement ge = f.firstChildElement(QStringLiteral("group")); !ge.isNull();
         ge = ge.nextSiblingElement(QStringLiteral("group"))) {
      for (QDFilterExprGroup* g : groups()) {
        if (g->groupTag() != ge.attribute(QStringLiteral("tag"))) continue;
        g->setMatchAll(ge.attribute(QStringLiteral("all")) == QLatin1String("1"));
        g->setInvertFilter(ge.attribute(QStringLiteral("invert")) == QLatin1String("1"));
        g->setEnabled(ge.attribute(QStringLiteral("on")) == QLatin1String("1"));
        for (QDomElement ee = ge.firstChildElement(QStringLiteral("expr")); !ee.isNull();
             ee = ee.nextSiblingElement(QStringLiteral("expr"))) {
          bool ok = false;
          const uint type = g->toType(ee.attribute(QStringLiteral("type")), &ok);
          if (!ok) return false;
          g->expressions().append(new TextExpr(type, ee.text(), ee.attribute(QStringLiteral("case")) == QLatin1String("1")));
        }
      }
    }
    return true;
  }
};

class TextFilterEditor : public QDFilterEditor {
public:
  using QDFilterEditor::QDFilterEditor;
};

class TextFiltersMgrEditor : public QDFiltersMgrEditor {
public:
  using QDFiltersMgrEditor::QDFiltersMgrEditor;
  QDFilterEditorAbstract* createEditor(QWidget* parent, const char* name) override {
    return new TextFilterEditor(parent, name);
  }
};

class TextFiltersMgr : public QDFiltersMgr {
public:
  QDFiltersMgrEditor* createEditor(QWidget* parent, const char* name) override {
    return new TextFiltersMgrEditor(this, parent, name);
  }
  QDFilter* createFilter() override { return new TextFilter; }
  bool xmlLoad(QDomDocument& doc, QDomElement& root) override {
    for (QDomElement f = root.firstChildElement(QStringLiteral("filter")); !f.isNull();
         f = f.nextSiblingElement(QStringLiteral("filter"))) {
      auto* filter = new TextFilter;
      if (!filter->xmlLoad(doc, f)) {
        delete filter;
        return false;
      }
      list().append(filter);
    }
    return true;
  }
};
