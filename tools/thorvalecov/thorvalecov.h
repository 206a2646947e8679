// ThorvaleCov: rewrites a directory of coverage descriptions of generated
// model code into model-shaped descriptions in a second directory.
#pragma once

#include "modelrewrite.h"

#include <QString>

// The style of the generated code of a modelling-tool version ("6.5.341.0"),
// or -1 with the message text (without the tool name) in *error.
GeneratedCodeStyle tvc_style_of(const QString& version, QString* error);

// Runs the program on its three arguments: the number of descriptions
// written, or -1 after a version error.
int tvc_run(const QString& dirIn, const QString& dirOut, const QString& version);
