// The analysis pragmas: "#pragma dravo" followed by a keyword (justify,
// stop and start the analysis, type modifiers, system include directories)
// and the project's own stop and start words.
#pragma once

#include <string>

// What a pragma asks of the front end; the front end implements it.
class PragmaActions {
public:
  virtual ~PragmaActions() = default;
  // Skips the source up to a pragma whose word is a start word.
  virtual void skip_to_start_word() = 0;
  // Defines `word` as a macro with an empty replacement.
  virtual void define_empty_macro(const std::string& word) = 0;
  // Adds a system include directory.
  virtual void add_system_include(const std::string& directory) = 0;
  // Records a justification at the pragma's position.
  virtual void justify(const std::string& rule, const std::string& lines, bool all,
                       const std::string& comment) = 0;
};

// Kinds of the words of PragmaWords.
enum PragmaWordKind : int { PRAGMA_NO_WORD = 0, PRAGMA_STOP_WORD = 1, PRAGMA_START_WORD = 2 };

// Handles the text of the line of a "#pragma dravo" directive.
void crc_pragma(const std::string& text, PragmaActions& actions);
// Handles a pragma whose first word the front end does not know.
void pragma_word_check(const std::string& word, PragmaActions& actions);
// The kind of `word` in PragmaWords.
int pragma_word_kind(const std::string& word);
// Registers `word` as a stop or start word (a later registration replaces one).
void pragma_word_register(const std::string& word, int kind);
// Empties PragmaWords.
void pragma_words_reset();
