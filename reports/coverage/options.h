// Command line of dravocov: the option table, the forbidden pairs, the
// expansion of file patterns and the options record `ArgType`.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct counted_list;

// Selection marks kept in the marks word of interned names.
enum SelectMark : uint32_t {
  MarkFile = 0x1000,
  MarkExFile = 0x2000,
  MarkService = 0x4000,
  MarkExService = 0x8000,
  MarkTest = 0x10000,
  MarkExTest = 0x20000,
};

// The decoded command line, read by every stage of the run.
struct ArgType {
  std::vector<std::string> files;  // descriptions and traces, patterns expanded
  uint16_t coverageTypes = 0;      // requested types; 0: every type a description holds
  std::optional<std::string> outputFile;
  uint8_t global = 1;
  std::optional<std::string> cleanFile;
  uint8_t mergeTests = 0;
  uint8_t branchCov = 0;
  uint8_t summary = 0;  // 0 none, 1 SERVICE, 2 FILE, 3 CONCLUSION
  uint8_t listing = 0;
  std::optional<std::string> listingDir;
  uint8_t selectAll = 7;  // bit 0 every file, bit 1 every service, bit 2 every test
  counted_list* fileList = nullptr;
  counted_list* exFileList = nullptr;
  counted_list* serviceList = nullptr;
  counted_list* exServiceList = nullptr;
  counted_list* testList = nullptr;
  counted_list* exTestList = nullptr;
  std::optional<std::string> cioFile;
  std::optional<std::string> flowFile;
};

// Decodes the command line into the record; false when the decoder failed
// (it has printed its diagnostic and the usage text).
bool cov_parse_arguments(int argc, char** argv, ArgType* options);
// The regular files a word names when read as a wildcard pattern; the word itself when nothing matches.
std::vector<std::string> cov_expand_file_pattern(const std::string& word);
// Frees the selection lists and the decoder's memory.
void cov_release_arguments(ArgType* options);
