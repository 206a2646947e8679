// The reader of legacy files: a marker line gives the kind, then every line
// is a two-letter key, a blank and the value.
#include "legacy.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {

// The old tool read lines of at most this many bytes and took the rest of a
// longer line as the next line.
constexpr qsizetype kLineBytes = 5119;

qsizetype lastSeparator(const QString& path) {
  return std::max({path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'), path.lastIndexOf(u':')});
}

// A path value: kept when it starts at a root, else taken from the file's folder.
QString resolved(const QString& value, const QString& dir) {
  if (value.startsWith(u'/') || value.startsWith(u'\\') || value.startsWith(u':')) return value;
  return dir + value;
}

QString boolean(const QString& value) { return value == QLatin1String("O") ? "true" : "false"; }

// Adds a path to a list kept newest first, when no path of another letter case is in it.
void addDistinct(QStringList& list, const QString& path) {
  for (const QString& p : list)
    if (p.compare(path, Qt::CaseInsensitive) == 0) return;
  list.prepend(path);
}

// The file's text: UTF-8 when it is valid UTF-8, else Latin-1.
QString decoded(const QByteArray& bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(bytes);
  return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

}  // namespace

QString legacyFileName(const QString& path) { return path.mid(lastSeparator(path) + 1); }

QString legacyBaseName(const QString& path) {
  QString name = legacyFileName(path);
  const qsizetype dot = name.lastIndexOf(u'.');
  return dot < 0 ? name : name.left(dot);
}

QString legacyDirName(const QString& path) { return path.left(lastSeparator(path) + 1); }

LegacyRecord* LegacyReader::parseLegacyFile(const QString& path) {
  if (parsing) parsing(path);
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return nullptr;
  const QByteArray bytes = file.readAll();
  file.close();
  const QString key = QFileInfo(path).canonicalFilePath();
  m_reading.insert(key);
  auto record = std::make_unique<LegacyRecord>();
  record->path = path;
  const QString dir = legacyDirName(path);
  for (qsizetype at = 0; at < bytes.size();) {
    qsizetype end = bytes.indexOf('\n', at);
    end = std::min(end < 0 ? bytes.size() : end + 1, at + kLineBytes);
    QByteArray raw = bytes.mid(at, end - at);
    at = end;
    // Line ends, blanks and tabs at the end are dropped (only bytes up to
    // the blank: a value may well end in a letter outside ASCII).
    while (!raw.isEmpty() && static_cast<unsigned char>(raw.back()) <= 32) raw.chop(1);
    if (raw.size() < 3) continue;
    const QString line = decoded(raw);
    if (record->kind == LegacyRecord::Unknown) {
      if (line == QLatin1String("$$$IHM DRAVO$$$PROJET"))
        record->kind = LegacyRecord::Project;
      else if (line == QLatin1String("$$$IHM DRAVO$$$SESSION"))
        record->kind = LegacyRecord::Session;
      else if (line == QLatin1String("$$$IHM DRAVO$$$CAMPAGNE"))
        record->kind = LegacyRecord::Campaign;
      continue;
    }
    const QString k = line.left(2), value = line.mid(3);
    switch (record->kind) {
      case LegacyRecord::Project: projectKey(*record, k, value); break;
      case LegacyRecord::Session: sessionKey(*record, k, value, dir); break;
      case LegacyRecord::Campaign: campaignKey(*record, k, value, dir); break;
      default: break;
    }
  }
  m_reading.remove(key);
  m_records.push_back(std::move(record));
  return m_records.back().get();
}

void LegacyReader::projectKey(LegacyRecord& r, const QString& key, const QString& value) {
  if (key == QLatin1String("NC")) {
    LegacyConfiguration c;
    c.name = value;
    c.seesIncludes = !includeDirectories.isEmpty();
    r.configurations.insert(r.configurations.begin(), c);
    return;
  }
  if (key == QLatin1String("IN")) {
    includeDirectories << value;
    return;
  }
  if (r.configurations.empty()) return;
  LegacyConfiguration& c = r.configurations.front();
  if (key == QLatin1String("PA")) {
    c.targetName = c.targetPath = legacyBaseName(value);
  } else {
    static const struct {
      const char* key;
      std::optional<QString> LegacyConfiguration::*field;
    } fields[] = {{"LA", &LegacyConfiguration::sourceLanguage}, {"SE", &LegacyConfiguration::sourceExt},
                  {"OE", &LegacyConfiguration::objectExt},      {"XX", &LegacyConfiguration::binaryExt},
                  {"AS", &LegacyConfiguration::ansiMode},       {"VE", &LegacyConfiguration::version},
                  {"AL", &LegacyConfiguration::linkFile},       {"CL", &LegacyConfiguration::className}};
    for (const auto& f : fields)
      if (key == QLatin1String(f.key)) c.*f.field = value;
    if (key == QLatin1String("EX")) c.exception = boolean(value);
  }
}

void LegacyReader::sessionKey(LegacyRecord& r, const QString& key, const QString& value, const QString& dir) {
  if (key == QLatin1String("FS")) {
    r.sourceFile = resolved(value, dir);
    addDistinct(sourceFiles, *r.sourceFile);
  } else if (key == QLatin1String("FP")) {
    r.scriptFile = resolved(value, dir);
    addDistinct(scriptFiles, *r.scriptFile);
  }
  static const struct {
    const char* key;
    std::optional<QString> LegacyRecord::*field;
    bool isBoolean;
  } fields[] = {{"CX", &LegacyRecord::configurationName, false},
                {"LK", &LegacyRecord::linkFile, false},
                {"OC", &LegacyRecord::cflags, false},
                {"CS", &LegacyRecord::tcflags, false},
                {"DB", &LegacyRecord::debug, true},
                {"SI", &LegacyRecord::simulation, true},
                {"OP", &LegacyRecord::preparationOptions, false},
                {"OF", &LegacyRecord::moreOptions, false},
                {"NI", &LegacyRecord::instrumentedComparison, true},
                {"AC", &LegacyRecord::secondContext, true},
                {"FL", &LegacyRecord::secondIntermediateFile, false},
                {"ST", &LegacyRecord::strictComparison, true}};
  for (const auto& f : fields)
    if (key == QLatin1String(f.key)) r.*f.field = f.isBoolean ? boolean(value) : value;
}

void LegacyReader::campaignKey(LegacyRecord& r, const QString& key, const QString& value, const QString& dir) {
  if (key != QLatin1String("FI")) return;
  const QString path = resolved(value, dir);
  const QString canonical = QFileInfo(path).canonicalFilePath();
  if (!canonical.isEmpty() && m_reading.contains(canonical)) {
    if (cycle) cycle(r.path, path);
    return;
  }
  if (LegacyRecord* entry = parseLegacyFile(path)) r.files.insert(r.files.begin(), entry);
}
