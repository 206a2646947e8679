// The start of every trace tool's run.
#include "ttload.h"

#include "tdfmessages.h"
#include "toolkit/qdres.h"

#include <QCoreApplication>

namespace {

QString trIn(const char* context, const char* text) { return QCoreApplication::translate(context, text); }

}  // namespace

std::unique_ptr<TCFList> tt_load_configuration(const QString& tool, const QString& tcf, bool verbose,
                                               const std::function<void(const QString&)>& out,
                                               const std::function<void(const QString&)>& err) {
  if (verbose) out(trIn("Verbose Mode", "reading \"%1\" ...\n").arg(tcf));
  std::unique_ptr<QDRes> entries(QDRes::read(tcf));
  if (!entries) {
    err(tool + trIn("Error", ":Error: can't read file \"%1\"\n").arg(tcf));
    return nullptr;
  }
  std::unique_ptr<TCFList> list(loadTCF(entries.get()));
  if (!list || list->isEmpty()) {
    // dvtsplit's text has always had one quote only.
    const char* text = tool == "dvtsplit" ? ":Error: file \"%1 has error(s).\n" : ":Error: file \"%1\" has error(s).\n";
    err(tool + trIn("Error", text).arg(tcf));
    return nullptr;
  }
  return list;
}

int tt_load_static(TDF& db, const QString& tool, const QStringList& tsf, bool verbose,
                   const std::function<void(const QString&)>& out, const std::function<void(const QString&)>& err) {
  for (const QString& file : tsf) {
    if (verbose) out(trIn("Verbose Mode", "reading \"%1\" ...\n").arg(file));
    const int errors = traceErrorCount();
    const int blocks = db.definitionBlocks().count();
    if (!db.load(file) || traceErrorCount() != errors) return 1;
    if (verbose && db.definitionBlocks().count() == blocks)
      err(tool + ':' + trIn("Warning", "%1:warning: file contains no TSF block.\n").arg(file));
  }
  if (db.definitionBlocks().isEmpty()) {
    err(tool + trIn("Error", ":Error: TSF file(s) contains no TSF block.\n"));
    return 1;
  }
  TCF* current = nullptr;
  for (TDFDefinitionBlock* b : db.definitionBlocks()) {
    if (!current) {
      current = b->configuration();
      continue;
    }
    if (b->configuration() != current) {
      err(tool + trIn("Error", ":Error: configuration mismatch between TSF block.\n current configuration : \"%1\".\n"
                               " found configuration   : \"%2\"\n")
                     .arg(current->name(), b->configuration() ? b->configuration()->name() : QString("<none>")));
      return 1;
    }
  }
  if (!current) {
    err(tool + trIn("Error", ":Error: no configurations match tsf block in files.\n"));
    return 1;
  }
  return 0;
}
