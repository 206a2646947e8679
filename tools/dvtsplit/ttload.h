// The start of every trace tool's run: the configuration file, the static
// traces and the check that their definition blocks name one configuration.
#pragma once

#include "tcf.h"
#include "tdf.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// Reads the configuration file; null (the message printed) when it cannot
// be read or holds no configuration.
std::unique_ptr<TCFList> tt_load_configuration(const QString& tool, const QString& tcf, bool verbose,
                                               const std::function<void(const QString&)>& out,
                                               const std::function<void(const QString&)>& err);
// Loads the static traces into the database and checks their blocks; 0, or
// the status to end with (the message printed).
int tt_load_static(TDF& db, const QString& tool, const QStringList& tsf, bool verbose,
                   const std::function<void(const QString&)>& out, const std::function<void(const QString&)>& err);
