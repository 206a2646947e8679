// PhoneUI: the handset picture with its two display lines; a click on a key
// area gives the key's button.
#pragma once

#include <QFrame>
#include <QPixmap>

class QLabel;

class PhoneUI : public QFrame {
  Q_OBJECT
 public:
  enum Button {
    None = 0, Ok = 1, Clear = 2, Up = 3, Down = 4,
    Key0 = 5, Key1 = 6, Key2 = 7, Key3 = 8, Key4 = 9, Key5 = 10, Key6 = 11, Key7 = 12, Key8 = 13, Key9 = 14
  };
  Q_ENUM(Button)

  explicit PhoneUI(QWidget* parent = nullptr);
  // The button whose key area holds the point (edges included), or None.
  static Button buttonAt(const QPoint& point);
  // The key character a button gives the phone model ('\0' for None).
  static char keyOf(Button button);
  // The button of a key character, or None.
  static Button buttonOf(char key);
  // The centre of a button's key area.
  static QPoint centreOf(Button button);
  QLabel* line1() const { return m_line1; }
  QLabel* line2() const { return m_line2; }

 signals:
  void buttonClicked(PhoneUI::Button button);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QPixmap m_picture;
  QLabel* m_line1;
  QLabel* m_line2;
};
