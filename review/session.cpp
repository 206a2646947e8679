// One analysis: file table, the stream of reports, and its replay.
#include "review/session.h"

#include "review/console.h"
#include "review/options.h"
#include "review/revxml.h"
#include "review/rules.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <variant>

namespace {

struct FileBegin { int file; };
struct FileEnd { int file; };
struct Trap {
  int rule;
  SourcePosition position;
  std::optional<std::string> name;
};
struct Justify {
  std::string rule, lines, comment;
  SourcePosition position;
  bool all;
};
struct Variable {
  std::string name;
  bool definition;
  int level, storage;
  TypeWalk type;
  SourcePosition position;
  int scope;
  bool needs_gate;
};
struct FunctionBegin {
  std::string name, full_definition;
  int storage;
  SourcePosition position;
};
struct FunctionEnd { SourcePosition position; };
struct Reference {
  std::string name;
  int mode;
  SourcePosition object, where;
};
struct TypeRecord {
  std::string name;
  int level;
  SourcePosition position;
  const void* key;
  TypeWalk type;
  bool needs_gate;
};
struct FieldRecord {
  std::string name;
  SourcePosition position;
  const void* structure;
  TypeWalk type;
};
struct EnumRecord {
  std::string name;
  SourcePosition position;
  const void* enumeration;
};

using Payload = std::variant<FileBegin, FileEnd, Trap, Justify, Variable, FunctionBegin,
                             FunctionEnd, Reference, TypeRecord, FieldRecord, EnumRecord>;

struct Event {
  EventOrder order;
  bool gate_open;  // the gate was open when it was reported (for reports without a position)
  Payload payload;
};

struct Range {
  int file, first, last;
  bool all, used;
};

struct Session {
  std::deque<SourceFile> files;
  std::vector<Event> events;
  std::vector<std::pair<unsigned, int>> diagnostic_rules;
  std::vector<std::deque<Range>> ranges = std::vector<std::deque<Range>>(RULE_COUNT);
  std::function<EventOrder()> current;
  bool gate = false;
  int next_number = 1;
};

Session& session() {
  static Session s;
  return s;
}

void add_event(const EventOrder& order, Payload payload) {
  Session& s = session();
  s.events.push_back(Event{order, s.gate, std::move(payload)});
}

EventOrder order_or_current(const SourcePosition& position) {
  if (position.valid()) return review_order(position);
  const Session& s = session();
  return s.current ? s.current() : EventOrder{};
}

// The order key of an event compared element by element: the file entry's
// path, then the offset (nothing for a start, past everything for an end).
std::uint32_t key_at(const EventOrder& o, const std::vector<std::uint32_t>& path, std::size_t k) {
  if (k < path.size()) return path[k];
  return o.rank > 0 ? 0xFFFFFFFFu : o.offset + 1;
}

std::size_t key_length(const EventOrder& o, const std::vector<std::uint32_t>& path) {
  return path.size() + (o.rank < 0 ? 0 : 1);
}

const std::vector<std::uint32_t>& path_of(const EventOrder& o) {
  static const std::vector<std::uint32_t> kNone;
  const Session& s = session();
  return (o.file >= 0 && std::size_t(o.file) < s.files.size()) ? s.files[std::size_t(o.file)].order_path
                                                                 : kNone;
}

int compare_orders(const EventOrder& a, const EventOrder& b) {
  const auto& pa = path_of(a);
  const auto& pb = path_of(b);
  const std::size_t la = key_length(a, pa), lb = key_length(b, pb);
  for (std::size_t k = 0; k < la && k < lb; ++k) {
    const std::uint32_t va = key_at(a, pa, k), vb = key_at(b, pb, k);
    if (va != vb) return va < vb ? -1 : 1;
  }
  return la == lb ? 0 : (la < lb ? -1 : 1);
}

bool gate_open_at(const SourcePosition& position, bool gate_open) {
  if (!position.valid()) return gate_open;
  return !session().files[std::size_t(position.file)].before_gate;
}

std::string padded(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

// The replay's part of crc_trap_name: gate, filter, justification, console
// line and record.
void report(XobWriter& writer, int rule, const SourcePosition& position,
            const std::optional<std::string>& name, bool gate_open) {
  if (!gate_open_at(position, gate_open)) return;
  const std::string severity = rule_severity(rule) == 1 ? std::string(rule_severity_name(1)) + ":" : "";
  const RuleEntry* entry = rule_entry(rule);
  const std::string identifier = entry ? entry->identifier : "CRC_last";
  if (position.valid()) {
    const SourceFile& file = session().files[std::size_t(position.file)];
    if (!check_sys_include && (file.preincluded || file.system)) return;
    if (!justify_lookup(rule, position.file, position.line)) {
      std::string column = std::to_string(position.column);
      console_out(file.opened + ":" + std::to_string(position.line) + ":" + padded(severity, 9) +
                  " row " + padded(column, 3) + "  " + rule_label(rule) + ":" +
                  rule_message_print(rule, name) + "\n");
    }
    const XobPosition at = xob_position_of(position);
    writer.trap(identifier, &at, name ? &*name : nullptr);
    return;
  }
  console_out("--:--:" + padded(severity, 9) + "          " + rule_label(rule) + ":" +
              rule_message_print(rule, name) + "\n");
  writer.trap(identifier, nullptr, name ? &*name : nullptr);
}

struct Replay {
  XobWriter& writer;
  bool gate_open;

  void operator()(const FileBegin& e) {
    const SourceFile& f = session().files[std::size_t(e.file)];
    writer.sourcefile_begin(f.written, f.full, f.system, f.preincluded, f.number, f.date, f.size);
  }
  void operator()(const FileEnd&) { writer.sourcefile_end(); }
  void operator()(const Trap& e) { report(writer, e.rule, e.position, e.name, gate_open); }
  void operator()(const Justify& e) {
    justify_register(writer, e.rule, e.position, e.lines, e.all, e.comment);
  }
  void operator()(const Variable& e) {
    if (e.needs_gate && !gate_open_at(e.position, gate_open)) return;
    writer.variable(e.name, e.definition, e.level, e.storage, e.type, xob_position_of(e.position),
                    e.scope);
  }
  void operator()(const FunctionBegin& e) {
    writer.function_begin(e.name, e.full_definition, e.storage, xob_position_of(e.position));
  }
  void operator()(const FunctionEnd& e) { writer.function_end(xob_position_of(e.position)); }
  void operator()(const Reference& e) {
    if (e.mode == XOB_CALL || gate_open_at(e.where, gate_open))
      writer.reference(e.name, e.mode, xob_position_of(e.object), xob_position_of(e.where));
    const int rule = e.mode == XOB_CALL ? CRC_200_100 : CRC_200_50;
    if (!e.name.empty() && rule_param_lists_name(e.name, rule))
      report(writer, rule, e.where, e.name, gate_open);
  }
  void operator()(const TypeRecord& e) {
    if (e.needs_gate && !gate_open_at(e.position, gate_open)) return;
    writer.type_record(e.name, e.level, xob_position_of(e.position), e.key, e.type);
  }
  void operator()(const FieldRecord& e) {
    writer.field(e.name, xob_position_of(e.position), e.structure, e.type);
  }
  void operator()(const EnumRecord& e) {
    writer.enumerator(e.name, xob_position_of(e.position), e.enumeration);
  }
};

}  // namespace

int review_enter_file(SourceFile file) {
  Session& s = session();
  file.number = s.next_number++;
  s.files.push_back(std::move(file));
  const int index = int(s.files.size() - 1);
  add_event(EventOrder{index, 0, -1}, FileBegin{index});
  return index;
}

void review_leave_file(int file) { add_event(EventOrder{file, 0, 1}, FileEnd{file}); }

SourceFile& review_file(int index) { return session().files[std::size_t(index)]; }

int review_file_count() { return int(session().files.size()); }

EventOrder review_order(const SourcePosition& position) {
  return EventOrder{position.file, position.offset, 0};
}

void review_set_current_order(std::function<EventOrder()> current) {
  session().current = std::move(current);
}

void review_open_gate() { session().gate = true; }

bool review_gate_open() { return session().gate; }

void crc_trap(int rule, const SourcePosition& position) { crc_trap_name(rule, position, std::nullopt); }

void crc_trap_name(int rule, const SourcePosition& position, const std::optional<std::string>& name) {
  crc_trap_at(rule, position, name, order_or_current(position));
}

void crc_trap_at(int rule, const SourcePosition& position, const std::optional<std::string>& name,
                 const EventOrder& order) {
  add_event(order, Trap{rule, position, name});
}

void review_set_diagnostic_rules(std::vector<std::pair<unsigned, int>> table) {
  std::sort(table.begin(), table.end());
  session().diagnostic_rules = std::move(table);
}

int crc_trap_diag(unsigned diagnostic, const SourcePosition& position) {
  const auto& table = session().diagnostic_rules;
  const auto it = std::lower_bound(table.begin(), table.end(), std::make_pair(diagnostic, -1));
  if (it == table.end() || it->first != diagnostic) return 0;
  crc_trap(it->second, position);
  return 1;
}

void justify_pragma(const std::string& rule, const SourcePosition& position,
                    const std::string& lines, bool all, const std::string& comment) {
  add_event(order_or_current(position), Justify{rule, lines, comment, position, all});
}

void xob_variable(const std::string& name, bool definition, int level, int storage, TypeWalk type,
                  const SourcePosition& position, int scope, bool needs_gate) {
  add_event(order_or_current(position),
            Variable{name, definition, level, storage, std::move(type), position, scope, needs_gate});
}

void xob_function_begin(const std::string& name, const std::string& full_definition, int storage,
                        const SourcePosition& position) {
  add_event(order_or_current(position), FunctionBegin{name, full_definition, storage, position});
}

void xob_function_end(const SourcePosition& position) {
  add_event(order_or_current(position), FunctionEnd{position});
}

void xob_reference(const std::string& name, int mode, const SourcePosition& object,
                   const SourcePosition& where) {
  add_event(order_or_current(where), Reference{name, mode, object, where});
}

void xob_typedef(const std::string& name, int level, const SourcePosition& position,
                 const void* key, TypeWalk type, bool needs_gate) {
  add_event(order_or_current(position),
            TypeRecord{name, level, position, key, std::move(type), needs_gate});
}

void xob_field(const std::string& name, const SourcePosition& position, const void* structure,
               TypeWalk type) {
  add_event(order_or_current(position), FieldRecord{name, position, structure, std::move(type)});
}

void xob_enum(const std::string& name, const SourcePosition& position, const void* enumeration) {
  add_event(order_or_current(position), EnumRecord{name, position, enumeration});
}

void review_finish(XobWriter& writer, const EventOrder* cut_off) {
  Session& s = session();
  std::vector<Event> events = std::move(s.events);
  s.events.clear();
  // The events are sorted by index (they are large); equal places keep
  // the order in which they were reported.
  std::vector<std::uint32_t> order(events.size());
  for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&events](std::uint32_t a, std::uint32_t b) {
    const int c = compare_orders(events[a].order, events[b].order);
    return c != 0 ? c < 0 : a < b;
  });
  for (const std::uint32_t i : order) {
    const Event& e = events[i];
    if (cut_off && compare_orders(e.order, *cut_off) > 0) break;
    std::visit(Replay{writer, e.gate_open}, e.payload);
  }
}

void justify_register(XobWriter& writer, const std::string& rule, const SourcePosition& position,
                      const std::string& lines, bool all, const std::string& comment) {
  const RuleEntry* entry = rule_find_name_or_label(rule);
  const XobPosition at = xob_position_of(position);
  if (!entry) {
    writer.justify(rule, at, lines, all, comment);
    return;
  }
  writer.justify(entry->identifier, at, lines, all, comment);
  int count = 0;
  for (char c : lines) {
    if (c < '0' || c > '9') break;
    count = count * 10 + (c - '0');
    if (count > 100000000) count = 100000000;
  }
  session().ranges[std::size_t(entry->index)].push_front(
      Range{position.file, position.line, position.line + count, all, false});
}

bool justify_lookup(int rule, int file, int line) {
  if (rule < 0 || rule >= RULE_COUNT) return false;
  for (Range& r : session().ranges[std::size_t(rule)]) {
    if (r.file != file || line < r.first || line > r.last) continue;
    if (r.all) return true;
    if (!r.used) {
      r.used = true;
      return true;
    }
  }
  return false;
}

std::string rule_message_print(int rule, const std::optional<std::string>& name) {
  // The template's own text has its entities turned back; the name is
  // printed as it is.
  const std::string message = rule_message(rule);
  std::string out;
  std::size_t start = 0;
  for (std::size_t at; (at = message.find("%name%", start)) != std::string::npos; start = at + 6) {
    out += xml_unescape(std::string_view(message).substr(start, at - start), false);
    out += name ? *name : std::string("%name%");
  }
  out += xml_unescape(std::string_view(message).substr(start), false);
  return out;
}

XobPosition xob_position_of(const SourcePosition& position) {
  if (!position.valid()) return XobPosition{};
  return XobPosition{session().files[std::size_t(position.file)].number, position.line,
                     position.column};
}

void review_session_reset() { session() = Session{}; }
