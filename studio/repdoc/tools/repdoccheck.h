// The commands of repdoc-check (see repdoc_check.cpp for their list).
#pragma once

#include <QStringList>

// Runs one command; returns the exit status.
int repdocCheck(const QStringList& args);
