// How the agent cuts the command line of EXEC into the words of the program
// it starts. No shell is involved: the words go straight to execv.
#pragma once

#include <string>
#include <vector>

namespace dvs {

// Splits `line` into words: blanks and tabs separate words; '...' keeps
// everything up to the next single quote; "..." keeps everything up to the
// next double quote except that \" and \\ stand for " and \; outside quotes
// a backslash keeps the next character as it is. Quoted and plain pieces
// that touch make one word; "" is an empty word. Every other character
// (; | & ` $ ( ) < > * ?) is an ordinary character. False with a message
// in `error` for a quote that is not closed.
bool split_command_words(const std::string& line, std::vector<std::string>& words, std::string& error);

// The file to run for `program`: itself when it holds a slash, else the
// first executable file of that name in the directories of $PATH; "" when none.
std::string find_program(const std::string& program);

}  // namespace dvs
