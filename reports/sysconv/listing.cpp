// The sequence listing (.xdf): one line per message sent to or received
// from the system under test, in the order of the result description.
#include "reports/sysconv/dvsuml.h"

namespace {

[[maybe_unused]] const char ident[] = "@(#) Kolvane rep_sd 7.0.0.1";

struct Listing {
  std::string unit;
  std::vector<RddInstanceEntry> instances;
  std::vector<RddEventEntry> events;
};

enum Place { P_NOT_RDD = 1, P_VERSION, P_CREATE };

[[noreturn]] void fatal(int code, int place, const std::vector<std::string>& texts) {
  rep_error(REP_FATAL, code, "rep_sd", place, texts);
  throw DvsumlExit{1};
}

Listing sd_build(RddStream* stream) {
  if (stream->header[4].find("RDD") == std::string::npos) fatal(REP_NOT_A_RDD_ERR, P_NOT_RDD, {stream->path});
  if (stream->header[2] < "v2.6") fatal(REP_OLD_RDD_FORMAT_ERR, P_VERSION, {stream->header[2], "v2.6"});
  Listing listing;
  rep_rewind(stream);
  listing.unit = "ms";
  if (const RddRecord* sy = rep_find(stream, "SY")) {
    // Without a sixth field the unit stays "ms".
    if (const char* unit = rep_field(sy, 5)) {
      while (*unit == ' ') ++unit;
      listing.unit = unit;
    }
  }
  listing.instances = rep_instance_table(stream);
  listing.events = rep_event_list(listing.instances, stream);
  return listing;
}

void sd_write_file(const Listing& listing, const std::string& path) {
  FILE* file = dvs_create_output(path);
  if (!file) fatal(REP_SD_FILE_OPEN_ERR, P_CREATE, {path});
  for (const RddEventEntry& e : listing.events) {
    std::fprintf(file, "%s %s, %s,", e.time.c_str(), listing.unit.c_str(), e.instance ? e.instance->c_str() : "");
    std::fprintf(file, " %s,", e.out ? "Out" : "In");
    std::fprintf(file, " %s, %s", e.channel.c_str(), e.message.c_str());
    if (!e.values.empty()) {
      std::fputs(" {", file);
      rep_print_channel_tree(file, e.values);
    }
    std::fputc('\n', file);
  }
  if (!dvs_close_output(file)) throw DvsumlExit{-1};
}

}  // namespace

void sd_write(RddStream* stream, const std::string& path) {
  sd_write_file(sd_build(stream), path);
}
