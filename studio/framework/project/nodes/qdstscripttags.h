// What a component-test script holds for its test selection: its services
// with their tests, and its test families, found line by line the way the
// installation's script analyser `utags` reports them, and their form as a
// resource file ("spgtags").
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class QDRes;

class QDStScriptTags {
public:
  // The families, each once, in the order met.
  QStringList families;
  // The services in order, each with its tests in order.
  QList<QPair<QString, QStringList>> services;

  // Reads a script's text; lines of native code ("#") and comments ("--")
  // are skipped, "SERVICE", "TEST" and "FAMILY" lines are taken.
  void scan(const QString& text);
  // The description: group SPG_FILE with FAMILY_LIST and SERVICE_TREE, in
  // which each service is followed by the list of its tests (when it has
  // any). Owned by the caller.
  QDRes* toResource() const;
};
