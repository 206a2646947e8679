// The trace receiver's command line and its usage text.
#pragma once

#include "klvpreception.h"

#include <QString>
#include <QStringList>

// What the command line asks for.
struct KlvpCommand {
  KlvpSettings settings;
  bool help = false;
  // The fatal message of a refused command line; empty when it was accepted.
  QString error;
};

// Decodes the arguments (without the program name), left to right.
KlvpCommand klvp_decode_command(const QStringList& arguments);
// The usage text; `features` are the feature names of kinds 0 to 4.
QString klvp_usage_text(const QString& product, const QString& tool, const QStringList& features);
