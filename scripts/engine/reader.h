// The script reader: lines to statements (continuations, comments, native
// lines, included scripts), and the statement dispatcher with its language rule.
#pragma once

#include <string>
#include <vector>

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
// The keyword of `table` that the first word of `operand` names, accepted by
// the language rule, with the rest of the operand; null after reporting
// `leading` (END, INCLUDE, DEFINE) and the operand as an unknown keyword.
struct KeywordSpelling;
const KeywordSpelling* ptu_second_keyword(const std::vector<KeywordSpelling>& table, int leading,
                                          const std::string& operand, std::string& rest);
// Reports a keyword that is unknown or refused by the language rule; the
// statement is lost, so the run counts it as an error (a warning for a
// flavour with lenient statements).
void ptu_unknown_keyword(const std::string& text);
