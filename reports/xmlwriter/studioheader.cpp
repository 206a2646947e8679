// The report-header file: the first line holding each project key gives its
// value, as the studio writes them ($PROJECT_NAME='Phone';).
#include "reports/xmlwriter/studioheader.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace {

enum Key { PROJECT_NAME, PROJECT_PATH, NODE_NAME, CONFIGURATION, WORKSPACE_NAME, KEY_COUNT };

// In the order a line is tested: only the first key a line holds counts.
const char* const key_texts[KEY_COUNT] = {"$PROJECT_NAME", "$PROJECT_PATH", "$NAME", "$CONFIGURATION",
                                          "$WORKSPACE_NAME"};

struct StudioHeader {
  std::array<std::optional<std::string>, KEY_COUNT> values;
  std::optional<std::string> project_file;
};

StudioHeader g_header;

// The value after the first '=': cut at ';', one pair of apostrophes and the blanks around removed.
std::optional<std::string> line_value(const std::string& line) {
  const std::size_t equal = line.find('=');
  if (equal == std::string::npos || equal + 1 == line.size()) return std::nullopt;
  std::string value = line.substr(equal + 1);
  value = value.substr(0, value.find(';'));
  if (!value.empty() && value.front() == '\'') value.erase(0, 1);
  if (!value.empty() && value.back() == '\'') value.pop_back();
  const std::size_t first = value.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  return value.substr(first, value.find_last_not_of(' ') - first + 1);
}

// Every run of '/' and '\' reduced to its first character.
std::string collapse_separators(const std::string& path) {
  std::string out;
  for (char c : path) {
    const bool sep = c == '/' || c == '\\';
    if (sep && !out.empty() && (out.back() == '/' || out.back() == '\\')) continue;
    out += c;
  }
  return out;
}

const char* value_of(const std::optional<std::string>& v) {
  return v ? v->c_str() : nullptr;
}

}  // namespace

int xml_read_studio_header() {
  g_header = StudioHeader{};
  const char* name = std::getenv("KOLV_STUDIO_HEADER_FILE");
  if (!name) return 0;
  FILE* file = std::fopen(name, "rb");
  if (!file) return 0;
  std::array<bool, KEY_COUNT> found{};
  int missing = KEY_COUNT;
  char buffer[2048];
  while (missing > 0 && std::fgets(buffer, sizeof buffer, file)) {
    std::string line(buffer);
    line = line.substr(0, line.find_first_of("\n\t\r"));
    for (int k = 0; k < KEY_COUNT; ++k) {
      if (line.find(key_texts[k]) == std::string::npos) continue;
      if (!found[k]) {
        found[k] = true;
        --missing;
        g_header.values[k] = line_value(line);
        if (k == PROJECT_PATH && g_header.values[PROJECT_PATH] && g_header.values[PROJECT_NAME])
          g_header.project_file =
              collapse_separators(*g_header.values[PROJECT_PATH] + "/" + *g_header.values[PROJECT_NAME] + ".kvp");
      }
      break;
    }
  }
  std::fclose(file);
  return 1;
}

void xml_free_studio_header() {
  g_header = StudioHeader{};
}

const char* xml_project_name() {
  return value_of(g_header.values[PROJECT_NAME]);
}

const char* xml_project_file() {
  return value_of(g_header.project_file);
}

const char* xml_node_name() {
  return value_of(g_header.values[NODE_NAME]);
}

const char* xml_workspace_name() {
  return value_of(g_header.values[WORKSPACE_NAME]);
}

const char* xml_configuration_name() {
  return value_of(g_header.values[CONFIGURATION]);
}
