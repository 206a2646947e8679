// The compiler driver's argument pass: the word reader (options files kept
// on a stack, the repair of broken Windows quoting), the driver options with
// their abbreviations and suggestions, -IGNORE and the --NAME=VALUE settings.
#pragma once

#include "instrument/drivers/driver.h"

#include <string>
#include <vector>

// Reads the driver's words: the rest of a split argument, then the words of
// the innermost options file, then the argument vector.
class ArgReader {
 public:
  ArgReader(int argc, char** argv, bool windows_words);
  // Makes the next word current; false when none is left.
  bool next_argument();
  // True when no word follows the current one.
  bool arguments_exhausted() const;
  // Loads an options file; its words are read next, before those of the file
  // or command line that named it. 0, or ST_OPEN when it cannot be read.
  int read_options_file(const std::string& name);
  // The current word.
  const std::string& word() const { return m_word; }
  // The argv position of the current word, -1 when it came from a file or a split.
  int argv_index() const { return m_argv_index; }

 private:
  int m_argc;
  char** m_argv;
  int m_next = 1;
  bool m_windows;
  std::string m_rest;
  bool m_has_rest = false;
  struct Frame {
    strlist words;
    std::size_t pos = 0;
  };
  std::vector<Frame> m_files;
  std::string m_word;
  int m_argv_index = -1;
};

// The words of an options file: blanks separate, double quotes group, a
// backslash before a line end joins the lines. False when it cannot be read.
bool read_options_words(const std::string& name, strlist* words);

// True when `word` selects the option `name` (allowed character `allowed`
// after the name, '\0' for none, abbreviations of at least `minimum`
// characters); prints the suggestions of a too short abbreviation.
bool match_option(const Driver& d, const std::string& word, const char* name, char allowed, int minimum,
                  bool* suggested);
// Fills the ignored names from -IGNORE=<list>, with its warnings.
void parse_ignore_option(Driver& d, const std::string& word);
// True when the base name of `file` is among the ignored names.
bool is_ignored_source(const Driver& d, const std::string& file);
// True for a setting name the settings script may carry: a plain name, optionally followed by "." (append).
bool is_plain_setting_name(const std::string& name);
// Reads the whole argument vector into the driver's records; returns a status.
int analyse_arguments(Driver& d);
// Takes the word after a native option as its value (also kept in the raw native words); false when none is left.
bool take_native_value(Driver& d, ArgReader& reader, std::string* value);
// Sorts a C or C++ source of the native command: compiled as it is (DVL_NO_INSTR_TP_FILE,
// -IGNORE) or to be instrumented.
void add_native_source(Driver& d, const std::string& source);
// True when `word` is "-VERSION" or an abbreviation of it down to "-V".
bool is_version_word(const std::string& word);
// True when `word` is "--HELP" or an abbreviation of it down to "--".
bool is_help_word(const std::string& word);
