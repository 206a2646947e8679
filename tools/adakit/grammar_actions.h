// The grammar's actions: one-line calls into the analysis that is running.
#pragma once

#include "tools/adakit/scan.h"

void ac_open(AcOpen what, const AcTok& name, const AcTok& first);
void ac_close(AcClose how, const AcTok& last);
void ac_generic_begin();
void ac_separate_begin(const AcTok& parent);
void ac_separate_end();
