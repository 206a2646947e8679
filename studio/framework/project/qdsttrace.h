// The developer traces of the project model: warnings of the category
// "kolvane.model.trace", off unless switched on
// (QT_LOGGING_RULES="kolvane.model.trace.warning=true").
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcModelTrace)
