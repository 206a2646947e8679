// The model coverage computation of modelcolor over the coverage engine: the
// walk over the model elements, their verdicts and rows, and the traces of
// reviewed and modified elements.
#pragma once

#include "modelcolor.h"

#include <cstdio>

class CovProgress;
struct RikContext;

// Everything the walk writes to.
struct ModelOutputs {
  FILE* colours = nullptr;
  FILE* reviewed = nullptr;  // reviewed.tio, when a reviewed list was read
  FILE* modified = nullptr;  // modified.tio, when a modified list was read
  CovProgress* progress = nullptr;
  uint64_t coveredSum = 0, totalSum = 0;
};

// The tool name in every message.
extern const char* const kModelTool;

// The engine's message callback of the program: errors are printed, the rest is not.
bool model_message_print(int level, const char* key, const QStringList& args);
// The translated text of an engine message key (the key itself when unknown).
QString model_message_text(const char* key);

// Walks the elements of a completed context and writes their rows, notes and traces.
void model_walk(RikContext* context, const ElementList& list, const ColourTable& colours, ModelOutputs& out);
