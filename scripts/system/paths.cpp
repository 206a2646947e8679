// File names, the 16-bit CRC and the script-file registry.
#include "scripts/system/paths.h"

#include <QDir>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <unistd.h>
#include <vector>

std::string path_split_ext(std::string& name)
{
  if (name.empty())
    return std::string();
  std::size_t i = name.size() - 1;
  while (i > 0 && name[i] != '.' && name[i] != '/')
    --i;
  if (name[i] != '.')
    return std::string();
  std::string ext = name.substr(i + 1);
  name.erase(i);
  return ext;
}

void path_append_ext(std::string& name, const std::string& ext)
{
  name += '.';
  name += ext;
}

void path_append_env_ext(std::string& name, const char* default_ext, const char* variable)
{
  const char* value = std::getenv(variable);
  path_append_ext(name, value && *value ? value : default_ext);
}

std::string path_join(const std::string& directory, const std::string& name)
{
  if (!name.empty() && name[0] == '/')
    return name;
  if (name.empty())
    return directory;
  if (!directory.empty() && directory.back() == '/')
    return directory + name;
  return directory + "/" + name;
}

int path_same_component(const char* a, const char* b, char separator)
{
  for (; *a && *b; ++a, ++b) {
    if (*a != *b)
      return 0;
    if (*a == separator)
      return 1;
  }
  return 1;
}

std::string path_relative(const std::string& from, const std::string& to)
{
  std::string a = from, b = to;
  if (a.empty() || a.back() != '/')
    a += '/';
  if (b.empty() || b.back() != '/')
    b += '/';
  // Components start after the first character (the root or drive).
  std::size_t i = 1, j = 1;
  while (i < a.size() && j < b.size() && path_same_component(a.c_str() + i, b.c_str() + j, '/')) {
    const std::size_t ea = a.find('/', i), eb = b.find('/', j);
    if (a.compare(i, ea - i, b, j, eb - j) != 0)
      break;
    i = ea + 1;
    j = eb + 1;
  }
  std::string result;
  for (std::size_t k = i; k < a.size(); ++k)
    if (a[k] == '/')
      result += "../";
  return result + b.substr(std::min(j, b.size()));
}

std::string path_directory(const std::string& path)
{
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string path_base_name(const std::string& path)
{
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

namespace {

struct CrcTables {
  uint16_t table[256];
  uint8_t reversed[256];
  CrcTables()
  {
    static const uint8_t nibbles[16] = {0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15};
    for (int i = 0; i < 256; ++i) {
      reversed[i] = uint8_t(nibbles[i & 15] << 4 | nibbles[i >> 4]);
      uint16_t c = uint16_t(i << 8);
      for (int k = 0; k < 8; ++k)
        c = uint16_t(c & 0x8000 ? (c << 1) ^ 0x1021 : c << 1);
      table[i] = c;
    }
  }
  uint16_t reverse16(uint16_t v) const
  {
    return uint16_t(reversed[v & 0xFF] << 8 | reversed[v >> 8]);
  }
};

const CrcTables& crc_tables()
{
  static const CrcTables tables;
  return tables;
}

}  // namespace

uint16_t crc16_compute(uint16_t initial, const unsigned char* bytes, std::size_t count, int mode,
                       int reflect)
{
  const CrcTables& t = crc_tables();
  uint16_t reg;
  if ((mode & 0x8000) == 0)
    reg = uint16_t((mode & 0xFF) * 0x101);
  else
    reg = reflect < 0 ? t.reverse16(initial) : initial;
  for (std::size_t i = 0; i < count; ++i) {
    const uint8_t b = reflect < 0 ? t.reversed[bytes[i]] : bytes[i];
    reg = uint16_t(reg << 8 ^ t.table[(reg >> 8 ^ b) & 0xFF]);
  }
  return reflect < 0 ? t.reverse16(reg) : reg;
}

namespace {

struct Registry {
  std::map<std::string, int> numbers;        // canonical path -> number
  std::map<std::string, long> identities;    // canonical path -> identity key
  std::set<long> used_identities;
};

Registry& registry()
{
  static Registry r;
  return r;
}

std::string current_directory()
{
  std::vector<char> buffer(PATH_MAX + 1);
  if (::getcwd(buffer.data(), buffer.size()) == nullptr)
    return QDir::currentPath().toLocal8Bit().toStdString();
  return buffer.data();
}

}  // namespace

int file_registry_register(std::FILE* stream, const std::string& name, ScriptFile& file)
{
  file.name = name;
  std::vector<unsigned char> content;
  if (stream) {
    unsigned char chunk[8192];
    std::rewind(stream);
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, stream)) > 0;)
      content.insert(content.end(), chunk, chunk + n);
    std::rewind(stream);
  }
  file.size = long(content.size());
  file.crc = crc16_compute(0, content.data(), content.size(), 0, -1);
  file.directory = path_join(current_directory(), path_directory(name));
  char* real = ::realpath(name.c_str(), nullptr);
  file.canonical = real ? real : path_join(current_directory(), name);
  std::free(real);

  Registry& r = registry();
  const auto known = r.numbers.find(file.canonical);
  if (known != r.numbers.end()) {
    file.number = known->second;
    file.identity = r.identities[file.canonical];
    return file.number;
  }
  if (int(r.numbers.size()) >= kScriptFileLimit)
    return -1;
  long identity = file.size;
  for (const char c : file.directory)
    identity += static_cast<signed char>(c) - 32;
  // Two files must not share the identity that names them in the static trace.
  while (r.used_identities.count(identity))
    ++identity;
  r.used_identities.insert(identity);
  file.identity = identity;
  file.number = int(r.numbers.size()) + 1;
  r.numbers[file.canonical] = file.number;
  r.identities[file.canonical] = identity;
  return file.number;
}

int file_registry_find(const std::string& canonical)
{
  const auto it = registry().numbers.find(canonical);
  return it == registry().numbers.end() ? -1 : it->second;
}

void file_registry_reset() { registry() = Registry(); }
