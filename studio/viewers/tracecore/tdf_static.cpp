// The records of definition blocks (DB ... ED): configuration, identification,
// source, static instances, message models, texts, links and styles.
#include "tdf.h"

#include <QCoreApplication>

namespace {
QString tr(const char* text) {
  return QCoreApplication::translate("Error", text);
}
}  // namespace

TDFObject* TDF::recDB(const char* p, bool*, int*) {
  m_blockMode = true;
  m_linkLine = 0;
  m_pendingStyle = nullptr;
  m_superInstance = nullptr;
  delete m_defining;
  m_defining = m_factory->createDefinitionBlock();
  m_defining->m_valid = true;
  QString name;
  if (!readString(p, name, false)) {
    blockError(tr("configuration name must be a string"));
    return nullptr;
  }
  TCF* tcf = m_configurations ? m_configurations->findConfiguration(name) : nullptr;
  if (!tcf) {
    blockError(tr("undefined configuration name"));
    return nullptr;
  }
  if (m_configuration && m_configuration != tcf) {
    blockError(tr("configuration mistmatch the current, skipping this definition block"));
    return nullptr;
  }
  m_configuration = tcf;
  m_defining->m_configuration = tcf;
  m_defining->m_identification.assign(static_cast<size_t>(std::max(tcf->idLength(), 0)), 0);
  return nullptr;
}

TDFObject* TDF::recID(const char* p, bool*, int*) {
  TDFDefinitionBlock* b = m_defining;
  if (b->m_identified) return blockError(tr("id statement already defined")), nullptr;
  if (!b->m_configuration) return blockError(tr("undefined configuration id")), nullptr;
  size_t n = 0;
  while (*p) {
    uint32_t v = 0;
    if (!readNumber(p, v)) return blockError(tr("wrong block identification")), nullptr;
    if (n >= b->m_identification.size()) return blockError(tr("too many id defined")), nullptr;
    b->m_identification[n++] = v;
    skipBlanks(p);
  }
  b->m_identified = true;
  return nullptr;
}

TDFObject* TDF::recSO(const char* p, bool*, int*) {
  TDFDefinitionBlock* b = m_defining;
  if (b->m_source) return blockError(tr("source already defined")), nullptr;
  QString file, type;
  uint32_t date = 0;
  if (!readString(p, file, false)) return blockError(tr("file name must be a string")), nullptr;
  skipBlanks(p);
  if (!readNumber(p, date)) return blockError(tr("wrong date format")), nullptr;
  skipBlanks(p);
  if (!readString(p, type, false)) return blockError(tr("source type must be a string")), nullptr;
  int code;
  if (type.isEmpty() || type == QLatin1String("txt"))
    code = TDFSource::Text;
  else if (type == QLatin1String("xrd"))
    code = TDFSource::ReportDocument;
  else
    return blockError(tr("unknown source type")), nullptr;
  TDFSource* source = m_factory->createSource();
  source->fileName = file;
  source->date = date;
  source->type = code;
  b->m_source = source;
  return nullptr;
}

TDFObject* TDF::recSI(const char* p, bool*, int*) {
  uint32_t id = 0;
  if (!readNumber(p, id)) return blockError(tr("super-instance id must be a number")), nullptr;
  skipBlanks(p);
  const TDFDefinitionBlock* searched = m_defining;
  if (*p) {
    const size_t length = m_defining->m_identification.size();
    std::vector<uint32_t> numbers;
    int count = 0;
    while (*p) {
      uint32_t v = 0;
      if (!readNumber(p, v)) return blockError(tr("wrong block identification")), nullptr;
      if (numbers.size() < length) numbers.push_back(v);
      ++count;
      skipBlanks(p);
    }
    searched = nullptr;
    if (count == static_cast<int>(length))
      for (TDFListIterator<TDFDefinitionBlock> it(m_blocks); !it.atEnd(); it.next())
        if (it.current()->matchesIdentification(numbers.data(), count)) searched = it.current();
    if (!searched) return nullptr;
  }
  TDFStaticInstance* super = searched->findStaticInstance(id);
  if (!super) return blockError(tr("referenced super instance not found")), nullptr;
  m_superInstance = super;
  return nullptr;
}

void TDF::takeModelLinks(TDFModel* model, bool keepLinkText) {
  model->m_block = m_defining;
  model->m_style = m_pendingStyle;
  model->m_linkLine = m_linkLine;
  model->m_linkText = m_linkText;
  m_pendingStyle = nullptr;
  m_linkLine = 0;
  if (!keepLinkText) m_linkText = QString();
}

bool TDF::readModelIdAndName(const char*& p, uint32_t& id, QString& name, const char* noNumber) {
  if (!readNumber(p, id)) return blockError(tr(noNumber)), false;
  if (m_defining->isIdUsed(id)) return blockError(tr("id already defined")), false;
  skipBlanks(p);
  if (!readString(p, name, false)) return blockError(tr("second parameter must be a string")), false;
  return true;
}

TDFObject* TDF::recIN(const char* p, bool*, int*) {
  QString typeName, name;
  uint32_t id = 0;
  if (!readString(p, typeName, false)) return blockError(tr("type parameter must be a string")), nullptr;
  TCFInstanceType* type = m_configuration ? m_configuration->findInstanceType(typeName) : nullptr;
  if (!type) return blockError(tr("undefined instance type")), nullptr;
  skipBlanks(p);
  if (!readNumber(p, id)) return blockError(tr("wrong identification")), nullptr;
  if (m_defining->isIdUsed(id)) return blockError(tr("id already defined")), nullptr;
  skipBlanks(p);
  if (!readString(p, name, false)) return blockError(tr("name parameter must be a string")), nullptr;
  TDFStaticInstance* s = m_factory->createStaticInstance(id, type, name);
  takeModelLinks(s, true);
  s->m_superInstance = m_superInstance;
  m_superInstance = nullptr;
  m_defining->m_staticInstances.append(s);
  return nullptr;
}

TDFObject* TDF::recMS(const char* p, bool*, int*) {
  uint32_t id = 0;
  QString name;
  if (!readModelIdAndName(p, id, name, "can't read MS number")) return nullptr;
  TDFMessageModel* m = m_factory->createMessageModel(id, name);
  takeModelLinks(m, true);
  m_defining->m_messageModels.insert(id, m);
  ++m_defining->m_messageModelCount;
  return nullptr;
}

TDFObject* TDF::recTX(const char* p, bool*, int*) {
  uint32_t id = 0;
  QString text;
  if (!readModelIdAndName(p, id, text, "can't read TX number")) return nullptr;
  TDFText* t = m_factory->createText(id, text);
  takeModelLinks(t, false);
  m_defining->m_texts.append(t);
  return nullptr;
}

TDFObject* TDF::recBlockLK(const char* p, bool*, int*) {
  m_linkLine = 0;
  m_linkText = QString();
  if (*p == '"') {
    QString text;
    if (readString(p, text, false)) {
      m_linkText = text;
      return nullptr;
    }
  } else {
    uint32_t line = 0;
    if (readNumber(p, line)) {
      m_linkLine = line;
      return nullptr;
    }
  }
  blockError(tr("link id must be a number"));
  return nullptr;
}

TDFObject* TDF::recBlockST(const char* p, bool*, int*) {
  uint32_t id = 0;
  if (!readNumber(p, id)) return nullptr;
  if (!m_defining->m_configuration) {
    reportError(tr("no current definition block defined (or definition block without tcf link)"));
    return nullptr;
  }
  TCFStyle* style = m_defining->m_configuration->findStyle(static_cast<int>(id));
  if (!style) {
    reportError(tr("can't retrieve style"));
    return nullptr;
  }
  m_pendingStyle = style;
  return nullptr;
}

TDFObject* TDF::recED(const char*, bool* created, int*) {
  m_blockMode = false;
  m_linkLine = 0;
  m_pendingStyle = nullptr;
  m_superInstance = nullptr;
  TDFDefinitionBlock* b = m_defining;
  m_defining = nullptr;
  if (!b) return nullptr;
  if (b->m_valid && !b->m_identified) {
    reportError(tr("definition block has no id"));
    b->m_valid = false;
  }
  if (!b->m_valid) {
    delete b;
    return nullptr;
  }
  b->m_listNode = m_blocks.append(b);
  if (created) *created = true;
  return b;
}
