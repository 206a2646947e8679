// repdoc-check: drives each part of the report library on files, for the
// tests and the benchmark, without the studio.
//
//   repdoc-check roundtrip IN [OUT]          read markup, write it back
//   repdoc-check check IN                    read, count misplaced items
//   repdoc-check layout IN [WIDTH]           read, lay out the first document, dump the cells
//   repdoc-check html IN DIR [CONFIG] [MODE] read, export as HTML (MODE: document, section)
//   repdoc-check chart IN OUT.png [W H [N]]  read, draw chart N (0 first) as a picture
//   repdoc-check locate IN X Y [W H [N]]     read, hit-test chart N at X, Y
//   repdoc-check print IN OUT.pdf [FROM TO]  read, print the first document to a PDF file
//
// Status: 0 done, 1 the input was refused or an output failed, 2 usage.
#include "repdoccheck.h"

#include <QApplication>

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QStringList args = QApplication::arguments();
  args.removeFirst();
  return repdocCheck(args);
}
