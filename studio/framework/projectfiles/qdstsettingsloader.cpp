// The settings definitions loader and the store-bound key/value property.
#include "projectfiles/qdstsettingsloader.h"

#include <QHash>

QDPropertyStore* QDStPropertyMapKeyValue::store() const {
  auto* g = dynamic_cast<QDPropertyMapGroup*>(group());
  while (g && !g->propertyStore()) g = dynamic_cast<QDPropertyMapGroup*>(g->group());
  return g ? g->propertyStore() : nullptr;
}

QString QDStPropertyMapKeyValue::displayValue() {
  QStringList pairs;
  const QMap<QString, QVariant> map = value().toMap();
  for (auto it = map.cbegin(); it != map.cend(); ++it) pairs.append(it.key() + u'=' + it.value().toString());
  return pairs.join(u',');
}

bool QDStPropertyMapKeyValue::isOverriden() const {
  QDPropertyStore* s = store();
  return s && s->hasProperty(tag());
}

void QDStPropertyMapKeyValue::reset() {
  if (QDPropertyStore* s = store()) s->unsetProperty(tag());
}

void QDStPropertyMapKeyValue::setValue(const QVariant& value) {
  if (QDPropertyStore* s = store()) s->setProperty(tag(), value.toMap());
}

QVariant QDStPropertyMapKeyValue::value() {
  QDPropertyStore* s = store();
  const QVariant v = s ? s->property(tag()) : QVariant();
  return v.typeId() == QMetaType::QVariantMap ? v : QVariant(QMap<QString, QVariant>());
}

namespace {
QHash<QString, QDStSettingsLoader::KindMaker>& addedKinds() {
  static QHash<QString, QDStSettingsLoader::KindMaker> kinds;
  return kinds;
}
}  // namespace

void QDStSettingsLoader::addKind(const QString& type, KindMaker maker) { addedKinds().insert(type, maker); }

QDProperty* QDStSettingsLoader::createProperty(const QString& type, const QString& tag, QDRes* first) {
  if (KindMaker maker = addedKinds().value(type)) {
    QDProperty* p = maker(tag);
    if (auto* path = dynamic_cast<QDPropertyMapPathItem*>(p)) init(path, tag, first);
    if (auto* paths = dynamic_cast<QDPropertyMapPathBox*>(p)) init(paths, tag, first);
    return p;
  }
  if (type == QLatin1String("KeyValue")) return new QDStPropertyMapKeyValue(tag);
  return QDPropertyMapLoader::createProperty(type, tag, first);
}
