// fe95xref [-l <link-file>]... [-body] [-trace] [-file <source>] [<unit>]: loads a
// unit (or a source file) with the units it needs, then prints, for every
// name resolved in it, where it is used and the declaration it denotes
//   <file>:<line>:<column> <name> -> <file>:<line>:<column>
// and, for every constant and named number it declares,
//   = <name> <value>
// -trace writes the analysis trace to the file "trace"; -image MODE prints,
// in place of the references, the units written back through the Ada source
// image in that mode (three blanks of indentation a level).
// Ends with 0, 5 when the front end reported errors, 2 on a bad command line.
#include "analysis/ada/fe.h"
#include "analysis/ada/image.h"
#include "analysis/ada/sem.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// The declaration whose source position a reference stands for: derived
// and implicit operations are named by what they come from.
fe_node* source_declaration(fe_node* decl) {
  fe_node* d = decl;
  for (int guard = 0; d && guard < 100; ++guard) {
    if (d->nature == N_WITH_UNIT) {
      d = get_object(d);
      continue;
    }
    if (d->nature == N_SPGM_SPEC && (d->V.spgm_spec.flags & SF_DERIVED)) {
      d = d->V.spgm_spec.body_spgm;
      continue;
    }
    if (d->nature == N_CST_ENUM && d->work[1]) {
      d = reinterpret_cast<fe_node*>(d->work[1]);
      continue;
    }
    break;
  }
  if (!d || !d->file) return nullptr;
  if (d->nature == N_SPGM_SPEC && (d->V.spgm_spec.flags & SF_IMPLICIT)) return nullptr;
  return d;
}

std::string where(const FeFile* file, const FePos& pos) {
  return std::string(fe_name_text(file ? file->name : nullptr)) + ":" + std::to_string(pos.line) + ":" +
         std::to_string(pos.column);
}

bool operator_symbol(const fe_name* name) { return fe_name_text(name)[0] == '"'; }

// An operator symbol is placed, as gnat places it, at its first character
// inside the quotation marks.
FePos symbol_position(FePos pos, const fe_name* name) {
  if (operator_symbol(name)) pos.column++;
  return pos;
}

void print_reference(const FeFile* file, const FePos& pos, const fe_name* name, fe_node* decl,
                     std::set<std::string>& printed) {
  fe_node* d = source_declaration(decl);
  if (!d || !file || pos.line <= 0) return;
  std::string line = where(file, pos) + " " + fe_name_text(name) + " -> " +
                     where(d->file, symbol_position(d->name_pos, d->name));
  if (printed.insert(line).second) std::printf("%s\n", line.c_str());
}

bool is_reference(const fe_node* n) {
  switch (n->nature) {
    case N_REFERENCE: case N_SPGM_CALL: case N_ENTRY_CALL: case N_TYPE_CONV: case N_USE_REFERENCE:
      return true;
    default:
      return n->nature >= N_OR && n->nature <= N_ABS;
  }
}

// The first <count> components of a dotted unit name, each as a reference
// to the unit its prefix names.
void print_unit_names(const FeFile* file, const std::vector<FeNamePart>& parts, size_t count,
                      std::set<std::string>& printed) {
  std::string prefix;
  for (size_t i = 0; i < count; ++i) {
    if (!prefix.empty()) prefix += ".";
    prefix += fe_name_text(parts[i].name);
    std::string upper = prefix;
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    FeUnit* u = unit_find(upper);
    if (u && u->spec_node) print_reference(file, parts[i].pos, parts[i].name, u->spec_node, printed);
  }
}

// Builds the lines of an image from its pieces.
struct LineBuilder {
  std::string line;
  int level = 0;
  int line_level = 0;
  void flush() {
    if (line.find_first_not_of(' ') != std::string::npos) {
      std::size_t start = line.find_first_not_of(' ');
      std::printf("%s%s\n", std::string(std::size_t(3 * std::max(line_level, 0)), ' ').c_str(), line.c_str() + start);
    }
    line.clear();
  }
  void piece(int flags, int indent, const char* text) {
    if (indent < 0) level += indent;
    if (flags & 1) flush();
    if (line.empty()) line_level = level;
    line += text;
    if (flags & 2) flush();
    if (indent > 0) level += indent;
  }
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  bool body = false;
  int image_mode = -1;
  int values_mode = -1;
  std::string unit, file;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "-l") && i + 1 < argc) link_file_add(argv[++i], 4);
    else if (!std::strcmp(argv[i], "-body")) body = true;
    else if (!std::strcmp(argv[i], "-trace")) fe_trace_open();
    else if (!std::strcmp(argv[i], "-image") && i + 1 < argc) image_mode = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "-values") && i + 1 < argc) values_mode = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "-file") && i + 1 < argc) file = argv[++i];
    else if (argv[i][0] != '-' && unit.empty()) unit = argv[i];
    else unit.clear(), file.clear(), i = argc;
  }
  if (unit.empty() == file.empty()) {
    std::fprintf(stderr,
                 "usage: fe95xref [-l <link-file>]... [-body] [-trace] [-image <mode> | -values <mode>] (-file <source> | <unit>)\n");
    return 2;
  }
  fe_init(2, 0);
  fe_node* tree = nullptr;
  if (!file.empty()) tree = fe_parse_file(file, false);
  else if (!unit.empty()) tree = fe_parse_unit(unit, body);
  if (values_mode >= 0) {
    // Each object of a package specification's visible part that has an
    // initial value: its name, its subtype as a full name, the image of its
    // value for it and the dimensions of its unconstrained array type,
    // separated by tabs.
    bool failed = false;
    for (fe_node* top = tree; top; top = top->next) {
      if (top->nature != N_PKG_SPEC) continue;
      for (fe_node* d = top->V.pkg_spec.public_part; d; d = d->next) {
        if (d->nature != N_OBJECT || !d->V.object.expression) continue;
        std::string value = fe_image_text(d->V.object.expression, values_mode, d, nullptr);
        if (fe_image_failed()) failed = true;
        // The dimensions of an unconstrained array type (0 for another type),
        // for a constraint subtype taken from the object.
        int dimensions = 0;
        fe_node* type = fe_base_type_of(d->V.object.object_type);
        // The subtype mark as written, through subtypes that add no constraint.
        fe_node* mark = d->V.object.object_type;
        for (int guard = 0; mark && mark->nature == N_SUBTYPE && !mark->V.subtype.constraint && guard < 100; ++guard)
          mark = get_object(mark->V.subtype.type_parent);
        if (type && get_type_nature(type) == TN_UNCONSTR_ARRAY && mark && mark->nature == N_TYPE)
          for (fe_node* i = fe_array_index_definition(type); i; i = i->next) ++dimensions;
        std::printf("%s\t%s\t%s\t%d\n", fe_name_text(d->name), fe_image_text(d->V.object.object_type, 6).c_str(),
                    value.c_str(), dimensions);
      }
    }
    std::fflush(stdout);
    return fe_message_count(FE_Erreur) > 0 || failed ? 5 : 0;
  }
  if (image_mode >= 0) {
    LineBuilder lines;
    for (fe_node* top = tree; top; top = top->next) {
      if (top->nature == N_PRAGMA && top->next) {
        fe_image_context_pragma(top);
        continue;
      }
      fe_emit_image(top, [&lines](int flags, int indent, const char* text) { lines.piece(flags, indent, text); },
                    nullptr, image_mode, nullptr, nullptr);
      lines.flush();
    }
    std::fflush(stdout);
    return fe_message_count(FE_Erreur) > 0 ? 5 : 0;
  }
  std::vector<fe_node*> order;
  fe_walk_tree(tree, [&order](fe_node* n) { order.push_back(n); });
  // The profile written at a body that completes an earlier declaration,
  // the loop name of an exit statement, the prefix of an operator's name.
  for (std::size_t i = 0, count = order.size(); i < count; ++i) {
    fe_node* n = order[i];
    if (n->nature == N_EXIT && n->V.exit.s1.node) order.push_back(n->V.exit.s1.node);
    // The package prefix of an operator called by its expanded name.
    if (n->nature >= N_OR && n->nature <= N_ABS)
      for (fe_node* p = n->V.call.selecteur; p && is_reference(p) && order.size() < 10000000; p = p->V.call.selecteur)
        order.push_back(p);
    fe_node* written = n->nature == N_SPGM_BODY ? n->V.spgm_body.written_spec : nullptr;
    if (!written) continue;
    fe_walk_tree(written->V.spgm_spec.formal_parameters, [&order](fe_node* p) { order.push_back(p); });
    fe_walk_tree(written->V.spgm_spec.type_return, [&order](fe_node* p) { order.push_back(p); });
  }
  // gnat names only the unit itself in a pragma Elaborate or Elaborate_All,
  // not the prefixes of its name.
  std::set<const fe_node*> unit_prefixes;
  for (fe_node* n : order) {
    if (n->nature != N_PRAGMA || !n->name) continue;
    std::string pragma = fe_name_text(n->name);
    for (char& c : pragma) c = char(std::toupper(static_cast<unsigned char>(c)));
    if (pragma != "ELABORATE" && pragma != "ELABORATE_ALL") continue;
    for (fe_node* a = n->V.pragma.args; a; a = a->next) {
      fe_node* e = a->nature == N_ASSOC ? a->V.assoc.expression : nullptr;
      if (e && e->nature == N_REFERENCE)
        for (fe_node* p = e->V.call.selecteur; p; p = p->V.call.selecteur) unit_prefixes.insert(p);
    }
  }
  FeFile* own = tree ? tree->file : nullptr;
  std::set<std::string> printed;
  for (fe_node* n : order) {
    if (!own || n->file != own || unit_prefixes.count(n)) continue;
    bool infix = n->nature >= N_OR && n->nature <= N_ABS && (n->V.call.flags & CF_OPERATOR_CALL);
    if (!infix && is_reference(n) && n->name && n->V.call.object && !(n->V.call.flags & CF_IMPLICIT_DEREF)) {
      const fe_node* token = reinterpret_cast<const fe_node*>(n->work[1]);
      const fe_name* name = token ? token->name : n->name;
      print_reference(n->file, symbol_position(n->V.call.begin_name, name), name, n->V.call.object, printed);
    } else if (infix && n->V.call.object) {
      print_reference(n->file, n->V.call.begin_name, n->name, n->V.call.object, printed);
    } else if (n->nature == N_PARAM_ASSOC && (n->V.param_assoc.flags & 2) && n->V.param_assoc.param_name) {
      print_reference(n->file, n->begin, n->V.param_assoc.param_name->name, n->V.param_assoc.param_name, printed);
    } else if (n->nature == N_CHOICE && n->V.slot[1].node) {
      print_reference(n->file, n->begin, n->name, n->V.slot[1].node, printed);
    }
  }
  // Unit names: each component of a with clause's name denotes a unit, and
  // so does each prefix of the unit's own name, at its head and after END.
  for (fe_node* top = tree; top; top = top->next) {
    t_signature* sig = fe_signature_of(top);
    if (!sig) continue;
    for (fe_node* with = sig->with_unit; with; with = with->next) {
      std::vector<FeNamePart> parts;
      for (fe_node* t = with->V.slot[1].node; t; t = t->next) parts.push_back({t->name, t->begin});
      print_unit_names(top->file, parts, parts.size(), printed);
    }
    if (!sig->head_parts.empty()) print_unit_names(top->file, sig->head_parts, sig->head_parts.size() - 1, printed);
    if (!sig->end_parts.empty()) print_unit_names(top->file, sig->end_parts, sig->end_parts.size() - 1, printed);
  }
  for (fe_node* n : order) {
    if (!own || n->file != own) continue;
    bool constant = (n->nature == N_OBJECT && (n->V.object.flags & OF_CONSTANT)) || n->nature == N_NAMED_NUMBER;
    if (!constant || n->name == nullptr) continue;
    static_value v;
    calc_static_value_x(n, v);
    if (v.kind == 0) continue;
    std::printf("= %s %s\n", fe_name_text(n->name), static_value_text(v).c_str());
  }
  std::fflush(stdout);
  return fe_message_count(FE_Erreur) > 0 ? 5 : 0;
}
