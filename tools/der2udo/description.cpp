// The reader of the information file: five passes over the file, each a
// substring test per line, as the code generator's file carries one entry
// a line.
#include "description.h"

#include <QFile>

namespace {

// The generator's own reader took lines of at most this many bytes and
// delivered a longer one in pieces.
constexpr qsizetype kLineBytes = 2047;

// Removes every occurrence of both tags.
QString stripTags(QString line, const char* open, const char* close) {
  line.remove(QLatin1String(open));
  line.remove(QLatin1String(close));
  return line;
}

// A decimal integer with an optional sign and blanks around it; 0 otherwise.
int readNumber(const QString& text) {
  bool ok = false;
  const int n = text.trimmed().toInt(&ok, 10);
  return ok ? n : 0;
}

bool has(const QString& line, const char* text) { return line.contains(QLatin1String(text)); }

}  // namespace

bool ModelVariable::isVector() const {
  if (dimensions.size() != 2) return false;
  return readNumber(dimensions[0]) == 1 || readNumber(dimensions[1]) == 1;
}

int typeCodeOf(const QString& name) {
  static const char* const names[] = {"double", "single", "int8",  "uint8",   "int16",   "uint16", "int32",
                                      "uint32", "boolean", nullptr, "integer", "pointer", "action"};
  for (int i = 0; i < int(std::size(names)); ++i)
    if (names[i] && name == QLatin1String(names[i])) return i;
  return TYPE_OTHER;
}

DescriptionReader::DescriptionReader(const QString& path, ModelDescription* model) : m_path(path), m_model(model) {}

int DescriptionReader::read() {
  QFile file(m_path);
  if (!file.open(QIODevice::ReadOnly)) return -1;
  m_bytes = file.readAll();
  readSystemName();
  readDataTypes();
  readSolverOptions();
  readInputsOutputs();
  readExtraOutputs();
  return 0;
}

int DescriptionReader::typeCodeForId(int typeNumber) const {
  if (!m_model->dataTypes) return TYPE_OTHER;
  for (const DataTypeEntry& e : *m_model->dataTypes)
    if (e.typeNumber == typeNumber) return e.typeCode;
  return TYPE_OTHER;
}

void DescriptionReader::nextLine(QString& line) {
  if (m_next >= m_bytes.size()) {
    m_atEnd = true;
    return;
  }
  qsizetype end = m_bytes.indexOf('\n', m_next);
  end = end < 0 ? m_bytes.size() : end + 1;
  end = std::min(end, m_next + kLineBytes);
  QString text = QString::fromLatin1(m_bytes.constData() + m_next, end - m_next);
  m_next = end;
  text.remove(QLatin1Char('\r'));
  text.remove(QLatin1Char('\n'));
  text.remove(QLatin1Char('\f'));
  line = text;
}

void DescriptionReader::readSystemName() {
  rewind();
  QString line;
  for (nextLine(line); !atEnd(); nextLine(line)) {
    if (has(line, "<SystemName>")) {
      m_model->name = stripTags(line, "<SystemName>", "</SystemName>");
      return;
    }
  }
}

void DescriptionReader::readDataTypes() {
  rewind();
  QString line;
  int count = 0;
  for (nextLine(line); !atEnd(); nextLine(line)) {
    if (has(line, "<DataTypeNum>")) {
      count = readNumber(stripTags(line, "<DataTypeNum>", "</DataTypeNum>"));
      break;
    }
  }
  m_model->dataTypes.emplace();
  for (int i = 0; i < count; ++i) {
    nextLine(line);
    if (atEnd()) break;
    DataTypeEntry entry;
    if (has(line, "<TypeName>")) {
      line = stripTags(line, "<TypeName>", "</TypeName>");
      const qsizetype lt = line.indexOf(QLatin1Char('<'));
      entry.typeCode = typeCodeOf(lt < 0 ? line : line.left(lt));
    }
    if (has(line, "<TypeId>")) {
      line = line.mid(line.indexOf(QLatin1Char('<')));
      entry.typeNumber = readNumber(stripTags(line, "<TypeId>", "</TypeId>"));
    }
    m_model->dataTypes->push_back(entry);
  }
}

void DescriptionReader::readSolverOptions() {
  rewind();
  SolverOptions options;
  QString line;
  for (nextLine(line); !atEnd(); nextLine(line)) {
    if (has(line, "<SamplesTimes>"))
      options.sampleTimes = readNumber(stripTags(line, "<SamplesTimes>", "</SamplesTimes>"));
    else if (has(line, "<ContinuousStates>"))
      options.continuousStates = readNumber(stripTags(line, "<ContinuousStates>", "</ContinuousStates>"));
    else if (has(line, "<FixedStepOptionTI>"))
      options.tid01eq = readNumber(stripTags(line, "<FixedStepOptionTI>", "</FixedStepOptionTI>"));
    else if (has(line, "<FixedStepOptionSolverMode>"))
      options.solverMode = stripTags(line, "<FixedStepOptionSolverMode>", "</FixedStepOptionSolverMode>");
  }
  m_model->solver = options;
}

void DescriptionReader::readOptionalEntries(ModelVariable& v, QString& line) {
  if (has(line, "<Width>")) {
    v.width = readNumber(stripTags(line, "<Width>", "</Width>"));
    nextLine(line);
  }
  if (has(line, "<Storage>")) {
    const QString rest = stripTags(line, "<Storage>", "</Storage>");
    if (has(rest, "ImportedExternPointer"))
      v.storageClass = STORAGE_IMPORTED_EXTERN_POINTER;
    else if (has(rest, "ImportedExtern"))
      v.storageClass = STORAGE_IMPORTED_EXTERN;
    else if (has(rest, "ExportedGlobal"))
      v.storageClass = STORAGE_EXPORTED_GLOBAL;
    else
      v.storageClass = STORAGE_STRUCTURE;
    nextLine(line);
  }
  if (has(line, "<Dimension>")) {
    QString rest = stripTags(line, "<Dimension>", "</Dimension>");
    QString kept;
    for (QChar c : rest)
      if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char(',')) kept += c;
    v.dimensions = kept.split(QLatin1Char(','), Qt::SkipEmptyParts);
    nextLine(line);
  }
  if (has(line, "<DataType>")) {
    v.typeCode = typeCodeForId(readNumber(stripTags(line, "<DataType>", "</DataType>")));
    nextLine(line);
  }
  if (has(line, "<Complex>")) {
    v.complex = has(line, "yes");
    nextLine(line);
  }
}

void DescriptionReader::readInputsOutputs() {
  rewind();
  m_model->variables.emplace();
  std::optional<ModelVariable> pending;
  QString line;
  nextLine(line);
  while (!atEnd()) {
    if (has(line, "<IdentifierInput>") || has(line, "<IdentifierOutput>")) {
      pending.emplace();
      if (has(line, "<IdentifierInput>")) {
        pending->direction = 1;
        pending->name = stripTags(line, "<IdentifierInput>", "</IdentifierInput>");
      } else {
        pending->direction = 0;
        pending->name = stripTags(line, "<IdentifierOutput>", "</IdentifierOutput>");
      }
      nextLine(line);
      readOptionalEntries(*pending, line);
    }
    if (has(line, "</In>") || has(line, "</Out>")) {
      if (pending) m_model->variables->push_back(*pending);
      pending.reset();
    }
    nextLine(line);
  }
}

void DescriptionReader::readExtraOutputs() {
  rewind();
  if (!m_model->variables) m_model->variables.emplace();
  std::optional<ModelVariable> pending;
  QString line;
  nextLine(line);
  while (!atEnd()) {
    if (has(line, "<Eout>")) {
      pending.emplace();
      nextLine(line);
      pending->name = stripTags(line, "<IdentifierOutput>", "</IdentifierOutput>");
      pending->direction = 0;
      nextLine(line);
      readOptionalEntries(*pending, line);
    }
    if (has(line, "</Eout>")) {
      if (pending) m_model->variables->push_back(*pending);
      pending.reset();
    }
    nextLine(line);
  }
}
