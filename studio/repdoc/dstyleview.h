// The style editor of report documents (the preference page on which the
// viewers let the user change the font and colours of named styles) and
// the storage of one style in a settings group.
#pragma once

#include "ditem.h"

#include <QFontDatabase>
#include <QList>
#include <QListWidgetItem>
#include <QMap>
#include <QStringList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QDColorButton;
class QDSpinBox;
class QDRes;
class QDResGroup;

using DStyleList = QList<DStyle*>;
// The display name of each style name.
using DStyleViewTranslation = QMap<QString, QString>;

// One style of the list with its pending (not yet applied) and applied edits.
class QDDListBoxItem : public QListWidgetItem {
public:
  QDDListBoxItem(DStyle* style, const QString& text) : QListWidgetItem(text), m_style(style) {}
  DStyle* style() const { return m_style; }
  DFont* pendingFont = nullptr;
  DColor* pendingFore = nullptr;
  DColor* pendingBack = nullptr;
  DFont* appliedFont = nullptr;
  DColor* appliedFore = nullptr;
  DColor* appliedBack = nullptr;

private:
  DStyle* m_style;
};

class DStyleView : public QWidget {
  Q_OBJECT
public:
  // `styleNames` limits the styles shown (all when empty).
  explicit DStyleView(const QStringList& styleNames = QStringList(), QWidget* parent = nullptr,
                      const char* name = nullptr, bool unused = false, Qt::WindowFlags flags = {});
  void setStyleNameTranslation(const DStyleViewTranslation& translation) { m_translation = translation; }
  DStyleViewTranslation styleNameTranslation() const { return m_translation; }
  // The changed styles as a settings group (tagged "STYLES" when `name` is null).
  QDResGroup* toResources(const char* name = nullptr) const;
  void fromResources(QDRes* resources, const char* name = nullptr);

  QListWidget* styleList() const { return m_list; }
  QDDListBoxItem* itemAt(int row) const;
  QComboBox* fontBox() const { return m_fontBox; }
  QDSpinBox* sizeBox() const { return m_sizeBox; }
  QCheckBox* boldBox() const { return m_bold; }
  QCheckBox* italicBox() const { return m_italic; }
  QCheckBox* underlineBox() const { return m_underline; }
  QCheckBox* dashedBox() const { return m_dashed; }
  QDColorButton* foregroundButton() const { return m_fore; }
  QDColorButton* backgroundButton() const { return m_back; }
  QLineEdit* preview() const { return m_preview; }
  // The display form of a font family ("abc-def" shows as "Def [abc]").
  static QString familyDisplayName(const QString& family);

public slots:
  void initVal(DStyleList& styles);
  void updateStyles();
  void updateDialog();
  void setFrame(int index);
  void setBold(bool on);
  void setItalic(bool on);
  void setUnderline(bool on);
  void setDashed(bool on);
  void setForeground(QDColorButton* button);
  void setBackground(QDColorButton* button);
  void updateFamilies(const QString& family);
  void fontChanged(int index);
  void fontSizeChanged(int size);

protected:
  QString translatedStyleName(DStyle* style) const;

private:
  void connectUpdate();
  void disconnectUpdate();
  QList<QDDListBoxItem*> selectedItems() const;
  DFont* editedFont(QDDListBoxItem* item) const;
  void setFlag(int bit, bool on);
  void showFontFlags(int flags);

  QLabel* m_stylesLabel;
  QListWidget* m_list;
  QGroupBox* m_colorBox;
  QDColorButton* m_fore;
  QDColorButton* m_back;
  QGroupBox* m_attributes;
  QCheckBox *m_bold, *m_italic, *m_underline, *m_dashed;
  QLineEdit* m_preview;
  QComboBox* m_fontBox;
  QDSpinBox* m_sizeBox;
  QStringList m_filter;
  QStringList m_families;
  QWidget* m_panel;
  bool m_familiesLoaded = false;
  DStyleViewTranslation m_translation;
};

// One style in a settings group, and back.
class DStyleSerialize {
public:
  static QDResGroup* styleToResources(const char* groupName, DStyle* style);
  static void styleFromResources(QDResGroup* group, DStyle* style);
};
