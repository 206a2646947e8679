// The macro language bound to a project item: the context macros take the
// item's project, node and configuration values. A prompt asks the user,
// except in unattended runs (batch mode, file analysis), where it fails at
// once with a message instead of waiting for an answer nobody gives.
#pragma once

#include "toolkit/qdanalysemacro.h"

class QDStData;

class QDStNodeAnalyseMacro : public QDStAnalyseMacro {
public:
  explicit QDStNodeAnalyseMacro(QDStData* item) : m_item(item) {}

  // The text with its macros expanded; line ends and texts that call no
  // macro are kept as they are.
  QString expand(const QString& text, const QString& caption);
  // True when a prompt or dialog macro could not be asked.
  bool failed() const { return m_failed; }

  // Runs without a user (set around the file analysis); batch mode counts too.
  static void setUnattended(bool on);
  static bool unattended();
  // The number of dialog macros refused so far in this process.
  static int refusedCount();

protected:
  void macroValue(QString& result, int& code) override;
  void macroDialog(QString& result, int& code, const QStringList& args, const QString& caption) override;
  void macroError(const QString& message) override;

private:
  QDStData* m_item;
  bool m_failed = false;
};
