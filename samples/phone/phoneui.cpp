// The handset widget.
#include "samples/phone/phoneui.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace {

struct KeyArea {
  PhoneUI::Button button;
  char key;
  QRect area;  // left, top, right, bottom, edges included
};

QRect edges(int left, int top, int right, int bottom) {
  return QRect(QPoint(left, top), QPoint(right, bottom));
}

// In the order points are tested.
const KeyArea kKeys[] = {
    {PhoneUI::Up, 'U', edges(77, 160, 109, 176)},    {PhoneUI::Down, 'D', edges(77, 180, 109, 196)},
    {PhoneUI::Ok, 'O', edges(134, 170, 166, 186)},   {PhoneUI::Clear, 'C', edges(28, 170, 60, 186)},
    {PhoneUI::Key1, '1', edges(28, 213, 60, 229)},   {PhoneUI::Key2, '2', edges(77, 213, 109, 229)},
    {PhoneUI::Key3, '3', edges(134, 213, 166, 229)}, {PhoneUI::Key4, '4', edges(28, 245, 60, 261)},
    {PhoneUI::Key5, '5', edges(77, 245, 109, 261)},  {PhoneUI::Key6, '6', edges(134, 245, 166, 261)},
    {PhoneUI::Key7, '7', edges(28, 277, 60, 293)},   {PhoneUI::Key8, '8', edges(77, 277, 109, 293)},
    {PhoneUI::Key9, '9', edges(134, 277, 166, 293)}, {PhoneUI::Key0, '0', edges(77, 310, 109, 326)},
};

QLabel* display_line(QWidget* parent, const char* name, int y, Qt::Alignment alignment) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setGeometry(40, y, 111, 20);
  label->setAlignment(alignment);
  label->setAutoFillBackground(true);
  QPalette palette = label->palette();
  palette.setColor(QPalette::Window, QColor(154, 178, 138));
  palette.setColor(QPalette::WindowText, Qt::black);
  label->setPalette(palette);
  return label;
}

}  // namespace

PhoneUI::PhoneUI(QWidget* parent) : QFrame(parent), m_picture(QStringLiteral(":/cell.png")) {
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::white);
  setPalette(palette);
  setMinimumSize(195, 357);
  m_line1 = display_line(this, "line1", 90, Qt::AlignHCenter | Qt::AlignTop);
  m_line2 = display_line(this, "line2", 110, Qt::AlignLeft | Qt::AlignTop);
}

PhoneUI::Button PhoneUI::buttonAt(const QPoint& point) {
  for (const KeyArea& k : kKeys)
    if (k.area.contains(point)) return k.button;
  return None;
}

char PhoneUI::keyOf(Button button) {
  for (const KeyArea& k : kKeys)
    if (k.button == button) return k.key;
  return '\0';
}

PhoneUI::Button PhoneUI::buttonOf(char key) {
  for (const KeyArea& k : kKeys)
    if (k.key == key) return k.button;
  return None;
}

QPoint PhoneUI::centreOf(Button button) {
  for (const KeyArea& k : kKeys)
    if (k.button == button) return k.area.center();
  return {};
}

void PhoneUI::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter painter(this);
  painter.drawPixmap(0, 0, m_picture);
}

void PhoneUI::mouseReleaseEvent(QMouseEvent* event) {
  Button button = buttonAt(event->position().toPoint());
  if (button != None) emit buttonClicked(button);
}
