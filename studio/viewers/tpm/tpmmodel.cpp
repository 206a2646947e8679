// Curves, events, time windows, the calendar and the export of the
// test-process monitor.
#include "tpmmodel.h"

#include "tpmui.h"

#include "project/qdstplugin.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QTimeZone>

#include <cmath>
#include <map>

namespace {

QString trCurve(const char* text, const char* comment = nullptr) {
  return QCoreApplication::translate("TPMCurve", text, comment);
}

uint32_t word(const char* bytes, int index) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes) + 4 * index;
  return b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24;
}

int daysBetween(const QDateTime& a, const QDateTime& b) {
  return static_cast<int>(a.date().daysTo(b.date()));
}

}  // namespace

TPMCurve::TPMCurve(const QString& dir, const QString& key, int field, int count, const QString& usr, QDateTime& start,
                   QDateTime& end, StudioInterface* studio) {
  setObjectName(QStringLiteral("TPMCurve"));
  const QString number = QString::number(count);
  const qsizetype at = key.lastIndexOf(number);
  const QString measure = at >= 0 ? key.left(at) : key;
  const QString path = dir + u'/' + measure + u'.' + usr + u'.' + number + QStringLiteral(".tpm");
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    TPMShowWarning(trCurve("Can't open file: %1\n", "%1 is a file name").arg(path));
    return;
  }
  loaded = true;
  measureName = measure + number;
  fieldCount = count;
  fieldNumber = field;
  user = usr;
  dbDir = dir;
  span = static_cast<double>(start.secsTo(end));
  const qint64 recordBytes = 8 * static_cast<qint64>(count) + 8;
  const qint64 records = file.size() / recordBytes;
  if (studio)
    studio->beginProgress(static_cast<int>(records), trCurve("TPM Processing...", "Progress Message"),
                          trCurve("&Stop Loading"), 0, true);
  QDateTime origin;
  qint64 originSecs = 0;
  // Records are read in blocks of whole records.
  const qint64 perBlock = std::max<qint64>(1, 65536 / recordBytes);
  QByteArray block;
  points.reserve(static_cast<int>(records));
  for (qint64 read = 0; read < records;) {
    block = file.read(perBlock * recordBytes);
    const qint64 got = block.size() / recordBytes;
    if (got == 0) break;
    for (qint64 r = 0; r < got; ++r) {
      const char* rec = block.constData() + r * recordBytes;
      const uint32_t v = word(rec, 2 * field + 1);
      const qint64 time = word(rec, 0);
      if (!origin.isValid()) {
        origin = QDateTime::fromSecsSinceEpoch(time);
        originSecs = time;
        minValue = maxValue = v;
      }
      maxValue = std::max(maxValue, static_cast<double>(v));
      minValue = std::min(minValue, static_cast<double>(v));
      points.append(QPoint(static_cast<int>(time - originSecs), -static_cast<int32_t>(v)));
    }
    read += got;
    if (studio) studio->advanceProgress(static_cast<int>(read));
  }
  firstDate = origin;
  start = origin;
  lastDate = origin.isValid() ? origin.addSecs(static_cast<qint64>(span)) : QDateTime();
  end = lastDate;
  scaleTop = maxValue;
  if (studio) studio->endProgress();
}

void TPMCurve::makeRelative(const TPMCurve& reference) {
  for (int i = 0; i < points.size(); ++i) {
    // A shorter reference gives 0 where it has no point.
    const int ry = i < reference.points.size() ? reference.points[i].y() : 0;
    points[i].setY(ry == 0 ? 0 : -static_cast<int>(static_cast<double>(points[i].y()) / ry * 100));
  }
  if (reference.maxValue != 0) {
    maxValue = maxValue / reference.maxValue * 100;
    minValue = minValue / reference.maxValue * 100;
  } else {
    maxValue = minValue = 0;
  }
  relative = true;
  scaleTop = 100;
}

void TPMCurve::rebase(qint64 shift, const QDateTime& start, const QDateTime& end, bool setSpan) {
  for (QPoint& p : points) p.setX(static_cast<int>(p.x() - shift));
  if (setSpan) span = static_cast<double>(start.secsTo(end));
  firstDate = start;
  lastDate = end;
}

qint64 tpmTimeValue(const QDateTime& local) {
  return QDateTime(local.date(), local.time(), Qt::UTC).toSecsSinceEpoch();
}

QDateTime tpmFromTimeValue(qint64 value) {
  const QDateTime utc = QDateTime::fromSecsSinceEpoch(value, Qt::UTC);
  return QDateTime(utc.date(), utc.time());
}

QColor tpmNextColour(const QColor& c) {
  static const QList<QColor> cycle{Qt::red, Qt::green, Qt::blue, Qt::cyan, Qt::magenta, Qt::yellow};
  const qsizetype at = cycle.indexOf(c);
  return at < 0 ? QColor(Qt::red) : cycle[(at + 1) % cycle.size()];
}

void tpmScaleWindow(TPMScale scale, QDateTime& start, QDateTime& end) {
  const QDateTime middle = start.addSecs(start.secsTo(end) / 2);
  switch (scale) {
    case TPMScale::Year:
      start = middle.addSecs(-182 * 86400);
      end = middle.addSecs(183 * 86400);
      break;
    case TPMScale::Month:
      start = middle.addSecs(-15 * 86400);
      end = middle.addSecs(15 * 86400);
      break;
    case TPMScale::Hour:
      start = middle.addSecs(-16 * 3600);
      end = middle.addSecs(12 * 3600);
      break;
  }
}

bool tpmZoomIn(QDateTime& start, QDateTime& end, int& zoomInShift) {
  const int d = daysBetween(start, end);
  if (d <= 60) {
    if (zoomInShift != 0) return false;
    const int k = d / 2;
    zoomInShift = k * 86400;
    start = start.addSecs(static_cast<qint64>(k) * 86400);
    end = end.addSecs(static_cast<qint64>(1 - k) * 86400);
    if (end.date() < start.date()) {
      start = start.addSecs(-864000);
      end = end.addSecs(864000);
    }
    return true;
  }
  const QDateTime s = start.addSecs(2592000), e = end.addSecs(-2592000);
  if (e.date() < s.date()) return false;
  start = s;
  end = e;
  return true;
}

bool tpmZoomOut(QDateTime& start, QDateTime& end, int& zoomInShift) {
  if (daysBetween(start, end) >= 800) return false;
  if (zoomInShift != 0) {
    start = start.addSecs(-zoomInShift);
    end = end.addSecs(zoomInShift - 86400);
    zoomInShift = 0;
  } else {
    start = start.addSecs(-2592000);
    end = end.addSecs(2592000);
  }
  return true;
}

namespace {

// The Monday that begins week 1 of a year: the week of its first Thursday.
QDate weekOneMonday(int year) {
  const QDate jan1(year, 1, 1);
  const int dow = jan1.dayOfWeek();
  return dow <= 4 ? jan1.addDays(1 - dow) : jan1.addDays(8 - dow);
}

}  // namespace

int tpmFirstWeekNumber(const QDate& monday) {
  const QDate one = weekOneMonday(monday.year());
  if (monday < one) return 53;
  return 1 + static_cast<int>(one.daysTo(monday) / 7);
}

int tpmNextWeekNumber(int previous, const QDate& monday) {
  int n = previous + 1;
  if (n > 52) n = monday.addDays(7).day() <= 4 ? 53 : 1;
  return n;
}

int tpmCalendarUnit(const QDateTime& start, const QDateTime& end) {
  const int days = daysBetween(start, end);
  if (days <= 2) return 0;
  if (days <= 33) return 1;
  if (days <= 123) return 2;
  if (days <= 1000) return 3;
  return 4;
}

QList<TPMCalendarBox> tpmCalendar(double plotWidth, const QDateTime& S, const QDateTime& E,
                                  const std::function<bool(double)>& narrowWeek) {
  QList<TPMCalendarBox> boxes;
  const double T = static_cast<double>(S.secsTo(E));
  if (T <= 0) return boxes;
  const double r = plotWidth / T;
  const int unit = tpmCalendarUnit(S, E);
  const QLocale locale;
  auto width = [r](double o, double u) {
    const double x0 = o * r, U = u * r, x1 = (o + u) * r;
    return U + std::floor(x1) - std::floor(U) - std::floor(x0);
  };

  // Band row.
  QDateTime c;
  switch (unit) {
    case 0: c = QDateTime(S.date(), QTime(S.time().hour(), 0)); break;
    case 1: c = QDateTime(S.date(), QTime(0, 0)); break;
    case 2: c = QDateTime(S.date().addDays(1 - S.date().dayOfWeek()), QTime(0, 0)); break;
    case 3: c = QDateTime(QDate(S.date().year(), S.date().month(), 1), QTime(0, 0)); break;
    default: c = S; break;
  }
  double o = static_cast<double>(S.secsTo(c));
  const bool shortWeek = unit == 2 && narrowWeek && narrowWeek(std::trunc(604800 * r));
  int week = unit == 2 ? tpmFirstWeekNumber(c.date()) : 0;
  bool firstBand = true;
  while (o < T) {
    double u = unit == 3 ? c.date().daysInMonth() * 86400.0 : unit == 1 ? 86400.0 : unit == 2 ? 604800.0 : 3600.0;
    TPMCalendarBox box;
    box.x = o * r;
    box.width = width(o, u);
    switch (unit) {
      case 0:
        box.label = QString::number(c.time().hour());
        box.odd = c.time().hour() % 2;
        break;
      case 1:
        box.label = QString::number(c.date().day());
        box.odd = c.date().day() % 2;
        break;
      case 2: {
        bool replaced = false;
        if (!firstBand) {
          replaced = week + 1 > 52;
          week = tpmNextWeekNumber(week, c.date());
        }
        if (replaced && week == 1)
          box.label = shortWeek ? QCoreApplication::translate("TPMSchedule", "W 1", "Short text for 'Week 1'")
                                : QCoreApplication::translate("TPMSchedule", "Week 1");
        else if (replaced)
          box.label = shortWeek ? QCoreApplication::translate("TPMSchedule", "W 53", "Short text for 'Week 53'")
                                : QCoreApplication::translate("TPMSchedule", "Week 53");
        else
          box.label = shortWeek ? QCoreApplication::translate("TPMSchedule", "W %1", "%1 is a number, W means Week").arg(week)
                                : QCoreApplication::translate("TPMSchedule", "Week %1", "%1 is a number").arg(week);
        box.odd = week % 2;
        break;
      }
      case 3:
        box.label = locale.standaloneMonthName(c.date().month(), QLocale::ShortFormat);
        box.odd = c.date().month() % 2;
        break;
      default:
        box.odd = false;
        break;
    }
    boxes.append(box);
    firstBand = false;
    c = c.addSecs(static_cast<qint64>(u));
    o += u;
  }

  // Period row.
  QDate d;
  switch (unit) {
    case 0: d = S.date(); break;
    case 1: d = QDate(S.date().year(), S.date().month(), 1); break;
    case 2: {
      const QDate monday = S.date().addDays(1 - S.date().dayOfWeek());
      d = QDate(monday.year(), monday.month(), 1);
      break;
    }
    case 3: d = QDate(S.date().year(), 1, 1); break;
    default: d = S.date(); break;
  }
  double m = unit == 4 ? 0.0 : static_cast<double>(S.secsTo(QDateTime(d, QTime(0, 0))));
  while (m < T) {
    const int nd = unit == 0 ? 1 : unit <= 2 ? d.daysInMonth() : d.daysInYear();
    TPMCalendarBox box;
    box.period = true;
    box.x = m * r;
    box.width = width(m, nd * 86400.0);
    if (unit == 0) {
      box.label = locale.dayName(d.dayOfWeek(), QLocale::ShortFormat) + u' ' + QString::number(d.day()) + u' ' +
                  locale.monthName(d.month(), QLocale::ShortFormat) + u' ' + QString::number(d.year());
      box.odd = true;
    } else if (unit <= 2) {
      box.label = locale.standaloneMonthName(d.month(), QLocale::ShortFormat) + u' ' + QString::number(d.year());
      box.odd = d.month() % 2;
    } else {
      box.label = QString::number(d.year());
      box.odd = d.year() % 2;
    }
    boxes.append(box);
    d = d.addDays(nd);
    m += nd * 86400.0;
  }
  return boxes;
}

QByteArray tpmExportRows(const QList<TPMCurve*>& curves, const QDateTime& start, const QDateTime& end) {
  // Instant (seconds from start) -> for each curve, its values at that instant in point order.
  std::map<qint64, QList<QList<int>>> rows;
  const qint64 endOffset = start.secsTo(end);
  qint64 earliest = 0;
  bool any = false;
  for (const TPMCurve* c : curves)
    if (!c->points.isEmpty()) {
      const qint64 first = c->points.first().x();
      if (!any || first < earliest) earliest = first;
      any = true;
    }
  if (!any) return {};
  for (int k = 0; k < curves.size(); ++k)
    for (const QPoint& p : curves[k]->points) {
      const qint64 x = p.x();
      if (x != earliest && (x <= earliest || x >= endOffset)) continue;
      auto& row = rows[x];
      if (row.isEmpty()) row.resize(curves.size());
      row[k].append(-p.y());
    }
  QByteArray out;
  for (const auto& [x, values] : rows) {
    const QDateTime t = start.addSecs(x);
    const QByteArray formula = QStringLiteral("=DATE(%1;%2;%3)+TEMPS(%4;%5;%6)")
                                   .arg(t.date().year())
                                   .arg(t.date().month())
                                   .arg(t.date().day())
                                   .arg(t.time().hour())
                                   .arg(t.time().minute())
                                   .arg(t.time().second())
                                   .toLocal8Bit();
    qsizetype lines = 1;
    for (const auto& v : values) lines = std::max(lines, v.size());
    // Several points of one curve at one instant get a row each.
    for (qsizetype line = 0; line < lines; ++line) {
      out += formula;
      for (const auto& v : values) {
        out += ',';
        if (line < v.size()) out += QByteArray::number(v[line]);
      }
      out += '\n';
    }
  }
  return out;
}
