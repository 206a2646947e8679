// Built-in icons (drawn once, then cached), the pixmap centre and the LED.
#include "toolkit/qdpixmap.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QTimerEvent>

namespace {

enum Shape { Folder, FolderOpen, Page, Box, Circle, Up, Down, Plus, Cross, Check, Play, Stop, Gear, Letters };

struct Icon {
  const char* name;
  Shape shape;
  QRgb colour;
  const char* letters;
};

// The built-in images: a shape, a colour and, for some, one or two letters.
const Icon kIcons[] = {
    {"activate_xpm", Check, 0x2e8b57, ""},        {"advanced_xpm", Gear, 0x6a5acd, ""},
    {"application_xpm", Box, 0x4682b4, "A"},      {"arrows_xpm", Plus, 0x505050, ""},
    {"bad_xpm", Cross, 0xcc2222, ""},             {"build_xpm", Gear, 0xb8860b, ""},
    {"case_non_sensitive_xpm", Letters, 0x808080, "aa"}, {"case_sensitive_xpm", Letters, 0x202020, "Aa"},
    {"class_and_method_xpm", Box, 0x8b4513, "Cm"}, {"class_private_xpm", Box, 0xa0522d, "C-"},
    {"class_protected_xpm", Box, 0xcd853f, "C#"}, {"class_xpm", Box, 0x8b4513, "C"},
    {"clean_xpm", Cross, 0x708090, ""},           {"copy_xpm", Page, 0x4169e1, ""},
    {"delete_xpm", Cross, 0xb22222, ""},          {"edit_xpm", Letters, 0x4169e1, "E"},
    {"execute_xpm", Play, 0x228b22, ""},          {"expertmode_xpm", Gear, 0x8b0000, ""},
    {"file_xpm", Page, 0x808080, ""},             {"folder_xpm", Folder, 0xdaa520, ""},
    {"folderclosed_xpm", Folder, 0xdaa520, ""},   {"folderopened_xpm", FolderOpen, 0xdaa520, ""},
    {"forbidden_xpm", Stop, 0xcc0000, ""},        {"function_xpm", Letters, 0x006400, "f"},
    {"good_xpm", Check, 0x22aa22, ""},            {"icon2_xpm", Folder, 0x4682b4, ""},
    {"icon2", Folder, 0x4682b4, ""},              {"integratedfile_xpm", Page, 0x2e8b57, ""},
    {"javatesting_xpm", Box, 0xd2691e, "J"},      {"ledgreen_xpm", Circle, 0x00d000, ""},
    {"ledoff_xpm", Circle, 0x305030, ""},         {"library_xpm", Box, 0x556b2f, "L"},
    {"libraryref_xpm", Box, 0x6b8e23, "Lr"},      {"make_xpm", Gear, 0x696969, ""},
    {"method_private_xpm", Circle, 0xa0522d, ""}, {"method_protected_xpm", Circle, 0xcd853f, ""},
    {"namespace_xpm", Letters, 0x483d8b, "N"},    {"newProject_xpm", Plus, 0x1e90ff, ""},
    {"new_xpm", Plus, 0x228b22, ""},              {"nobuild_xpm", Cross, 0x999999, ""},
    {"hexorin_xpm", Box, 0x800080, "H"},          {"open_xpm", FolderOpen, 0xdaa520, ""},
    {"package_spec_xpm", Box, 0x2f4f4f, "Ps"},    {"package_xpm", Box, 0x2f4f4f, "P"},
    {"project_xpm", Box, 0x1e90ff, "P"},          {"referencefile_xpm", Page, 0x9370db, ""},
    {"reportonly_xpm", Page, 0x20b2aa, "R"},      {"save_xpm", Box, 0x1e3f8f, "S"},
    {"script_tag_xpm", Letters, 0x8b008b, "#"},   {"select_file_xpm", Check, 0x4682b4, ""},
    {"selectall_xpm", Check, 0x006400, ""},       {"settings_xpm", Gear, 0x4682b4, ""},
    {"sort_asc_xpm", Up, 0x505050, ""},           {"stop_xpm", Stop, 0xcc0000, ""},
    {"stopped_xpm", Stop, 0x996600, ""},          {"structure_xpm", Box, 0x5f9ea0, "{}"},
    {"gravenel_xpm", Box, 0x006060, "G"},         {"test_xpm", Check, 0x2e8b57, ""},
    {"testgroup_xpm", Folder, 0x2e8b57, ""},      {"testscript_xpm", Page, 0x2e8b57, "T"},
    {"tpmmini_xpm", Box, 0xff8c00, "M"},          {"typicalmode_xpm", Gear, 0x2e8b57, ""},
    {"brenvik_xpm", Box, 0x8b0000, "B"},          {"unselect_file_xpm", Cross, 0x4682b4, ""},
    {"unselectall_xpm", Cross, 0x006400, ""},     {"user_xpm", Circle, 0xf4a460, ""},
    {"virtualtester_xpm", Box, 0x9932cc, "V"},    {"waiting_xpm", Circle, 0xffd700, ""},
    {"white_xpm", Box, 0xffffff, ""},             {"uparrow", Up, 0x303030, ""},
    {"downarrow", Down, 0x303030, ""},
};

QPixmap draw(const Icon& icon) {
  QPixmap pix(16, 16);
  pix.fill(Qt::transparent);
  QPainter p(&pix);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor c(icon.colour);
  p.setPen(QPen(c.darker(160), 1));
  p.setBrush(c);
  switch (icon.shape) {
    case Folder:
      p.drawRect(1, 4, 14, 10);
      p.drawRect(1, 2, 6, 2);
      break;
    case FolderOpen:
      p.drawRect(1, 3, 12, 11);
      p.setBrush(c.lighter(130));
      p.drawPolygon(QPolygon({QPoint(3, 7), QPoint(15, 7), QPoint(13, 14), QPoint(1, 14)}));
      break;
    case Page:
      p.setBrush(Qt::white);
      p.drawRect(3, 1, 10, 14);
      p.setPen(c);
      for (int y = 4; y < 14; y += 3) p.drawLine(5, y, 11, y);
      break;
    case Box: p.drawRoundedRect(1, 1, 14, 14, 3, 3); break;
    case Circle: p.drawEllipse(2, 2, 12, 12); break;
    case Up: p.drawPolygon(QPolygon({QPoint(8, 2), QPoint(14, 12), QPoint(2, 12)})); break;
    case Down: p.drawPolygon(QPolygon({QPoint(2, 4), QPoint(14, 4), QPoint(8, 14)})); break;
    case Plus:
      p.drawRect(6, 2, 4, 12);
      p.drawRect(2, 6, 12, 4);
      break;
    case Cross:
      p.setPen(QPen(c, 3));
      p.drawLine(3, 3, 13, 13);
      p.drawLine(13, 3, 3, 13);
      break;
    case Check:
      p.setPen(QPen(c, 3));
      p.drawLine(2, 8, 6, 12);
      p.drawLine(6, 12, 14, 3);
      break;
    case Play: p.drawPolygon(QPolygon({QPoint(3, 2), QPoint(14, 8), QPoint(3, 14)})); break;
    case Stop: p.drawRect(3, 3, 10, 10); break;
    case Gear:
      p.drawEllipse(2, 2, 12, 12);
      p.setBrush(Qt::white);
      p.drawEllipse(6, 6, 4, 4);
      break;
    case Letters: break;
  }
  if (*icon.letters) {
    QFont f = p.font();
    f.setPixelSize(icon.shape == Letters ? 12 : 9);
    f.setBold(true);
    p.setFont(f);
    p.setPen(icon.shape == Letters ? c : QColor(Qt::white));
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString::fromLatin1(icon.letters));
  }
  return pix;
}

}  // namespace

QStringList builtinPixmapNames() {
  QStringList names;
  for (const Icon& i : kIcons) names << QString::fromLatin1(i.name);
  return names;
}

QPixmap GETPIX(const QString& name, const char* const* xpm) {
  QPixmap pix;
  if (QPixmapCache::find(name, &pix)) return pix;
  if (xpm) {
    pix = QPixmap(xpm);
  } else {
    for (const Icon& icon : kIcons)
      if (name == QLatin1String(icon.name)) pix = draw(icon);
  }
  if (!pix.isNull()) QPixmapCache::insert(name, pix);
  return pix;
}

void QDPixmapCenter::insertDirectory(const QString& directory) {
  if (QFileInfo(directory).isDir())
    m_directories.append(directory);
  else
    qWarning("'%s' directory doesn't exists : Pixmap Center", qPrintable(directory));
}

QString QDPixmapCenter::getPathByFileName(const QString& fileName) const {
  if (QFileInfo::exists(fileName)) return fileName;
  for (const QString& dir : m_directories) {
    const QFileInfo candidate(QDir(dir).absoluteFilePath(fileName));
    if (candidate.exists()) return candidate.absoluteFilePath();
  }
  return QString();
}

QPixmap QDPixmapCenter::getPixmapByFilePath(const QString& path, const char* format, Qt::ImageConversionFlags flags) {
  QPixmap pix;
  if (QPixmapCache::find(path, &pix)) return pix;
  if (!QFileInfo::exists(path) || !pix.load(path, format, flags)) return QPixmap();
  QPixmapCache::insert(path, pix);
  return pix;
}

QDLed::QDLed(QWidget* parent, const char* name)
    : QLabel(parent), m_on(GETPIX(QStringLiteral("ledgreen_xpm"))), m_off(GETPIX(QStringLiteral("ledoff_xpm"))) {
  if (name) setObjectName(QString::fromLatin1(name));
  setOn(false, -1);
  m_phase = false;
}

void QDLed::setOn(bool on, int blink) {
  if (m_timer != -1) {
    killTimer(m_timer);
    m_timer = -1;
  }
  if (!on) m_phase = false;
  if (on && blink > 0) m_timer = startTimer(blink);
  showLed(on);
}

void QDLed::timerEvent(QTimerEvent* event) {
  if (event->timerId() != m_timer) return;
  m_phase = !m_phase;
  showLed(m_phase);
}

void QDLed::showLed(bool on) {
  m_lit = on;
  setPixmap(on ? m_on : m_off);
}
