// Text styles (font and colours of one kind of displayed text, kept in
// resource files) with their editor panel, and the small widgets it uses:
// the colour button, the digital watch, the size spin box, the shadow frame.
#pragma once

#include <QColor>
#include <QFont>
#include <QLCDNumber>
#include <QList>
#include <QPushButton>
#include <QSpinBox>
#include <QString>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QListWidget;
class QDRes;
class QDResGroup;

// A push button that shows a colour and lets the user choose another.
class QDColorButton : public QPushButton {
  Q_OBJECT
public:
  explicit QDColorButton(QWidget* parent = nullptr, const char* name = nullptr);
  QColor color() const { return m_color; }
  // Stores a new colour and, unless silent, emits colorChanged.
  void setColor(const QColor& color, bool silent = false);
  void setColor(const QColor* color, bool silent = false);

signals:
  void colorChanged(QDColorButton* button);

protected:
  void paintEvent(QPaintEvent* event) override;

private slots:
  void openDialog();

private:
  QColor m_color = Qt::black;
};

// The elapsed time of a running job, as hh:mm:ss.
class QDDigitalWatch : public QLCDNumber {
  Q_OBJECT
public:
  explicit QDDigitalWatch(QWidget* parent = nullptr, const char* name = nullptr);
  int elapsed() const { return m_seconds; }

public slots:
  void reset();
  void start();
  void stop();

protected:
  void timerEvent(QTimerEvent* event) override;
  void mousePressEvent(QMouseEvent*) override {}

private slots:
  void showTime();

private:
  int m_seconds = 0;
  int m_ticks = 0;
  int m_timer = -1;
};

// A spin box that steps through a list of allowed values (the standard
// font sizes by default).
class QDSpinBox : public QSpinBox {
  Q_OBJECT
public:
  explicit QDSpinBox(QWidget* parent = nullptr, const char* name = nullptr);
  // Replaces the allowed values (ascending, not empty).
  void setList(const QList<int>& values);
  // Shows a value; the cursor goes to the first allowed value not below it.
  void initVal(int value);
  // The allowed value at the cursor.
  int value() const;
  void stepBy(int steps) override;

private:
  QList<int> m_values;
  int m_cursor = 0;
};

// A frame that shows one child widget with a hatched shadow at its right
// and bottom edges.
class QDShadowWidget : public QWidget {
  Q_OBJECT
public:
  explicit QDShadowWidget(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
  ~QDShadowWidget() override;
  void setShadowWidth(int width) { m_shadow = width; }
  void setMax(int width, int height);
  void setWidget(QWidget* child);
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QPixmap* m_background = nullptr;
  int m_shadow = 6;
  QGridLayout* m_layout;
  QWidget* m_child = nullptr;
  int m_maxWidth = -1;
  int m_maxHeight = -1;
};

// The font and colours of one kind of text.
class QDStyle {
public:
  QString name() const { return m_name; }
  void setName(const QString& name) { m_name = name; }
  QString label() const { return m_label; }
  void setLabel(const QString& label) { m_label = label; }
  QFont font() const { return m_font; }
  void setFont(const QFont& font) { m_font = font; }
  QColor background() const { return m_background; }
  void setBackground(const QColor& color) { m_background = color; }
  QColor foreground() const { return m_foreground; }
  void setForeground(const QColor& color) { m_foreground = color; }
  // The resource group of the style (label, font, foreground, background),
  // owned by the caller; invalid colours are written black.
  QDResGroup* toResources() const;
  // Takes the fields a resource group holds; other entries are ignored.
  void fromResources(QDRes* entry);

private:
  QString m_name;
  QString m_label;
  QFont m_font;
  QColor m_background;
  QColor m_foreground;
};

// The style editor panel: the style labels on the left; font, colours,
// attributes and a preview of the selected style on the right. Every change
// lands in the caller's style at once.
class QDStyleEditor : public QWidget {
  Q_OBJECT
public:
  explicit QDStyleEditor(QWidget* parent = nullptr, const char* name = nullptr, bool unused = false,
                         Qt::WindowFlags flags = {});
  // Takes the styles (not copies) and selects the first row.
  void setStyles(const QList<QDStyle*>& styles);
  QList<QDStyle*> styles() const { return m_styles; }
  QDStyle* currentStyle() const { return m_current; }
  QListWidget* styleList() const { return m_list; }
  QCheckBox* boldBox() const { return m_bold; }
  QCheckBox* italicBox() const { return m_italic; }
  QCheckBox* underlineBox() const { return m_underline; }
  QComboBox* familyBox() const { return m_family; }
  QDSpinBox* sizeBox() const { return m_size; }
  QDColorButton* foregroundButton() const { return m_fore; }
  QDColorButton* backgroundButton() const { return m_back; }
  QLineEdit* preview() const { return m_preview; }

signals:
  void modified(QDStyle* style);

private slots:
  void setBold(bool on);
  void setItalic(bool on);
  void setUnderline(bool on);
  void setForeground(QDColorButton* button);
  void setBackground(QDColorButton* button);
  void selectStyle(int row);
  void fontChanged(int index);
  void fontSizeChanged(int value);

private:
  void connectChanges(bool on);
  void changed();

  QList<QDStyle*> m_styles;
  QList<QDStyle*> m_rowStyles;
  QStringList m_families;
  QDStyle* m_current = nullptr;
  QWidget* m_detail;
  QListWidget* m_list;
  QDColorButton *m_fore, *m_back;
  QCheckBox *m_bold, *m_italic, *m_underline;
  QLineEdit* m_preview;
  QComboBox* m_family;
  QDSpinBox* m_size;
};
