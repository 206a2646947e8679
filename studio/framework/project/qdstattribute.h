// Item attributes that carry a value of their own or fall back to another
// attribute's, and the properties that edit them in the property table.
#pragma once

#include "toolkit/qdproperty.h"

#include <QMap>
#include <QString>
#include <QStringList>

// A value that is either the attribute's own (set) or taken from the
// attribute it inherits from. The inherited link is not owned.
template <typename T>
class QDStAttribute {
public:
  QDStAttribute() = default;
  // A copy keeps the value and the set flag, not the inherited link.
  QDStAttribute(const QDStAttribute& other) : m_value(other.m_value), m_set(other.m_set) {}
  // Assignment copies the link too.
  QDStAttribute& operator=(const QDStAttribute& other) = default;
  // Assigning a plain value makes it the attribute's own.
  QDStAttribute& operator=(const T& value) {
    m_value = value;
    m_set = true;
    return *this;
  }

  void setValue(const T& value, bool set) {
    m_value = value;
    m_set = set;
  }
  // The stored value (used when set, or when there is nothing to fall back to).
  const T& storedValue() const { return m_value; }
  bool isSet() const { return m_set; }
  void setSet(bool set) { m_set = set; }
  QDStAttribute* inherited() const { return m_inherited; }
  void setInherited(QDStAttribute* attribute) { m_inherited = attribute; }

  // The attribute whose value counts: the first set one along the chain, or
  // the last of the chain when none is set.
  const QDStAttribute* effective() const {
    const QDStAttribute* a = this;
    while (!a->m_set && a->m_inherited) a = a->m_inherited;
    return a;
  }
  // The effective value.
  const T& value() const { return effective()->m_value; }

private:
  T m_value{};
  bool m_set = false;
  QDStAttribute* m_inherited = nullptr;
};

using QDStStringMap = QMap<QString, QString>;

// The properties bound to an attribute: value() is the effective value,
// setValue() makes a value the attribute's own, reset() falls back again.
template <typename Kind, typename T>
class QDPropertyAttr : public Kind {
public:
  template <typename... Args>
  QDPropertyAttr(const QString& tag, QDStAttribute<T>* attribute, Args... args)
      : Kind(tag, args...), m_attribute(attribute) {}
  QVariant value() override { return QVariant::fromValue(m_attribute->value()); }
  void setValue(const QVariant& value) override { *m_attribute = value.value<T>(); }
  bool isOverriden() const override { return m_attribute->isSet(); }
  void reset() override { m_attribute->setSet(false); }
  bool isResetable() const override { return m_attribute->inherited() != nullptr; }
  QDStAttribute<T>* attribute() const { return m_attribute; }

private:
  QDStAttribute<T>* m_attribute;
};

class QDPropertyAttrInt : public QDPropertyAttr<QDPropertyInt, int> {
public:
  QDPropertyAttrInt(const QString& tag, QDStAttribute<int>* attribute, int min, int max, int step)
      : QDPropertyAttr(tag, attribute, min, max, step) {}
};
class QDPropertyAttrComboInt : public QDPropertyAttr<QDPropertyComboInt, int> {
public:
  using QDPropertyAttr::QDPropertyAttr;
};
class QDPropertyAttrBool : public QDPropertyAttr<QDPropertyBool, bool> {
public:
  using QDPropertyAttr::QDPropertyAttr;
};
class QDPropertyAttrYesNo : public QDPropertyAttr<QDPropertyYesNo, bool> {
public:
  using QDPropertyAttr::QDPropertyAttr;
};
class QDPropertyAttrLineEdit : public QDPropertyAttr<QDPropertyLineEdit, QString> {
public:
  using QDPropertyAttr::QDPropertyAttr;
};
class QDPropertyAttrComboString : public QDPropertyAttr<QDPropertyComboString, QString> {
public:
  using QDPropertyAttr::QDPropertyAttr;
};
class QDPropertyAttrPathItem : public QDPropertyAttr<QDPropertyPathItem, QString> {
public:
  using QDPropertyAttr::QDPropertyAttr;
};
class QDPropertyAttrListBox : public QDPropertyAttr<QDPropertyListBox, QStringList> {
public:
  using QDPropertyAttr::QDPropertyAttr;
};
class QDPropertyAttrPathBox : public QDPropertyAttr<QDPropertyPathBox, QStringList> {
public:
  using QDPropertyAttr::QDPropertyAttr;
};
