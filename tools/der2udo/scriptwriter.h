// Writing the component-test script (.ptu), the log lines and the
// definition file (.def) of a model read by DescriptionReader.
#pragma once

#include "description.h"

#include <QIODevice>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <vector>

// Called with the path of every file that could not be opened.
using OpenFailure = std::function<void(const QString& path)>;

// The index tuples of a vector or matrix variable: element number ->
// tuple, for the elements among the first `width` tuples.
std::map<int, std::vector<int>> indexTuples(const QStringList& dimensions, int width);

// Writes the script of a model between the three template files.
class ScriptWriter {
 public:
  ScriptWriter(const ModelDescription& model, const QString& scriptPath, const QString& templateDirectory,
               OpenFailure failed);
  // Writes the whole script; files that cannot be opened are reported and skipped.
  void write();

 private:
  void copyTemplate(QIODevice& out, const char* name);
  void writeVariables(QIODevice& out);
  void writeVariable(QIODevice& out, const ModelVariable& v);
  void writeElement(QIODevice& out, const ModelVariable& v, int k, const QString& index);

  const ModelDescription& m_model;
  QString m_scriptPath;
  QString m_templateDirectory;
  OpenFailure m_failed;
};

// The log that tells the caller which files were made.
class ScriptLog {
 public:
  // Sets the log name for the run; empty means no log.
  static void setLogName(const QString& name);
  explicit ScriptLog(OpenFailure failed) : m_failed(std::move(failed)) {}
  // Starts the log afresh with the "PTU" line of the script.
  void logScript(const QString& scriptPath);
  // Adds the "DEF" line and writes the definition file beside the script.
  void writeDefinitions(const QStringList& definitions);

 private:
  static QString s_logName;
  QString m_scriptPath;
  OpenFailure m_failed;
};

// The code generator's target, from the template directory's name.
enum TargetKind { TARGET_ERT = 0, TARGET_GRT = 1, TARGET_GRT_MALLOC = 2, TARGET_TORNADO = 3, TARGET_NONE = 4 };

// The target kind that a template directory name stands for.
int targetKindOf(const QString& templateDirectory);

// The preprocessor definitions that the model's generated code needs.
struct TargetDefines {
  SolverOptions solver;
  QString modelName;
  int targetKind = TARGET_NONE;
  // The definitions, in the order the definition file lists them.
  QStringList defines() const;
};
