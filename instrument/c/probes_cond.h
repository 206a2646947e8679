// Decision and condition probes (-COND): basic conditions, case labels and
// implicit defaults, and the compound decisions of -COND=MODIFIED /
// COMPOUND / FORCEEVALUATION with the constant tables of their vectors.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "instrument/c/rik.h"

struct CNode;
struct CompoundCollector;
struct SwitchRecord;

// Wraps a basic condition in its probe and adds it to the decision being collected.
void InstrBasicCondition(CNode* node, CompoundCollector* compound);
// The probes of a collected && / || decision.
void InstrCompoundCondition(CompoundCollector* compound);
// The case condition of a label (after UseFileFdc of the label); sets the flag.
void InstrCaseCondition(CNode* label, bool* has_condition);
// The condition of an implicit default: its probe text and popup elements.
void InstrImplicitDefaultCondition(SwitchRecord* record, uint32_t last_line, std::string* text,
                                   std::vector<RikPopupElt>* popup);
// Brackets a switch whose labels carry case conditions.
void InstrSwitchBracket(SwitchRecord* record, const CNode* end);

// The constant tables of the vectors, written into the header of the instrumented file.
void WriteCondConstTables(FILE* out);
// Starts an empty list of constant tables (table numbers from 0).
void cond_tables_start();
void cond_tables_free();
