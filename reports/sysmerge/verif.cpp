// The verification of dvsmerge's input files: result file or test
// description by the first line, pairing by equal first lines, one test plan.
#include "reports/sysmerge/merge.h"

#include "foundation/messages.h"

#include <cstdio>

namespace dvsmerge {

namespace {

constexpr std::size_t kHead = 10240;
constexpr std::size_t kMaxFiles = 1000;

// Reads at most the head of a file; the lines end at a line feed or a NUL.
std::vector<std::string> read_head(const std::string& name) {
  FILE* in = std::fopen(name.c_str(), "rb");
  if (!in) throw MergeStop{"FICNOTOPN", name};
  std::string buf(kHead, '\0');
  buf.resize(std::fread(buf.data(), 1, kHead, in));
  std::fclose(in);
  if (buf.find('\n') == std::string::npos) throw MergeStop{"UNEXPTEOF", ""};
  std::vector<std::string> lines;
  std::size_t at = 0;
  for (std::size_t nl; (nl = buf.find('\n', at)) != std::string::npos; at = nl + 1) {
    std::string line = buf.substr(at, nl - at);
    line.resize(std::min(line.size(), line.find('\0')));
    lines.push_back(line);
  }
  return lines;
}

bool find_and_mask(std::string& line, const char* word) {
  const std::string w = word;
  const std::size_t at = line.find(w);
  if (at == std::string::npos) return false;
  line.replace(at, w.size(), w.size(), 'X');
  return true;
}

// The first five fields of a CF line, each with its quotes.
std::vector<std::string> cf_fields(const std::string& line) {
  std::vector<std::string> f;
  std::size_t from = 0;
  while (f.size() < 5) {
    const std::size_t open = line.find('"', from);
    const std::size_t close = open == std::string::npos ? open : line.find('"', open + 1);
    if (close == std::string::npos) throw MergeStop{"UNEXPTEOF", ""};
    f.push_back(line.substr(open, close - open + 1));
    from = close + 2;
  }
  return f;
}

}  // namespace

Pairing verif_files(const std::vector<std::string>& files, const MergeSink& sink) {
  if (files.size() > kMaxFiles) throw MergeStop{"TOOMANYFI", ""};
  Pairing p;
  for (const std::string& name : files) {
    const std::vector<std::string> lines = read_head(name);
    InputSlot slot;
    slot.name = name;
    slot.first_line = lines.front();
    if (!find_and_mask(slot.first_line, "DRAVO Gravenel")) throw MergeStop{"NORIOTDCF", name};
    if (find_and_mask(slot.first_line, "TDC file")) {
      for (const std::string& l : lines)
        if (l.compare(0, 2, "CF") == 0) {
          slot.cf_line = l;
          break;
        }
      p.tdcs.push_back(slot);
    } else if (find_and_mask(slot.first_line, "RIO file")) {
      p.rios.push_back(slot);
    } else {
      throw MergeStop{"UNKDRAVOF", name};
    }
  }
  if (p.rios.empty()) throw MergeStop{"NEEDRIOFI", ""};
  if (p.tdcs.empty()) throw MergeStop{"NEEDTDCFI", ""};

  for (std::size_t r = 0; r < p.rios.size(); ++r) {
    for (std::size_t t = 0; t < p.tdcs.size(); ++t)
      if (p.rios[r].first_line == p.tdcs[t].first_line) {
        p.tdcs[t].pairs.push_back(static_cast<int>(r));
        p.rios[r].pairs.push_back(static_cast<int>(t));
      }
    if (p.rios[r].pairs.empty()) throw MergeStop{"NOTDCFRIO", p.rios[r].name};
  }
  for (std::size_t i = 0; i < kMaxFiles; ++i) {
    if (i < p.rios.size() && p.rios[i].pairs.size() > 1) throw MergeStop{"MULTITDCS", p.rios[i].name};
    if (i < p.tdcs.size() && p.tdcs[i].pairs.empty()) {
      sink(MSG_WARNING, "NORIOFTDC", p.tdcs[i].name);
      p.tdcs[i].dropped = true;
    }
  }

  // The descriptions of one test plan agree on the script's name, place, size and checksum.
  const InputSlot* reference = nullptr;
  std::vector<std::string> ref_fields;
  for (const InputSlot& t : p.tdcs) {
    if (t.dropped) continue;
    const std::vector<std::string> f = cf_fields(t.cf_line);
    if (!reference) {
      reference = &t;
      ref_fields = f;
      continue;
    }
    if (f[0] != ref_fields[0] || f[2] != ref_fields[2] || f[3] != ref_fields[3] || f[4] != ref_fields[4]) {
      sink(MSG_INFO, "FILESDIFF", "");
      break;
    }
  }
  return p;
}

}  // namespace dvsmerge
