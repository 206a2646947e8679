// The instrumentation step of dravocc1: turns the parsed source into the
// instrumented file.
#pragma once

struct CNode;
struct Cc1Options;

// Writes the instrumented file <instr> for the parsed translation unit.
void InstrFile(CNode* translation_unit, Cc1Options* options);
