// Probes of runtime tracing (-TRACE), memory profiling (-MEMPRO) and
// performance profiling (-PERFPRO): stack records pushed and popped on
// entry and on every way out of an observable function, the reports of the
// three runtimes around them, line offsets, block-scope statics, the dump
// options, the renaming and removal of functions and the start-of-main
// marker of generated harnesses; and the parts of the instrumented file
// that go with them (declarations of the static traces, the trailer of
// inspected globals).
#pragma once

#include <cstdint>
#include <cstdio>

struct CNode;
struct Cc1Options;
struct SrcPos;
struct tsf_file;
struct counted_list;

// State of the runtime-analysis probes over one run.
struct TraceState {
  tsf_file* tsf = nullptr;     // static trace of the current function's body
  uint32_t routine = 0;        // routine identifier of the current function, 0 when not observable
  bool start_of_main = false;  // the source holds the testing tool's call place
  uint32_t deep_globals = 0;   // _DVP_USE_DEEP_GLOBAL probes given so far
  counted_list* globals = nullptr;  // inspected globals that the trailer parses
  bool globals_taken = false;
};
TraceState& trace_state();

// ---- the run ----

// Settings of the static trace writer from the options.
void trace_writer_setup(const Cc1Options* options);
// Empties the state for one instrumentation.
void trace_state_start();
// Releases the state's lists.
void trace_state_free();
// -TRACE, -MEMPRO or -PERFPRO.
bool runtime_analysis();

// ---- selection ----

// Selects the static trace of the position's file; false when none may be used.
bool UseFileTsf(const SrcPos& pos);
// The current function is observable.
bool trace_observable();

// ---- probes, called by the walk ----

// Looks up the start-of-main place (before the functions are walked).
void TraceTopLevelStart();
// Comments the start-of-main pragma out (after the functions are walked).
void TraceTopLevelEnd();
// Renaming and removal of a function with the rename mark.
void InstrFunctionRename(CNode* fd);
// Before the selection of a function: its renaming, when its file is instrumented.
void TraceFunctionRename(CNode* fd);
// The routine record of the function being walked (its identifier, or 0).
void TraceFunctionRoutine(CNode* fd);
// The block-scope statics of a block whose first child lists them, when they are inspected.
void TraceBlockStatics(CNode* block);
// Probes of block-scope statics.
void InstrExternStatic(CNode* block);
// Memory-profiling line offset: at a alone, at b alone, or around a to b.
void InstrLineOffset(const SrcPos* a, const SrcPos* b, bool after);
// Function entry: the dumps of -DUMPINCOMING, then (after the coverage probe) the entry probes.
void TraceEntryDumps(CNode* fd);
void TraceEntryProbes(CNode* fd);
// End of a body that can complete: the dumps of -DUMPRETURNING, then the exit probes.
void TraceEndDumps(CNode* body);
void TraceEndProbes(CNode* body);
// Return statements: the dumps of -DUMPRETURNING, then the exit in one of its four forms.
void TraceReturnDumps(CNode* s);
void TraceReturnProbes(CNode* s);
// Calls: the dumps of -DUMPCALLING, the line offset around the call, the exit
// form of a call of a function that never returns; first and last are the call's extent.
void TraceCallDumps(CNode* call, const CNode* first, const CNode* last);
void TraceCallLineOffset(const CNode* first, const CNode* last);
void TraceExitCall(const CNode* first, const CNode* last);

// ---- the instrumented file ----

// The text that tells whether the trailer parses globals (after "#define USE_DVP 1").
const char* trace_parse_globals_needed();
// The declarations of the static traces and of the memory-profiling globals.
void WriteTraceHeader(FILE* out);
// The memory-profiling trailer; `lines` is the number of the line being written.
void WriteMemproTrailer(FILE* out, long lines, const char* instr);
// Writes the ID lines of the static traces.
void trace_finish();
// Discards the static traces that received nothing; main_file names the source for the message.
void trace_discard_empty(const SrcPos& end_of_unit);
// Closes and frees the static traces.
void trace_close();
