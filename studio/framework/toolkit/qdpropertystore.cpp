// Property stores, store-bound definitions, their serializer and the loader
// of property definition files.
#include "toolkit/qdpropertystore.h"

#include "toolkit/qdlogmonitor.h"
#include "toolkit/qdres.h"
#include "toolkit/qdxml.h"

#include <QDomElement>
#include <QFileInfo>
#include <QTextStream>

#include <memory>
#include <type_traits>

// --- QDPropertyStore ---

QDPropertyStore::QDPropertyStore(QObject* parent, const char* name) : QObject(parent) {
  if (name) setObjectName(QString::fromLatin1(name));
}

QDPropertyStore::QDPropertyStore(const QDPropertyStore& other) : QObject(nullptr), m_values(other.m_values) {}

QDPropertyStore& QDPropertyStore::operator=(const QDPropertyStore& other) {
  m_values = other.m_values;
  return *this;
}

bool QDPropertyStore::hasProperty(const QString& key) const {
  return m_values.contains(key);
}

QVariant QDPropertyStore::property(const QString& key) {
  const auto it = m_values.constFind(key);
  if (it != m_values.constEnd()) return it.value();
  QDPropertyStore* parent = inheritOf();
  return parent ? parent->property(key) : QVariant();
}

QStringList QDPropertyStore::propertyNames() const {
  return m_values.keys();
}

void QDPropertyStore::unsetProperty(const QString& key) {
  m_values.remove(key);
}

void QDPropertyStore::clear() {
  m_values.clear();
}

bool QDPropertyStore::setVariant(const QString& key, const QVariant& value) {
  m_values.insert(key, value);
  return true;
}

// --- QDPropertySerializer ---

void QDPropertySerializer::write(QDPropertyStore* store, QDPropertyGroup* group, QTextStream& out, int level) {
  if (!store || !group) return;
  for (QDProperty* p : group->children()) {
    if (p->isGroup()) {
      write(store, static_cast<QDPropertyGroup*>(p), out, level);
    } else if (store->hasProperty(p->tag())) {
      QDXML::toStream(out, p->tag(), store->property(p->tag()), level);
    }
  }
}

void QDPropertySerializer::write(QDPropertyStore* store, QDPropertyGroup* group, const QString& name,
                                 QTextStream& out, int level) {
  QDXML::indent(out, level);
  out << '<' << name << ">\n";
  write(store, group, out, level + 1);
  QDXML::indent(out, level);
  out << "</" << name << ">\n";
}

void QDPropertySerializer::read(QDPropertyStore* store, QDPropertyGroup* group, const QDomElement& element) {
  if (!store || !group) return;
  for (QDProperty* p : group->children()) {
    if (p->isGroup()) {
      read(store, static_cast<QDPropertyGroup*>(p), element);
      continue;
    }
    // The first child node of that name; anything but an element is skipped.
    QDomNode node = element.firstChild();
    while (!node.isNull() && node.nodeName() != p->tag()) node = node.nextSibling();
    if (node.isNull() || !node.isElement()) continue;
    const QString text = node.toElement().text();
    switch (p->type()) {
      case QMetaType::QVariantMap: store->setProperty(p->tag(), QDXML::toMap(text)); break;
      case QMetaType::QString:
      case QMetaType::QByteArray: store->setProperty(p->tag(), QDXML::toString(text)); break;
      case QMetaType::QStringList: store->setProperty(p->tag(), QDXML::toStringList(text)); break;
      case QMetaType::Int: store->setProperty(p->tag(), QDXML::toInt(text)); break;
      case QMetaType::UInt: store->setProperty(p->tag(), QDXML::toUInt(text)); break;
      case QMetaType::Bool: store->setProperty(p->tag(), QDXML::toBool(text)); break;
      case QMetaType::Double: store->setProperty(p->tag(), QDXML::toDouble(text)); break;
      default: break;
    }
  }
}

void QDPropertySerializer::read(QDPropertyStore* store, QDPropertyGroup* group, QDRes* entry) {
  if (!store || !group) return;
  for (QDProperty* p : group->children()) {
    if (p->isGroup()) {
      read(store, static_cast<QDPropertyGroup*>(p), entry);
      continue;
    }
    QDResGroup* resGroup = entry ? entry->toResGroup() : nullptr;
    if (!resGroup || !resGroup->child()) return;
    const QByteArray tag = p->tag().toLocal8Bit();
    QDRes* found = resGroup->child()->search(tag.constData(), '.');
    if (!found) return;
    switch (p->type()) {
      case QMetaType::QVariantMap: {
        QDResList* list = found->toResList();
        if (!list || !list->isListOf(QDRes::String)) break;
        QMap<QString, QVariant> map;
        for (QDRes* e = list->child(); e; e = e->next()) {
          const QStringList parts = e->toResString()->value().split(u'=', Qt::SkipEmptyParts);
          if (!parts.isEmpty()) map.insert(parts[0], QVariant(parts.value(1)));
        }
        store->setProperty(p->tag(), map);
        break;
      }
      case QMetaType::QString:
      case QMetaType::QByteArray:
        if (QDResString* s = found->toResString()) store->setProperty(p->tag(), s->value());
        break;
      case QMetaType::QStringList: {
        QDResList* list = found->toResList();
        if (!list || !list->isListOf(QDRes::String)) break;
        QStringList strings;
        for (QDRes* e = list->child(); e; e = e->next()) strings << e->toResString()->value();
        store->setProperty(p->tag(), strings);
        break;
      }
      case QMetaType::Int:
      case QMetaType::UInt:
        if (QDResInt* i = found->toResInt()) store->setProperty(p->tag(), i->value());
        break;
      case QMetaType::Bool:
        if (QDResBoolean* b = found->toResBoolean()) store->setProperty(p->tag(), b->value());
        break;
      default: break;
    }
  }
}

// --- Store-bound definitions ---

void QDPropertyMapGroup::setPropertyStore(QDPropertyStore* store) {
  m_store = store;
  for (QDProperty* p : children())
    if (auto* g = dynamic_cast<QDPropertyMapGroup*>(p)) g->setPropertyStore(store);
}

template <typename Kind>
QDPropertyStore* QDPropertyMap<Kind>::propertyStore() const {
  auto* g = dynamic_cast<QDPropertyMapGroup*>(this->group());
  return g ? g->propertyStore() : nullptr;
}

template <typename Kind>
bool QDPropertyMap<Kind>::isOverriden() const {
  QDPropertyStore* s = propertyStore();
  return s && s->hasProperty(this->tag());
}

template <typename Kind>
bool QDPropertyMap<Kind>::isResetable() const {
  QDPropertyStore* s = propertyStore();
  return s && s->inheritOf();
}

template <typename Kind>
void QDPropertyMap<Kind>::reset() {
  if (QDPropertyStore* s = propertyStore()) s->unsetProperty(this->tag());
}

template <typename Kind>
void QDPropertyMap<Kind>::setValue(const QVariant& value) {
  QDPropertyStore* s = propertyStore();
  if (!s) return;
  const QVariant v = convert(value);
  switch (v.typeId()) {
    case QMetaType::Int: s->setProperty(this->tag(), v.toInt()); break;
    case QMetaType::Bool: s->setProperty(this->tag(), v.toBool()); break;
    case QMetaType::QStringList: s->setProperty(this->tag(), v.toStringList()); break;
    default: s->setProperty(this->tag(), v.toString()); break;
  }
}

template <typename Kind>
QVariant QDPropertyMap<Kind>::value() {
  QDPropertyStore* s = propertyStore();
  if (s) {
    const QVariant v = s->property(this->tag());
    if (v.typeId() == int(this->type())) return v;
  }
  if constexpr (std::is_base_of_v<QDPropertyListBox, Kind> || std::is_base_of_v<QDPropertyPathBox, Kind>)
    return QVariant(QStringList());
  else if constexpr (std::is_base_of_v<QDPropertyLineEdit, Kind> || std::is_base_of_v<QDPropertyComboString, Kind> ||
                     std::is_base_of_v<QDPropertyPathItem, Kind>)
    return QVariant(QString(QLatin1String("")));
  else
    return fallback();
}

template <typename Kind>
QVariant QDPropertyMap<Kind>::convert(const QVariant& value) const {
  if constexpr (std::is_base_of_v<QDPropertyInt, Kind> || std::is_base_of_v<QDPropertyComboInt, Kind>)
    return QVariant(value.toInt());
  else if constexpr (std::is_base_of_v<QDPropertyBool, Kind>)
    return QVariant(value.toBool());
  else if constexpr (std::is_base_of_v<QDPropertyLineEdit, Kind>)
    return QVariant(value.toString().replace(u'\n', u' ').simplified());
  else if constexpr (std::is_base_of_v<QDPropertyListBox, Kind> || std::is_base_of_v<QDPropertyPathBox, Kind>)
    return QVariant(value.toStringList());
  else
    return QVariant(value.toString());
}

template class QDPropertyMap<QDPropertyInt>;
template class QDPropertyMap<QDPropertyComboInt>;
template class QDPropertyMap<QDPropertyBool>;
template class QDPropertyMap<QDPropertyYesNo>;
template class QDPropertyMap<QDPropertyLineEdit>;
template class QDPropertyMap<QDPropertyComboString>;
template class QDPropertyMap<QDPropertyPathItem>;
template class QDPropertyMap<QDPropertyListBox>;
template class QDPropertyMap<QDPropertyPathBox>;

// --- QDPropertyMapLoader ---

namespace {

QDRes* child(QDRes* first, const char* key) {
  return first ? first->search(key, '.') : nullptr;
}

QString stringOf(QDRes* first, const char* key) {
  QDRes* e = child(first, key);
  return e && e->toResString() ? e->toResString()->value() : QString();
}

QDFileMode fileModeOf(QDRes* first) {
  static const char* const names[] = {"AnyFile", "ExistingFile", "Directory", "ExistingFiles", "DirectoryOnly"};
  const QString text = stringOf(first, "mode");
  for (int i = 0; i < 5; ++i)
    if (text == QLatin1String(names[i])) return QDFileMode(i);
  return QDFileMode::ExistingFile;
}

QStringList extensionsOf(QDRes* first) {
  QDRes* e = child(first, "extension");
  QDResList* list = e ? e->toResList() : nullptr;
  QStringList out;
  if (!list || !list->isListOf(QDRes::String)) return out;
  for (QDRes* s = list->child(); s; s = s->next()) out << s->toResString()->value();
  return out;
}

}  // namespace

QDPropertyMapLoader::~QDPropertyMapLoader() = default;

void QDPropertyMapLoader::report(const QString& message) {
  if (m_log) m_log->error(message);
}

QDProperty* QDPropertyMapLoader::createProperty(const QString& type, const QString& tag, QDRes* first) {
  auto make = [&](auto* p) -> QDProperty* {
    init(p, tag, first);
    return p;
  };
  if (type == QLatin1String("Group")) return make(new QDPropertyMapGroup(tag));
  if (type == QLatin1String("Int")) return make(new QDPropertyMapInt(tag, 0, 0, 0));
  if (type == QLatin1String("ComboInt")) return make(new QDPropertyMapComboInt(tag));
  if (type == QLatin1String("Bool")) return make(new QDPropertyMapBool(tag));
  if (type == QLatin1String("YesNo")) return make(new QDPropertyMapYesNo(tag));
  if (type == QLatin1String("LineEdit")) return make(new QDPropertyMapLineEdit(tag));
  if (type == QLatin1String("ComboString")) return make(new QDPropertyMapComboString(tag));
  if (type == QLatin1String("PathItem")) return make(new QDPropertyMapPathItem(tag));
  if (type == QLatin1String("ListBox")) return make(new QDPropertyMapListBox(tag));
  if (type == QLatin1String("PathBox")) return make(new QDPropertyMapPathBox(tag));
  report(QStringLiteral("Property at line %1: the type '%2' is not expected")
             .arg(first ? first->srcLine() : 0)
             .arg(type));
  return nullptr;
}

void QDPropertyMapLoader::init(QDPropertyMapInt* p, const QString&, QDRes* first) {
  auto intOf = [first](const char* key, int fallback) {
    QDRes* e = child(first, key);
    return e && e->toResInt() ? e->toResInt()->value() : fallback;
  };
  p->setMin(intOf("min", 0));
  p->setMax(intOf("max", -1));
  p->setStep(intOf("step", 1));
  p->setSuffix(stringOf(first, "suffix"));
}

void QDPropertyMapLoader::init(QDPropertyMapComboInt* p, const QString&, QDRes* first) {
  QDRes* e = child(first, "content");
  QDResList* list = e ? e->toResList() : nullptr;
  if (!list) return;
  for (QDRes* item = list->child(); item;) {
    QString text;
    if (QDResString* s = item->toResString()) {
      text = s->value();
      item = item->next();
      int number = -1;
      if (item && item->toResInt()) {
        number = item->toResInt()->value();
        item = item->next();
      }
      p->insertItem(text, number);
    } else {
      p->insertItem(QString(), -1);
      item = item->next();
    }
  }
}

void QDPropertyMapLoader::init(QDPropertyMapComboString* p, const QString&, QDRes* first) {
  QDRes* e = child(first, "content");
  QDResList* list = e ? e->toResList() : nullptr;
  if (!list) return;
  for (QDRes* item = list->child(); item;) {
    if (QDResString* s = item->toResString()) {
      const QString text = s->value();
      item = item->next();
      QString value;
      if (item && item->toResString()) {
        value = item->toResString()->value();
        item = item->next();
      }
      p->insertItem(text, value);
    } else {
      p->insertItem(QString(), QString());
      item = item->next();
    }
  }
}

void QDPropertyMapLoader::init(QDPropertyMapPathItem* p, const QString&, QDRes* first) {
  p->setMode(fileModeOf(first));
  p->setFilters(extensionsOf(first));
}

void QDPropertyMapLoader::init(QDPropertyMapPathBox* p, const QString&, QDRes* first) {
  p->setMode(fileModeOf(first));
  p->setFilters(extensionsOf(first));
  const QString button = stringOf(first, "button");
  static const struct {
    const char* name;
    int mode;
  } buttons[] = {{"NoButton", 0}, {"SingleWithoutMoves", 2}, {"Multi", 3}, {"Single", 6}, {"MultiWithMoves", 7}};
  for (const auto& b : buttons)
    if (button == QLatin1String(b.name)) p->setButtonsMode(b.mode);
}

quint32 QDPropertyMapLoader::applySymbols(quint32 flag, QDRes* entry, bool apply) {
  QDResList* list = entry ? entry->toResList() : nullptr;
  if (!list || !list->isListOf(QDRes::String)) return flag;
  quint32 bits = 0;
  for (QDRes* e = list->child(); e; e = e->next()) {
    const QString symbol = e->toResString()->value();
    if (!m_symbols.contains(symbol)) {
      report(QStringLiteral("The value for filter '") + symbol + QStringLiteral("' does not exist in the loader"));
      continue;
    }
    if (apply)
      bits |= quint32(m_symbols.value(symbol));
    else
      flag ^= quint32(m_symbols.value(symbol));
  }
  if (apply) {
    for (const uint mask : m_masks)
      if (mask & bits) flag = (flag & ~mask) | bits;
  }
  return flag;
}

void QDPropertyMapLoader::loadProperty(QDProperty* p, QDRes* first) {
  p->setName(stringOf(first, "name"));
  p->setWhatThis(stringOf(first, "whatThis"));
  p->setPerlVarName(stringOf(first, "perlVarName"));
  if (QDRes* e = child(first, "readonly"); e && e->toResBoolean()) p->setReadOnly(e->toResBoolean()->value());
  quint32 flag = 0xFFFFFFFFu;
  flag = applySymbols(flag, child(first, "apply"), true);
  flag = applySymbols(flag, child(first, "unapply"), false);
  p->setFilterFlag(flag);
  if (QDRes* v = child(first, "value")) {
    if (QDResInt* i = v->toResInt())
      p->setInitValue(i->value());
    else if (QDResFloat* f = v->toResFloat())
      p->setInitValue(double(f->value()));
    else if (QDResString* s = v->toResString())
      p->setInitValue(s->value());
    else if (QDResBoolean* b = v->toResBoolean())
      p->setInitValue(b->value() ? 1 : 0);
    else if (QDResList* l = v->toResList(); l && l->isListOf(QDRes::String)) {
      QStringList strings;
      for (QDRes* e = l->child(); e; e = e->next()) strings << e->toResString()->value();
      p->setInitValue(strings);
    }
  }
}

QDPropertyMapGroup* QDPropertyMapLoader::load(const QString& fileName, const QMap<QString, int>& symbols,
                                              const QList<uint>& masks, QDILogMonitor* log) {
  m_symbols = symbols;
  m_masks = masks;
  m_log = log;
  if (!QFileInfo::exists(fileName)) {
    report(fileName + QStringLiteral(": not found"));
    return nullptr;
  }
  QDRes::setErrorHandler([this, fileName](const QString&, int line, int column, const QString& message) {
    report(QStringLiteral("%1:%2:%3:%4").arg(fileName).arg(line).arg(column).arg(message));
  });
  std::unique_ptr<QDRes> tree(QDRes::read(fileName, false));
  QDRes::setErrorHandler(nullptr);
  if (QDRes::errorCount() > 0 || !tree) {
    report(QString::number(QDRes::errorCount()) + QStringLiteral(" Error(s) in property file ") + fileName);
    return nullptr;
  }
  if (!tree->isTagType("properties", QDRes::Group)) {
    report(fileName + QStringLiteral(" is not property definition file"));
    return nullptr;
  }
  struct Made {
    QDProperty* property;
    QStringList path;
  };
  QList<Made> groups, properties;
  QDPropertyMapGroup* root = nullptr;
  auto discard = [&] {
    for (const Made& m : groups) delete m.property;
    for (const Made& m : properties) delete m.property;
    delete root;
    return nullptr;
  };
  for (QDRes* def = tree->toResGroup()->child(); def; def = def->next()) {
    if (!def->isTagType("property", QDRes::Group)) continue;
    QDRes* first = def->toResGroup()->child();
    const int line = first ? first->srcLine() : def->srcLine();
    const QString path = stringOf(first, "path");
    if (path.isEmpty()) {
      report(QStringLiteral("Property at line %1: the field path is required in property definition").arg(line));
      return discard();
    }
    const QString type = stringOf(first, "type");
    if (type.isNull()) {
      report(QStringLiteral("Property at line %1: the field type is required in property definition").arg(line));
      return discard();
    }
    const QStringList components = path.split(u'/', Qt::SkipEmptyParts);
    if (components.isEmpty()) {
      report(QStringLiteral("Property at line %1: the field path is required in property definition").arg(line));
      return discard();
    }
    QDProperty* p = createProperty(type, components.last(), first);
    if (!p) return discard();
    loadProperty(p, first);
    if (auto* g = dynamic_cast<QDPropertyMapGroup*>(p); g && components.size() == 1) {
      delete root;  // a later root replaces an earlier one
      root = g;
    } else if (p->isGroup()) {
      groups.append({p, components});
    } else {
      properties.append({p, components});
    }
  }
  tree.reset();
  if (!root) {
    report(fileName + QStringLiteral(": no group defined in the file"));
    return discard();
  }
  auto searchPath = [root](const QStringList& components) -> QDPropertyGroup* {
    if (components.isEmpty() || components.first() != root->tag()) return nullptr;
    QDPropertyGroup* group = root;
    for (qsizetype i = 1; i + 1 < components.size(); ++i) {
      QDProperty* next = group->property(components[i]);
      if (!next || !next->isGroup()) return nullptr;
      group = static_cast<QDPropertyGroup*>(next);
    }
    return group;
  };
  for (qsizetype k = 0; k < groups.size() + properties.size(); ++k) {
    const bool isGroup = k < groups.size();
    Made& m = isGroup ? groups[k] : properties[k - groups.size()];
    QDPropertyGroup* parent = m.path.size() > 1 ? searchPath(m.path) : nullptr;
    if (!parent) {
      report(fileName + (isGroup ? QStringLiteral(": unable to find the group '") : QStringLiteral(": unable to find the path '")) +
             m.path.join(u'/') + u'\'');
      return discard();
    }
    parent->addChild(m.property);
    m.property = nullptr;  // owned by the tree now
  }
  return root;
}
