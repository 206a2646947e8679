// What the pieces of the C++ virtual-tester generator share: the state of
// one generation, the line helpers over the generated-source writer and the
// recurring fragment groups.
#pragma once

#include "scripts/system/geccode.h"
#include "scripts/system/writers.h"

#include <string>
#include <utility>
#include <vector>

// An exception handler: the exception type text ("" for "...") and its procedure.
using CgenHandler = std::pair<std::string, const SemEntry*>;

struct CgenState {
  const DvsWriterOptions* o = nullptr;
  SemScope* root = nullptr;
  int depth = 0;                               // scenario depth
  std::vector<CgenHandler> root_handlers, local_handlers;
  std::vector<std::string> selectors;          // union selector paths of the probe output
  bool dump_mode = false, compare_mode = false;
  std::string message_type;                    // type of the message function being written
  // Set by a generator of another language: receives every line instead of the writer.
  void (*line_filter)(const std::string& text) = nullptr;
};
extern CgenState g_cgen;

// printf-style formatting into a string.
std::string strf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// One generated line, and the braces that move the level.
inline void cgen_line(const std::string& text)
{
  if (g_cgen.line_filter)
    g_cgen.line_filter(text);
  else
    gec_emit_line(text);
}
inline void cgen_open() { gec_open_brace(); }
inline void cgen_close() { gec_close_brace(); }

// The failure exit with state k.
void cgen_failure_exit(int k);
// The debug-state frame at the start and at the end of a function body.
void cgen_debug_frame_begin();
void cgen_debug_frame_end();
// A dynamic-follow call: "#if DVS_DYNFLW", the call, "#endif", and an empty line.
void cgen_dynamic_follow(const std::string& call, bool empty_line = true);
// Whether the tester keeps a trace buffer (trace level and buffer size above 0).
bool cgen_has_trace_buffer();
// Adds a handler to a list keyed by exception type (a new one replaces the old).
void cgen_add_handler(std::vector<CgenHandler>& list, const SemEntry* catch_entry);

// The entries of a scope in order.
template <class F> void cgen_each(const SemScope* scope, F f)
{
  for (SemEntry* e = scope ? scope->first : nullptr; e; e = e->next)
    f(e);
}

// The script files' static variables (-NOTSHARED) that no SHARE names.
struct BridgeStaticVariable;
std::vector<BridgeStaticVariable> cgen_unshared_variables();

// Scenarios, procedures, blocks, callbacks and procsends (member functions).
void cgen_scenario(SemEntry* scenario);
void cgen_procedure(SemEntry* proc);
void cgen_callback(SemEntry* callback);
void cgen_procsend(SemEntry* procsend);
// A function body: declarations first, then the statements in try frames;
// `from` skips the entries before it (callbacks write their own first).
void cgen_body(const SemScope* scope, const SemEntry* from = nullptr);
// A nested statement list.
void cgen_statements(const SemScope* scope);
// The condition line of an execution filter.
std::string cgen_filter_guard(const std::string& filter);
// Whether an entry is a leading declaration of a body.
bool cgen_is_declaration(const SemEntry* e);
// The C type of a declaration that the analysis made (temporaries).
std::string cgen_declared_type(const SemEntry* e);

// Value checks (modes 112 initialisation, 113 VAR, 135 compare, 144 reference, 145 dump).
void cgen_var_statement(const SemEntry* check, int mode);
void cgen_message_functions(const SemEntry* type);
void cgen_dump_function(const SemEntry* type);
// The selector of each union of a message type ("struct { int select; ... } DVL_<T>;"),
// a member of the tester class that the dump and compare functions read; empty without union.
std::string cgen_selector_declaration(const SemEntry* type);
void cgen_param_checks(const SemEntry* call);
// Runtime type name, cast, neutral value and check operation of a type code.
const char* cgen_type_name(int code);
const char* cgen_cast(int code);
const char* cgen_neutral(int code);
const char* cgen_call_check(int code);

// Message exchange.
void cgen_send(const SemEntry* send);
void cgen_waittil(const SemEntry* waittil);
void cgen_wait_function(const SemEntry* condition);
void cgen_intersend(const SemEntry* e);
void cgen_interrecv(const SemEntry* e);

// The probe library written in place of a tester (-PROBE).
void cgen_probe_output();
// The SEND and WAITTIL statements that a probe decoder replays: those at the
// top level of the first sub-scenario of the root scenario.
std::vector<const SemEntry*> cgen_probe_replayed();
// Message, channel and message type of a replayed statement.
void cgen_probe_names(const SemEntry* e, std::string& message, std::string& channel, std::string& type);
// The replayed statements grouped by message type: the case labels of a
// group and the type whose dump function the decoder calls for them.
struct CgenDumpGroup {
  std::vector<std::string> labels;
  std::string type;
};
std::vector<CgenDumpGroup> cgen_probe_dump_groups(const std::vector<const SemEntry*>& replayed);
// The token-pasting and trace macros of the probe header.
void cgen_probe_macros(bool custom);

// The message type a callback or procsend receives or sends, as the script
// writes it: the declared type, or the class pointer type of a VIRTUAL one.
std::string cgen_handler_type(const SemEntry* handler);

// The root scenario: the last entry of the root scope.
const SemEntry* cgen_root_scenario();
