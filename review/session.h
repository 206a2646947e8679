// One analysis: the source files the front end met, the stream of records
// and violations it produced, and their replay in translation-unit order
// into the console and the object file, with the analysis gate, the
// system-header filter and the justification ranges.
//
// The front end reports as it parses; its look-ahead and the checks run
// over the finished tree would otherwise put records out of order. Every
// report is therefore kept with its place in the translation unit, and the
// replay (review_finish) prints and writes them in source order.
#pragma once

#include "review/xob.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// A file entry met by the front end (each inclusion of a header is one).
struct SourceFile {
  int number = 0;               // file number, from 1 in order of entry
  std::string written;          // the name as the source or command line gave it
  std::string opened;           // the name as the front end opened it
  std::string full;             // absolute path of the file found
  bool preincluded = false;     // the definitions file
  bool system = false;          // found in a system include directory
  bool before_gate = false;     // read before the analysis gate opened
  std::vector<std::uint32_t> order_path;  // place of the entry in the unit
  long long date = 0;           // later of modification and status-change times
  unsigned long long size = 0;  // size in bytes
};

// A position of the front end resolved into a file entry, line and column.
struct SourcePosition {
  int file = -1;                // index in the file table, -1 for none
  int line = 0;
  int column = 0;
  std::uint32_t offset = 0;     // offset in the file entry, for the order
  bool valid() const { return file >= 0; }
};

// The place of a report in the unit: a position, or the start or end of a file entry.
struct EventOrder {
  int file = -1;
  std::uint32_t offset = 0;
  int rank = 0;  // -1 start of the file entry, 0 at the offset, 1 end of the entry
};

// --- The file table (filled by the front end as it enters files). ---

// Adds a file entry, gives it the next file number and records its start.
int review_enter_file(SourceFile file);
// Records the end of a file entry.
void review_leave_file(int file);
// The entry at `index`.
SourceFile& review_file(int index);
int review_file_count();
// The order of `position`.
EventOrder review_order(const SourcePosition& position);
// Where reports without a position are placed (the front end's current token).
void review_set_current_order(std::function<EventOrder()> current);
// Opens the analysis gate for reports without a position.
void review_open_gate();
bool review_gate_open();

// --- Violations (kept, then printed and recorded by the replay). ---

// A violation of `rule` at `position` without a name.
void crc_trap(int rule, const SourcePosition& position);
// A violation of `rule` at `position` with the name of "%name%" (may be none).
void crc_trap_name(int rule, const SourcePosition& position, const std::optional<std::string>& name);
// The same, placed at `order` in the replay (a report printed at one place
// that belongs to another, such as the end of a directive's line).
void crc_trap_at(int rule, const SourcePosition& position, const std::optional<std::string>& name,
                 const EventOrder& order);
// The table of front-end diagnostics that stand for rules, (diagnostic, rule)
// pairs in ascending order of the diagnostic.
void review_set_diagnostic_rules(std::vector<std::pair<unsigned, int>> table);
// Reports the rule of `diagnostic` and returns 1, or returns 0 when the
// diagnostic is not in the table.
int crc_trap_diag(unsigned diagnostic, const SourcePosition& position);
// A justification pragma at `position` (registered by the replay).
void justify_pragma(const std::string& rule, const SourcePosition& position,
                    const std::string& lines, bool all, const std::string& comment);

// --- Cross-reference records (written by the replay when the file is open). ---

void xob_variable(const std::string& name, bool definition, int level, int storage,
                  TypeWalk type, const SourcePosition& position, int scope,
                  bool needs_gate = true);
void xob_function_begin(const std::string& name, const std::string& full_definition, int storage,
                        const SourcePosition& position);
void xob_function_end(const SourcePosition& position);
void xob_reference(const std::string& name, int mode, const SourcePosition& object,
                   const SourcePosition& where);
void xob_typedef(const std::string& name, int level, const SourcePosition& position,
                 const void* key, TypeWalk type, bool needs_gate);
void xob_field(const std::string& name, const SourcePosition& position, const void* structure,
               TypeWalk type);
void xob_enum(const std::string& name, const SourcePosition& position, const void* enumeration);

// --- The replay and what it calls. ---

// Prints and records every report in translation-unit order into `writer`
// (which may be closed); with `cut_off`, reports placed after it are dropped
// (a translation stopped there).
void review_finish(XobWriter& writer, const EventOrder* cut_off = nullptr);
// Registers a justification range and writes its record (the replay's part).
void justify_register(XobWriter& writer, const std::string& rule, const SourcePosition& position,
                      const std::string& lines, bool all, const std::string& comment);
// True when a range excuses a violation of `rule` at `line` of file entry `file`.
bool justify_lookup(int rule, int file, int line);
// The rule's message with "%name%" filled and the entities turned back.
std::string rule_message_print(int rule, const std::optional<std::string>& name);
// The object-file position of a source position.
XobPosition xob_position_of(const SourcePosition& position);
// Forgets every file, report and range (a new analysis).
void review_session_reset();
