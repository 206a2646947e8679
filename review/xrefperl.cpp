// The cross-reference file: the link model's files, type definitions,
// enumeration constants, structure members and object definitions as a Perl
// data file, and the output file every linker output is written through.
#include "review/linkout.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

OutputFile::~OutputFile() { abandon(); }

bool OutputFile::open(const std::string& path) {
  abandon();
  m_path = path;
  m_temporary = path + ".XXXXXX";
  const int fd = ::mkstemp(m_temporary.data());
  if (fd < 0) return false;
  m_file = ::fdopen(fd, "wb");
  if (!m_file) {
    ::close(fd);
    ::unlink(m_temporary.c_str());
    return false;
  }
  // The temporary is private; the report gets the permissions of a new file.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  return true;
}

void OutputFile::put(std::string_view text) {
  if (m_file) std::fwrite(text.data(), 1, text.size(), m_file);
}

bool OutputFile::commit() {
  if (!m_file) return false;
  const bool written = std::fflush(m_file) == 0 && std::ferror(m_file) == 0;
  const bool closed = std::fclose(m_file) == 0;
  m_file = nullptr;
  if (written && closed && std::rename(m_temporary.c_str(), m_path.c_str()) == 0) return true;
  ::unlink(m_temporary.c_str());
  return false;
}

void OutputFile::abandon() {
  if (!m_file) return;
  std::fclose(m_file);
  m_file = nullptr;
  ::unlink(m_temporary.c_str());
}

std::string perl_quote(std::string_view text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\\' || c == '\'') quoted += '\\';
    quoted += c;
  }
  return quoted + "'";
}

namespace {

int file_of(const XobNode* node) { return node->position ? node->position->file : 0; }

int line_of(const XobNode* node) { return node->position ? node->position->line : 0; }

template <class F>
void write_array(OutputFile& out, const char* name, const std::vector<XobNode*>& nodes, F record) {
  out.put(std::string("@") + name + "=(");
  bool first = true;
  for (const XobNode* n : nodes) {
    if (!first) out.put(",\n      ");
    first = false;
    out.put(record(n));
  }
  out.put(");\n\n");
}

std::string fields(std::initializer_list<std::string> values) {
  std::string text = "[";
  for (const std::string& v : values) text += (text.size() > 1 ? "," : "") + v;
  return text + "]";
}

}  // namespace

void xref_write(OutputFile& out) {
  const LinkModel& m = link_model();
  out.put("#This is a generated file. Do not edit.\n"
          "$namefield=0; # this field provide the name\n"
          "$filefield=1; # this field provide the @files index\n"
          "$linefield=2; # this field provide the line in the file\n"
          "$scopefield=3;# this field provide the scope. see definition\n"
          "$typefield=4; #this field provide the @types index or @basetypes index when negative.\n"
          "$indirectfield=5; #* pointer,  [ array, ........\n"
          "$lastfield=5;\n\n\n\n"
          "#scopefield definition\n$scopeglobal=0;\n$scopelocal=1;\n$scopeglobalstatic=2;\n"
          "$scopelocalstatic=3;\n$scopeparameter=4;\n$scopelast=4;\n\n"
          "#or structure name or structure type involving this member\n\n#used basetypes\n\n");
  static const char* const base_types[] = {
      "struct", "union", "class", "enum", "char", "signed char", "unsigned char", "short int",
      "unsigned short int", "int", "unsigned int", "long int", "unsigned long int", "long long int",
      "unsigned long long int", "float", "double", "long double", "imaginary", "complex", "bool", "void"};
  out.put("@basetypes=(\"\", # unused \n");
  for (int i = 0; i < 22; ++i)
    out.put(std::string("\"") + base_types[i] + "\"" + (i < 21 ? "," : "") + " # " + std::to_string(-1 - i) + "\n");
  out.put(");\n");
  const auto n = [](long long v) { return std::to_string(v); };
  write_array(out, "files", m.files, [&](const XobNode* f) {
    return fields({perl_quote(name_text(f->full_name)), f->system ? "1" : "0"});
  });
  write_array(out, "types", m.typedefs, [&](const XobNode* t) {
    return fields({perl_quote(name_text(t->name)), n(file_of(t)), n(line_of(t)), n(2LL * t->level), n(t->base),
                   perl_quote(name_text(t->indirection))});
  });
  write_array(out, "enums", m.enums, [&](const XobNode* e) {
    return fields({perl_quote(name_text(e->name)), n(file_of(e)), n(line_of(e)), n(e->type)});
  });
  write_array(out, "fields", m.fields, [&](const XobNode* f) {
    return fields({perl_quote(name_text(f->name)), n(file_of(f)), n(line_of(f)), n(f->base), n(f->type),
                   perl_quote(name_text(f->indirection))});
  });
  write_array(out, "vars", m.definitions, [&](const XobNode* d) {
    return fields({perl_quote(name_text(d->name)), n(file_of(d)), n(line_of(d)), n(d->scope), n(d->type),
                   perl_quote(name_text(d->indirection))});
  });
  out.put("1;\n");
}
