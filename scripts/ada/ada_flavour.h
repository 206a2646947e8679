// The Ada flavour of the script engine (dravopreproADA).
#pragma once

#include "scripts/engine/engine.h"

// The flavour table: Ada harness texts, variables typed by the Ada front end.
const PtuFlavour& ptu_ada_flavour();
