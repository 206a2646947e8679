// Writer of the code-review object file.
#include "review/xob.h"

#include "review/options.h"
#include "review/revmsg.h"
#include "review/revxml.h"

#include <cstdio>
#include <unistd.h>

namespace {

std::string escaped(std::string_view text) { return xml_escape(local8_to_utf8(text)); }

std::string join(const std::vector<std::string>& values) {
  std::string out;
  for (const std::string& v : values) {
    if (!out.empty()) out += ',';
    out += v;
  }
  return out;
}

}  // namespace

const char* xob_storage_name(int storage) {
  static const char* const kNames[] = {"extern", "static",   "auto", "unspecified",
                                       "typedef", "register", "asm"};
  return (storage >= 0 && storage <= 6) ? kNames[storage] : "unspecified";
}

const char* xob_mode_name(int mode) {
  static const char* const kNames[] = {"Read", "Write", "Call"};
  return (mode >= 0 && mode <= 2) ? kNames[mode] : "Read";
}

std::string xob_file_name(std::string_view name) {
  const std::size_t separator = name.find_last_of("/\\");
  const std::size_t dot = name.rfind('.');
  if (dot != std::string_view::npos && (separator == std::string_view::npos || dot > separator))
    return std::string(name.substr(0, dot)) + ".xob";
  return std::string(name) + ".xob";
}

int xob_scope(int storage, int level, int scope) {
  if (scope != 0) return scope;
  switch (storage) {
    case XOB_STATIC: return 2 * level + 1;
    case XOB_AUTO:
    case XOB_REGISTER: return 2;
    case XOB_UNSPECIFIED: return 2 * level;
    default: return 0;
  }
}

XobWriter::~XobWriter() { abandon(); }

void XobWriter::put(std::string_view text) {
  if (m_file) std::fwrite(text.data(), 1, text.size(), m_file);
}

void XobWriter::put_escaped(std::string_view text) { put(escaped(text)); }

bool XobWriter::open(const std::string& name, const ReviewOptions& options, long long when) {
  abandon();
  m_name = xob_file_name(name);
  m_temporary = m_name + ".tmp";
  m_file = std::fopen(m_temporary.c_str(), "wb");
  if (!m_file) return false;
  m_levels.clear();
  m_type_numbers.clear();
  m_next_type = 1;
  put("<?xml version=\"1.0\" encoding=\"utf-8\"?> \n");
  put("<XOBJ ");
  put(" filename=\"" + escaped(name) + "\" ");
  put(" date=\"" + std::to_string(when) + "\" ");
  std::string command = "revscan " + options.source + " " + options.object + " " +
                        options.definitions + " " + options.analysis_options + " ";
  if (options.rule_file) command += " -rule=" + *options.rule_file;
  if (options.check_sys_include) command += " -checksysinclude";
  if (!options.include_dirs.empty()) command += " -incl=" + join(options.include_dirs);
  if (!options.defines.empty()) command += " -define=" + join(options.defines);
  if (!options.undefines.empty()) command += " -undef=" + join(options.undefines);
  if (!options.std_include_dirs.empty()) command += " -std_incl=" + join(options.std_include_dirs);
  put(" command=\"" + escaped(command) + "\" >\n");
  return true;
}

void XobWriter::close() {
  if (!m_file) return;
  put("</XOBJ>\n");
  const bool written = std::fflush(m_file) == 0 && std::ferror(m_file) == 0;
  std::fclose(m_file);
  m_file = nullptr;
  if (!written || std::rename(m_temporary.c_str(), m_name.c_str()) != 0)
    ::unlink(m_temporary.c_str());
}

void XobWriter::close_all(const XobPosition& current) {
  while (!m_levels.empty()) {
    if (m_levels.back() == 'P')
      function_end(current);
    else
      sourcefile_end();
  }
  close();
}

void XobWriter::abandon() {
  if (!m_file) return;
  std::fclose(m_file);
  m_file = nullptr;
  ::unlink(m_temporary.c_str());
}

void XobWriter::sourcefile_begin(std::string_view written, std::string_view full, bool system,
                                 bool preincluded, int number, long long date,
                                 unsigned long long size) {
  if (!m_file) return;
  char hex[32];
  std::snprintf(hex, sizeof hex, "%llx", size);
  put("<sourcefile filename = \"" + escaped(written) + "\" fullname = \"" + escaped(full) +
      "\" date=\"" + std::to_string(date) + "\" cle=\"" + hex + "\"  ");
  if (preincluded || (system && !check_sys_include)) put(" sysinclude=\"1\" ");
  put(" filenum=\"" + std::to_string(number) + "\" ");
  put(" >\n");
  m_levels.push_back('F');
}

void XobWriter::sourcefile_end() {
  if (!m_file) return;
  // A function left open inside the file (its end lies in another file) is
  // closed first, so the elements stay nested.
  while (!m_levels.empty() && m_levels.back() == 'P') {
    put("</function>\n");
    m_levels.pop_back();
  }
  if (m_levels.empty()) return;
  put("</sourcefile>\n");
  m_levels.pop_back();
}

void XobWriter::position(const XobPosition& p) {
  put("<position");
  put(" filenum=\"" + std::to_string(p.filenum) + "\" ");
  put(" line=\"" + std::to_string(p.line) + "\" ");
  put(" row=\"" + std::to_string(p.row) + "\" />\n");
}

TypeCode XobWriter::type_code(const TypeWalk& type) const {
  TypeCode result;
  for (const TypeWalk::Step& step : type.steps) {
    if (step.key) {
      const int number = type_number(step.key);
      if (number != 0) {
        result.code = number;
        return result;
      }
    }
    if (step.append) result.indirection += step.append;
  }
  result.code = type.terminal;
  return result;
}

int XobWriter::type_number(const void* key) const {
  const auto it = m_type_numbers.find(key);
  return it == m_type_numbers.end() ? 0 : it->second;
}

void XobWriter::variable(std::string_view name, bool definition, int level, int storage,
                         const TypeWalk& type, const XobPosition& where, int scope) {
  if (!m_file) return;
  if (definition) {
    const TypeCode code = type_code(type);
    put("<define name = \"" + escaped(name) + "\" level =\"" + std::to_string(level) +
        "\" storageclass =\"" + xob_storage_name(storage) + "\" type =\"" +
        std::to_string(code.code) + "\" indirection=\"" + escaped(code.indirection) +
        "\" scope=\"" + std::to_string(xob_scope(storage, level, scope)) + "\" >\n");
    position(where);
    put("</define>\n");
  } else {
    put("<declare name = \"" + escaped(name) + "\" level =\"" + std::to_string(level) +
        "\" storageclass =\"" + xob_storage_name(storage) + "\" >\n");
    position(where);
    put("</declare>\n");
  }
}

void XobWriter::function_begin(std::string_view name, std::string_view full_definition,
                               int storage, const XobPosition& where) {
  if (!m_file) return;
  put("<function name=\"" + escaped(name) + "\" fulldef=\"" + escaped(full_definition) +
      "\" storageclass =\"" + xob_storage_name(storage) + "\" >\n");
  position(where);
  m_levels.push_back('P');
}

void XobWriter::function_end(const XobPosition& where) {
  if (!m_file || m_levels.empty() || m_levels.back() != 'P') return;
  position(where);
  put("</function>\n");
  m_levels.pop_back();
}

void XobWriter::reference(std::string_view name, int mode, const XobPosition& object,
                          const XobPosition& where) {
  if (!m_file) return;
  put(std::string("<reference mode=\"") + xob_mode_name(mode) + "\" >\n");
  put("<object name =\"" + escaped(name) + "\" mode=\"" + xob_mode_name(mode) + "\">\n");
  position(object);
  put("</object>\n");
  position(where);
  put("</reference>\n");
}

void XobWriter::type_record(std::string_view name, int level, const XobPosition& where,
                            const void* key, const TypeWalk& type) {
  if (!m_file) return;
  const TypeCode base = type_code(type);
  int number = type_number(key);
  if (number == 0 && key) {
    number = m_next_type++;
    m_type_numbers[key] = number;
  }
  put("<typedef name = \"" + escaped(name) + "\" level =\"" + std::to_string(level) +
      "\"  type=\"" + std::to_string(number) + "\" base=\"" + std::to_string(base.code) +
      "\" indirection=\"" + escaped(base.indirection) + "\" >\n");
  position(where);
  put("</typedef>\n");
}

void XobWriter::field(std::string_view name, const XobPosition& where, const void* structure,
                      const TypeWalk& type) {
  if (!m_file) return;
  const TypeCode code = type_code(type);
  put("<field name = \"" + escaped(name) + "\"  struct=\"" + std::to_string(type_number(structure)) +
      "\" type=\"" + std::to_string(code.code) + "\" indirection=\"" + escaped(code.indirection) +
      "\" >\n");
  position(where);
  put("</field>\n");
}

void XobWriter::enumerator(std::string_view name, const XobPosition& where,
                           const void* enumeration) {
  if (!m_file) return;
  put("<enum name = \"" + escaped(name) + "\"  enum=\"" + std::to_string(type_number(enumeration)) +
      "\" >\n");
  position(where);
  put("</enum>\n");
}

void XobWriter::trap(std::string_view identifier, const XobPosition* where,
                     const std::string* name) {
  if (!m_file) return;
  put("<trap name = \"" + escaped(identifier) + "\" ");
  if (name) put("param = \"" + escaped(*name) + "\" ");
  put(" >\n");
  if (where) position(*where);
  put("</trap>\n");
}

void XobWriter::justify(std::string_view rule, const XobPosition& where, std::string_view lines,
                        bool all, std::string_view comment) {
  if (!m_file) return;
  put("<justify name = \"" + escaped(rule) + "\" nbline=\"" + escaped(lines) + "\" ");
  put("comment = \"" + escaped(comment) + "\" ");
  if (all) put("ALL = \"1\" ");
  put(" >\n");
  position(where);
  put("</justify>\n");
}

void XobWriter::write_text(std::string_view text) { put_escaped(text); }

void XobWriter::comment(std::string_view text) {
  // A comment cannot hold "--"; its text is kept readable otherwise.
  std::string safe(text);
  for (std::size_t at; (at = safe.find("--")) != std::string::npos;) safe.replace(at, 2, "- -");
  put("<!-- " + safe + " -->\n");
}

void XobWriter::declare_text(std::string_view text, const XobPosition& where) {
  put("<declare>\n");
  put("\"" + escaped(text) + "\"\n");
  position(where);
  put("</declare>\n");
}
