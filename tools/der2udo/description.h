// The model description: what der2udo reads from the information file that
// the code generator writes beside a model's generated C code.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

// The data type codes of the generated code.
enum TypeCode {
  TYPE_DOUBLE = 0,
  TYPE_SINGLE = 1,
  TYPE_INT8 = 2,
  TYPE_UINT8 = 3,
  TYPE_INT16 = 4,
  TYPE_UINT16 = 5,
  TYPE_INT32 = 6,
  TYPE_UINT32 = 7,
  TYPE_BOOLEAN = 8,
  TYPE_INTEGER = 10,
  TYPE_POINTER = 11,
  TYPE_ACTION = 12,
  TYPE_OTHER = 13
};

// How a root-level variable is stored in the generated code.
enum StorageClass {
  STORAGE_STRUCTURE = 0,
  STORAGE_IMPORTED_EXTERN_POINTER = 1,
  STORAGE_EXPORTED_GLOBAL = 2,
  STORAGE_IMPORTED_EXTERN = 3
};

// The solver settings of the model.
struct SolverOptions {
  int sampleTimes = 0;
  int continuousStates = 0;
  QString solverMode;
  int tid01eq = 0;
  // True unless the solver mode is exactly "SingleTasking".
  bool isMultiTasking() const { return solverMode != QLatin1String("SingleTasking"); }
};

// One entry of the data-type table: a type code under its type number.
struct DataTypeEntry {
  int typeCode = TYPE_OTHER;
  int typeNumber = 0;
};

// One model input (direction 1) or output (direction 0).
struct ModelVariable {
  int storageClass = STORAGE_STRUCTURE;
  QString name;
  int direction = 0;
  int width = 0;
  QStringList dimensions;
  bool complex = false;
  int typeCode = TYPE_DOUBLE;
  // Two dimensions of which at least one is 1.
  bool isVector() const;
};

// Everything read from one information file; tables stay absent until
// their pass has run.
struct ModelDescription {
  QString name;
  std::optional<SolverOptions> solver;
  std::optional<std::vector<DataTypeEntry>> dataTypes;
  std::optional<std::vector<ModelVariable>> variables;
};

// The type code of a type name ("double" ... "action", else 13).
int typeCodeOf(const QString& name);

// Reads an information file, line by line and tolerant of anything it does
// not know, into a ModelDescription.
class DescriptionReader {
 public:
  DescriptionReader(const QString& path, ModelDescription* model);
  // Runs the five passes; 0, or -1 when the file cannot be opened.
  int read();
  // The type code of the first table entry with this type number; 13 if none.
  int typeCodeForId(int typeNumber) const;

 private:
  void readSystemName();
  void readDataTypes();
  void readSolverOptions();
  void readInputsOutputs();
  void readExtraOutputs();
  // Starts again at the first line.
  void rewind() {
    m_next = 0;
    m_atEnd = false;
  }
  // The next line without its line-end characters; at the end of the file
  // the line is left as it was and atEnd() becomes true.
  void nextLine(QString& line);
  bool atEnd() const { return m_atEnd; }
  // The optional entries after an identifier line, in their fixed order.
  void readOptionalEntries(ModelVariable& v, QString& line);

  QString m_path;
  ModelDescription* m_model;
  QByteArray m_bytes;
  qsizetype m_next = 0;
  bool m_atEnd = false;
};
