// The studio's settings file: one resource file in the user's home
// directory whose top-level group "Resources" holds one group per settings
// producer.
#pragma once

#include <QList>
#include <QString>

class QDRes;
class QDResProducer;

namespace QDStSettings {
// The settings file: "ravizarized2.ini" in the home directory.
QString fileName();
// Reads the file; null when it is missing or unreadable.
QDRes* read(const QString& fileName);
// Writes the producers' groups, in order, under "Resources". Groups of the
// existing file that no producer wrote this time are carried over after
// them. The file is replaced only once the new text is complete; false
// when it could not be written (the old file is then untouched).
bool write(const QString& fileName, const QList<QDResProducer*>& producers);
// Links the entries one after the other (null ones skipped); the first, or null.
QDRes* chain(const QList<QDRes*>& entries);
// The text write() would produce, without touching the file.
QByteArray text(const QString& fileName, const QList<QDResProducer*>& producers);
}  // namespace QDStSettings
