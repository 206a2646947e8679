// Live splitting of a raw result dump into the result files by the record
// code that starts each line (test results, coverage, trace, profiling and
// the end marker), and the Java flavour of it.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdio>

class QDFileSurvey;
class QTextEdit;
class QTimer;

// Splits a C, C++ or Ada target's raw dump (.spt) while it grows.
class QDSTSplitSurvey : public QObject {
  Q_OBJECT
public:
  // Output indexes.
  enum Output { Results = 0, MemoryProfile = 1, PerformanceProfile = 2, Coverage = 3, Trace = 4,
                EndMarker = 5 };

  // Empty output names default to dravocov.tio, tracer.tdf, scourellt.tmf and
  // tallornlt.tzf beside the raw file; results go to dvlout.rio and the end
  // marker to dvlendtest.txt there. The console is kept, not written to.
  // The watcher polls every 250 ms once splitExistingLines() started it.
  QDSTSplitSurvey(const QString& rawFile, const QString& coverageFile, const QString& traceFile,
                  const QString& memoryFile, const QString& performanceFile, QTextEdit* console = nullptr,
                  QObject* parent = nullptr, const char* name = nullptr);
  ~QDSTSplitSurvey() override;

  // Splits the whole lines the raw file holds, then follows it; false when
  // done, true when the raw file could not be opened yet (it is then split
  // from its start once it appears).
  bool splitExistingLines();
  // Appends a line to the output file of an index; the files stay open
  // until closeOutputFile(), which runs after every poll.
  void appendLine(const QByteArray& line, int index);
  // The output index of a line by its first two bytes.
  static int outputIndex(const QByteArray& line);
  // The file name of an output index.
  QString outputFile(int index) const;
  // Lines lost because their output file could not be written.
  int lostLines() const { return m_lostLines; }
  QDFileSurvey* survey() const { return m_watcher; }
  QTextEdit* console() const { return m_console; }

signals:
  // An output file could not be opened or written; its lines are lost.
  void outputError(const QString& fileName);

public slots:
  // Routes one line (with its newline).
  void splitOneLine(const QByteArray& line);
  // Closes the output files.
  void closeOutputFile();
  void appeared() {}
  void disappeared() {}
  void shrinked() {}
  void grown() {}
  void modified() {}

private:
  QDFileSurvey* m_watcher;
  QString m_rawFile;
  QString m_names[6];
  QTextEdit* m_console;
  FILE* m_files[6] = {};  // outputs opened since the last closeOutputFile()
  int m_lostLines = 0;
  int m_failedIndex = -1;  // output whose failure was last reported
};

// Splits a Java target's raw dump (.jpt): memory-profiling lines to the
// memory-profile file, static-trace records gathered into a .tsf file, and
// signals when a memory dump or the run has ended.
class QDSTSplitJavaPSurvey : public QObject {
  Q_OBJECT
public:
  // Empty names default to scoureljlt.tmf and dvl_jdb.tsf beside the raw
  // file. `truncate` empties the raw file first; `watch` starts following it.
  QDSTSplitJavaPSurvey(const QStringList& sourceDirs, const QString& rawFile, const QString& memoryFile,
                       const QString& staticTraceFile, bool truncate, bool otherInstrumentation, bool watch,
                       QObject* parent = nullptr, const char* name = nullptr);
  ~QDSTSplitJavaPSurvey() override;

  // Splits what the raw file holds, then follows it (with `watch`); false
  // when done, true when the raw file could not be opened.
  bool splitExistingLines();
  void restart() { m_running = true; }
  void stop() { m_running = false; }
  void work_with_other_instr(bool on) { m_otherInstrumentation = on; }
  QString memoryFile() const { return m_memoryFile; }
  QString staticTraceFile() const { return m_staticTraceFile; }
  QDFileSurvey* survey() const { return m_watcher; }

signals:
  void JAVA_Split_on();
  void JAVA_Split_running();
  void JAVA_Split_off();
  // A memory dump has been received completely.
  void JAVA_Split_off_with_Snapshot();
  // The run has ended.
  void JAVA_Split_end();
  // A file could not be written; what was meant for it is lost.
  void outputError(const QString& fileName);

public slots:
  void splitOneLine(const QByteArray& line);
  void tickReceived();

private:
  void bufferStaticTrace(const QByteArray& code, QByteArray line);
  void flushStaticTrace();
  void appendTo(const QString& fileName, const QByteArray& bytes);
  void lookUpSource();

  QStringList m_sourceDirs;
  QString m_rawFile;
  QString m_memoryFile;
  QString m_staticTraceFile;
  QDFileSurvey* m_watcher;
  QTimer* m_tick;
  bool m_watch;
  bool m_running = true;
  bool m_otherInstrumentation;
  long m_lines = 0;
  long m_linesAtTick = 0;
  bool m_dumpInProgress = false;
  bool m_dumpEnded = false;
  bool m_runEnded = false;
  QByteArray m_className;
  QByteArray m_sourceFile;
  bool m_fileSeen = false;
  bool m_classSeen = false;
  bool m_sourceFound = false;
  QList<QByteArray> m_staticTrace;
};
