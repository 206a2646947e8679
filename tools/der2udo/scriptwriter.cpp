// The script writer: the header, the three templates around the include,
// precision and VAR lines, then the log and the definition file.
#include "scriptwriter.h"

#include <QBuffer>
#include <QFile>
#include <QSaveFile>

namespace {

const char* const kTemplates[] = {"der2udo_1.txt", "der2udo_2.txt", "der2udo_3.txt"};

// The VAR line patterns: through the model's structures, or as globals.
const char* const kInputStructure = "     VAR ACCESS_DATA_IN(rtU,%1), INIT=%2, EV==";
const char* const kOutputStructure = "     VAR ACCESS_DATA_OUT(rtY,%1), INIT==, EV=%2";
const char* const kInputGlobal = "     VAR %1, INIT=%2, EV==";
const char* const kOutputGlobal = "     VAR %1, INIT==, EV=%2";

// Texts of the information file were read as Latin-1 and go back as they came.
void put(QIODevice& out, const QString& text) { out.write(text.toLatin1()); }

}  // namespace

std::map<int, std::vector<int>> indexTuples(const QStringList& dimensions, int width) {
  std::vector<int> dims;
  for (const QString& d : dimensions) dims.push_back(d.toInt());
  std::map<int, std::vector<int>> tuples;
  if (dims.empty()) return tuples;
  std::vector<int> index(dims.size(), 0);
  for (int step = 0; step < width; ++step) {
    int number = index[0];
    for (size_t j = 1; j < dims.size(); ++j) number += dims[j - 1] * index[j];
    tuples.emplace(number, index);
    // The first index runs fastest; an index at its last value returns to 0
    // and carries into the next.
    for (size_t j = 0; j < dims.size(); ++j) {
      if (index[j] < dims[j] - 1) {
        ++index[j];
        break;
      }
      index[j] = 0;
    }
  }
  return tuples;
}

ScriptWriter::ScriptWriter(const ModelDescription& model, const QString& scriptPath,
                           const QString& templateDirectory, OpenFailure failed)
    : m_model(model), m_scriptPath(scriptPath), m_templateDirectory(templateDirectory), m_failed(std::move(failed)) {}

void ScriptWriter::write() {
  QSaveFile file(m_scriptPath);
  const bool opened = file.open(QIODevice::WriteOnly);
  if (!opened) m_failed(m_scriptPath);
  // The script is made in memory; the templates are read (and reported when
  // missing) even when the script itself could not be opened.
  QBuffer out;
  out.open(QIODevice::WriteOnly);
  put(out, QStringLiteral("HEADER %1,,\n").arg(m_model.name));
  copyTemplate(out, kTemplates[0]);
  put(out, QStringLiteral("##include \"%1.h\"\n").arg(m_model.name));
  put(out, QStringLiteral("##include \"matval.h\"\n"));
  if (m_templateDirectory.contains(QLatin1String("v5")))
    put(out, QStringLiteral("##include \"%1_private.h\"\n").arg(m_model.name));
  if (m_model.variables)
    for (const ModelVariable& v : *m_model.variables)
      if (v.direction == 0) put(out, QStringLiteral("##define PREC_%1 PREC \n").arg(v.name));
  copyTemplate(out, kTemplates[1]);
  writeVariables(out);
  copyTemplate(out, kTemplates[2]);
  if (!opened) return;
  file.write(out.data());
  if (!file.commit()) m_failed(m_scriptPath);
}

void ScriptWriter::copyTemplate(QIODevice& out, const char* name) {
  // Without a template directory the templates are taken from the current one.
  const QString path =
      m_templateDirectory.isEmpty() ? QString::fromLatin1(name) : m_templateDirectory + u'/' + QLatin1String(name);
  QFile in(path);
  if (!in.open(QIODevice::ReadOnly)) {
    m_failed(path);
    return;
  }
  out.write(in.readAll());
}

void ScriptWriter::writeVariables(QIODevice& out) {
  if (!m_model.variables) return;
  for (const ModelVariable& v : *m_model.variables) writeVariable(out, v);
}

void ScriptWriter::writeVariable(QIODevice& out, const ModelVariable& v) {
  const QString width = QString::number(v.width);
  if (v.dimensions.isEmpty()) {
    put(out, QStringLiteral("     --VAR %1 with width %2\n").arg(v.name, width));
    if (v.width == 1) {
      writeElement(out, v, 0, QStringLiteral("0"));
      return;
    }
    for (int k = 0; k < v.width; ++k) {
      writeElement(out, v, k, QString::number(k));
      put(out, QStringLiteral("     -- \n"));
    }
    return;
  }
  const bool vector = v.isVector();
  put(out, vector ? QStringLiteral("     --VAR (Vector) %1 with width %2\n").arg(v.name, width)
                  : QStringLiteral("     --VAR (Matrix)%1 with width %2\n").arg(v.name, width));
  const auto tuples = indexTuples(v.dimensions, v.width);
  for (int k = 0; k < v.width; ++k) {
    const auto found = tuples.find(k);
    if (found == tuples.end()) continue;
    QString index;
    if (vector) {
      index = QString::number(k);
    } else {
      for (size_t j = 0; j < found->second.size(); ++j) {
        if (j) index += u',';
        index += QString::number(found->second[j]);
      }
    }
    writeElement(out, v, k, index);
    put(out, QStringLiteral("     --\n"));
  }
}

void ScriptWriter::writeElement(QIODevice& out, const ModelVariable& v, int k, const QString& index) {
  const bool input = v.direction == 1;
  const bool global = v.storageClass != STORAGE_STRUCTURE;
  const char* pattern = input ? (global ? kInputGlobal : kInputStructure) : (global ? kOutputGlobal : kOutputStructure);
  QString element = v.width == 1 ? v.name : QStringLiteral("%1[%2]").arg(v.name, QString::number(k));
  if (v.storageClass == STORAGE_IMPORTED_EXTERN_POINTER) element.prepend(u'*');
  QString end = QStringLiteral("\n");
  if (!input && v.typeCode != TYPE_INT8 && v.typeCode != TYPE_UINT8 && v.typeCode != TYPE_BOOLEAN)
    end = QStringLiteral(", DELTA = PREC_%1\n").arg(v.name);
  const auto line = [&](const QString& part, const char* accessor) {
    const QString access = v.name + QLatin1String(accessor) + u'(' + index + QLatin1String(",(J-1))");
    put(out, QString::fromLatin1(pattern).arg(element + part, access) + end);
  };
  if (v.complex) {
    line(QStringLiteral(".re"), "_real_access");
    line(QStringLiteral(".im"), "_img_access");
  } else {
    line(QString(), "_real_access");
  }
}

QString ScriptLog::s_logName;

void ScriptLog::setLogName(const QString& name) { s_logName = name; }

void ScriptLog::logScript(const QString& scriptPath) {
  if (s_logName.isEmpty()) return;
  m_scriptPath = scriptPath;
  QFile log(s_logName);
  if (!log.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    m_failed(s_logName);
    return;
  }
  log.write("PTU " + scriptPath.toLocal8Bit() + '\n');
}

void ScriptLog::writeDefinitions(const QStringList& definitions) {
  if (s_logName.isEmpty()) return;
  QFile log(s_logName);
  if (!log.open(QIODevice::WriteOnly | QIODevice::Append)) {
    m_failed(s_logName);
    return;
  }
  QString path = m_scriptPath;
  if (path.endsWith(QLatin1String(".ptu"))) path.chop(4);
  path += QLatin1String(".def");
  log.write("DEF " + path.toLocal8Bit() + '\n');
  QSaveFile def(path);
  if (!def.open(QIODevice::WriteOnly)) {
    m_failed(path);
    return;
  }
  for (const QString& d : definitions) put(def, QStringLiteral("DEFINE:%1\n").arg(d));
  if (!def.commit()) m_failed(path);
}

int targetKindOf(const QString& dir) {
  if (dir.isEmpty()) return TARGET_NONE;
  const auto kind = [&dir](const char* grt, const char* grtMalloc, const char* ert, const char* tornado) {
    if (dir.contains(QLatin1String(grt)))
      return dir.contains(QLatin1String(grtMalloc)) ? int(TARGET_GRT_MALLOC) : int(TARGET_GRT);
    if (dir.contains(QLatin1String(ert))) return int(TARGET_ERT);
    if (dir.contains(QLatin1String(tornado))) return int(TARGET_TORNADO);
    return -1;
  };
  int k = kind("GRT", "GRTMALLOC", "ERT", "TORNADO");
  if (k < 0) k = kind("grt", "grtmalloc", "ert", "tornado");
  return k < 0 ? int(TARGET_NONE) : k;
}

QStringList TargetDefines::defines() const {
  QStringList list;
  switch (targetKind) {
    case TARGET_ERT: list << "ERT" << "ONESTEPFCN=1" << "TERMFCN=1"; break;
    case TARGET_GRT: list << "RT" << "RT_STATIC"; break;
    case TARGET_GRT_MALLOC: list << "RT" << "RT_MALLOC"; break;
    case TARGET_TORNADO: list << "VXWORKS"; break;
    default: break;
  }
  const QString mt = solver.isMultiTasking() ? QStringLiteral("1") : QStringLiteral("0");
  list << "HAVESTDIO" << QStringLiteral("MODEL=%1").arg(modelName) << "USE_RTMODEL"
       << QStringLiteral("NUMST=%1").arg(solver.sampleTimes) << QStringLiteral("TID01EQ=%1").arg(solver.tid01eq)
       << QStringLiteral("NCSTATES=%1").arg(solver.continuousStates) << QStringLiteral("MT=%1").arg(mt)
       << QStringLiteral("MULTITASKING=%1").arg(mt);
  return list;
}
