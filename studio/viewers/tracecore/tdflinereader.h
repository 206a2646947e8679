// Reading trace files a whole line at a time, whatever its length: the
// reader of a complete file, and the follower of a file that grows while
// it is read (a trace being written by a running program).
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <functional>

class TDF;
class TDFObject;

// Reads the lines of a file, each with its line feed (the last one may lack
// it); a carriage return before a line feed is dropped, as a text-mode read does.
class TDFLineReader {
public:
  TDFLineReader() = default;
  ~TDFLineReader();
  TDFLineReader(const TDFLineReader&) = delete;
  TDFLineReader& operator=(const TDFLineReader&) = delete;

  // Opens the file; false when it cannot be opened.
  bool open(const QString& fileName);
  void close();
  bool isOpen() const { return m_file != nullptr; }
  // The next line into `line`; false at the end of the file.
  bool readLine(QByteArray& line);
  // Offset of the next byte to read.
  qint64 position() const { return m_position; }
  // The size of the file when it was opened.
  qint64 size() const { return m_size; }

private:
  FILE* m_file = nullptr;
  char* m_buffer = nullptr;
  size_t m_capacity = 0;
  qint64 m_position = 0;
  qint64 m_size = 0;
};

// Follows a trace file that grows: each poll parses the complete lines
// added since the last one into a database; a line still being written
// waits for its line feed.
class TDFFileFollower {
public:
  enum Status {
    NoChange,  // nothing new
    Read,      // complete lines were parsed
    Missing,   // the file does not exist (yet)
    Shrunk     // the file is shorter than what was read: the owner reloads
  };
  // Receives each object a line returned, with the created flag and the instance status.
  using ObjectHandler = std::function<void(TDFObject* object, bool created, int instanceStatus)>;

  TDFFileFollower(TDF* database, const QString& fileName);
  // Parses the complete lines added since the last poll.
  Status poll(const ObjectHandler& onObject = {});
  // Follows the file again from its start (after the owner cleared the database).
  void restart();
  qint64 position() const { return m_position; }
  int linesRead() const { return m_lines; }
  const QString& fileName() const { return m_fileName; }

private:
  TDF* m_database;
  QString m_fileName;
  qint64 m_position = 0;
  QByteArray m_partial;
  int m_lines = 0;
};
