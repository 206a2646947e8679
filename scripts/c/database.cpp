// Database tests of the C compiler: the accesses and service accesses of
// each nesting level, the schema of the bases, the TABLE columns (their
// description, checks, load and unload statements and description records)
// and the saving and restoring of the tables around the whole run.
#include "scripts/c/database.h"

#include "foundation/files.h"
#include "foundation/messages.h"
#include "foundation/ribbon.h"
#include "foundation/textlib.h"
#include "scripts/c/emit.h"
#include "scripts/c/expressions.h"
#include "scripts/engine/diag.h"
#include "scripts/engine/run_state.h"
#include "scripts/engine/environments.h"
#include "scripts/engine/name_trees.h"
#include "scripts/engine/output.h"
#include "scripts/engine/reader.h"
#include "scripts/engine/scripts.h"
#include "scripts/engine/settings.h"
#include "scripts/engine/statements.h"
#include "scripts/engine/tdc.h"
#include "scripts/engine/texts.h"
#include "scripts/engine/variables.h"
#include "scripts/engine/vocab.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

struct Access {
  std::string base, user, password, option;  // password: the name it is read under at run time
  bool declared = false;
};

// Connection modes 0 CONNEXION ... 4 NON_CONNEXION; disconnection modes
// 5 DECONNEXION, 6 NON_DECONNEXION.
struct ServiceAccess {
  std::string base;
  int connect = 4;
  int disconnect = 6;
};

struct SchemaTable {
  std::string base, table;
  std::vector<std::string> fields;
};

std::vector<Access> accesses[4];
std::vector<ServiceAccess> service_accesses[4];
std::vector<std::string> bases;
std::vector<SchemaTable> schema;
bool schema_check = true;
bool access_seen = false;
std::vector<std::pair<std::string, std::string>> save_list;  // table, save file
std::pair<std::string, std::string> init_bases[2];
int file_counter = 0;

// The element: its columns (by name, "(" and "[" alike; the entry's values
// are whether the column has a list of INIT files, their count, its loop
// level and loop number), whether it holds database content and whether its
// connections were written.
PtucColumnNode* element_columns = nullptr;
Ribbon* column_names = nullptr;
bool element_content = false;
bool element_started = false;
[[maybe_unused]] const int run_state = [] {
  ptu_run_state_add([] {
    ptuc_table_free(element_columns);
    ribbon_clear(column_names);
  });
  return ptu_run_state(accesses, service_accesses, bases, schema, schema_check, access_seen, save_list,
                       init_bases, file_counter, element_content, element_started);
}();

void forget_element_columns()
{
  ptuc_table_free(element_columns);
  ribbon_clear(column_names);
}

bool english() { return ptu_script_language() == 2; }
const char* word(Word w) { return ptu_word(w, ptu_script_language()); }
std::string n(int value) { return std::to_string(value); }

std::string upper(std::string text)
{
  str_to_upper(text);
  return text;
}

std::string lower(std::string text)
{
  str_to_lower(text);
  return text;
}

bool starts_with(const std::string& text, const std::string& head)
{
  return text.compare(0, head.size(), head) == 0;
}

std::string quoted(const std::string& text) { return gen_c_string(text); }

std::vector<std::string> items_of(const std::string& list)
{
  std::vector<std::string> out;
  for (const std::string& item : ptu_split_commas(list))
    out.push_back(ptu_trim(item));
  if (out.size() == 1 && out.front().empty())
    out.clear();
  return out;
}

std::string joined(const std::vector<std::string>& items)
{
  std::string out;
  for (const std::string& i : items)
    out += (out.empty() ? "" : ",") + i;
  return out;
}

// A file the harness writes at run time, beside the results: the names of
// the compiler's temporaries live in a directory that goes with it.
std::string run_file(const char* suffix)
{
  std::string path = ptu_generation_names().results_path;
  const std::size_t slash = path.find_last_of('/');
  const std::size_t dot = path.rfind('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
    path.resize(dot);
  return path + "_" + n(++file_counter) + suffix;
}

// --- Accesses. ---

Access* find_access(int level, const std::string& base)
{
  for (Access& a : accesses[level])
    if (a.base == base)
      return &a;
  return nullptr;
}

ServiceAccess* find_service_access(int level, const std::string& base)
{
  for (ServiceAccess& s : service_accesses[level])
    if (s.base == base)
      return &s;
  return nullptr;
}

const SchemaTable* schema_find(const std::string& base, const std::string& table)
{
  for (const SchemaTable& t : schema)
    if (base.empty() ? t.table == table : t.base == base && (table.empty() || t.table == table))
      return &t;
  return nullptr;
}

// The schema of an SQLite base (-DBMS=sqlite): the base is the database file,
// opened for reading only; its tables and their fields in the lines a schema
// helper answers ("table<TAB>field<TAB>field..."), or the line of a base
// that cannot be reached.
std::vector<std::string> sqlite_schema_lines(const std::string& base)
{
  std::vector<std::string> lines;
  sqlite3* db = nullptr;
  sqlite3_stmt* tables = nullptr;
  const bool opened = sqlite3_open_v2(base.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
                      sqlite3_prepare_v2(db,
                                         "SELECT name FROM sqlite_master WHERE type = 'table' AND "
                                         "name NOT LIKE 'sqlite!_%' ESCAPE '!' ORDER BY name",
                                         -1, &tables, nullptr) == SQLITE_OK;
  if (!opened) {
    lines.push_back("ERRPROCEW CONNEXION A LA BASE IMPOSSIBLE: " + base + ": " +
                    (db != nullptr ? sqlite3_errmsg(db) : "no memory"));
    sqlite3_close(db);
    return lines;
  }
  sqlite3_stmt* fields = nullptr;
  sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info(?1)", -1, &fields, nullptr);
  while (sqlite3_step(tables) == SQLITE_ROW) {
    const std::string table = reinterpret_cast<const char*>(sqlite3_column_text(tables, 0));
    std::string line = table;
    sqlite3_reset(fields);
    sqlite3_bind_text(fields, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    while (fields != nullptr && sqlite3_step(fields) == SQLITE_ROW)
      line += "\t" + std::string(reinterpret_cast<const char*>(sqlite3_column_text(fields, 0)));
    // A table without a field still has its tab.
    lines.push_back(line.find('\t') == std::string::npos ? line + "\t" : line);
  }
  sqlite3_finalize(fields);
  sqlite3_finalize(tables);
  sqlite3_close(db);
  return lines;
}

// Asks for the schema of a base; false when it cannot be had. Only the
// SQLite bases of this system have a schema helper: for another DBMS the
// answer is "unavailable", so that names are not checked against a schema
// that nothing filled.
bool query_schema(const Access& a)
{
  if (ptu_settings().dbms != "sqlite")
    return false;
  return ptuc_schema_read_lines(a.base, sqlite_schema_lines(a.base));
}

void access_add(int level, const Access& record)
{
  // A base that cannot be reached has already said so (ERRPROCEW, CONNEXIMP).
  if (schema_check && schema_find(record.base, "") == nullptr && !query_schema(record) &&
      schema_check) {
    schema_check = false;
    ptu_warning("CONNEXIMP", record.base);
  }
  if (Access* a = find_access(level, record.base)) {
    a->user = record.user;
    a->password = record.password;
    a->option = record.option;
    a->declared = false;
  } else {
    accesses[level].push_back(record);
  }
  if (std::find(bases.begin(), bases.end(), record.base) == bases.end())
    bases.push_back(record.base);
}

bool service_access_add(int level, const ServiceAccess& record)
{
  bool known = false;
  for (int l = level; l >= 0 && !known; --l)
    known = find_access(l, record.base) != nullptr;
  if (!known)
    return false;
  if (ServiceAccess* s = find_service_access(level, record.base)) {
    s->connect = record.connect;
    s->disconnect = record.disconnect;
  } else {
    service_accesses[level].push_back(record);
  }
  return true;
}

// A text of the access statement: read at run time when written "$NAME".
std::string value_text(const std::string& text)
{
  if (!text.empty() && text[0] == '$')
    return "DVU_SGBD_CREDENTIAL(" + quoted(text.substr(1)) + ")";
  return quoted(text);
}

std::string declare_text(const Access& a)
{
  return "DRAVO_DCL_ACCES_SGBD_C(" + quoted(a.base) + "," + value_text(a.user) + "," +
         (a.password.empty() ? quoted("") : value_text(a.password)) + "," + quoted(a.option) + ");";
}

std::string undeclare_text(const Access& a)
{
  return "DRAVO_UNDCL_ACCES_SGBD_C(" + quoted(a.base) + "," + value_text(a.user) + ");";
}

void declare_accesses(int level)
{
  for (Access& a : accesses[level]) {
    if (a.declared)
      continue;
    gen_write_wrapped(declare_text(a), LANG_C);
    a.declared = true;
  }
}

void undeclare_accesses(int level)
{
  for (Access& a : accesses[level]) {
    if (!a.declared)
      continue;
    if (level >= 2)
      gen_write_element_trailer(undeclare_text(a), LANG_C);
    else
      gen_write_line(undeclare_text(a));
    a.declared = false;
  }
  if (level == 0)
    init_bases[1].first.clear();
}

void connect(const std::string& base, bool preparation, bool on)
{
  const std::string text =
      std::string(on ? "DRAVO_CONNECT_SGBD_C(" : "DRAVO_DECONNECT_SGBD_C(") + quoted(base) + ");";
  if (preparation)
    gen_write_wrapped(text, LANG_C);
  else
    gen_write_element_trailer(text, LANG_C);
}

// Calls `f` with each base access that no deeper level overrides, and the
// service access of its base found first from the deepest level.
template <typename F>
void each_connected(F f)
{
  for (int level = 0; level <= 3; ++level) {
    for (const Access& a : accesses[level]) {
      bool deeper = false;
      for (int d = level + 1; d <= 3 && !deeper; ++d)
        deeper = find_access(d, a.base) != nullptr;
      if (deeper)
        continue;
      for (int s = 3; s >= 0; --s) {
        if (const ServiceAccess* sa = find_service_access(s, a.base)) {
          f(*sa);
          break;
        }
      }
    }
  }
}

void emit_disconnections()
{
  each_connected([](const ServiceAccess& s) {
    if (s.connect <= 3)
      connect(s.base, true, false);
  });
}

void emit_reconnections()
{
  each_connected([](const ServiceAccess& s) {
    if (s.disconnect == 5) {
      connect(s.base, false, true);
    } else if (s.connect == 2 || s.connect == 3) {
      connect(s.base, false, false);
      connect(s.base, false, true);
    }
  });
}

void free_level(int level)
{
  accesses[level].clear();
  service_accesses[level].clear();
}

// The common place checks of ACCESS, SERVICE_ACCESS and INIT_BASE; false
// when the statement goes no further.
bool placed(Word keyword, bool begins)
{
  StatementState& st = ptu_state();
  if (!st.begin_seen) {
    if (begins)
      ptu_begin();
    ptu_warning("MAL_PLACE", word(keyword));
    return false;
  }
  if (st.element_open && element_content) {
    ptu_warning("MAL_PLACE", word(keyword));
    return false;
  }
  if (!ptu_settings().database) {
    ptu_error("OPSGBDIMP", word(keyword));
    return false;
  }
  return true;
}

// --- TABLE columns. ---

const char* syntax_text()
{
  return english() ? "TABLE <table_name>, <initialisation>, <expected value> [,<limitation>]"
                   : "TABLE <nom_table>, <initialisation>, <valeur attendue> [,<limitation>]";
}

bool bracketed(const std::string& t) { return t.size() >= 2 && t.front() == '[' && t.back() == ']'; }

// The list after DANS or IN (or AVEC, WITH) in its brackets.
bool list_after(const std::string& text, const std::vector<const char*>& keywords,
                const char* keyword_code, const std::string& argument, std::string& list)
{
  const std::string u = upper(text);
  for (const char* k : keywords) {
    if (starts_with(u, k)) {
      list = ptu_trim(text.substr(std::string(k).size()));
      if (!bracketed(list)) {
        ptu_error("LISTEINVA", list);
        return false;
      }
      list = list.substr(1, list.size() - 2);
      return true;
    }
  }
  ptu_error(keyword_code, argument);
  return false;
}

// An INIT or VA clause; false after its diagnostics.
bool read_clause(const std::string& written, bool expected, PtucTableColumn& c)
{
  const std::string clause = ptu_trim(written);
  if (clause.empty()) {
    ptu_error("SYNTAXERO", syntax_text());
    return false;
  }
  const std::string keyword = expected ? "VA" : "INIT";
  if (!starts_with(upper(clause), keyword)) {
    if (expected)
      ptu_error("INVMOTCLE", upper(clause));
    else
      ptu_error("INITABSEN", clause);
    return false;
  }
  const std::string rest = ptu_trim(clause.substr(keyword.size()));
  std::string& text = expected ? c.va : c.init;
  const char first = rest.empty() ? '\0' : rest[0];
  if (first == '=') {
    if (starts_with(rest, "==")) {
      (expected ? c.va_none : c.init_keep) = true;
      text.clear();
      const std::string after = ptu_trim(rest.substr(2));
      if (!after.empty())
        ptu_warning("LISTEINVA", after);
    } else if (expected && starts_with(rest, "=>")) {
      (ptu_settings().learn ? c.va_learned : c.va_file) = true;
      text = ptuc_strip_brackets(ptu_trim(rest.substr(2)));
    } else {
      (expected ? c.va_file : c.init_file) = true;
      text = ptuc_strip_brackets(ptu_trim(rest.substr(1)));
    }
    return true;
  }
  if (first == 'D' || first == 'I' || first == 'd' || first == 'i') {
    if (!list_after(rest, {"DANS", "IN"}, "INVMOTCLE", rest, text))
      return false;
    (expected ? c.va_list : c.init_list) = true;
    return true;
  }
  if (first == '(') {
    const std::size_t close = rest.find(')');
    const std::string link = close == std::string::npos ? "" : ptu_trim(rest.substr(1, close - 1));
    const std::string after = close == std::string::npos ? "" : ptu_trim(rest.substr(close + 1));
    if (link.empty() || after.empty()) {
      ptu_error("LISTEINVA", clause);
      return false;
    }
    const std::string u = upper(after);
    if (!starts_with(u, "DANS") && !starts_with(u, "IN") && !starts_with(u, "AVEC") &&
        !starts_with(u, "WITH")) {
      ptu_error("LISTEINVA", clause);
      return false;
    }
    if (!list_after(after, {"DANS", "IN", "AVEC", "WITH"}, "LISTEINVA", clause, text))
      return false;
    if (expected) {
      c.va_list = true;
      c.va_link = link;
    } else {
      c.init_linked = true;
      c.init_link = link;
    }
    return true;
  }
  ptu_error("LISTEINIT", rest);
  return false;
}

bool read_limitation(const std::string& written, PtucTableColumn& c)
{
  const std::string clause = ptu_trim(written);
  if (clause.empty())
    return true;
  if (c.va_none) {
    ptu_warning("NONAUTORI", clause);
    return true;
  }
  const std::size_t equal = clause.find('=');
  const std::string keyword = ptu_trim(clause.substr(0, equal));
  if (equal == std::string::npos) {
    ptu_error("INVMOTCLE", keyword);
    return false;
  }
  const std::string u = upper(keyword);
  if (starts_with(u, "INCLUS") || starts_with(u, "INCLUDED")) {
    c.limit_mode = 1;
  } else if (starts_with(u, "EXCLUS") || starts_with(u, "EXCLUDED")) {
    c.limit_mode = 2;
  } else {
    ptu_error("INVMOTCLE", keyword);
    return false;
  }
  std::string list = ptu_trim(clause.substr(equal + 1));
  if (!list.empty() && list.front() == '[') {
    if (list.back() != ']') {
      ptu_error("SYNTAXERO", "]");
      return false;
    }
    list = list.substr(1, list.size() - 2);
  }
  c.limits = items_of(lower(list));
  return true;
}

// The files of a clause resolved and opened; false after FICINCINC.
bool resolve_files(std::string& text, bool expected, int& count)
{
  std::vector<std::string> resolved;
  count = 0;
  for (const std::string& name : items_of(text)) {
    if (expected && (name == "init" || name == "INIT")) {
      resolved.push_back(name);
      ++count;
      continue;
    }
    std::string path = ptu_resolve_include_path(name);
    FILE* stream = nullptr;
    if (path.empty() || !gio_try_open_read(path.c_str(), stream)) {
      if (expected && ptu_settings().learn) {
        resolved.push_back(path.empty() ? name : path);
        ++count;
        continue;
      }
      ptu_error("FICINCINC", name);
      return false;
    }
    std::fclose(stream);
    resolved.push_back(path);
    ++count;
  }
  text = joined(resolved);
  return true;
}

// The linked list of a column: a variable of the element or another column.
bool check_link(const std::string& link, int count, int& level, int& loop, bool fail_unknown)
{
  const IndexedName name = ptu_parse_designator(link);
  bool found = false, has_list = false;
  int values = 0;
  if (const NameEntry* e = ptu_element_names().find(name, name.name_template, true)) {
    found = true;
    has_list = e->name.init_in;
    values = e->name.value_count;
    level = e->name.loop_level;
    loop = e->name.loop_counter;
  } else if (const PtucColumn* c = ptuc_table_find(lower(link), element_columns, column_names)) {
    found = true;
    has_list = c->values[0] != 0;
    values = c->values[1];
    level = c->values[2];
    loop = c->values[3];
  }
  if (!found) {
    ptu_error("NOMVARINC", link);
    return !fail_unknown;
  }
  if (!has_list) {
    ptu_error("VARLIEINC", link);
    return false;
  }
  if (values != count) {
    ptu_error("VARLIENNB", link);
    return false;
  }
  return true;
}

// --- Harness statements of a column. ---

void emit_table_load(PtucTableColumn& c, int number)
{
  const std::string table = quoted(c.table);
  if (c.init_keep) {
    c.init = run_file(".tmp");
    gen_write_wrapped("DRAVO_UNLOAD_SGBD_C(" + n(number) + "," + table + "," + quoted(c.init) +
                          ",0,0,1);",
                      LANG_C);
  } else if (c.init_file) {
    gen_write_wrapped("DRAVO_LOAD_SGBD_C(" + table + "," + quoted(c.init) + ",0);", LANG_C);
  } else if (c.init_list || c.init_linked) {
    gen_write_wrapped("DRAVO_LOAD_SGBD_C(" + table + "," + c.init + ",0);", LANG_C);
  }
  if (ptu_settings().no_edit)
    return;
  c.vo = c.va_learned ? c.va : run_file(".tmp");
  gen_write_element_trailer("DRAVO_UNLOAD_SGBD_C(" + n(number) + "," + table + "," + quoted(c.vo) +
                                (c.va_learned ? ",0,1,0);" : ",0,0,0);"),
                            LANG_C);
}

std::vector<std::string> quoted_items(const std::string& list)
{
  std::vector<std::string> out;
  for (const std::string& item : items_of(list))
    out.push_back(quoted(item));
  return out;
}

// The value tables of a column's lists and its load and unload statements.
bool gen_table_var(PtucTableColumn& c)
{
  bool ok = true;
  StatementState& st = ptu_state();
  if (c.init_list) {
    const std::vector<std::string> items = quoted_items(c.init);
    if (items.size() > 100)
      ptu_error("NBVALLIST", c.init);
    std::string call, loop;
    ptuc_emit_init_in_items(items, "char*", false, call, loop);
    ptuc_emit_list_loop(static_cast<int>(items.size()));
    c.init = call;
    if (++st.dynamic_list_number > 8) {
      ptu_error("NBINITDYN", "");
      ok = false;
    }
  } else if (c.init_linked) {
    std::string call;
    ptuc_emit_selector_items("tab_init_avec", quoted_items(c.init), "char*", c.init_loop, false, call);
    c.init = call;
  }
  if (c.va_list) {
    std::string call;
    ptuc_emit_selector_items("tab_vain", quoted_items(c.va), "char*", c.va_loop, false, call);
    if (st.dynamic_loop_count > 64) {
      ptu_error("NBVAINOVE", "");
      ok = false;
    }
  }
  emit_table_load(c, ptu_item_number() + (c.init_list ? 1 : 0));
  return ok;
}

// The R and G records of a column; `lists` are its INIT and VA lists as written.
void describe_table_var(const PtucTableColumn& c, const std::string& init_list,
                        const std::string& va_list)
{
  if (c.init_list)
    ptu_tdc_write("R" + n(ptu_next_item()) + " " + n(c.init_count));
  auto init_part = [&](const char* equal, const char* in, const char* linked, const char* keep) {
    if (c.init_file)
      return equal + c.init;
    if (c.init_list)
      return std::string(in) + init_list + "]";
    if (c.init_linked)
      return std::string(linked) + n(c.init_loop) + ") DANS [" + init_list + "]";
    if (c.init_keep)
      return keep + c.init;
    return std::string();
  };
  std::string va;
  if (c.va_file && (c.va == "init" || c.va == "INIT"))
    va = init_part("VA=", "VA DANS [", "VA (", "VA=?");
  else if (c.va_file)
    va = "VA=" + c.va;
  else if (c.va_list)
    va = "VA (" + n(c.va_loop) + ") DANS [" + va_list + "]";
  else if (c.va_learned)
    va = "VA=? ";
  else
    va = "VA==";
  std::string record = "G" + n(ptu_next_item()) + " " + c.table + ",FORM=C," +
                       init_part("INIT=", "INIT DANS [", "INIT (", "INIT==") + "," + va + ",VO=" + c.vo;
  if (c.limit_mode != 0)
    record += std::string(",") + (c.limit_mode == 1 ? "INCLUS=[" : "EXCLUS=[") + joined(c.limits) + "]";
  ptu_tdc_write(record);
}

void save_list_add(const std::string& table)
{
  for (const auto& entry : save_list)
    if (entry.first == table)
      return;
  save_list.emplace_back(table, std::string());
}

// Writes one checked column into the element.
void write_column(PtucTableColumn& c)
{
  StatementState& st = ptu_state();
  // A column follows its linked list, or the next loop of the test.
  if (!c.init_linked) {
    c.init_level = st.dynamic_list_number + 1;
    c.init_loop = gen_next_loop_index();
  }
  if (c.va_list && c.va_link.empty()) {
    c.va_level = c.init_level;
    c.va_loop = c.init_loop;
  }
  save_list_add(c.table);
  const std::string init_list = c.init_list || c.init_linked ? c.init : std::string();
  const std::string va_list = c.va_list ? c.va : std::string();
  gen_table_var(c);
  describe_table_var(c, init_list, va_list);
  const int entry[4] = {c.init_list || c.init_linked ? 1 : 0, c.init_count, c.init_level, c.init_loop};
  ptuc_table_insert(element_columns, column_names, entry, c.table);
  element_content = true;
  st.element_has_content = true;
}

// The declarations of the element's accesses, and its connections once.
void start_element_database()
{
  declare_accesses(2);
  declare_accesses(3);
  if (!element_started) {
    element_started = true;
    emit_reconnections();
  }
}

}  // namespace

// --- Statements. ---

void ptuc_access(const std::string& operand)
{
  access_seen = true;
  if (!placed(W_ACCESS, true))
    return;
  std::vector<std::string> parts = ptu_split_commas(operand);
  while (parts.size() > 4) {
    parts[3] += "," + parts[4];
    parts.erase(parts.begin() + 4);
  }
  if (ptu_trim(parts[0]).empty() && parts.size() > 1 &&
      operand.find_first_of(" \t", operand.find(',')) != std::string::npos) {
    ptu_error("SYNTAXERO", i18n_translate("Error Parameter", "connexion parameters"));
    return;
  }
  const std::vector<std::string> keywords =
      english() ? std::vector<std::string>{"USER", "PASS", "OPTION"}
                : std::vector<std::string>{"UTILISATEUR", "PASS", "OPTION"};
  Access record;
  bool given[3] = {};
  bool base_given = false;
  bool failed = false;
  for (const std::string& raw : parts) {
    const std::string part = ptu_trim(raw);
    if (part.empty())
      continue;
    const std::size_t equal = part.find('=');
    if (equal == std::string::npos) {
      const std::string u = upper(part);
      const auto k = std::find_if(keywords.begin(), keywords.end(),
                                  [&u](const std::string& w) { return starts_with(u, w); });
      if (k != keywords.end()) {
        ptu_warning("STXVALEXP", *k);
      } else if (base_given) {
        ptu_error("MOTCLEREP", i18n_translate("Error Parameter", "base name"));
        failed = true;
      } else {
        record.base = part;
        base_given = true;
      }
      continue;
    }
    const std::string key = upper(ptu_trim(part.substr(0, equal)));
    std::string value;
    str_squeeze_blanks(part.substr(equal + 1), value, LANG_C);
    std::size_t k = 0;
    while (k < keywords.size() && !starts_with(key, keywords[k]))
      ++k;
    if (k == keywords.size()) {
      ptu_error("INVMOTCLE", key);
      failed = true;
      continue;
    }
    if (given[k]) {
      ptu_error("MOTCLEREP", keywords[k]);
      failed = true;
      continue;
    }
    given[k] = true;
    if (k == 0) {
      record.user = value;
    } else if (k == 1) {
      // A password never stands in the harness: the script names the
      // variable (or setting of the port) the harness reads it from.
      if (value.size() < 2 || value[0] != '$') {
        ptu_error("SYNTAXERO", "PASS=$<name>");
        failed = true;
        continue;
      }
      record.password = value;
    } else {
      record.option = value;
    }
  }
  if (!failed)
    access_add(ptu_state().level, record);
}

void ptuc_service_access(const std::string& operand)
{
  if (!placed(W_SERVICE_ACCESS, false))
    return;
  const auto [base, modes] = ptuc_first_word(ptu_trim(operand));
  if (modes.empty()) {
    ptu_error("CONNEXABS", "");
    return;
  }
  const PtucWordAndRest words = ptuc_first_word(modes);
  const std::string first = upper(words.word);
  const std::string second = upper(words.rest);
  static const char* const french[7] = {"CONNEXION",   "CONNEXION_R_W",   "CONNEXION_R",
                                        "CONNEXION_W", "NON_CONNEXION",   "DECONNEXION",
                                        "NON_DECONNEXION"};
  static const char* const english_words[7] = {
      "CONNECTION",    "CONNECTION_R_W", "CONNECTION_R",    "CONNECTION_W",
      "NO_CONNECTION", "DISCONNECTION",  "NO_DISCONNECTION"};
  auto mode_of = [](const std::string& w) {
    if (w.empty())
      return 8;
    const char* const* table = english() ? english_words : french;
    for (int i = 0; i < 7; ++i)
      if (w == table[i])
        return i + 1;
    return 0;
  };
  int a = mode_of(first);
  int b = mode_of(second);
  if (a == 0) {
    ptu_error("INVMOTCLE", first);
    return;
  }
  if (b == 0) {
    ptu_error("INVMOTCLE", second);
    return;
  }
  if (a == b) {
    ptu_warning("MOTDOUBLE", first);
    b = 8;
  } else if ((a <= 5 && b <= 5) || (a >= 6 && a <= 7 && b >= 6 && b <= 7)) {
    b = 8;
  }
  ServiceAccess record;
  record.base = base;
  for (const int m : {a, b}) {
    if (m <= 5)
      record.connect = m - 1;
    else if (m <= 7)
      record.disconnect = m - 1;
  }
  if (!service_access_add(ptu_state().level, record))
    ptu_error("BASEINCON", base);
}

void ptuc_table(const std::string& operand)
{
  StatementState& st = ptu_state();
  if (!st.element_open && !st.environment_open) {
    ptu_warning("MAL_PLACE", "TABLE");
    return;
  }
  if (!ptu_settings().database) {
    ptu_error("OPSGBDIMP", "TABLE");
    return;
  }
  PtucTableColumn column;
  if (!ptuc_parse_table_column(operand, column) || !ptu_generation_active())
    return;
  if (!access_seen && !st.environment_open) {
    ptu_error("MOTCLEABS", word(W_ACCESS));
    return;
  }
  if (st.environment_open) {
    ptu_env_store_statement(ST_TABLE, operand);
    return;
  }
  start_element_database();
  if (!ptuc_check_table_column(column))
    return;
  if (ptuc_table_find(column.table, element_columns, column_names) != nullptr)
    ptu_warning("NOMVARDBL", column.table);
  write_column(column);
}

void ptuc_init_base(const std::string& operand)
{
  if (!placed(W_INIT_BASE, true))
    return;
  const auto [first, second] = ptuc_first_word(ptu_trim(operand));
  auto readable = [](const std::string& name, std::string& path) {
    path = ptu_resolve_include_path(name);
    FILE* stream = nullptr;
    if (path.empty() || !gio_try_open_read(path.c_str(), stream)) {
      ptu_error("FICINCINC", name);
      path = name;
      return false;
    }
    std::fclose(stream);
    return true;
  };
  std::string first_path, second_path;
  if (!readable(first, first_path))
    return;
  if (!second.empty())
    readable(second, second_path);
  const int level = ptu_state().level;
  if (level != 0 && level != 1) {
    ptu_warning("MAL_PLACE", word(W_INIT_BASE));
    return;
  }
  init_bases[level] = {first_path, second_path};
}

// --- Table columns. ---

bool ptuc_parse_table_column(const std::string& text, PtucTableColumn& c)
{
  c = PtucTableColumn{};
  const std::size_t comma = text.find(',');
  const std::string name = comma == std::string::npos ? "" : ptu_trim(text.substr(0, comma));
  const std::string rest = comma == std::string::npos ? "" : ptu_trim(text.substr(comma + 1));
  if (name.empty() || rest.empty()) {
    ptu_error("SYNTAXERO", syntax_text());
    return false;
  }
  c.table = lower(name);
  std::string init, after, va, limitation;
  if (!str_split_top_level(rest, ",", init, after, LANG_C))
    return false;
  if (!str_split_top_level(after, ",", va, limitation, LANG_C))
    return false;
  bool ok = read_clause(init, false, c);
  ok = read_clause(va, true, c) && ok;
  ok = read_limitation(limitation, c) && ok;
  return ok;
}

bool ptuc_check_table_column(PtucTableColumn& c)
{
  const bool init_set = c.init_file || c.init_list || c.init_linked || c.init_keep;
  const bool va_set = c.va_file || c.va_list || c.va_none || c.va_learned;
  if (!init_set)
    ptu_error("LISTEINVA", "");
  if (!va_set)
    ptu_error("LISTEINVA", "");
  if (!init_set || !va_set)
    return false;
  if (c.init_file && c.init.find(',') != std::string::npos) {
    ptu_error("LISTEINIT", c.init);
    return false;
  }
  if ((c.va_file || c.va_learned) && c.va.find(',') != std::string::npos) {
    ptu_error("LISTEINVA", c.va);
    return false;
  }
  if (!resolve_files(c.init, false, c.init_count) || !resolve_files(c.va, true, c.va_count))
    return false;
  bool ok = true;
  if (c.init_linked)
    ok = check_link(c.init_link, c.init_count, c.init_level, c.init_loop, false) && ok;
  if (!c.va_link.empty())
    ok = check_link(c.va_link, c.va_count, c.va_level, c.va_loop, true) && ok;
  if (!ok || !schema_check)
    return ok;
  const SchemaTable* t = schema_find("", c.table);
  if (t == nullptr) {
    ptu_error("TABLEINCO", c.table);
    return false;
  }
  for (const std::string& field : c.limits) {
    if (std::find(t->fields.begin(), t->fields.end(), field) == t->fields.end()) {
      ptu_error("CHAMPINCO", field);
      return false;
    }
  }
  return true;
}

bool ptuc_schema_read_lines(const std::string& base, const std::vector<std::string>& lines)
{
  bool connected = true;
  for (const std::string& line : lines) {
    const std::size_t tab = line.find('\t');
    if (tab != std::string::npos) {
      SchemaTable t;
      t.base = base;
      t.table = lower(ptu_trim(line.substr(0, tab)));
      std::string rest = line.substr(tab + 1);
      for (;;) {
        const std::size_t next = rest.find('\t');
        const std::string field = lower(ptu_trim(rest.substr(0, next)));
        if (next == std::string::npos) {
          if (!field.empty())
            t.fields.push_back(field);
          break;
        }
        t.fields.push_back(field);
        rest = rest.substr(next + 1);
      }
      schema.push_back(t);
    } else if (line.find("CONNEXION A LA BASE IMPOSSIBLE") != std::string::npos) {
      ptu_warning("ERRPROCEW", line.size() > 10 ? line.substr(10) : std::string());
      ptu_warning("CONNEXIMP", base);
      schema_check = false;
      connected = false;
    } else if (line.find("ERRPROCES") != std::string::npos) {
      ptu_fatal("ERRPROCES", line.size() > 10 ? line.substr(10) : std::string());
    } else if (!ptu_trim(line).empty()) {
      ptu_fatal("ERRPROCES", line);
    }
  }
  return connected;
}

bool ptuc_schema_check_on() { return schema_check; }

// --- Block structure. ---

void ptuc_database_service_start()
{
  if (ptu_settings().database)
    declare_accesses(0);
}

void ptuc_database_test_start()
{
  if (!ptu_settings().database)
    return;
  const auto& bases_files = !init_bases[1].first.empty() ? init_bases[1] : init_bases[0];
  if (!bases_files.first.empty())
    gen_write_wrapped_main("DRAVO_INIT_BASE_C(" + quoted(bases_files.first) + "," +
                               quoted(bases_files.second) + ");",
                           LANG_C);
  declare_accesses(1);
}

void ptuc_database_element_end()
{
  if (ptu_settings().database) {
    emit_disconnections();
    undeclare_accesses(3);
    undeclare_accesses(2);
  }
  free_level(3);
  forget_element_columns();
  element_content = false;
  element_started = false;
}

void ptuc_database_test_end()
{
  if (ptu_settings().database)
    undeclare_accesses(1);
}

void ptuc_database_service_end()
{
  if (ptu_settings().database)
    undeclare_accesses(0);
}

void ptuc_database_level_released(int level)
{
  // An element that is generated ends its database part at its end;
  // one that is not is forgotten here.
  if (level == 3 && !(ptu_generation_active() && ptu_state().element_open)) {
    free_level(3);
    forget_element_columns();
    element_content = false;
    element_started = false;
  } else if (level == 1 || level == 2) {
    free_level(level);
  }
}

namespace {

// The lines `write` gives, between the declarations and the releases of the
// accesses of the script's main level (the saving and restoring of the
// tables around the run).
template <typename F>
void between_main_accesses(F write)
{
  std::vector<const Access*> main_level;
  for (const std::string& base : bases)
    if (const Access* a = find_access(0, base))
      main_level.push_back(a);
  for (const Access* a : main_level)
    gen_write_line(declare_text(*a));
  write();
  for (const Access* a : main_level)
    gen_write_line(undeclare_text(*a));
}

}  // namespace

void ptuc_database_main_start()
{
  const PtuSettings& s = ptu_settings();
  if (!s.database)
    return;
  gen_write_line("DRAVO_START_SGBD_C(" + n(ptu_script_language()) + ");");
  if (s.restrictions[R_NOSQLSAV])
    return;
  between_main_accesses([] {
    for (auto& [table, file] : save_list) {
      file = run_file(".sav");
      gen_write_line("DRAVO_UNLOAD_SGBD_C(0," + quoted(table) + "," + quoted(file) + ",1,0,0);");
    }
  });
}

void ptuc_database_main_end()
{
  const PtuSettings& s = ptu_settings();
  if (s.database && !s.restrictions[R_NOSQLSAV])
    between_main_accesses([] {
      for (const auto& [table, file] : save_list)
        gen_write_line("DRAVO_LOAD_SGBD_C(" + quoted(table) + "," + quoted(file) + ",1);");
    });
  free_level(0);
  save_list.clear();
  schema.clear();
  bases.clear();
}

void ptuc_database_environment(const std::vector<std::pair<int, std::string>>& statements,
                               bool after_variables)
{
  if (!ptu_settings().database)
    return;
  if (!after_variables) {
    start_element_database();
    return;
  }
  for (const auto& [code, operand] : statements) {
    if (code != ST_TABLE)
      continue;
    PtucTableColumn column;
    if (!ptuc_parse_table_column(operand, column))
      continue;
    const bool known = ptuc_table_find(column.table, element_columns, column_names) != nullptr;
    if (known || !ptuc_check_table_column(column))
      continue;
    write_column(column);
  }
}

void ptuc_mask_password(std::string& line)
{
  const std::string u = upper(line);
  for (std::size_t at = u.find("PASS"); at != std::string::npos; at = u.find("PASS", at + 4)) {
    if (at > 0 && (std::isalnum(static_cast<unsigned char>(u[at - 1])) || u[at - 1] == '_'))
      continue;
    std::size_t v = at + 4;
    while (v < line.size() && (line[v] == ' ' || line[v] == '\t'))
      ++v;
    if (v >= line.size() || line[v] != '=')
      continue;
    ++v;
    while (v < line.size() && (line[v] == ' ' || line[v] == '\t'))
      ++v;
    std::size_t end = line.find(',', v);
    if (end == std::string::npos)
      end = line.size();
    while (end > v && (line[end - 1] == ' ' || line[end - 1] == '\t'))
      --end;
    // A named password ($NAME) shows no secret.
    if (end > v && line[v] != '$')
      line.replace(v, end - v, "****");
  }
}
