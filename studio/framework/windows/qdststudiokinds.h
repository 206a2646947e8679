// The setting kinds that only make sense inside a project: the installed
// target package, the build steps with their editor, and paths relative to
// the project. The settings loader makes them, with the map, rule-file and
// tested-component kinds, once this library is loaded.
#pragma once

#include "toolkit/qdpropertystore.h"
#include "toolkit/qdpropertywidgets.h"

class QLineEdit;

// A choice among the installed target packages, by name.
class QDStPropertyTargetPackage : public QDPropertyMapComboString {
public:
  using QDPropertyMapComboString::QDPropertyMapComboString;
  // Every installed package, refilled at each call (shared by all such settings).
  const QMap<QString, QString>& content() const override;
  void insertItem(const QString&, const QString&) override {}
};

// The bits of the build phases and analyses of a node build (`executionFlag`).
class QDStPropertyBuildOption : public QDPropertyMapInt {
public:
  explicit QDStPropertyBuildOption(const QString& tag) : QDPropertyMapInt(tag, 0, 0xffff00, 1) {}
  QString displayValue() override { return displayValue(value().toInt()); }
  // "No steps"/"All steps"/the steps, then the code insertion, "Metrics", "Debug", "Code Review", joined by "+".
  static QString displayValue(int flags);
  QWidget* createEditor(QWidget* parent) override;
};

class QDStPropertyBuildOptionWidget : public QDPropertyWidget {
  Q_OBJECT
public:
  QDStPropertyBuildOptionWidget(QDProperty* property, QWidget* parent = nullptr, const char* name = nullptr);
  QLineEdit* lineEdit() const { return m_text; }

public slots:
  void commit(int flags);
  void edit() override;

protected:
  void update(const QVariant& value) override;

private:
  QLineEdit* m_text;
};

// The project's directory when the preferences keep relative paths and the setting belongs to a node's configuration.
QString projectBasePath(QDPropertyStore* store);

class QDStPropertyProjectPathItem : public QDPropertyMapPathItem {
public:
  using QDPropertyMapPathItem::QDPropertyMapPathItem;
  QString basePath() override { return projectBasePath(propertyStore()); }
};

class QDStPropertyProjectPathBox : public QDPropertyMapPathBox {
public:
  using QDPropertyMapPathBox::QDPropertyMapPathBox;
  QString basePath() override { return projectBasePath(propertyStore()); }
};
