// The C virtual-tester generator of dvspreproC: the tester source in C
// (declarations, context structure, functions, entry function) and the
// companion files of the event-API style.
#pragma once

#include "scripts/system/prepro.h"
#include "scripts/system/writers.h"

// Writes the C tester source; the test description and the static trace
// must have been written first.
void cgenc_generate(const DvsWriterOptions& o, const SemModel& model);

// The state of the companion file fctri_c against the interface files.
enum class CompanionAge { missing, outdated, current };
CompanionAge cgenc_companion_age(const std::string& fctri, const std::vector<std::string>& interface_files);
// Writes fctfc_c and dravo_c.h again, and the fctri_c template when it is
// missing (with the warning NEWFFCTRI; OLDFFCTRI when it is outdated).
void cgenc_companions(const DvsWriterOptions& o, const SemModel& model);

// The generator set of the C compiler (test description, static trace, source).
const DvsGenerator* dvs_c_generator();
