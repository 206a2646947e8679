// The report data file writer: a pending line, written out when the next
// record begins or the file is closed. Lines have any length.
#include "reports/system/rod.h"

#include "reports/system/outfile.h"

namespace dvspost {

RodWriter::~RodWriter() { discard(); }

void RodWriter::open(const std::string& name) {
  name_ = name;
  out_ = open_output(name, temp_);
}

void RodWriter::flush_line() {
  if (!out_ || line_.empty()) return;
  line_ += '\n';
  std::fwrite(line_.data(), 1, line_.size(), out_);
  line_.clear();
}

void RodWriter::start(const std::string& tag) {
  flush_line();
  line_ = tag;
  line_ += ' ';
}

void RodWriter::field(const std::string& text) {
  line_ += '"';
  for (char c : text) {
    line_ += c;
    if (c == '"') line_ += '"';
  }
  line_ += "\" ";
}

void RodWriter::close() {
  flush_line();
  commit_output(out_, temp_, name_);
}

void RodWriter::discard() {
  line_.clear();
  drop_output(out_, temp_);
}

}  // namespace dvspost
