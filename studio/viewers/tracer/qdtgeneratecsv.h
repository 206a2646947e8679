// The CSV export of a trace database: one line per trace object, up to nine
// columns in the user's order, the studio's column separator. Cells that a
// spreadsheet would take for a formula (a leading "=", "+", "-" or "@") get
// a leading quote, and cells holding quotes or line breaks are quoted, so a
// trace text can neither run code in a spreadsheet nor split a row.
#pragma once

#include <QObject>
#include <QString>

#include <array>

class TDF;
class TDFObject;
class QWidget;
class QDTView;

class QDTGenerateCSV : public QObject {
  Q_OBJECT
public:
  enum Column { TimeStamp, ObjectType, ThreadNumber, FromLifeLine, ToLifeLine, Text, Coverage, HeapSize, Misc };
  static constexpr int columnCount = 9;
  static constexpr int kindCount = 19;

  QDTGenerateCSV();

  // The export command: the dialog, the overwrite question, the file.
  void generate(QWidget* parent, TDF* database, QDTView* view = nullptr);
  // Writes the file without asking; false with `error` set when it cannot be written.
  bool writeFile(const QString& fileName, TDF* database, QDTView* view, QString* error = nullptr) const;

  enum SettingsStatus { SettingsRead, SettingsMissing, SettingsUnreadable, SettingsMalformed };
  // Takes the header flag, the columns and the kind filter of a settings
  // file (tracer-csv.conf); what was taken before a malformed entry stays.
  SettingsStatus readSettings(const QString& fileName);
  // The settings file is read once per process, at the first export.
  bool settingsPending = true;

  bool isSkipped(TDFObject* object, QDTView* view) const;
  QString cellText(TDF* database, TDFObject* object, int column) const;
  static QString columnName(int column);
  static QString typeCode(int kind);
  // A cell as it is written: a formula start neutralised, quotes and line breaks quoted.
  static QString safeCell(const QString& text);
  // The file name with ".txt" appended unless it ends with ".txt" or ".csv".
  static QString completedName(const QString& fileName);

  QString separator = QStringLiteral(",");
  QString escapeSeparator = QStringLiteral(";");
  std::array<int, columnCount> order{0, 1, 2, 3, 4, 5, 6, 7, 8};
  std::array<bool, columnCount> enabled{true, true, true, true, true, true, true, true, true};
  std::array<bool, kindCount> excluded{};
  bool generateHeader = false;
  QString fileName = QStringLiteral("traces_csv.txt");
  // Batch runs never block on a dialog: false answers the dialog with the settings as they are.
  static bool interactive;
};
