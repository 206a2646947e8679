// The studio's icons: built-in images fetched by name, image files found in
// registered directories, both kept in Qt's pixmap cache; and the LED light.
#pragma once

#include <QLabel>
#include <QPixmap>
#include <QStringList>

// The pixmap cached under `name`; when the cache has none it is built from
// the XPM data, or, without data, drawn as the built-in image of that name
// ("folder_xpm", "new_xpm", "uparrow" ...), and cached under the name.
QPixmap GETPIX(const QString& name, const char* const* xpm = nullptr);

// The names of the built-in images.
QStringList builtinPixmapNames();

// Image files found by name in registered directories.
class QDPixmapCenter {
public:
  // Appends an existing directory (a warning for another).
  void insertDirectory(const QString& directory);
  // The name itself when it is an existing file, else the first registered
  // directory's file of that name, else null.
  QString getPathByFileName(const QString& fileName) const;
  // The image of a file, cached under its path; null when it does not exist.
  QPixmap getPixmapByFilePath(const QString& path, const char* format = nullptr,
                              Qt::ImageConversionFlags flags = Qt::AutoColor);

private:
  QStringList m_directories;
};

// A small light, on (green) or off, optionally blinking.
class QDLed : public QLabel {
  Q_OBJECT
public:
  explicit QDLed(QWidget* parent = nullptr, const char* name = nullptr);
  bool isLit() const { return m_lit; }

public slots:
  void setOn(bool on) { setOn(on, -1); }
  // Blinks with the period (ms) when on and the period is above 0.
  void setOn(bool on, int blink);

protected:
  void timerEvent(QTimerEvent* event) override;

private:
  void showLed(bool on);
  QPixmap m_on, m_off;
  int m_timer = -1;
  bool m_phase = false;
  bool m_lit = false;
};
