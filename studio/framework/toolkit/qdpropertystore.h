// Property stores (values by key, inherited from a parent store), the
// store-bound property definitions, their serializer to XML and from
// resource groups, and the loader of property definition files.
#pragma once

#include "toolkit/qdproperty.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QVariant>

class QDILogMonitor;
class QDRes;
class QDomElement;
class QTextStream;

// Values by key. A key the store does not hold is looked up in the store
// it inherits from.
class QDPropertyStore : public QObject {
  Q_OBJECT
public:
  explicit QDPropertyStore(QObject* parent = nullptr, const char* name = nullptr);
  // Copies share the values until one side changes them.
  QDPropertyStore(const QDPropertyStore& other);
  QDPropertyStore& operator=(const QDPropertyStore& other);

  // The store itself holds the key (inherited values do not count).
  bool hasProperty(const QString& key) const;
  // The value of the key, own or inherited; invalid when none.
  virtual QVariant property(const QString& key);
  // The keys the store itself holds, in ascending order.
  QStringList propertyNames() const;
  void setProperty(const QString& key, int value) { setVariant(key, QVariant(value)); }
  void setProperty(const QString& key, bool value) { setVariant(key, QVariant(value)); }
  void setProperty(const QString& key, uint value) { setVariant(key, QVariant(value)); }
  void setProperty(const QString& key, double value) { setVariant(key, QVariant(value)); }
  void setProperty(const QString& key, float value) { setVariant(key, QVariant(double(value))); }
  void setProperty(const QString& key, const QString& value) { setVariant(key, QVariant(value)); }
  void setProperty(const QString& key, const QByteArray& value) { setVariant(key, QVariant(QString::fromUtf8(value))); }
  void setProperty(const QString& key, const char* value) { setVariant(key, QVariant(QString::fromUtf8(value))); }
  void setProperty(const QString& key, const QStringList& value) { setVariant(key, QVariant(value)); }
  void setProperty(const QString& key, const QMap<QString, QVariant>& value) { setVariant(key, QVariant(value)); }
  // Removes the store's own value; an inherited one shows again.
  void unsetProperty(const QString& key);
  void clear();
  QObject* qObject() { return this; }
  // The store missing values are inherited from; none here.
  virtual QDPropertyStore* inheritOf() const { return nullptr; }

private:
  bool setVariant(const QString& key, const QVariant& value);
  QMap<QString, QVariant> m_values;
};

// Writes the values of a group's properties as XML elements and reads them back.
class QDPropertySerializer {
public:
  // One element per property whose value the store itself holds; the
  // values of sub-groups stand beside those of the group.
  void write(QDPropertyStore* store, QDPropertyGroup* group, QTextStream& out, int level);
  // The same inside an element of the given name.
  void write(QDPropertyStore* store, QDPropertyGroup* group, const QString& name, QTextStream& out, int level);
  // Reads the values from the child elements of an element.
  void read(QDPropertyStore* store, QDPropertyGroup* group, const QDomElement& element);
  // Reads the values from a resource group.
  void read(QDPropertyStore* store, QDPropertyGroup* group, QDRes* entry);
};

// A group whose definitions keep their values in a store.
class QDPropertyMapGroup : public QDPropertyGroup {
public:
  explicit QDPropertyMapGroup(const QString& tag) : QDPropertyGroup(tag) {}
  // Sets the store of this group and of every sub-group.
  void setPropertyStore(QDPropertyStore* store);
  QDPropertyStore* propertyStore() const { return m_store; }

private:
  QDPropertyStore* m_store = nullptr;
};

// The storage of the store-bound definitions: the value lives in the store
// of the enclosing QDPropertyMapGroup under the definition's tag.
template <typename Kind>
class QDPropertyMap : public Kind {
public:
  using Kind::Kind;
  QDPropertyStore* propertyStore() const;
  bool isOverriden() const override;
  bool isResetable() const override;
  void reset() override;
  void setValue(const QVariant& value) override;
  QVariant value() override;

protected:
  virtual QVariant convert(const QVariant& value) const;
  virtual QVariant fallback() const { return QVariant(); }
};

class QDPropertyMapInt : public QDPropertyMap<QDPropertyInt> {
public:
  using QDPropertyMap::QDPropertyMap;
};
class QDPropertyMapComboInt : public QDPropertyMap<QDPropertyComboInt> {
public:
  using QDPropertyMap::QDPropertyMap;
};
class QDPropertyMapBool : public QDPropertyMap<QDPropertyBool> {
public:
  using QDPropertyMap::QDPropertyMap;
};
class QDPropertyMapYesNo : public QDPropertyMap<QDPropertyYesNo> {
public:
  using QDPropertyMap::QDPropertyMap;
};
// Stores its text as one line: newlines become blanks, blanks are simplified.
class QDPropertyMapLineEdit : public QDPropertyMap<QDPropertyLineEdit> {
public:
  using QDPropertyMap::QDPropertyMap;
};
class QDPropertyMapComboString : public QDPropertyMap<QDPropertyComboString> {
public:
  using QDPropertyMap::QDPropertyMap;
};
class QDPropertyMapPathItem : public QDPropertyMap<QDPropertyPathItem> {
public:
  using QDPropertyMap::QDPropertyMap;
};
class QDPropertyMapListBox : public QDPropertyMap<QDPropertyListBox> {
public:
  using QDPropertyMap::QDPropertyMap;
};
class QDPropertyMapPathBox : public QDPropertyMap<QDPropertyPathBox> {
public:
  using QDPropertyMap::QDPropertyMap;
};

// Reads property definition files into trees of store-bound definitions.
class QDPropertyMapLoader {
public:
  QDPropertyMapLoader() = default;
  virtual ~QDPropertyMapLoader();
  // The root group of the file's definitions (owned by the caller), or null;
  // `symbols` name the bits of the filter flags, `masks` their categories.
  // Every message goes to the log's error(); a null log reports nothing.
  QDPropertyMapGroup* load(const QString& fileName, const QMap<QString, int>& symbols,
                           const QList<uint>& masks, QDILogMonitor* log);

protected:
  // Creates the definition of a kind ("Int", "ComboString" ...) and completes it.
  virtual QDProperty* createProperty(const QString& type, const QString& tag, QDRes* first);
  virtual void init(QDPropertyMapPathBox* p, const QString& tag, QDRes* first);
  virtual void init(QDPropertyMapListBox*, const QString&, QDRes*) {}
  virtual void init(QDPropertyMapPathItem* p, const QString& tag, QDRes* first);
  virtual void init(QDPropertyMapComboString* p, const QString& tag, QDRes* first);
  virtual void init(QDPropertyMapLineEdit*, const QString&, QDRes*) {}
  virtual void init(QDPropertyMapYesNo*, const QString&, QDRes*) {}
  virtual void init(QDPropertyMapBool*, const QString&, QDRes*) {}
  virtual void init(QDPropertyMapComboInt* p, const QString& tag, QDRes* first);
  virtual void init(QDPropertyMapInt* p, const QString& tag, QDRes* first);
  virtual void init(QDPropertyMapGroup*, const QString&, QDRes*) {}
  void report(const QString& message);

private:
  void loadProperty(QDProperty* p, QDRes* first);
  quint32 applySymbols(quint32 flag, QDRes* list, bool apply);

  QMap<QString, int> m_symbols;
  QList<uint> m_masks;
  QDILogMonitor* m_log = nullptr;
};
