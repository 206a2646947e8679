// The message layer as the system-test tools build it on the foundation's:
// their catalogue, the translations of the run, coded messages whose code no
// catalogue holds (the line prefix alone), located messages and the end of
// the run.
#pragma once

#include "foundation/catalogue_tables.h"
#include "foundation/messages.h"

#include <QStringList>

#include <span>

class QCoreApplication;

// Registers once the catalogue of the system-test tools.
void msg_load_dvs_catalogue();
// The entries of that catalogue in registration order.
std::span<const MsgCatalogueEntry> dvs_catalogue_entries();

// Installs one translator per prefix from $KOLVANEDIR/lib/locale; without
// KOLVANEDIR, or without that directory, prints why and ends with status -1.
void dvs_install_translators(QCoreApplication& app, const QStringList& prefixes);
// Registers, in this order, the system-test, shared, base and analyser
// catalogues; a later catalogue's text of a code replaces an earlier one.
void dvs_register_catalogues();

// Reports `code` at severity `kind` (MsgKind) with two arguments put into its
// text in one pass; a code that no catalogue holds prints the prefix alone.
void dvs_report(unsigned kind, const char* code, const MsgArg& a, const MsgArg& b);
// The location prefix: "[file:line] ", "[line] " without a file, else one blank.
QString dvs_location_prefix(const char* file, int line);
// Reports `code` with the location prefix as first argument and `arg` as second.
void err_display_positioned_dvs(unsigned kind, const char* code, const MsgArg& arg,
                                const char* file, int line);

// The forms taking 8-bit texts: a null text counts as one blank.
void err_info_c(const char* code, const char* a, const char* b);
void err_warning_c(const char* code, const char* a, const char* b);
[[noreturn]] void err_fatal_c(const char* code, const char* a, const char* b);
[[noreturn]] void err_internal_c(const char* code, const char* a, const char* b);
void err_display_positioned_c(unsigned kind, const char* code, const char* text, const char* file,
                              int line);

