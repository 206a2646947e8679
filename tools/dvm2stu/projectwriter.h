// The project file (.kvp) and objects file (.inf) that the converter writes
// from the legacy records.
#pragma once

#include "legacy.h"

#include <QByteArray>
#include <QString>

#include <vector>

// What the project file is made of.
struct ConversionInput {
  // The first project file's path, and its record (null when unreadable).
  QString projectPath;
  const LegacyRecord* project = nullptr;
  // The campaign and session records that could be read, in command-line order.
  std::vector<const LegacyRecord*> campaigns, sessions;
  // The run's lists.
  const LegacyReader* reader = nullptr;
  // The project file being written, and the objects file's name as the
  // project file names it.
  QString projectFile, objectFileName;
};

// The two header lines, with `home` as the installation directory of the
// document type.
QByteArray projectHeader(const QString& home);
// The project file's body (after the header).
QByteArray projectBody(const ConversionInput& in);
// The objects file's body (after the header).
QByteArray objectsBody(const ConversionInput& in);
// A value as element text: markup characters and the studio's markers
// encoded so that the studio reads back the same text.
QString elementText(const QString& value);
