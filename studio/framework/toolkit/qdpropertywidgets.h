// The editor widgets of the property kinds: each shows the property's
// value, writes every change back with setValue, and offers a reset button
// (and for text kinds a "..." button to a larger edit dialog).
#pragma once

#include "toolkit/qdproperty.h"

#include <QVariant>
#include <QWidget>

class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QSpinBox;
class QToolButton;
class QDPathItem;
class QDPropertyInt;
class QDPropertyComboInt;
class QDPropertyBool;
class QDPropertyLineEdit;
class QDPropertyComboString;
class QDPropertyPathItem;
class QDPropertyListBox;
class QDPropertyPathBox;

// The base of the editor widgets: a row with the editor and its buttons.
class QDPropertyWidget : public QWidget {
  Q_OBJECT
public:
  QDPropertyWidget(QDProperty* property, QWidget* parent = nullptr, const char* name = nullptr);
  QDProperty* property() const { return m_property; }
  QToolButton* resetButton() const { return m_resetButton; }
  QToolButton* editButton() const { return m_editButton; }

signals:
  // Emitted after every change of the property made through the widget.
  void modified(QDProperty* property);

public slots:
  // Removes the property's own value and shows the inherited one.
  virtual void reset();
  // Opens the larger edit dialog (the text kinds).
  virtual void edit() {}

protected:
  // Shows a value without reporting a change.
  virtual void update(const QVariant& value) = 0;
  void addResetButton();
  void addEditButton();
  // Stores a value in the property and reports the change.
  void commitValue(const QVariant& value);
  QHBoxLayout* row() const { return m_row; }

private:
  QHBoxLayout* m_row;
  QToolButton* m_resetButton = nullptr;
  QToolButton* m_editButton = nullptr;
  QDProperty* m_property;
};

class QDPropertyIntWidget : public QDPropertyWidget {
  Q_OBJECT
public:
  QDPropertyIntWidget(QDPropertyInt* property, QWidget* parent = nullptr, const char* name = nullptr);
  QSpinBox* editor() const { return m_editor; }
public slots:
  void commit(int value) { commitValue(value); }
protected:
  void update(const QVariant& value) override;
private:
  QSpinBox* m_editor = nullptr;
};

class QDPropertyComboIntWidget : public QDPropertyWidget {
  Q_OBJECT
public:
  QDPropertyComboIntWidget(QDPropertyComboInt* property, QWidget* parent = nullptr, const char* name = nullptr);
  QComboBox* editor() const { return m_editor; }
public slots:
  void commit(const QString& text);
protected:
  void update(const QVariant& value) override;
private:
  QDPropertyComboInt* m_kind;
  QComboBox* m_editor = nullptr;
};

// The editor of boolean and yes/no properties.
class QDPropertyBoolWidget : public QDPropertyWidget {
  Q_OBJECT
public:
  QDPropertyBoolWidget(QDPropertyBool* property, QWidget* parent = nullptr, const char* name = nullptr);
  QComboBox* editor() const { return m_editor; }
public slots:
  void commit(int index) { commitValue(index != 0 ? 1 : 0); }
protected:
  void update(const QVariant& value) override;
private:
  QComboBox* m_editor = nullptr;
};

class QDPropertyLineEditWidget : public QDPropertyWidget {
  Q_OBJECT
public:
  QDPropertyLineEditWidget(QDPropertyLineEdit* property, QWidget* parent = nullptr, const char* name = nullptr);
  QLineEdit* editor() const { return m_editor; }
public slots:
  void commit(const QString& text) { commitValue(text); }
  void edit() override;
protected:
  void update(const QVariant& value) override;
private:
  QLineEdit* m_editor = nullptr;
};

class QDPropertyComboStringWidget : public QDPropertyWidget {
  Q_OBJECT
public:
  QDPropertyComboStringWidget(QDPropertyComboString* property, QWidget* parent = nullptr, const char* name = nullptr);
  QComboBox* editor() const { return m_editor; }
public slots:
  void commit(const QString& text);
protected:
  void update(const QVariant& value) override;
private:
  QDPropertyComboString* m_kind;
  QComboBox* m_editor = nullptr;
};

class QDPropertyPathItemWidget : public QDPropertyWidget {
  Q_OBJECT
public:
  QDPropertyPathItemWidget(QDPropertyPathItem* property, QWidget* parent = nullptr, const char* name = nullptr);
  QDPathItem* editor() const { return m_editor; }
public slots:
  // Stores the path relative to the property's base path when it has one.
  void commit(const QString& path);
protected:
  void update(const QVariant& value) override;
private:
  QDPropertyPathItem* m_kind;
  QDPathItem* m_editor = nullptr;
};

// The editor of list properties: a line of ","-separated texts.
class QDPropertyListBoxWidget : public QDPropertyWidget {
  Q_OBJECT
public:
  QDPropertyListBoxWidget(QDProperty* property, QWidget* parent = nullptr, const char* name = nullptr);
  QLineEdit* editor() const { return m_editor; }
public slots:
  void commit(const QString& text);
  virtual void commit(const QStringList& list) { commitValue(list); }
  void edit() override;
protected:
  void update(const QVariant& value) override;
  QLineEdit* m_editor = nullptr;
};

// The editor of path-list properties; paths are stored relative to the base path.
class QDPropertyPathBoxWidget : public QDPropertyListBoxWidget {
  Q_OBJECT
public:
  QDPropertyPathBoxWidget(QDPropertyPathBox* property, QWidget* parent = nullptr, const char* name = nullptr);
  using QDPropertyListBoxWidget::commit;
public slots:
  void commit(const QStringList& list) override;
  void edit() override;
private:
  QDPropertyPathBox* m_kind;
};

// Installs the editor factory of the property kinds (done when the widget
// library loads; callable again after QDProperty::setEditorFactory(nullptr)).
void installPropertyEditors();
