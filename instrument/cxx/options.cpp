// Command line and run of dravoccp.
#include "instrument/cxx/options.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "instrument/cxx/instrumentor.h"
#include "instrument/cxx/oti.h"

namespace cxxi {
namespace {

// Driver options that ask for coverage, tracing or profiling: never done
// on C++ here.
const char* const kRefused[] = {"-PROC", "-BLOCK", "-COND", "-CALL", "-TRACE", "-MEMPRO", "-SCOURELLT", "-PERFPRO",
                                "-TALLORNLT", "-AUTO_OTI", "-COMPACT", "-COUNT"};

std::string upper(std::string s) {
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The option's name: the word up to its "=".
std::string option_name(const std::string& word) { return upper(word.substr(0, word.find('='))); }

bool read_text(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  return !in.bad();
}

}  // namespace

bool read_options_file(const std::string& path, std::vector<std::string>& words) {
  std::string text;
  if (!read_text(path, text)) return false;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    if (line.size() >= 2 && line.front() == '"' && line.back() == '"') line = line.substr(1, line.size() - 2);
    std::string word;
    for (size_t i = 0; i < line.size(); ++i) {
      if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '"') ++i;
      word += line[i];
    }
    words.push_back(word);
  }
  return true;
}

bool decode_options(const std::vector<std::string>& given, CxxOptions& options, std::string& error) {
  std::vector<std::string> words;
  for (const std::string& w : given) {
    if (w.size() > 1 && w[0] == '@') {
      if (!read_options_file(w.substr(1), words)) {
        error = "cannot read the options file " + w.substr(1);
        return false;
      }
    } else {
      words.push_back(w);
    }
  }
  std::vector<std::string> files;
  for (const std::string& w : words) {
    if (w.size() < 2 || w[0] != '-') {
      files.push_back(w);
      continue;
    }
    const std::string name = option_name(w);
    if (name == "-OTIFILE") {
      const size_t eq = w.find('=');
      if (eq == std::string::npos || eq + 1 == w.size()) {
        error = "-OTIFILE= names no file";
        return false;
      }
      options.directiveFiles.push_back(w.substr(eq + 1));
      continue;
    }
    // The driver's comment and its -KEEP change nothing in the copy.
    if (name == "-COMMENT" || name == "-KEEP") continue;
    for (const char* refused : kRefused)
      if (name == refused) {
        error = "C++ sources are instrumented for object-test contracts only: " + w +
                " (coverage, tracing or profiling) is not done on C++";
        return false;
      }
    error = "unknown option " + w;
    return false;
  }
  if (files.size() != 4) {
    error = "usage: dravoccp PREPROCESSED OUTPUT dvl.hpp dvl.opp -OTIFILE=FILE.oti... (or @OPTIONS-FILE)";
    return false;
  }
  options.input = files[0];
  options.output = files[1];
  options.definitions = files[2];
  options.frontEnd = files[3];
  if (options.directiveFiles.empty()) {
    error = "C++ sources are instrumented for object-test contracts only: no -OTIFILE= given";
    return false;
  }
  return true;
}

std::string port_file(const std::string& name, std::string& error) {
  if (name.find('/') != std::string::npos) return name;
  const char* port = std::getenv("DVLTGT");
  if (!port || !*port) {
    error = "DVLTGT is not set: cannot find " + name;
    return std::string();
  }
  std::string dir = port;
  if (dir.back() != '/') dir += '/';
  return dir + "ana/" + name;
}

bool read_front_end_options(const std::string& path, std::vector<std::string>& flags) {
  std::string text;
  if (!read_text(path, text)) return false;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string word;
    if (!(words >> word) || word[0] == '#') continue;
    do flags.push_back(word);
    while (words >> word);
  }
  return true;
}

int dravoccp_main(int argc, char** argv) {
  auto fail = [](const std::string& text) {
    std::fprintf(stderr, "dravoccp: %s\n", text.c_str());
    return 1;
  };
  std::vector<std::string> words(argv + 1, argv + argc);
  CxxOptions options;
  std::string error;
  if (!decode_options(words, options, error)) return fail(error);
  InstrumentRequest request;
  request.input = options.input;
  request.output = options.output;
  request.definitions = port_file(options.definitions, error);
  const std::string front_end = port_file(options.frontEnd, error);
  if (request.definitions.empty() || front_end.empty()) return fail(error);
  if (!std::ifstream(request.definitions)) return fail("cannot read the definition file " + request.definitions);
  if (!read_front_end_options(front_end, request.frontEndFlags))
    return fail("cannot read the front-end options " + front_end);
  OtiDirectives directives;
  for (const std::string& file : options.directiveFiles) {
    std::string text;
    if (!read_text(file, text)) return fail("cannot read the directives file " + file);
    if (!oti_read(text, file, directives, error)) return fail(error);
  }
  request.directives = &directives;
  std::vector<std::string> messages;
  const int status = cxx_instrument(request, messages);
  for (const std::string& m : messages) std::fprintf(stderr, "dravoccp: %s\n", m.c_str());
  return status;
}

}  // namespace cxxi
