// The command line of dravoccp, as the compiler drivers give it: the
// preprocessed file, the instrumented copy, the port's dvl.hpp and dvl.opp,
// then the instrumentor options, all of it usually in an options file.
#pragma once

#include <string>
#include <vector>

namespace cxxi {

struct CxxOptions {
  std::string input;
  std::string output;
  std::string definitions;  // dvl.hpp
  std::string frontEnd;     // dvl.opp
  std::vector<std::string> directiveFiles;  // every -OTIFILE=
};

// The words of an options file as the drivers write it: one word a line, a
// word with blanks between double quotes (an inner quote after a
// backslash), "#" lines are comments; false when it cannot be read.
bool read_options_file(const std::string& path, std::vector<std::string>& words);

// Decodes the words after the program name ("@file" words are read in
// place); false with the reason in `error`. Every option asking for an
// instrumentation other than object-test contracts is refused.
bool decode_options(const std::vector<std::string>& words, CxxOptions& options, std::string& error);

// A definition file given by its bare name is the port's: <DVLTGT>/ana/<name>.
std::string port_file(const std::string& name, std::string& error);

// The front-end options of dvl.opp: its words, "#" lines left out.
bool read_front_end_options(const std::string& path, std::vector<std::string>& flags);

// The whole program: 0, or 1 after its messages on the standard error stream.
int dravoccp_main(int argc, char** argv);

}  // namespace cxxi
