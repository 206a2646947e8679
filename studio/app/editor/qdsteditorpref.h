// The editor's preferences: font, tab length, the view's colours, the
// bracket balance switch and the user's syntax colour attributes, stored in
// the studio's settings group "EDITOR" and edited on two preference pages.
#pragma once

#include "project/qdstpreference.h"
#include "qdstsyntax.h"
#include "toolkit/qdres.h"

#include <QColor>
#include <QObject>

class QCheckBox;
class QComboBox;
class QDColorButton;
class QDSpinBox;
class QDstEditorPref;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QSpinBox;

// The "Editor" page: font, options and global colours.
class PrefGeneral : public PreferenceItem {
  Q_OBJECT
public:
  explicit PrefGeneral(QDstEditorPref* owner);
  QWidget* createWidget(QWidget* parent) override;
  void updateContents() override;
  void apply() override;
  void cancel() override {}
  void defaults() override;

public slots:
  void setBackground(QDColorButton*);
  void setSelected(QDColorButton*);
  void setInformation(QDColorButton*);
  void setError(QDColorButton*);
  void radNor(bool on);
  void radInf(bool on);
  void radErr(bool on);
  void fontChanged(int index);
  void fontSizeChanged(int size);

private:
  void preview();
  QDstEditorPref* m_owner;
  QComboBox* m_family = nullptr;
  QDSpinBox* m_size = nullptr;
  QCheckBox* m_detect = nullptr;
  QSpinBox* m_tab = nullptr;
  QLineEdit* m_preview = nullptr;
  QDColorButton *m_background = nullptr, *m_selected = nullptr, *m_information = nullptr, *m_error = nullptr;
  QRadioButton *m_normal = nullptr, *m_info = nullptr, *m_err = nullptr;
  QStringList m_families;
};

// The "Syntax Colors" page: colours and styles of each attribute.
class PrefAttribut : public PreferenceItem {
  Q_OBJECT
public:
  explicit PrefAttribut(QDstEditorPref* owner);
  ~PrefAttribut() override;
  QWidget* createWidget(QWidget* parent) override;
  void updateContents() override;
  void apply() override;
  void cancel() override {}
  void defaults() override;
  QList<QDstSyntaxAttribute*> defaultTable, storedTable, workingTable;
  QListWidget* list() const { return m_list; }

public slots:
  void setBold(bool on);
  void setItalic(bool on);
  void setUnderline(bool on);
  void setStrikeout(bool on);
  void setNormal(QDColorButton* button);
  void setSelected(QDColorButton* button);
  void setBackground(QDColorButton* button);
  void setSelectedBack(QDColorButton* button);
  void setFrame(int row);
  void setDefaultFrame();

private:
  QDstSyntaxAttribute* selectedAttribute() const;
  void preview();
  QDstEditorPref* m_owner;
  QListWidget* m_list = nullptr;
  QDColorButton *m_normalButton = nullptr, *m_selectedButton = nullptr;
  QCheckBox *m_bold = nullptr, *m_italic = nullptr, *m_underline = nullptr, *m_strike = nullptr;
  QLineEdit* m_preview = nullptr;
};

class QDstEditorPref : public QObject, public QDResProducer {
  Q_OBJECT
public:
  QDstEditorPref();
  ~QDstEditorPref() override;
  // Reads the studio's "EDITOR" group (or nothing for null).
  void fromResources(QDRes* editor);
  // A new "EDITOR" group (the name given is ignored).
  QDRes* toResources(const QByteArray& name = QByteArray()) override;
  // The "Editor" page, with "Syntax Colors" below it.
  PreferenceItem* preferenceSettings() const { return m_general; }
  PrefAttribut* attributePage() const { return m_attributes; }

  QString fontFamily() const { return m_fontFamily; }
  int fontSize() const { return m_fontSize; }
  int tabSize() const { return m_tabSize; }
  QColor backgroundColor() const { return m_background; }
  QColor selectedColor() const { return m_selected; }
  QColor informationColor() const { return m_information; }
  QColor errorColor() const { return m_error; }
  bool autodetectChar() const { return m_autodetect; }
  const QList<QDstSyntaxAttribute*>& attributes() const;
  // Puts every value back to its default.
  void setDefaults();

public slots:
  void setFontFamily(const QString& family) { m_fontFamily = family; }
  void setFontSize(const int& size) { m_fontSize = size; }
  void setTabSize(const int& size) { m_tabSize = size; }
  void setBackgroundColor(const QColor& color) { m_background = color; }
  void setSelectedColor(const QColor& color) { m_selected = color; }
  void setInformationColor(const QColor& color) { m_information = color; }
  void setErrorColor(const QColor& color) { m_error = color; }
  void setAutodetectChar(const bool& on) { m_autodetect = on; }

private:
  PrefGeneral* m_general;
  PrefAttribut* m_attributes;
  QString m_fontFamily;
  int m_fontSize = 8;
  int m_tabSize = 4;
  QColor m_background, m_selected, m_information, m_error;
  bool m_autodetect = false;
};

// Copies of a table of attributes.
QList<QDstSyntaxAttribute*> copyAttributes(const QList<QDstSyntaxAttribute*>& table);
