// The script reader: lines to statements (continuations, comments, native
// lines, included scripts), and the statement dispatcher with its language rule.
#pragma once

#include <string>

// Reads the outermost script to its end and dispatches every statement.
void ptu_read_script();
// Runs one statement.
void ptu_dispatch_statement(const std::string& statement);
// The language rule for a spelling's mark: true when the spelling is accepted
// (it may switch the script and message language).
bool ptu_keyword_language(int mark);
// The script language: 0 French, 1 French with accents, 2 English.
int ptu_script_language();
void ptu_set_script_language(int language);
// True when the statement is INCLUDE (INCLURE) followed by PTU, respectively CODE.
bool ptu_is_include_ptu(const std::string& statement);
bool ptu_is_include_code(const std::string& statement);
// Reports a keyword that is unknown or refused by the language rule; the
// statement is lost, so the run counts it as an error.
void ptu_unknown_keyword(const std::string& text);
