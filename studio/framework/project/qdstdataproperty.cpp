// The item property panel.
#include "project/qdstdataproperty.h"

#include "project/qdstdata.h"
#include "toolkit/qdpropertyeditor.h"

#include <QVBoxLayout>

QDStDataProperty::QDStDataProperty(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QWidget(parent, flags), m_table(new QDPropertyTable(this)) {
  if (name) setObjectName(QString::fromLatin1(name));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_table);
  connect(m_table, &QDPropertyTable::propertyChanged, this, &QDStDataProperty::propertyChanged);
}

QDStDataProperty::~QDStDataProperty() {
  QDPropertyGroup* group = m_table->propertyGroup();
  m_table->clear();
  delete group;
}

QDStData* QDStDataProperty::data() const { return static_cast<QDStData*>(m_data.data()); }

void QDStDataProperty::setData(QDStData* item) {
  if (QDStData* shown = data()) {
    disconnect(m_table, &QDPropertyTable::propertyChanged, shown, &QDStData::propertyModified);
    disconnect(shown, &QDStData::removed, this, &QDStDataProperty::clear);
  }
  m_data = item;
  QDPropertyGroup* old = m_table->propertyGroup();
  m_table->clear();
  delete old;
  if (!item) return;
  setWindowTitle(tr("%1 Property").arg(item->name()));
  connect(m_table, &QDPropertyTable::propertyChanged, item, &QDStData::propertyModified);
  connect(item, &QDStData::removed, this, &QDStDataProperty::clear);
  m_table->setPropertyGroup(item->propertyGroup());
}
