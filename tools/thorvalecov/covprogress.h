// Services shared by the model coverage tools: the progress file beside the
// descriptions, the listing of a description directory, quiet translations
// and the messages printed both on standard output and into the progress file.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdio>

class QCoreApplication;

// The progress file "tvcovsync.cov" of a description directory; closing it
// moves it to "tvcovstat.cov" (replacing an earlier one).
class CovProgress {
public:
  CovProgress() = default;
  CovProgress(const CovProgress&) = delete;
  CovProgress& operator=(const CovProgress&) = delete;
  ~CovProgress() { close(); }
  // Creates the file in `dir`; false (and the run goes on without it) when it cannot be made.
  bool open(const QString& dir);
  bool isOpen() const { return m_file != nullptr; }
  // Writes text into the file when it is open.
  void write(const QByteArray& text);
  // Closes the file and moves it to its statistics name.
  void close();

private:
  FILE* m_file = nullptr;
  QByteArray m_path;
};

// Prints text on standard output, and into the progress file when `progress` is given.
void cov_print(const QString& text, CovProgress* progress = nullptr);
// The names of the files matching *.fdc in dir, in name order.
QStringList cov_list_descriptions(const QString& dir);
// Installs the translation "<prefix><locale>" from $KOLVANEDIR/lib/locale (or
// /lib/locale without the variable) when there is one; says nothing otherwise.
void cov_install_translation(QCoreApplication& app, const QString& prefix);
