// Link files and the registry of library units.
#include "analysis/ada/fe.h"

#include "analysis/ada/scope.h"
#include "analysis/ada/sem.h"

#include <cctype>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

namespace {

struct LinkFile {
  fe_name* name;
  int parent;  // index of the link file that named it, -1 for none
  int kind;
};

std::vector<LinkFile>& link_files() {
  static std::vector<LinkFile> files;
  return files;
}

// Registry entries by the identity of their interned names, and in order of creation.
std::map<const fe_name*, std::unique_ptr<FeUnit>>& registry() {
  static std::map<const fe_name*, std::unique_ptr<FeUnit>> units;
  return units;
}

std::vector<FeUnit*>& registry_order() {
  static std::vector<FeUnit*> order;
  return order;
}

std::string upper(std::string s) {
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string directory_of(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

bool valid_unit_name(const std::string& w) {
  if (w.empty() || !(std::isalpha(static_cast<unsigned char>(w[0])) || w[0] == '_')) return false;
  for (char c : w)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.')) return false;
  return true;
}

struct Entry {
  std::string file;
  std::string unit;
  std::string kind;
  bool ada83 = false;
  bool ovr = false;
};

// Reads one line's entry; false when the line registers nothing.
bool parse_line(const std::string& line, Entry& e, bool& stray) {
  stray = false;
  std::size_t i = 0;
  std::size_t comment = line.find("--");
  std::string text = comment == std::string::npos ? line : line.substr(0, comment);
  while (!text.empty() && (text.back() == '\r')) text.pop_back();
  if (text.empty()) return false;
  if (text[0] == '"') {
    std::size_t close = text.find('"', 1);
    if (close == std::string::npos) {
      stray = true;
      return false;
    }
    e.file = text.substr(1, close - 1);
    i = close + 1;
  } else {
    while (i < text.size() && text[i] != ' ' && text[i] != '\t') i++;
    if (i >= text.size()) {
      // A name that no blank ends is no file name.
      stray = !text.empty() && text.find_first_not_of(" \t\r") != std::string::npos;
      return false;
    }
    e.file = text.substr(0, i);
    i++;
  }
  std::string rest = text.substr(i);
  for (char& c : rest)
    if (c == ',' || c == '\t') c = ' ';
  std::istringstream words(rest);
  std::string w;
  while (words >> w) {
    std::string u = upper(w);
    bool link = u == "LINK" || u == "STDLINK";
    bool kind_word = u == "SPEC" || u == "SPEC!" || u == "BODY" || u == "PROC";
    // A kind word stands after a unit name; only link entries go without one.
    if (link || (kind_word && !e.unit.empty())) {
      e.kind = u == "SPEC!" ? "SPEC" : u;
    } else if (!e.kind.empty() && (u == "ADA83" || u == "OVR")) {
      if (u == "ADA83") e.ada83 = true;
      else e.ovr = true;
    } else if (valid_unit_name(w)) {
      e.unit = w;
      e.kind.clear();
    }
  }
  return !e.kind.empty();
}

void report_twice(const char* word, const std::string& unit, fe_name* file, int severity, fe_name* link, int line) {
  fe_report_at(severity, 13, link, line, 1, {word, unit, fe_name_text(file)});
}

}  // namespace

void link_file_add(const char* name, int kind) {
  if (!name || !*name) return;
  link_files().push_back({fe_name_intern(name), -1, kind});
}

void fe_read_link_files() {
  auto& files = link_files();
  for (std::size_t k = 0; k < files.size(); ++k) {
    std::string name = fe_name_text(files[k].name);
    if (files[k].parent >= 0 && !name.empty() && name[0] != '/')
      name = directory_of(fe_name_text(files[std::size_t(files[k].parent)].name)) + name;
    std::ifstream in(name, std::ios::binary);
    if (!in) {
      fe_report_at(FE_Warning, 8, nullptr, 0, 0, {"link", name});
      continue;
    }
    fe_name* link = fe_name_intern(name);
    files[k].name = link;
    std::string line;
    int number = 0;
    // A last line without a line end still holds an entry.
    while (std::getline(in, line)) {
      number++;
      Entry e;
      bool stray = false;
      if (!parse_line(line, e, stray)) {
        if (stray) fe_report_at(FE_Warning, 3, link, number, 1, {"link-file text \"" + line + "\""});
        continue;
      }
      if (e.kind == "LINK" || e.kind == "STDLINK") {
        files.push_back({fe_name_intern(e.file), int(k), e.kind == "LINK" ? 5 : 6});
        continue;
      }
      if (e.unit.empty()) continue;
      int kind = e.kind == "BODY" ? 0 : e.kind == "SPEC" ? 1 : 3;
      unit_register(upper(e.unit), fe_name_intern(e.file), link, kind, e.ada83, e.ovr, number);
    }
  }
}

FeUnit* unit_find(const std::string& name) {
  auto found = registry().find(fe_name_intern(name));
  return found == registry().end() ? nullptr : found->second.get();
}

namespace {

FeUnit* find_or_create(const std::string& name, bool& created) {
  fe_name* key = fe_name_intern(name);
  auto& r = registry();
  auto found = r.find(key);
  created = found == r.end();
  if (!created) return found->second.get();
  auto unit = std::make_unique<FeUnit>();
  unit->name = key;
  FeUnit* result = unit.get();
  r.emplace(key, std::move(unit));
  registry_order().push_back(result);
  return result;
}

void take_body(FeUnit* u, fe_name* file, fe_name* link, bool ada83, bool ovr) {
  u->body_file = file;
  u->body_link = link;
  u->flags &= ~(1 << 6);
  u->flags = (u->flags & ~(1 << 3)) | (ovr ? 1 << 3 : 0);
  u->flags = (u->flags & ~(1 << 1)) | (ada83 ? 1 << 1 : 0);
}

void take_spec(FeUnit* u, fe_name* file, fe_name* link, bool ada83, bool ovr) {
  u->spec_file = file;
  u->spec_link = link;
  u->flags &= ~(1 << 6);
  u->flags = (u->flags & ~(1 << 2)) | (ovr ? 1 << 2 : 0);
  u->flags = (u->flags & ~1) | (ada83 ? 1 : 0);
}

}  // namespace

void unit_register(const std::string& name, fe_name* file, fe_name* link, int kind, bool ada83, bool ovr, int line) {
  bool created = false;
  FeUnit* u = find_or_create(name, created);
  const bool is_proc = u->flags & (1 << 6);
  if (created) {
    if (kind == 1) {
      take_spec(u, file, link, ada83, ovr);
    } else if (kind == 0) {
      take_body(u, file, link, ada83, ovr);
    } else if (kind == 3) {
      u->spec_file = u->body_file = file;
      u->spec_link = u->body_link = link;
      u->flags = (ada83 ? 3 : 0) | (ovr ? 12 : 0) | (1 << 6);
    }
  } else if (kind == 0) {
    if (u->body_file) {
      bool locked = u->flags & (1 << 3);
      if (ovr && locked) report_twice("BODY", name, file, FE_Fatale, link, line);
      else if (ovr) take_body(u, file, link, ada83, ovr);
      else if (!locked) {
        report_twice("BODY", name, file, FE_Warning, link, line);
        take_body(u, file, link, ada83, ovr);
      }
    } else {
      take_body(u, file, link, ada83, ovr);
    }
  } else if (kind == 1) {
    bool locked = u->flags & (1 << 2);
    if (u->spec_file && !is_proc) {
      if (ovr && locked) report_twice("SPECIFICATION", name, file, FE_Fatale, link, line);
      else if (ovr) take_spec(u, file, link, ada83, ovr);
      else if (!locked) {
        report_twice("SPECIFICATION", name, file, FE_Warning, link, line);
        take_spec(u, file, link, ada83, ovr);
      }
    } else if (!locked) {
      if (is_proc) {
        u->body_file = nullptr;
        u->body_link = nullptr;
        fe_report_at(FE_Warning, 14, link, line, 1, {name, fe_name_text(file)});
      }
      take_spec(u, file, link, ada83, ovr);
    }
  } else if (kind == 3) {
    if (ovr && (u->flags & (3 << 2))) {
      report_twice("BODY", name, file, FE_Fatale, link, line);
    }
    if (!u->spec_file) {
      take_spec(u, file, link, ada83, ovr);
      u->flags |= 1 << 6;
    } else if (is_proc && !(u->flags & (1 << 2)) && !ovr) {
      report_twice("PROC", name, file, FE_Warning, link, line);
      take_spec(u, file, link, ada83, ovr);
      u->flags |= 1 << 6;
    }
    if (!u->body_file) {
      take_body(u, file, link, ada83, ovr);
      u->flags |= 1 << 6;
    } else if (!is_proc && !(u->flags & (1 << 3)) && !ovr) {
      report_twice("BODY", name, file, FE_Warning, link, line);
      take_body(u, file, link, ada83, ovr);
    }
  }
  std::size_t dot = name.rfind('.');
  if (dot != std::string::npos && kind != 4) {
    // The parents of a child unit are known, without files.
    std::string parent = name.substr(0, dot);
    while (true) {
      bool made = false;
      find_or_create(parent, made);
      std::size_t d = parent.rfind('.');
      if (d == std::string::npos) break;
      parent = parent.substr(0, d);
    }
  }
}

namespace {

fe_node* standard_with = nullptr;

}  // namespace

fe_node* fe_standard_with() { return standard_with; }

void unit_set_node(const std::string& full, int which, fe_node* node, bool in_file) {
  bool created = false;
  std::string name = upper(full);
  FeUnit* u = find_or_create(name, created);
  node->in_scope = std::uint8_t((node->in_scope & 0x80) | 1 | 8);
  if (which == 0) u->body_node = node;
  else u->spec_node = node;
  if (which == 1) {
    if (name == "STANDARD") {
      if (t_signature* sig = fe_signature_of(node)) sig->predefined = true;
      standard_with = node_new_lexical(fe_name_intern("STANDARD"), 0, nullptr, 0, 0, 0, 1);
      standard_with->nature = N_WITH_UNIT;
      standard_with->V.with_unit.unit = node;
      standard_with->in_scope |= 0x80;
      scope_set_library(get_sub_scope(node));
    } else if (name.find('.') == std::string::npos) {
      scope_add_library_unit(node);
    } else {
      // A child unit is declared in its parent's declarative region.
      FeUnit* parent = unit_find(name.substr(0, name.rfind('.')));
      if (parent && parent->spec_node) {
        FeScope* region = get_sub_scope(parent->spec_node);
        if (region) scope_add_in(region, node, 2);
      }
    }
  }
  if (in_file && node->file) {
    auto* cell = static_cast<Cell*>(fe_checked_alloc(sizeof(Cell)));
    cell->node = node;
    cell->next = nullptr;
    if (node->file->units_tail) node->file->units_tail->next = cell;
    else node->file->units = cell;
    node->file->units_tail = cell;
  }
}

std::vector<FeUnit*> fe_units() { return registry_order(); }

void fe_print_units(std::FILE* stream, fe_node* unit) {
  t_signature* sig = fe_signature_of(unit);
  std::fprintf(stream, "  %s ", fe_nature_name(unit->nature));
  if (sig && sig->separate_kw.line) std::fprintf(stream, "  SEPARATE ");
  std::fprintf(stream, "  %s ", sig && sig->library_unit_name ? fe_name_text(sig->library_unit_name) : fe_name_text(unit->name));
  std::fprintf(stream, "\nfile : %s ", unit->file ? fe_name_text(unit->file->name) : "--");
  std::fprintf(stream, "   %d..%d  ", unit->begin.line, unit->end.line);
  std::fprintf(stream, "\n------------------------------------------\n");
}

void fe_dump_units(std::FILE* stream) {
  for (FeUnit* u : registry_order()) {
    if (u->spec_node) fe_print_units(stream, u->spec_node);
    if (u->body_node) fe_print_units(stream, u->body_node);
  }
}
