// Tables of named values: the setting kind holding a map of texts, its
// editor widget with its dialog, and the two-column editor of key/value
// rows the dialog and the project preferences use.
#pragma once

#include "projectfiles/qdstsettingsloader.h"
#include "toolkit/qdpropertywidgets.h"

#include <QMap>
#include <QTableWidget>

class QLineEdit;
class QToolButton;

// A map of texts kept in the configuration under the property's tag, shown
// as "key=value" entries in key order joined with ",", edited in a table.
class QDPropertyTableMap : public QDStPropertyMapKeyValue {
public:
  using QDStPropertyMapKeyValue::QDStPropertyMapKeyValue;
  // Stores the map with every value made a text.
  void setValue(const QVariant& value) override;
  QWidget* createEditor(QWidget* parent) override;
};

// The two columns of key/value rows.
class QDMapTable : public QTableWidget {
  Q_OBJECT
public:
  explicit QDMapTable(QWidget* parent = nullptr, const char* name = nullptr);
  QSize sizeHint() const override { return QSize(-1, 50); }

protected:
  void resizeEvent(QResizeEvent* event) override;
};

class QDStMapSelector : public QWidget {
  Q_OBJECT
public:
  QDStMapSelector(const QString& keyTitle, const QString& valueTitle, QWidget* parent = nullptr,
                  const char* name = nullptr);
  QDStMapSelector(const QString& keyTitle, const QString& valueTitle, const QMap<QString, QString>& map,
                  QWidget* parent = nullptr, const char* name = nullptr);
  // Appends one row per entry, in key order.
  void setMap(const QMap<QString, QString>& map);
  // The rows as a map (a later row of one key wins).
  QMap<QString, QString> getMap() const;
  void clear();
  QDMapTable* table() const { return m_table; }
  QToolButton* removeButton() const { return m_remove; }

public slots:
  void add();
  void remove();
  void moveup();
  void movedown();

private:
  void moveRow(int offset);
  QToolButton* m_add;
  QToolButton* m_remove;
  QDMapTable* m_table;
};

class QDPropertyTableMapWidget : public QDPropertyWidget {
  Q_OBJECT
public:
  QDPropertyTableMapWidget(QDProperty* property, QWidget* parent = nullptr, const char* name = nullptr);
  QLineEdit* field() const { return m_field; }

public slots:
  void commit(const QMap<QString, QVariant>& map);
  void commit(const QStringList& entries);
  void commit(const QString& text);
  void edit() override;

protected:
  void update(const QVariant& value) override;

private:
  QLineEdit* m_field;
};
