// The skeleton script being written: its file, its lines, the frames of
// its titles, the header comment, and the texts that exist in the three
// spellings of the message language.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// A text in French, French with accents and English.
struct TmplText {
  const char* fr;
  const char* fr_accent;  // null: as French
  const char* en;
};

// The spelling of `text` for the run's message language.
const char* tmpl_text(const TmplText& text);
// The same as a string.
inline std::string tmpl_word(const TmplText& text) { return tmpl_text(text); }

// The rule line: 80 hyphens.
extern const char* const TMPL_RULE;

// The script being written (or null before it is opened).
struct TmplScript {
  std::string name;
  FILE* handle = nullptr;
};
TmplScript& tmpl_script();

// Writes one line of the script (a line feed is added).
void tmpl_line(std::string_view text);
// The empty line.
void tmpl_empty_line();
// Rule, "--", title, "--", rule.
void tmpl_title_block(std::string_view title);
// Rule, title, rule.
void tmpl_short_title_block(std::string_view title);
// The ten lines of the header comment: tool, command echo, file and date
// between star lines and frame lines, each made of `lead` ... `trailer`.
void tmpl_write_header_comment(const std::string& file_name, FILE* handle, const char* lead,
                               const char* trailer, const std::string& command_echo,
                               const std::string& date);
