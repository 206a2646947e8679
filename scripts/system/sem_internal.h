// What the two halves of the semantic analysis share: the analysis context,
// its counters and the helpers over syntax nodes.
#pragma once

#include "scripts/system/bridge.h"
#include "scripts/system/semantic.h"

#include <map>
#include <set>
#include <string>
#include <vector>

struct SemContext {
  SemContext(SemModel& m, const SemOptions& o) : model(m), options(o) {}
  SemModel& model;
  const SemOptions& options;
  std::string context;              // the analyser context of native code
  // Native "#" lines waiting to be analysed.
  std::string pending;
  int pending_line = 0;
  const char* pending_file = "";
  // Counters.
  int timers = 0, generated_names = 0, instance_index = 0, message_types = 0;
  int waittils = 0, def_messages = 1;
  int ignored_trace_on = 0, ignored_trace_off = 0, ignored_flush = 0;
  // Where the analysis stands.
  int body_kind = -1;               // entry kind owning the body under analysis (PROC, CALLBACK...)
  bool instruction_seen = false;
  int instance_depth = 0;
  int instance_mode = 0, instance_number = 0;
  SemEntry* trigger_comm = nullptr; // "dvl_socket" in trigger mode
  std::map<SemEntry*, std::vector<SemEntry*>> proc_calls;  // PROC -> PROCs its body calls
  std::set<std::string> declared_receivers;                // "int dvl_msgrcv;" declared
};

// Location of messages and entries.
SemOrigin origin_of(const SyntaxNode* n, const std::string* filter = nullptr);
BridgePlace place_of(const SemContext& c, const SyntaxNode* n);
void report(unsigned kind, const char* code, const std::string& arg, const SyntaxNode* n);
// The text of an identifier node (blanks around it dropped).
std::string ident(const SyntaxNode* n);
// The native text of an expression node (its pieces, match calls as written).
std::string expression_text(const SemContext& c, const SyntaxNode* n);
// A native "#" line: its entry in `scope`, its text added to the pending native code.
void add_native_line(SemContext& c, SemScope* scope, const SyntaxNode* line);
// Flushes the pending native lines into the analyser.
void flush_native(SemContext& c);
// Marks a procedure used, and those it calls.
void mark_used(SemContext& c, SemEntry* proc);

// Statement lists (leaf scenarios, bodies, blocks) into `scope`.
void analyse_statement_list(SemContext& c, SyntaxNode* list, SemScope* scope);
// One instruction, also at declaration level (TIMER, CATCH, FORMAT).
void analyse_instruction(SemContext& c, SyntaxNode* n, SemScope* scope, const std::string* filter);
// Checks the arguments of a call of `proc` (CALL, INITIALIZATION...).
void check_proc_arguments(SemContext& c, SemEntry* proc, SyntaxNode* args, SemEntry* call,
                          const SyntaxNode* at);
// Builds the reception check of a message type once.
void build_reception_check(SemContext& c, SemEntry* type, const SyntaxNode* at);
