// utags: the script analyser of component-test scripts that the studio runs
// before each build of a script node and for the test selection.
//
//   utags -s<result file> <script>
//
// Writes the script's families and its services with their tests into the
// result file (a resource file, see QDStScriptTags) in the current
// directory. Exit status 0, or 1 with a message on standard error when the
// command line is wrong, the script cannot be read or the result cannot be
// written (no result file is left then).
#include "project/nodes/qdstscripttags.h"
#include "toolkit/qdres.h"

#include <QFile>

#include <cstdio>

namespace {
int fail(const QString& message) {
  std::fprintf(stderr, "utags: %s\n", qPrintable(message));
  return 1;
}
}  // namespace

int main(int argc, char** argv) {
  QString result, script;
  for (int i = 1; i < argc; ++i) {
    const QString arg = QString::fromLocal8Bit(argv[i]);
    if (arg.startsWith(QLatin1String("-s")) && arg.size() > 2)
      result = arg.mid(2);
    else if (!arg.startsWith(u'-') && script.isEmpty())
      script = arg;
    else
      return fail(QStringLiteral("unexpected argument %1\nusage: utags -s<result file> <script>").arg(arg));
  }
  if (result.isEmpty() || script.isEmpty()) return fail(QStringLiteral("usage: utags -s<result file> <script>"));
  QFile in(script);
  if (!in.open(QIODevice::ReadOnly)) return fail(QStringLiteral("cannot read %1: %2").arg(script, in.errorString()));
  QDStScriptTags tags;
  tags.scan(QString::fromLocal8Bit(in.readAll()));
  QDRes* description = tags.toResource();
  const bool written = QDRes::writeFile(result, description);
  delete description;
  if (!written) return fail(QStringLiteral("cannot write %1").arg(result));
  return 0;
}
