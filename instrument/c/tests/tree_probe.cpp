// Test helpers over the parser: dumps and the leaf-position check.
#include "instrument/c/tests/tree_probe.h"

#include "instrument/c/alpha.h"
#include "instrument/c/messages.h"
#include "instrument/c/parser.h"
#include "instrument/c/pragmas.h"
#include "instrument/c/tree.h"

#include <fstream>
#include <sstream>
#include <utility>
#include <cstdlib>

void probe_init() {
  msg_set_program(QStringLiteral("Kolvane"), QStringLiteral("dravocc1"), "CCOV");
  alpha_table_init(nullptr);
  accept_lists_init();
}

int probe_parse(const char* def_file, const char* source, CNode** tree, counted_list* noinspect_dirs) {
  counted_list* noinstr = nullptr;
  if (def_file) {
    int r = cparse_file(def_file, true, nullptr, &noinstr, noinspect_dirs);
    if (r) return r;
  }
  return cparse_file(source, false, tree, &noinstr, noinspect_dirs);
}

namespace {

template <typename F>
void walk(const CNode* root, F&& visit) {
  std::vector<std::pair<const CNode*, int>> pending;
  if (root) pending.emplace_back(root, 0);
  while (!pending.empty()) {
    auto [n, depth] = pending.back();
    pending.pop_back();
    visit(n, depth);
    std::vector<const CNode*> children;
    for (const CNode* c = n->child; c; c = c->next) children.push_back(c);
    for (auto it = children.rbegin(); it != children.rend(); ++it) pending.emplace_back(*it, depth + 1);
  }
}

bool is_leaf_kind(int kind) {
  switch (kind) {
    case IDENTIFIER: case STRING_LITERAL: case FLOAT_CONSTANT: case DEC_CONSTANT: case CHAR_CONSTANT:
    case OCT_CONSTANT: case HEX_CONSTANT: case BIN_CONSTANT: case TYPE_NAME:
      return true;
    default:
      return false;
  }
}

// The input's lines with their line splices kept apart, so that a literal continued
// over several lines can be compared with its joined text.
std::vector<std::string> read_lines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// The text from a position on, joining spliced and broken lines, at most n characters.
std::string text_at(const std::vector<std::string>& lines, uint32_t line, uint32_t column, std::size_t n) {
  std::string out;
  if (line == 0 || line > lines.size() || column == 0) return out;
  std::size_t l = line - 1, c = column - 1;
  while (out.size() < n && l < lines.size()) {
    const std::string& s = lines[l];
    if (c >= s.size() || (s[c] == '\\' && c + 1 == s.size()) || (s[c] == '\r' && c + 1 == s.size())) {
      if (c < s.size() && s[c] == '\\' && c + 1 < s.size()) break;
      ++l;
      c = 0;
      continue;
    }
    if (s[c] == '\\' && c + 2 == s.size() && s[c + 1] == '\r') {
      ++l;
      c = 0;
      continue;
    }
    out += s[c++];
  }
  return out;
}

}  // namespace

std::string probe_dump(const CNode* root) {
  std::ostringstream out;
  walk(root, [&](const CNode* n, int depth) {
    out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << node_kind_name(n->kind);
    if (n->start.phys_line) out << " @" << n->start.phys_line << ":" << n->start.column;
    if (n->end.phys_line) out << "-" << n->end.phys_line << ":" << n->end.column;
    if (n->text && n->kind != LOCAL_STATICS) out << " '" << alpha_view(n->text) << "'";
    if (n->kind == LOCAL_STATICS) {
      out << " [";
      for (auto* c = reinterpret_cast<const counted_list*>(n->text); c; c = c->next)
        out << alpha_view(static_cast<const alpha*>(c->key)) << (c->next ? " " : "");
      out << "]";
    }
    out << "\n";
  });
  return out.str();
}

std::vector<std::string> probe_misplaced_leaves(const CNode* root, const std::string& input_path) {
  std::vector<std::string> lines = read_lines(input_path);
  std::vector<std::string> bad;
  walk(root, [&](const CNode* n, int) {
    if (!is_leaf_kind(n->kind) || !n->text) return;
    std::string want(alpha_view(n->text));
    std::string have = text_at(lines, n->start.phys_line, n->start.column, want.size());
    // A leaf ends on its last character or beyond (a reduced sequence covers its group).
    bool ends_after_text = n->end.phys_line > n->start.phys_line ||
                           (n->end.phys_line == n->start.phys_line && n->end.column + 1 >= n->start.column + want.size());
    // Constants and literals are never reduced: on one line they end exactly on their last character.
    bool reducible = n->kind == IDENTIFIER || n->kind == TYPE_NAME;
    if (!reducible && n->end.phys_line == n->start.phys_line)
      ends_after_text = n->end.column + 1 == n->start.column + want.size();
    bool ok = have == want && ends_after_text;
    if (!ok)
      bad.push_back(std::string(node_kind_name(n->kind)) + " '" + want + "' at " + std::to_string(n->start.phys_line) +
                    ":" + std::to_string(n->start.column) + " reads '" + have + "'");
  });
  return bad;
}

std::string probe_sexpr(const CNode* node) {
  if (!node) return "-";
  std::string out = node_kind_name(node->kind);
  if (node->text && node->kind != LOCAL_STATICS) out.append(1, ':').append(alpha_view(node->text));
  if (node->kind == LOCAL_STATICS) {
    out += "[";
    for (auto* c = reinterpret_cast<const counted_list*>(node->text); c; c = c->next)
      out.append(alpha_view(static_cast<const alpha*>(c->key))).append(c->next ? " " : "");
    out += "]";
  }
  if (node->child) {
    out += "(";
    for (const CNode* c = node->child; c; c = c->next) out += probe_sexpr(c) + (c->next ? "," : "");
    out += ")";
  }
  return out;
}

namespace {

std::string g_scratch;
std::string g_source_path;

std::string scratch_dir() {
  if (g_scratch.empty()) {
    char templ[] = "/tmp/cinstr-probe-XXXXXX";
    if (char* dir = mkdtemp(templ)) g_scratch = dir;
  }
  return g_scratch;
}

void write_file(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

}  // namespace

int probe_parse_text(const std::string& definitions, const std::string& source, CNode** tree,
                     counted_list* noinspect_dirs, const std::function<void()>& before) {
  alpha_table_init(nullptr);
  accept_lists_init();
  if (before) before();
  std::string dir = scratch_dir();
  std::string def_path = dir + "/defs.def";
  g_source_path = dir + "/source.i";
  write_file(def_path, definitions);
  write_file(g_source_path, source);
  return probe_parse(def_path.c_str(), g_source_path.c_str(), tree, noinspect_dirs);
}

std::string probe_source_path() {
  return g_source_path;
}
