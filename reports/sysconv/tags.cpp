// Report tags: the names by which the report document's titles and the
// trace's links point at one record of one virtual-tester occurrence.
#include "reports/sysconv/dvsuml.h"

#include <cstdlib>

namespace {

[[maybe_unused]] const char ident[] = "@(#) Kolvane dvs2stutag 7.0.0.1";

const char* const MODULE = "dvs2stutag";

const HrepList* g_headers = nullptr;

void report(const char* detail) {
  dvs_report_internal(DVS_UNKNOWN, MODULE, detail);
}

// The last component of a path: from its last '/' or '\' on.
std::string last_component(const std::string& path) {
  const std::size_t sep = path.find_last_of("/\\");
  return sep == std::string::npos ? path : path.substr(sep);
}

}  // namespace

std::string xrd_tag_clean(const std::string& text) {
  std::string out;
  for (const char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    // Control bytes go too: a tag is an XML attribute value and a trace link.
    if (u < 32 || u == 127) continue;
    switch (c) {
      case ' ': case '"': case '#': case '&': case '.': case '/': case ':': case '\\': continue;
      default: out += c;
    }
  }
  return out;
}

void XrdTagSetHeaders(const HrepList* headers) {
  g_headers = headers;
}

void XrdTagEnd() {}

std::string XrdTagFrom(const char* id_text, const char* line_text) {
  if (!id_text || !line_text) {
    report(" XrdTagFrom mismatch no instr");
    return "TAG";
  }
  return std::string("inst") + id_text + "line" + line_text;
}

std::string XrdTag(const RddRecord* record) {
  if (!record) {
    report(" XrdTag mismatch no instr");
    return "INSTANCE";
  }
  return XrdTagFrom(rep_get_id(record), rep_get_num(record));
}

std::string XrdTagSectionFrom(const char* id_text) {
  if (!id_text) {
    report(" XrdTagSectionFrom mismatch no id");
    return "INSTANCE";
  }
  if (!g_headers) {
    report(" XrdTagSectionFrom mismatch no set");
    return "INSTANCE";
  }
  const HrepHeader* header = hrep_find_by_id(*g_headers, std::atoi(id_text));
  if (!header) {
    report(" XrdTagSection mismatch no id");
    return "INSTANCE";
  }
  const char* rio = hrep_rio_name(header);
  return rio ? xrd_tag_clean(rio) : std::string();
}

std::string XrdTagSection(const RddRecord* record) {
  if (!record) {
    report(" XrdTagSection mismatch no instr");
    return "INSTANCE";
  }
  if (!g_headers) {
    report(" XrdTagSection mismatch no set");
    return "INSTANCE";
  }
  return XrdTagSectionFrom(rep_get_id(record));
}

std::optional<std::string> XrdTagDoc() {
  if (!g_headers || g_headers->empty()) {
    report(" XrdTagDoc mismatch no document name");
    return std::string("DOCUMENT");
  }
  const char* script = hrep_scen_file_name(g_headers->front().get());
  if (!script) return std::nullopt;
  return xrd_tag_clean(last_component(script));
}

std::string XrdFullTag(const RddRecord* record) {
  if (!record) dvs_fatal(DVS_UNKNOWN, MODULE, " Build full tag no instr");
  return XrdTag(record) + ":" + XrdTagSection(record) + ":" + XrdTagDoc().value_or(std::string());
}

std::string XrdFullTagFrom(unsigned id, unsigned long line) {
  const std::string id_text = std::to_string(id);
  return XrdTagFrom(id_text.c_str(), std::to_string(line).c_str()) + ":" + XrdTagSectionFrom(id_text.c_str()) + ":" +
         xrd_tag_clean(XrdTagDoc().value_or(std::string()));
}
