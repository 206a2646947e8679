// The test-process monitor's data: curves loaded from the database, events,
// the time windows of the scale and zoom commands, the calendar of the chart
// and the spreadsheet export. No widget here.
#pragma once

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPolygon>
#include <QString>
#include <QStringList>

#include <functional>

class StudioInterface;

// A dictionary that iterates in insertion order.
template <typename V>
class TPMOrderedDict {
public:
  bool contains(const QString& key) const { return m_values.contains(key); }
  V* find(const QString& key) { return m_values.contains(key) ? &m_values[key] : nullptr; }
  const V* find(const QString& key) const { return m_values.contains(key) ? &m_values.find(key).value() : nullptr; }
  V& insert(const QString& key, V value) {
    if (!m_values.contains(key)) m_keys.append(key);
    return m_values[key] = std::move(value);
  }
  V& operator[](const QString& key) {
    if (!m_values.contains(key)) insert(key, V());
    return m_values[key];
  }
  const QStringList& keys() const { return m_keys; }
  int size() const { return static_cast<int>(m_keys.size()); }
  void clear() {
    m_keys.clear();
    m_values.clear();
  }

private:
  QStringList m_keys;
  QHash<QString, V> m_values;
};

// One field of one database as points over time: x the seconds from the view
// start, y minus the field's total.
class TPMCurve : public QObject {
  Q_OBJECT
public:
  // Loads field `field` of the database <key without its field count>.<user>.<count>
  // in `dbDir`; `start` and `end` give the view length and come back moved to the first record.
  TPMCurve(const QString& dbDir, const QString& key, int field, int count, const QString& user, QDateTime& start,
           QDateTime& end, StudioInterface* studio = nullptr);
  // Replaces the values by percentages of the reference's values.
  void makeRelative(const TPMCurve& reference);
  // Moves every point by -shift seconds and sets the dates to the window.
  void rebase(qint64 shift, const QDateTime& start, const QDateTime& end, bool setSpan);
  bool hasPoints() const { return loaded; }

  QPolygon points;
  bool loaded = false;
  double span = 0;
  double scaleTop = 0;
  double minValue = 0;
  double maxValue = 0;
  double drawnWidth = 0;
  double drawnHeight = 0;
  QString measureName;
  int fieldCount = 0;
  int fieldNumber = 0;
  QString user;
  QString dbDir;
  QDateTime firstDate;
  QDateTime lastDate;
  bool relative = false;
  QColor colour;
  bool customColour = false;
  bool zeroBasedScale = false;
};

// A dated, labelled event of the chart.
struct TPMEvent {
  TPMEvent(const QDate& d, const QString& l, bool v) : date(d), label(l), visible(v) {}
  QDate date;
  QString label;
  bool visible;
  QColor colour;
  bool customColour = false;
};

// Seconds from 1970-01-01 00:00 to a local date and time, both as calendar time.
qint64 tpmTimeValue(const QDateTime& local);
// The local date and time of such a number.
QDateTime tpmFromTimeValue(qint64 value);
// The colour after `c` in red, green, blue, cyan, magenta, yellow (red after any other).
QColor tpmNextColour(const QColor& c);

// The time windows of the Scale entries around the middle of a window.
enum class TPMScale { Year, Month, Hour };
void tpmScaleWindow(TPMScale scale, QDateTime& start, QDateTime& end);
// The zoom commands on a window; false when the window stays as it was.
bool tpmZoomIn(QDateTime& start, QDateTime& end, int& zoomInShift);
bool tpmZoomOut(QDateTime& start, QDateTime& end, int& zoomInShift);

// The week number of a band of the week calendar: `first` the number of
// the first band or the previous band's number plus one.
int tpmFirstWeekNumber(const QDate& monday);
int tpmNextWeekNumber(int previous, const QDate& monday);

// One box of the calendar: a band (with its column across the plot) or a period.
struct TPMCalendarBox {
  bool period = false;
  double x = 0;      // from the plot's left end
  double width = 0;  // B, the width of the box before the frame pixel
  QString label;
  bool odd = false;
};
// The unit of the calendar of a range: 0 hours, 1 days, 2 weeks, 3 months, 4 none (above 1000 days).
int tpmCalendarUnit(const QDateTime& start, const QDateTime& end);
// The boxes of the band row then of the period row for a plot `plotWidth` wide;
// `narrowWeek` asks for the short week labels.
QList<TPMCalendarBox> tpmCalendar(double plotWidth, const QDateTime& start, const QDateTime& end,
                                  const std::function<bool(double weekPixels)>& narrowWeek = {});

// The spreadsheet rows of the curves of a window ending at `end`, one per instant.
QByteArray tpmExportRows(const QList<TPMCurve*>& curves, const QDateTime& start, const QDateTime& end);
