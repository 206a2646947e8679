// The checks portedit makes before it opens a window.
#pragma once

#include <QString>

// 0 when the editor may start; else the exit status, with the text to print
// on standard error in `error`: more than one file argument, KOLVANEDIR
// unset or empty, or its locale directory missing.
int porteditStartupCheck(int argc, char** argv, QString* error);
// KOLVANEDIR/lib/locale.
QString porteditLocaleDir();
