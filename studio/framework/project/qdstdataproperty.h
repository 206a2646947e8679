// The panel that shows and edits the properties of the project item
// selected in the project explorer.
#pragma once

#include <QPointer>
#include <QWidget>

class QDProperty;
class QDPropertyTable;
class QDStData;

class QDStDataProperty : public QWidget {
  Q_OBJECT
public:
  explicit QDStDataProperty(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
  QDStDataProperty(const QDStDataProperty&) = delete;
  QDStDataProperty& operator=(const QDStDataProperty&) = delete;
  ~QDStDataProperty() override;
  // The item shown, or null.
  QDStData* data() const;
  QDPropertyTable* table() const { return m_table; }

signals:
  void propertyChanged(QDProperty* property);

public slots:
  // Shows the item's properties; null shows nothing.
  void setData(QDStData* item);
  void clear() { setData(nullptr); }

private:
  QPointer<QObject> m_data;
  QDPropertyTable* m_table;
};
