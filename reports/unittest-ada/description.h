// The header of an Ada test description (.tdc): its identification
// records, its signature and the test-data description it names.
#pragma once

#include "reports/unittest-ada/ddt.h"

#include <functional>
#include <map>
#include <string>

namespace postproada {

struct TdcHeader {
  std::map<std::string, fe_name*> records;  // text of C0, H0, E0 ... E30 by key
  fe_name* signature = nullptr;             // E97: the description signature
  std::string ddt_file;                     // E99: the test-data description
  std::string mdt_file;                     // E98: the stub description
  int first_test = -1;                      // number of the first T record
  // The key the results must carry: the closing key of the test-data
  // description when it has one, else the signature.
  fe_name* result_key(const DdtDescription& d) const { return d.result_key ? d.result_key : signature; }
  // The text of a header record, or null.
  const fe_name* text(const std::string& key) const;
};

// Splits a record into its key (first word) and its text (the rest, without
// leading and trailing blanks).
void tdc_split_record(const std::string& record, std::string& key, std::string& text);

// Reads the header records of `record` into `header`; E99 reads its
// test-data description into `ddt`. Returns the first error. `read_file`
// gives a file's contents or false when it cannot be read.
std::optional<DdtError> tdc_header_record(const std::string& record, TdcHeader& header, DdtDescription& ddt,
                                          const std::function<bool(const std::string&, std::string&)>& read_file);

// Reads a whole file; false when it cannot be opened or read.
bool tdc_read_file(const std::string& name, std::string& out);

}  // namespace postproada
