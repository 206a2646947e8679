// The eight file channels of the report generator: file names, logical
// lines (continuations, comments and foreign result lines), and the close
// of everything at the end or on a fatal error. Reports are written under a
// temporary name and put in place only when complete.
#include "reports/unittest/run.h"

#include "foundation/files.h"
#include "foundation/messages.h"
#include "foundation/system.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace postpro {
namespace {

const char* const kForeignKeys[] = {
    "AC", "BA", "CI", "CO", "CS", "DB", "DC", "DI", "DT", "EA", "ED", "EI", "FT", "GL", "HS", "ID",
    "IN", "LE", "LK", "LS", "MC", "ME", "MR", "MS", "NI", "NO", "NT", "OT", "PS", "PT", "PU", "PY",
    "SA", "SF", "SI", "SO", "ST", "SY", "TA", "TB", "TE", "TI", "TM", "TP", "TS", "TU", "TX", "US"};

bool result_channel(int channel) {
  return channel == CH_RIO || channel == CH_RIO2 || channel == CH_VIO1 || channel == CH_VIO2;
}

bool ends_with(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// Reads one physical line without its line end; false at the end of the file.
// Reads one physical line of an input channel; the files are text, so a NUL
// byte is damage, not a character.
bool read_physical(Run& run, int channel, std::string& out) {
  FileChannel& ch = run.channel[channel];
  if (gio_read_line(ch.stream, out) == 0) return false;
  ++ch.lines_read;
  if (out.find('\0') != std::string::npos) {
    ch.record_line = ch.lines_read;
    fic_damaged(run, channel, "NUL byte");
  }
  return true;
}

// The temporary base shared by the scratch channels of one run.
const std::string& scratch_base(Run& run) {
  if (run.tmp_base.empty()) tmp_file_base(run.tmp_base, "");
  return run.tmp_base;
}

// A new file beside `target`, created exclusively, for a report being written.
std::FILE* create_staged(const std::string& target, std::string& path) {
  std::string pattern = target + ".XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  int fd = mkstemp(buffer.data());
  if (fd < 0) return nullptr;
  path = buffer.data();
  std::FILE* stream = fdopen(fd, "w+");
  if (!stream) {
    ::close(fd);
    ::unlink(path.c_str());
  }
  return stream;
}

// Appends the line of a report put in place to the studio log; false when
// the log cannot be written.
bool announce(Run& run, int channel, const std::string& path) {
  if (run.settings.studio_log_file.empty()) return true;
  std::FILE* log = std::fopen(run.settings.studio_log_file.c_str(), "a");
  if (!log) return false;
  std::fprintf(log, "%-3s %s\n", channel == CH_RO ? "RO" : "ROD", path.c_str());
  return std::fclose(log) == 0;
}

const char* channel_label(int channel) {
  switch (channel) {
    case CH_TDC_TMP: return "TDC_TMP";
    case CH_VIO1: return "VIO1";
    case CH_VIO2: return "VIO2";
    case CH_RO: return "RO";
    case CH_ROD: return "ROD";
    default: return "";
  }
}

}  // namespace

bool fic_foreign_result_line(std::string_view line) {
  if (line.size() < 2) return false;
  for (const char* key : kForeignKeys)
    if (line[0] == key[0] && line[1] == key[1]) return true;
  return false;
}

std::string fic_ro_name(const Run& run, const std::string& report_name) {
  const ReportSettings& s = run.settings;
  if (report_name.size() > s.ext_rod.size() && ends_with(report_name, s.ext_rod))
    return report_name.substr(0, report_name.size() - s.ext_rod.size()) + s.ext_ro;
  if (ends_with(report_name, s.ext_ro)) return report_name;
  return report_name + s.ext_ro;
}

std::string fic_rod_name(const Run& run, const std::string& report_name) {
  const ReportSettings& s = run.settings;
  if (s.option_ro_env && report_name.size() > s.ext_ro.size() && ends_with(report_name, s.ext_ro))
    return report_name.substr(0, report_name.size() - s.ext_ro.size()) + s.ext_rod;
  if (report_name.size() > s.ext_rod.size() && ends_with(report_name, s.ext_rod))
    return report_name;
  std::size_t slash = report_name.find_last_of("/\\");
  std::string_view file = std::string_view(report_name).substr(slash == std::string::npos ? 0 : slash + 1);
  if (file.find('.') == std::string_view::npos) return report_name + s.ext_rod;
  return report_name;
}

std::string fic_where(const Run& run, int channel) {
  const FileChannel& ch = run.channel[channel];
  return ch.name + ":" + std::to_string(ch.record_line);
}

void fic_damaged(Run& run, int channel, std::string_view what) {
  // Reports made from damaged input must not replace earlier ones.
  run.channel[CH_RO].failed = run.channel[CH_ROD].failed = true;
  const std::string text = fic_where(run, channel) + ": " + std::string(what);
  rep_fatal(run, channel == CH_TDC ? "STXERRTDC" : "STXERRRIO", text);
}

bool fic_open(Run& run, const std::string& name, int channel) {
  FileChannel& ch = run.channel[channel];
  if (ch.open) return false;
  ch.pushed = false;
  ch.pushed_line.clear();
  ch.lines_read = ch.pushed_line_number = ch.record_line = 0;
  ch.staged = false;
  ch.announce = false;
  ch.failed = false;
  const ReportSettings& s = run.settings;
  switch (channel) {
    case CH_TDC:
    case CH_RIO:
    case CH_RIO2: {
      const std::string& ext = channel == CH_TDC ? s.ext_tdc : channel == CH_RIO ? s.ext_rio : s.ext_rio2;
      ch.name = name + ext;
      ch.path = ch.name;
      ch.stream = std::fopen(ch.path.c_str(), "r");
      if (!ch.stream) {
        if (channel == CH_TDC) rep_fatal(run, "IMPOUVFIC", ch.name);
        return false;
      }
      break;
    }
    case CH_TDC_TMP:
    case CH_VIO1:
    case CH_VIO2: {
      const char* ext = channel == CH_TDC_TMP ? "tmp" : channel == CH_VIO1 ? ".vi1" : ".vi2";
      ch.name = channel_label(channel);
      ch.path = scratch_base(run) + ext;
      ch.stream = std::fopen(ch.path.c_str(), "w+");
      if (!ch.stream) rep_fatal(run, "IMPOUVFIC", ch.name);
      err_track_output(ch.path);
      break;
    }
    case CH_RO:
    case CH_ROD: {
      ch.name = channel == CH_RO ? fic_ro_name(run, name) : fic_rod_name(run, name);
      ch.stream = create_staged(ch.name, ch.path);
      if (!ch.stream) rep_fatal(run, "IMPOUVFIC", ch.name);
      err_track_output(ch.path);
      ch.staged = true;
      ch.announce = true;
      break;
    }
    default:
      return false;
  }
  ch.open = true;
  return true;
}

bool fic_read_record(Run& run, int channel, std::string& out) {
  FileChannel& ch = run.channel[channel];
  out.clear();
  if (ch.pushed) {
    out = std::move(ch.pushed_line);
    ch.pushed = false;
    ch.pushed_line.clear();
    ch.record_line = ch.pushed_line_number;
  } else {
    if (!ch.open) return false;
    std::string line;
    for (;;) {
      if (!read_physical(run, channel, line)) return false;
      if (!line.empty() && line[0] == '*') continue;
      if (result_channel(channel) && fic_foreign_result_line(line)) continue;
      out = std::move(line);
      ch.record_line = ch.lines_read;
      break;
    }
  }
  if (!ch.open) return true;
  std::string line;
  while (read_physical(run, channel, line)) {
    if (!line.empty() && line[0] == '&') {
      out.append(line, 1, std::string::npos);
      continue;
    }
    if (result_channel(channel) && fic_foreign_result_line(line)) continue;
    ch.pushed = true;
    ch.pushed_line = std::move(line);
    ch.pushed_line_number = ch.lines_read;
    break;
  }
  return true;
}

char fic_peek_char(Run& run, int channel) {
  FileChannel& ch = run.channel[channel];
  if (!ch.pushed) {
    if (!ch.open) return 0;
    std::string line;
    if (!read_physical(run, channel, line)) return 0;
    ch.pushed = true;
    ch.pushed_line = std::move(line);
    ch.pushed_line_number = ch.lines_read;
  }
  return ch.pushed_line.empty() ? '\n' : ch.pushed_line[0];
}

void fic_write_line(Run& run, int channel, std::string_view text) {
  FileChannel& ch = run.channel[channel];
  if (!ch.open) return;
  std::fwrite(text.data(), 1, text.size(), ch.stream);
  std::fputc('\n', ch.stream);
  if (std::ferror(ch.stream)) {
    ch.failed = true;
    rep_fatal(run, "IMPECRFIC", ch.name);
  }
}

void fic_write_folded(Run& run, std::string_view text) {
  std::string rest(text);
  while (rest.size() > 132) {
    fic_write_line(run, CH_TDC_TMP, std::string_view(rest).substr(0, 132));
    rest.erase(0, 131);
    rest[0] = '&';
  }
  fic_write_line(run, CH_TDC_TMP, rest);
}

void fic_write_page_break(Run& run, int channel) {
  fic_write_line(run, channel, "\f");
}

void fic_close(Run& run, int channel, bool remove) {
  FileChannel& ch = run.channel[channel];
  ch.pushed = false;
  ch.pushed_line.clear();
  if (!ch.open) return;
  ch.open = false;
  std::FILE* stream = ch.stream;
  ch.stream = nullptr;
  bool closed = std::fclose(stream) == 0;
  if (!closed) ch.failed = true;
  if (ch.staged) {
    err_untrack_output(ch.path);
    if (remove || ch.failed) {
      ::unlink(ch.path.c_str());
    } else if (std::rename(ch.path.c_str(), ch.name.c_str()) != 0) {
      ::unlink(ch.path.c_str());
      ch.failed = true;
      closed = false;
    } else if (ch.announce && !announce(run, channel, ch.name)) {
      rep_fatal(run, "IMPOUVFIC", run.settings.studio_log_file);
    }
    if (!closed) rep_fatal(run, "IMPFERFIC", ch.name);
    return;
  }
  if (channel == CH_TDC_TMP || channel == CH_VIO1 || channel == CH_VIO2) {
    err_untrack_output(ch.path);
    if (remove && ::unlink(ch.path.c_str()) != 0) closed = false;
  }
  if (!closed) rep_fatal(run, "IMPFERFIC", ch.name);
}

void fic_rewind(Run& run, int channel) {
  FileChannel& ch = run.channel[channel];
  ch.pushed = false;
  ch.pushed_line.clear();
  if (!ch.open) return;
  std::fflush(ch.stream);
  if (std::ferror(ch.stream)) rep_fatal(run, "IMPRESFIC", ch.name);
  std::rewind(ch.stream);
  ch.lines_read = 0;
}

void fic_close_all(Run& run) {
  // Called on the way out of a failing run: a second failure here must not
  // start another fatal report, so the channels are closed by hand.
  for (int c = 0; c < CHANNEL_COUNT; ++c) {
    FileChannel& ch = run.channel[c];
    ch.pushed = false;
    if (!ch.open) continue;
    ch.open = false;
    bool remove = c >= CH_TDC_TMP && c <= CH_VIO2;
    bool closed = std::fclose(ch.stream) == 0;
    ch.stream = nullptr;
    if (ch.staged || c == CH_TDC_TMP || c == CH_VIO1 || c == CH_VIO2) err_untrack_output(ch.path);
    if (ch.staged) {
      if (remove || ch.failed || !closed || std::rename(ch.path.c_str(), ch.name.c_str()) != 0) {
        ::unlink(ch.path.c_str());
      } else if (ch.announce) {
        announce(run, c, ch.name);
      }
    } else if (remove) {
      ::unlink(ch.path.c_str());
    }
  }
}

void fic_set_test_path(Run& run, int number, std::string_view text, int channel) {
  std::vector<int>& list = run.test_path[channel == CH_RIO2 ? 1 : 0];
  list.clear();
  bool negative = false;
  std::size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (c == '-') {
      negative = true;
      ++i;
    } else if (c >= '0' && c <= '9') {
      long long v = 0;
      while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        v = std::min<long long>(v * 10 + (text[i] - '0'), 2147483647);
        ++i;
      }
      list.push_back(static_cast<int>(negative ? -v : v));
      negative = false;
    } else {
      ++i;
    }
  }
  list.push_back(number);
}

int fic_compare_test_paths(const Run& run) {
  const std::vector<int>& a = run.test_path[0];
  const std::vector<int>& b = run.test_path[1];
  long long limit = a.size() == b.size()
                        ? static_cast<long long>(a.size())
                        : static_cast<long long>(std::min(a.size(), b.size())) - 1;
  if (limit <= 0) return 0;
  std::size_t i = 0;
  while (static_cast<long long>(i) < limit - 1 && a[i] == b[i]) ++i;
  if (a[i] == b[i]) return 0;
  return a[i] < b[i] ? 1 : -1;
}

}  // namespace postpro
