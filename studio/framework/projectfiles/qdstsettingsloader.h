// The loader of the configuration settings definitions: the toolkit's
// property kinds and the key/value table of map settings.
#pragma once

#include "toolkit/qdpropertystore.h"

// A map of texts (environment variables ...) kept in a property store.
class QDStPropertyMapKeyValue : public QDProperty {
public:
  explicit QDStPropertyMapKeyValue(const QString& tag) : QDProperty(tag) {}
  // "key=value" pairs joined with ",".
  QString displayValue() override;
  bool isOverriden() const override;
  bool isResetable() const override { return true; }
  void reset() override;
  void setValue(const QVariant& value) override;
  QVariant value() override;
  QMetaType::Type type() override { return QMetaType::QVariantMap; }
  QWidget* createEditor(QWidget* parent) override { return makeEditor(parent); }

private:
  QDPropertyStore* store() const;
};

class QDStSettingsLoader : public QDPropertyMapLoader {
public:
  // A kind of the studio whose editor needs widgets ("TableMap", "Misra" ...):
  // the widget library adds its makers when it is loaded. A kind made as a
  // path or path list reads its file dialog settings from the definition.
  using KindMaker = QDProperty* (*)(const QString& tag);
  static void addKind(const QString& type, KindMaker maker);

protected:
  // The added kinds, "KeyValue", then the toolkit's kinds.
  QDProperty* createProperty(const QString& type, const QString& tag, QDRes* first) override;
};
