// A readable listing of a trace database, one line per definition block and
// per trace object, for the development programs, the tests and the
// benchmarks. What the trace writer carries comes first on each line; what
// it leaves out (heap sizes, threads) follows a " | ".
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
// The same lines cut to what a rewrite through the writer keeps: objects
// of the kinds it writes, without the part after " | ".
QStringList carriedLines(const TDF& database);

}  // namespace TDFDump
