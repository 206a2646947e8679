// The vocabulary of configuration settings: every setting's name, type and
// built-in default, which a root configuration starts from.
#pragma once

#include <QList>
#include <QString>
#include <QVariant>

class QDPropertyStore;

namespace QDStSettingsVocabulary {

enum Type { Int, Bool, String, StringList, Map };

struct Setting {
  const char* name;
  Type type;
  // The default of an Int or Bool; of a String its text (null: empty text).
  int number;
  const char* text;
};

// Every setting, in the order of the defaults table.
const QList<Setting>& settings();
// Gives the store every built-in default: the CSV separators as the studio
// has them, "intdir" and "outdir" made of the configuration's name.
void applyDefaults(QDPropertyStore* store, const QString& configurationName);

}  // namespace QDStSettingsVocabulary
