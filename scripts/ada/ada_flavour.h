// The Ada flavour of the script engine (dravopreproADA).
#pragma once

#include "analysis/ada/messages.h"
#include "scripts/engine/engine.h"

// The flavour table: Ada harness texts, variables typed by the Ada front end.
const PtuFlavour& ptu_ada_flavour();

// The front-end message handler of the Ada script tools: severities 0 to 3 as
// the coded message FEADA95 "CODE, [file:line:column] text" (trace ignored).
void ada_fe_message_handler(int severity, int number, const fe_name* file, int line_number, int column,
                            const FeArgs& args);
