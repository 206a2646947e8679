// A readable listing of a trace database, one line per definition block and
// per trace object, for the development programs, the tests and the
// benchmarks.
#pragma once

#include <QString>
#include <QStringList>

class TDF;
class TDFObject;

namespace TDFDump {

// One line describing an object.
QString describe(const TDFObject* object, const TDF& database);
// The lines of every definition block, then of every object in trace order.
QStringList lines(const TDF& database);
// The lines of the objects a rewrite through the writer keeps (all but
// glyphs and restarts).
QStringList carriedLines(const TDF& database);

}  // namespace TDFDump
