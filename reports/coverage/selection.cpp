// Selection of files, services and tests by the marks of their interned names.
#include "reports/coverage/selection.h"

#include "reports/coverage/covmsg.h"
#include "reports/coverage/model.h"
#include "reports/coverage/options.h"

#include "instrument/c/alpha.h"
#include "instrument/c/messages.h"

namespace {

[[maybe_unused]] const char ident[] = "@(#) Kolvane coverage selection 7.0.0.1";

// -FILE and -EXFILE name files in upper case, as the file systems they come
// from compare names: a source file is looked up under its name in upper case.
alpha* selection_name(const alpha* source_name) {
  return alpha_intern(std::string_view(str_dup_upper(source_name->text)));
}

bool has_selected_part(const cov_file& unit, const ArgType& options) {
  for (const auto& part : unit.parts)
    if (GetServiceAuth(part.name, options)) return true;
  return false;
}

void warn_unknown(const char* text, const alpha* name) {
  msg_warning(cov_tr("User Warning", text, "%1 is the name of the file", qlocal(alpha_view(name))));
}

bool file_loaded(const alpha* name) {
  for (const auto& unit : cov_files())
    if (unit->source_name && selection_name(unit->source_name) == name) return true;
  return false;
}

bool service_in_selected_files(const alpha* name, const ArgType& options) {
  for (const auto& unit : cov_files()) {
    if (!GetFileAuth(unit->source_name, options)) continue;
    for (const auto& part : unit->parts)
      if (part.name == name) return true;
  }
  return false;
}

}  // namespace

bool GetFileAuth(const alpha* source_name, const ArgType& options) {
  if (!source_name) return options.selectAll & 1;
  source_name = selection_name(source_name);
  if (source_name->marks & MarkFile) return true;
  if (source_name->marks & MarkExFile) return false;
  return options.selectAll & 1;
}

bool GetFileAuth(std::string_view source_name, const ArgType& options) {
  return GetFileAuth(alpha_intern(source_name), options);
}

bool GetServiceAuth(const alpha* service, const ArgType& options) {
  if (!service) msg_internal_error(tr_text("Internal Error", "Cannot get service name in GetServiceAuth()"));
  if (service->marks & MarkService) return true;
  if (service->marks & MarkExService) return false;
  return options.selectAll & 2;
}

bool GetTestAuth(const alpha* test, const ArgType& options) {
  if (!test) return options.selectAll & 4;
  if (test->marks & MarkTest) return true;
  if (test->marks & MarkExTest) return false;
  return options.selectAll & 4;
}

void tio_check_selection(const ArgType& options) {
  for (counted_list* c = options.fileList; c; c = c->next)
    if (!file_loaded(static_cast<alpha*>(c->key)))
      warn_unknown("File %1 in -FILE option is not in source file list", static_cast<alpha*>(c->key));
  for (counted_list* c = options.exFileList; c; c = c->next)
    if (!file_loaded(static_cast<alpha*>(c->key)))
      warn_unknown("File %1 in -EXFILE option is not in source file list", static_cast<alpha*>(c->key));
  for (counted_list* c = options.serviceList; c; c = c->next)
    if (!service_in_selected_files(static_cast<alpha*>(c->key), options))
      warn_unknown("Service %1 in -SERVICE option is unknown in selected source file list",
                   static_cast<alpha*>(c->key));
  for (counted_list* c = options.exServiceList; c; c = c->next)
    if (!service_in_selected_files(static_cast<alpha*>(c->key), options))
      warn_unknown("Service %1 in -EXSERVICE option is unknown in selected source file list",
                   static_cast<alpha*>(c->key));

  bool something = false;
  bool types_found = options.coverageTypes == 0;
  for (const auto& unit : cov_files()) {
    if (unit->cov_types & options.coverageTypes) types_found = true;
    if (!GetFileAuth(unit->source_name, options)) continue;
    if (has_selected_part(*unit, options)) {
      something = true;
    } else if (unit->source_name) {
      // Refused from now on (unless -FILE named it): the writers leave it out.
      selection_name(unit->source_name)->marks |= MarkExFile;
    }
  }
  if (!something || !types_found)
    msg_fatal_error(tr_text("Fatal Error", "There is nothing to report ... report is empty"));
}
