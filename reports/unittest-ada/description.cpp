// Reading the header records of an Ada test description.
#include "reports/unittest-ada/description.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace postproada {

const fe_name* TdcHeader::text(const std::string& key) const {
  auto found = records.find(key);
  return found == records.end() ? nullptr : found->second;
}

void tdc_split_record(const std::string& record, std::string& key, std::string& text) {
  const std::size_t blank = record.find_first_of(" \t");
  key = record.substr(0, blank);
  text.clear();
  if (blank == std::string::npos) return;
  const std::size_t begin = record.find_first_not_of(" \t", blank);
  if (begin == std::string::npos) return;
  const std::size_t end = record.find_last_not_of(" \t\r");
  text = record.substr(begin, end - begin + 1);
}

std::optional<DdtError> tdc_header_record(const std::string& record, TdcHeader& header, DdtDescription& ddt,
                                          const std::function<bool(const std::string&, std::string&)>& read_file) {
  std::string key, text;
  tdc_split_record(record, key, text);
  if (key == "E97") {
    header.signature = fe_name_intern(text);
  } else if (key == "E98") {
    header.mdt_file = text;
  } else if (key == "E99") {
    header.ddt_file = text;
    std::string contents;
    if (!read_file(text, contents)) return DdtError{"IMPOUVFIC", text};
    return ddt_read_text(contents, header.signature, ddt);
  } else if (key == "C0" || key == "H0" || (key.size() >= 2 && key[0] == 'E')) {
    header.records[key] = fe_name_intern(text);
  }
  return std::nullopt;
}

bool tdc_read_file(const std::string& name, std::string& out) {
  std::ifstream in(name, std::ios::binary);
  if (!in) return false;
  std::ostringstream all;
  all << in.rdbuf();
  if (in.bad()) return false;
  out = all.str();
  return true;
}

}  // namespace postproada
