// Writer of the code-review object file (.xob): the header, source-file
// elements, declarations, references, violations and justifications, with
// the numbering of types. Every attribute value is escaped, so that any
// name (operator<, a file named a&b.c) leaves the file well formed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct ReviewOptions;

// A position as the object file writes it.
struct XobPosition {
  int filenum = 0;
  int line = 0;
  int row = 0;
};

// Storage-class codes and their names.
enum XobStorage : int {
  XOB_EXTERN = 0, XOB_STATIC = 1, XOB_AUTO = 2, XOB_UNSPECIFIED = 3, XOB_TYPEDEF_STORAGE = 4,
  XOB_REGISTER = 5, XOB_ASM = 6
};
// Reference modes.
enum XobMode : int { XOB_READ = 0, XOB_WRITE = 1, XOB_CALL = 2 };

// The walk of a type for its code and indirection text: each step may be a
// type that can carry a number (key), and may append "*" or "[" when passed.
struct TypeWalk {
  struct Step {
    const void* key = nullptr;  // a type that may have a number, or null
    char append = 0;            // '*', '[' or 0
  };
  std::vector<Step> steps;
  int terminal = 0;             // the code when no step has a number
};

// Type code and indirection text of a walk, given the numbers assigned so far.
struct TypeCode {
  int code = 0;
  std::string indirection;
};

// The name of a storage-class code ("extern" … "asm").
const char* xob_storage_name(int storage);
// The reference mode word ("Read", "Write", "Call").
const char* xob_mode_name(int mode);
// The object file's name for `name`: its extension replaced by, or given, "xob".
std::string xob_file_name(std::string_view name);
// The scope of a definition: `scope` when not 0, else computed from storage and level.
int xob_scope(int storage, int level, int scope);

class XobWriter {
public:
  ~XobWriter();
  // Creates the file (under a temporary name) and writes the header; false
  // when it cannot be created. `when` is the time of opening.
  bool open(const std::string& name, const ReviewOptions& options, long long when);
  bool is_open() const { return m_file != nullptr; }
  // The derived name of the object file.
  const std::string& name() const { return m_name; }
  // Writes "</XOBJ>", closes the file and gives it its name.
  void close();
  // Closes every open level (a function at `current`), then the file.
  void close_all(const XobPosition& current);
  // Removes a file still being written (a run that ends early).
  void abandon();

  void sourcefile_begin(std::string_view written, std::string_view full, bool system,
                        bool preincluded, int number, long long date, unsigned long long size);
  void sourcefile_end();
  void position(const XobPosition& position);
  void variable(std::string_view name, bool definition, int level, int storage,
                const TypeWalk& type, const XobPosition& position, int scope);
  void function_begin(std::string_view name, std::string_view full_definition, int storage,
                      const XobPosition& position);
  void function_end(const XobPosition& position);
  void reference(std::string_view name, int mode, const XobPosition& object,
                 const XobPosition& where);
  // A type record; `key` receives the next type number when it has none.
  void type_record(std::string_view name, int level, const XobPosition& position,
                   const void* key, const TypeWalk& type);
  void field(std::string_view name, const XobPosition& position, const void* structure,
             const TypeWalk& type);
  void enumerator(std::string_view name, const XobPosition& position, const void* enumeration);
  // A violation; `position` and `name` may be null.
  void trap(std::string_view identifier, const XobPosition* position, const std::string* name);
  void justify(std::string_view rule, const XobPosition& position, std::string_view lines,
               bool all, std::string_view comment);
  void write_text(std::string_view text);
  void comment(std::string_view text);
  void declare_text(std::string_view text, const XobPosition& position);

  // The code and indirection of `type` with the numbers assigned so far.
  TypeCode type_code(const TypeWalk& type) const;
  // The number of a type, 0 when it has none.
  int type_number(const void* key) const;

private:
  void put(std::string_view text);
  void put_escaped(std::string_view text);

  std::FILE* m_file = nullptr;
  std::string m_name;
  std::string m_temporary;
  std::vector<char> m_levels;  // 'F' open source file, 'P' open function
  std::unordered_map<const void*, int> m_type_numbers;
  int m_next_type = 1;
};
