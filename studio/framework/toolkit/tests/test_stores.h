// A property store that inherits the values it lacks from another one, as
// the store of a configuration does; for the tests and screenshots.
#pragma once

#include "toolkit/qdpropertystore.h"

class ChildStore : public QDPropertyStore {
public:
  explicit ChildStore(QDPropertyStore* parent) : m_parent(parent) {}
  QDPropertyStore* inheritOf() const override { return m_parent; }

private:
  QDPropertyStore* m_parent;
};
