// The argument pass of the compiler drivers: words, options files, driver
// options, abbreviations with their suggestions, -IGNORE and settings.
#include "instrument/drivers/args.h"

#include <cstdio>

namespace {

[[maybe_unused]] const char ident[] = "@(#) Kolvane compiler drivers options 7.0.0.1";

bool ends_with(const std::string& text, std::string_view tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

char upper(char c) {
  return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

// The effect of a driver option on the run.
enum class Effect {
  DryRun, Verbose, None, Compact, Count, ForceTdp, Keep, Comment, NoComment, NoStop,
  MemPro, PerfPro, Trace, Oti, Coverage, Ignore,
};

struct DriverOption {
  const char* name;
  char allowed;
  int minimum;
  Effect effect;
  bool passed;  // handed to the instrumentor as written
};

// Matched in this order: the first match wins.
const DriverOption kOptions[] = {
    {"-#", '\0', 2, Effect::DryRun, false},
    {"-VERBOSE", '\0', 2, Effect::Verbose, false},
    {"-PASS", '\0', 3, Effect::None, false},
    {"-COMPACT", '\0', 5, Effect::Compact, true},
    {"-COUNT", '\0', 4, Effect::Count, true},
    {"-FORCE_TDP_CC", '\0', 2, Effect::ForceTdp, false},
    {"-KEEP", '\0', 2, Effect::Keep, true},
    {"-COMMENT", '=', 5, Effect::Comment, true},
    {"-NOCOMMENT", '\0', 3, Effect::NoComment, false},
    {"-NOSTOP", '\0', 3, Effect::NoStop, false},
    {"-MEMPRO", '\0', 2, Effect::MemPro, true},
    {"-SCOURELLT", '\0', 3, Effect::MemPro, true},
    {"-PERFPRO", '=', 3, Effect::PerfPro, true},
    {"-TRACE", '\0', 2, Effect::Trace, true},
    {"-TALLORNLT", '=', 2, Effect::PerfPro, true},
    {"-AUTO_OTI", '\0', 2, Effect::Oti, true},
    {"-BLOCK", '=', 2, Effect::Coverage, true},
    {"-CALL", '\0', 3, Effect::Coverage, true},
    {"-COND", '=', 4, Effect::Coverage, true},
    {"-OTIFILE", '=', 2, Effect::Oti, true},
    {"-PROC", '=', 3, Effect::Coverage, true},
    {"-IGNORE", '=', 2, Effect::Ignore, false},
};

void apply_effect(Driver& d, const DriverOption& o, const std::string& word) {
  DriverOptions& opt = d.options;
  switch (o.effect) {
    case Effect::DryRun: opt.verbose = opt.dry_run = true; break;
    case Effect::Verbose: opt.verbose = true; break;
    case Effect::None: break;
    case Effect::Compact: opt.compact = true; break;
    case Effect::Count: opt.count = true; break;
    case Effect::ForceTdp: opt.force_tdp_cc = true; break;
    case Effect::Keep: opt.keep = true; break;
    case Effect::Comment: opt.comment_given = true; break;
    case Effect::NoComment: opt.no_comment = true; break;
    case Effect::NoStop: opt.no_stop = true; break;
    case Effect::MemPro: opt.mempro = true; break;
    case Effect::PerfPro: {
      opt.perfpro = true;
      std::size_t eq = word.find('=');
      if (eq != std::string::npos && eq + 1 < word.size() && upper(word[eq + 1]) == 'P') opt.process_clock = true;
      break;
    }
    case Effect::Trace: opt.trace = true; break;
    case Effect::Oti: opt.oti = true; break;
    case Effect::Coverage: opt.coverage = true; break;
    case Effect::Ignore: parse_ignore_option(d, word); break;
  }
  if (o.passed) opt.instr_options.push_back(word);
}

void warn_unknown_option(const Driver& d, const std::string& word) {
  say_short(d, bytes(trq("Message", "WARNING: Unknown option \"%1\" ignored\n", "%1 is an option").arg(local(word))));
}

// A word before "--": a driver option, a setting, an options file or an instrumentor option.
int driver_word(Driver& d, ArgReader& reader, const std::string& word) {
  if (word.empty() || word.front() == '=') {
    warn_unknown_option(d, word);
    return ST_OK;
  }
  bool suggested = false;
  for (const DriverOption& o : kOptions) {
    if (match_option(d, word, o.name, o.allowed, o.minimum, &suggested)) {
      apply_effect(d, o, word);
      return ST_OK;
    }
  }
  if (word.size() > 2 && word[0] == '-' && word[1] == '-') {
    std::string setting = word.substr(2);
    std::string name = setting.substr(0, setting.find('='));
    if (!is_plain_setting_name(name)) {
      say_short(d, bytes(trq("Message", "WARNING: Setting \"%1\" ignored: its name is not a plain name\n",
                             "%1 is a --NAME=VALUE word")
                             .arg(local(word))));
      return ST_OK;
    }
    d.options.settings.push_back(setting);
    return ST_OK;
  }
  if (word.front() == '@') {
    if (word.size() == 1) return ST_ARGUMENT_MISSING;
    int status = reader.read_options_file(word.substr(1));
    if (status != ST_OK) d.run.message_arg = word.substr(1);
    return status;
  }
  if (!suggested) d.options.instr_options.push_back(word);
  return ST_OK;
}

}  // namespace

ArgReader::ArgReader(int argc, char** argv, bool windows_words) : m_argc(argc), m_argv(argv), m_windows(windows_words) {}

bool ArgReader::next_argument() {
  bool from_rest = false;
  if (m_has_rest) {
    std::size_t blank = m_rest.find(' ');
    if (blank != std::string::npos) {
      m_word = m_rest.substr(0, blank);
      m_rest.erase(0, blank + 1);
    } else {
      m_word = m_rest;
      m_rest.clear();
      m_has_rest = false;
      if (ends_with(m_word, "\\\"")) m_word.pop_back();
    }
    m_argv_index = -1;
    from_rest = true;
  } else {
    bool found = false;
    while (!m_files.empty()) {
      Frame& f = m_files.back();
      if (f.pos < f.words.size()) {
        m_word = f.words[f.pos++];
        m_argv_index = -1;
        found = true;
        break;
      }
      m_files.pop_back();
    }
    if (!found) {
      if (m_next >= m_argc) return false;
      m_argv_index = m_next;
      m_word = m_argv[m_next++];
    }
  }
  if (m_windows) {
    // A quoted directory that ends with a backslash swallows the rest of a
    // Windows command line into one argument: cut it back into words.
    if (!from_rest) {
      std::size_t cut = m_word.find("\\\" ");
      if (cut != std::string::npos) {
        m_rest = m_word.substr(cut + 3);
        m_has_rest = true;
        m_word.erase(cut + 1);
      }
    }
    if (!m_word.empty() && m_word.front() == '/') m_word.front() = '-';
  }
  return true;
}

bool ArgReader::arguments_exhausted() const {
  if (m_has_rest) return false;
  for (const Frame& f : m_files)
    if (f.pos < f.words.size()) return false;
  return m_next >= m_argc;
}

int ArgReader::read_options_file(const std::string& name) {
  Frame frame;
  if (!read_options_words(name, &frame.words)) return ST_OPEN;
  m_files.push_back(std::move(frame));
  return ST_OK;
}

bool read_options_words(const std::string& name, strlist* words) {
  FILE* f = std::fopen(name.c_str(), "r");
  if (!f) return false;
  std::string word;
  bool quoted = false;
  auto flush = [&] {
    if (!word.empty()) words->push_back(word);
    word.clear();
  };
  int c = std::getc(f);
  while (c != EOF) {
    if (c == '\n' || c == '\r') {
      flush();
    } else if ((c == ' ' || c == '\t') && !quoted) {
      flush();
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == '\\') {
      int next = std::getc(f);
      if (next == '\n' || next == '\r') {
        // A continued line: the character after the line end is taken as it is.
        int after = std::getc(f);
        if (next == '\r' && after == '\n') after = std::getc(f);
        if (after == EOF) break;
        word += char(after);
      } else {
        word += '\\';
        if (next == EOF) break;
        word += char(next);
      }
    } else {
      word += char(c);
    }
    c = std::getc(f);
  }
  flush();
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

bool match_option(const Driver& d, const std::string& word, const char* name, char allowed, int minimum,
                  bool* suggested) {
  std::size_t i = 0;
  while (name[i] != '\0' && i < word.size() && upper(word[i]) == upper(name[i])) ++i;
  if (i < word.size() && word[i] != allowed) return false;
  if (int(i) >= minimum) return true;
  if (!*suggested) {
    say_short(d, bytes(trq("Message", "WARNING: Ambiguous option \"%1\", do you mean %2 ?\n", "%1 and %2 are options")
                           .arg(local(word), QString::fromLatin1(name))));
  } else {
    say(bytes(trq("Message", "                          or do you mean %1 ?\n", "%1 is an option")
                  .arg(QString::fromLatin1(name))));
  }
  *suggested = true;
  return false;
}

void parse_ignore_option(Driver& d, const std::string& word) {
  std::size_t eq = word.find('=');
  if (eq == std::string::npos || eq + 1 >= word.size()) {
    say_short(d, tr_driver("Message",
                           "WARNING: Please set a parameter to -ignore=<comma-separated-file-list-without-path> option\n"));
    return;
  }
  std::string_view list(word);
  list.remove_prefix(eq + 1);
  while (true) {
    std::size_t comma = list.find(',');
    std::string_view piece = list.substr(0, comma);
    if (!piece.empty()) {
      std::string base = path_basename(piece);
      if (base.size() != piece.size())
        say_short(d, tr_driver("Message", "WARNING: Path ignored in -ignore=<file-list> option\n"));
      if (!base.empty()) d.options.ignored.push_back(base);
    }
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
}

bool is_ignored_source(const Driver& d, const std::string& file) {
  std::string base = path_basename(file);
  for (const std::string& name : d.options.ignored)
    if (same_text_nocase(base, name)) return true;
  return false;
}

bool is_plain_setting_name(const std::string& name) {
  std::size_t n = name.size();
  if (n > 1 && name.back() == '.') --n;
  if (n == 0) return false;
  for (std::size_t i = 0; i < n; ++i) {
    char c = name[i];
    bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    if (!letter && !(i > 0 && c >= '0' && c <= '9')) return false;
  }
  return true;
}

namespace {

// True when `word` is `full` or an abbreviation of it at least `minimum` long.
bool abbreviates(const std::string& word, std::string_view full, std::size_t minimum) {
  if (word.size() < minimum || word.size() > full.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if (upper(word[i]) != full[i]) return false;
  return true;
}

}  // namespace

bool is_version_word(const std::string& word) {
  return abbreviates(word, "-VERSION", 2);
}

bool is_help_word(const std::string& word) {
  return abbreviates(word, "--HELP", 2);
}

int analyse_arguments(Driver& d) {
  ArgReader reader(d.argc, d.argv, d.family->windows_words);
  NativeCommand& native = d.native;
  while (reader.next_argument()) {
    std::string word = reader.word();
    if (!native.separator_seen) {
      if (word == "--") {
        native.separator_seen = true;
        if (reader.arguments_exhausted()) return ST_NO_NATIVE;
        reader.next_argument();
        native.program = reader.word();
        native.program_index = reader.argv_index();
        continue;
      }
      if (int status = driver_word(d, reader, word); status != ST_OK) return status;
      continue;
    }
    if (word == "--") return ST_SEPARATOR_TWICE;
    // Options files after "--" are read too: sources named in them are instrumented like the others.
    if (!word.empty() && word.front() == '@') {
      if (word.size() == 1) return ST_ARGUMENT_MISSING;
      int status = reader.read_options_file(word.substr(1));
      if (status != ST_OK) d.run.message_arg = word.substr(1);
      if (status != ST_OK) return status;
      continue;
    }
    native.raw_words.push_back(word);
    int status = d.family->classify(d, reader, word);
    if (status != ST_OK) return status;
  }
  return ST_OK;
}

bool take_native_value(Driver& d, ArgReader& reader, std::string* value) {
  if (!reader.next_argument()) return false;
  *value = reader.word();
  d.native.raw_words.push_back(*value);
  return true;
}

void add_native_source(Driver& d, const std::string& source) {
  NativeCommand& n = d.native;
  if (d.settings.no_instr_tp_file && same_text_nocase(path_basename(source).substr(0, 2), "TP")) {
    n.native_sources.push_back(source);
    n.tp_kept_back = true;
  } else if (is_ignored_source(d, source)) {
    say_family(d, bytes(trq("Message", "INFO: %1 not instrumented because of -ignore option\n", "%1 is a file name")
                            .arg(local(source))));
    n.native_sources.push_back(source);
    n.ignored_met = true;
  } else {
    if (n.first_file.empty()) n.first_file = source;
    n.sources.push_back(source);
    n.instr_met = true;
  }
}
