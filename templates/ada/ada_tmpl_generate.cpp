// The skeleton script of an Ada unit: the tested, integrated and simulated
// units resolved from file or unit names, then the header, the with
// clauses, BEGIN, the stub definitions, the environments and one service a
// subprogram, every value computed from the front end's tree.
#include "templates/ada/ada_tmpl.h"

#include "analysis/ada/fe.h"
#include "analysis/ada/image.h"
#include "analysis/ada/messages.h"
#include "analysis/ada/names.h"
#include "analysis/ada/sem.h"
#include "foundation/messages.h"
#include "foundation/system.h"
#include "templates/core/tmpl.h"
#include "templates/core/tmpl_files.h"
#include "templates/core/tmpl_script.h"
#if DV_ADA_METRICS
#include "templates/adametrics/ada_metrics.h"
#include "templates/metfile/metfile.h"
#endif

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <map>
#include <set>

namespace {

const TmplText kEnvironment = {"ENVIRONNEMENT", nullptr, "ENVIRONMENT"};
const TmplText kEnd = {"FIN", nullptr, "END"};
const TmplText kUse = {"UTILISE", nullptr, "USE"};
const TmplText kFamily = {"FAMILLE", nullptr, "FAMILY"};
const TmplText kDefine = {"DEFINIR", nullptr, "DEFINE"};
const TmplText kStub = {"MUET", nullptr, "STUB"};
const TmplText kEv = {"va", nullptr, "ev"};
const TmplText kServiceType = {"TYPE_SERVICE", nullptr, "SERVICE_TYPE"};
const TmplText kExtern = {"externe", nullptr, "extern"};
const TmplText kHeader = {"ENTETE", nullptr, "HEADER"};
const TmplText kBegin = {"DEBUT", nullptr, "BEGIN"};
const TmplText kServiceComment = {"-- Declaration du service ", "-- D\xe9\x63laration du service ",
                                  "-- Declaration of the service "};
const TmplText kParametersComment = {"-- Declaration des parametres du service",
                                     "-- D\xe9\x63laration des param\xe8tres du service",
                                     "-- Declaration of service's parameters"};
const TmplText kWithTitle = {"-- UNITES EN WITH ", nullptr, "-- WITH UNITS "};
const TmplText kEnvironmentsTitle = {"-- DECLARATIONS DES ENVIRONNEMENTS", "-- D\xc9\x43LARATIONS DES ENVIRONNEMENTS",
                                     "-- ENVIRONMENTS DECLARATIONS"};
const TmplText kServicesTitle = {"-- DECLARATIONS DES SERVICES", "-- D\xc9\x43LARATIONS DES SERVICES",
                                 "-- SERVICES DECLARATIONS"};
const TmplText kStubsTitle = {"-- DECLARATIONS DES MUETS DES FICHIERS SIMULES",
                              "-- D\xc9\x43LARATIONS DES MUETS DES FICHIERS SIMUL\xc9S",
                              "-- STUB DECLARATIONS OF THE SIMULATED FILES"};
const TmplText kTestedTitle = {"-- ENVIRONNEMENT DE L'UNITE TESTEE", "-- ENVIRONNEMENT DE L'UNIT\xc9 TEST\xc9\x45",
                               "-- TESTED UNIT ENVIRONNEMENT"};
const TmplText kIntegratedTitle = {"-- ENVIRONNEMENTS DES FICHIERS INTEGRES",
                                   "-- ENVIRONNEMENTS DES FICHIERS INT\xc9GR\xc9S",
                                   "-- INTEGRATED FILES ENVIRONNEMENTS"};
const TmplText kBodyTitle = {"-- ENVIRONNEMENT DU CORPS DE L'UNITE TESTEE",
                             "-- ENVIRONNEMENT DU CORPS DE L'UNIT\xc9 TEST\xc9\x45",
                             "-- TESTED UNIT BODY ENVIRONNEMENT"};

const char* const kInstanceBegin = "\n-- Instance %s of generic package %s\n";
const char* const kInstanceEnd = "\n-- END of instance %s of generic package %s\n";

struct Generation {
  std::vector<fe_node*> tested, integrated, simulated;
  // The first compilation unit of the file named as the tested file.
  fe_node* tested_file_unit = nullptr;
  std::map<const fe_name*, int> service_counts;
  fe_node* environment_unit = nullptr;
  // The packages whose objects the environment being written already lists.
  std::set<fe_node*> listed_packages;
};

Generation g;

std::string w(const TmplText& text) { return tmpl_word(text); }

std::string error_parameter(const char* text)
{
  return i18n_translate("Error Parameter", text).toLocal8Bit().toStdString();
}

void not_supported() { tmpl_warning("NOTSUPPORTED", error_parameter("start on generic unit")); }

[[noreturn]] void main_unit_not_found() { tmpl_fatal("ASYNTAXER", error_parameter("main unit not found")); }

// The word of an operator symbol in the names the script builds.
std::string unit_word(fe_node* node)
{
  std::string text = node && node->name ? fe_name_text(node->name) : "";
  if (text.size() < 2 || text.front() != '"')
    return text;
  std::string symbol = text.substr(1, text.size() - 2);
  for (char& c : symbol)
    c = char(std::toupper(static_cast<unsigned char>(c)));
  static const std::pair<const char*, const char*> words[] = {
      {"+", "plus"}, {"-", "minus"}, {"*", "mult"}, {"/", "div"}, {"**", "expon"}, {"=", "equal"},
      {"/=", "differ"}, {"<", "less"}, {"<=", "lesseq"}, {">", "big"}, {">=", "bigeq"}, {"&", "concat"},
      {"AND", "and"}, {"OR", "or"}, {"XOR", "xor"}, {"NOT", "not"}, {"MOD", "mod"}, {"ABS", "abs"},
      {"REM", "rem"}};
  for (const auto& [op, word] : words)
    if (symbol == op)
      return word;
  tmpl_error("OPNOTFUND", text);
  return text;
}

fe_node* denoted(fe_node* reference) { return reference ? get_object(reference) : nullptr; }

bool generic_unit(int nature)
{
  return nature == N_GEN_SPGM || nature == N_GEN_SPGM_INST || nature == N_GEN_PKG_RENAMES ||
         nature == N_GEN_SPGM_RENAMES;
}

// The unit a compilation unit stands for, or null.
fe_node* stand_for(fe_node* unit)
{
  switch (unit->nature) {
  case N_SPGM_BODY: return unit->V.spgm_body.specif ? unit->V.spgm_body.specif : unit;
  case N_PKG_BODY: return unit->V.pkg_body.spec_pkg;
  case N_PKG_RENAMES: return denoted(unit->V.pkg_renames.original_pkg_spec);
  case N_SPGM_SPEC_RENAMES:
  case N_SPGM_BODY_RENAMES: return denoted(unit->V.spgm_body_renames.original_spec);
  case N_SPGM_SPEC:
  case N_PKG_SPEC:
  case N_GEN_PKG:
  case N_GEN_PKG_INST: return unit;
  default:
    if (generic_unit(unit->nature)) {
      not_supported();
      return unit;
    }
    return nullptr;
  }
}

// A library unit by name: its declaration, or its body (a generic
// instance without body gives its declaration).
fe_node* load_library_unit(const std::string& name, bool declaration)
{
  // The link files are read (and STANDARD loaded) before the registry is asked.
  fe_parse(nullptr, nullptr, 0, SEL_COMPILATION);
  if (!declaration) {
    FeUnit* entry = unit_find(name);
    if (entry && !entry->body_file && entry->spec_file) {
      fe_parse_unit(name, false);
      fe_node* spec = unit_find(name)->spec_node;
      if (spec && (spec->nature == N_GEN_PKG_INST || spec->nature == N_GEN_SPGM_INST))
        return spec;
      fe_report_at(FE_Fatale, 12, nullptr, 0, 0, {name});
      return nullptr;
    }
  }
  fe_node* parsed = fe_parse_unit(name, !declaration);
  FeUnit* entry = unit_find(name);
  fe_node* node = entry ? (declaration ? entry->spec_node : entry->body_node) : nullptr;
  return node ? node : parsed;
}

// --- With clauses and stubs --------------------------------------------------

void start_generation_with_use_ada95(const std::vector<fe_node*>& units)
{
  for (fe_node* unit : units) {
    fe_node* u = unit;
    if (u->nature == N_PKG_RENAMES)
      u = denoted(u->V.pkg_renames.original_pkg_spec);
    else if (u->nature == N_SPGM_SPEC_RENAMES)
      u = denoted(u->V.spgm_body_renames.original_spec);
    if (!u)
      continue;
    if (generic_unit(u->nature)) {
      not_supported();
      return;
    }
    if (u->nature != N_PKG_SPEC && u->nature != N_GEN_PKG && u->nature != N_GEN_PKG_INST && u->nature != N_SPGM_SPEC)
      continue;
    t_signature* sig = fe_signature_of(u);
    if (!sig || !sig->library_unit_name)
      continue;
    x_disp(0, "#With %s;", {fe_name_text(sig->library_unit_name)});
    for (fe_node* with = sig->with_unit; with; with = with->next) {
      if (with->nature != N_WITH_UNIT)
        continue;
      const std::string name = fe_full_name(with);
      if (!name.empty())
        x_disp(0, "#With %s;", {name});
    }
  }
}

std::string stub_name(fe_node* unit)
{
  t_signature* sig = fe_signature_of(unit);
  if (sig && sig->library_unit_name)
    return fe_name_text(sig->library_unit_name);
  return unit_word(unit);
}

void start_generation_muet_ada95(const std::vector<fe_node*>& units)
{
  if (units.empty())
    return;
  tmpl_title_block(tmpl_text(kStubsTitle));
  ada_out_blank();
  for (fe_node* unit : units) {
    const std::string name = stub_name(unit);
    x_disp(1, "%s %s %s", {w(kDefine), w(kStub), name});
    x_disp(1, "%s %s -- %s %s", {w(kEnd), w(kDefine), name, w(kStub)});
    ada_out_blank();
  }
}

// --- Environments --------------------------------------------------------------

void generer_variable_globale(fe_node* unit, int part, const std::string& suffix, bool& started);

void generer_une_variable_globale(fe_node* object, const std::string& suffix, bool& started)
{
  if (!started) {
    started = true;
    x_disp(1, "%s ENVT_%s%s", {w(kEnvironment), unit_word(g.environment_unit), suffix});
  }
  ada_out_start(2);
  ada_out_text("Var ");
  ada_out_text(ada_visible_name(object));
  if (object->V.object.flags & OF_CONSTANT) {
    ada_out_text(", \tInit == ,Ev ==");
  } else {
    ada_out_text(", \tInit = ");
    if (object->V.object.expression) {
      ada_out_text(fe_image_text(object->V.object.expression, 6));
    } else {
      AdaPieces value;
      dispatching_default_aggregate(object, value);
      for (const std::string& piece : value)
        ada_out_text(piece);
    }
    ada_out_text(", \t");
    ada_out_text(w(kEv));
    ada_out_text(" = Init");
  }
  ada_out_end();
}

fe_node* instance_model(fe_node* instance) { return denoted(instance->V.gen_pkg_inst.model); }

// Walks an instance's generic package between the instance comments, the
// actuals entered for the time of the walk.
template <typename Walk> void within_instance(fe_node* instance, Walk walk)
{
  fe_node* model = instance_model(instance);
  const std::string instance_name = fe_name_text(instance->name);
  const std::string model_name = model ? fe_name_text(model->name) : "";
  x_disp(1, kInstanceBegin, {instance_name, model_name});
  const int depth = instance_depth();
  enter_instance(instance);
  if (model) {
    ada_values_enter_instance(model, instance);
    walk(model);
    ada_values_leave_instance();
  }
  release_instance(depth);
  x_disp(1, kInstanceEnd, {instance_name, model_name});
}

fe_node* declarations_of(fe_node* unit, int part)
{
  if (unit->nature == N_PKG_BODY) {
    fe_node* spec = unit->V.pkg_body.spec_pkg;
    if (part == 2)
      return unit->V.pkg_body.decl_part;
    return spec ? (part == 0 ? spec->V.pkg_spec.public_part : spec->V.pkg_spec.private_part) : nullptr;
  }
  if (unit->nature == N_PKG_SPEC || unit->nature == N_GEN_PKG)
    return part == 0 ? unit->V.pkg_spec.public_part : part == 1 ? unit->V.pkg_spec.private_part : nullptr;
  return nullptr;
}

void generer_variable_globale(fe_node* unit, int part, const std::string& suffix, bool& started)
{
  if (unit->nature == N_PKG_RENAMES)
    unit = denoted(unit->V.pkg_renames.original_pkg_spec);
  if (!unit)
    return;
  if (unit->nature == N_GEN_PKG_INST) {
    within_instance(unit, [&](fe_node* model) { generer_variable_globale(model, part, suffix, started); });
    return;
  }
  if (generic_unit(unit->nature)) {
    not_supported();
    return;
  }
  if (unit->nature != N_PKG_BODY && unit->nature != N_PKG_SPEC && unit->nature != N_GEN_PKG)
    return;
  // A renaming of a package listed already names the same objects again.
  if (!g.listed_packages.insert(unit).second)
    return;
  fe_node* list = declarations_of(unit, part);
  for (fe_node* d = list; d; d = d->next)
    if (d->nature == N_OBJECT)
      generer_une_variable_globale(d, suffix, started);
  for (fe_node* d = list; d; d = d->next) {
    switch (d->nature) {
    case N_PKG_SPEC:
      if (part != 2)
        generer_variable_globale(d, part, suffix, started);
      break;
    case N_GEN_PKG:
      // Its objects exist only in its instances, which are listed as such.
      break;
    case N_PKG_RENAMES:
    case N_GEN_PKG_INST: generer_variable_globale(d, part, suffix, started); break;
    default:
      if (unit->nature != N_PKG_BODY && (d->nature == N_GEN_SPGM || d->nature == N_GEN_PKG_RENAMES ||
                                         d->nature == N_GEN_SPGM_RENAMES))
        not_supported();
      break;
    }
  }
}

void call_generer_variable_globale(fe_node* unit, int part, const std::string& suffix)
{
  fe_node* previous = g.environment_unit;
  g.environment_unit = unit;
  g.listed_packages.clear();
  bool started = false;
  generer_variable_globale(unit, part, suffix, started);
  if (started) {
    const std::string name = unit_word(unit);
    x_disp(1, "%s %s -- ENVT_%s%s", {w(kEnd), w(kEnvironment), name, suffix});
    x_disp(1, "%s ENVT_%s%s", {w(kUse), name, suffix});
    ada_out_blank();
  }
  g.environment_unit = previous;
}

// --- Services ------------------------------------------------------------------

void write_pieces(const AdaPieces& pieces)
{
  for (const std::string& piece : pieces)
    ada_out_text(piece);
}

bool class_wide(fe_node* entity) { return get_type_nature(fe_base_type_of(entity)) == TN_CLASSE; }

std::string class_name(fe_node* entity)
{
  fe_node* base = fe_base_type_of(entity);
  fe_node* root = base && is_type_node(base) ? base->V.type.p12.node : nullptr;
  return ada_visible_name(root ? root : base);
}

std::string subtype_name(fe_node* entity)
{
  fe_node* named = fe_named_subtype_of(entity);
  return ada_visible_name(named ? named : entity);
}

void service_block(fe_node* entity, fe_node* spec, const std::string& name)
{
  x_disp(1, TMPL_RULE);
  x_disp(1, "%s%s", {w(kServiceComment), name});
  x_disp(1, TMPL_RULE);
  x_disp(1, "SERVICE %s", {name});
  x_disp(1, "%s %s", {w(kServiceType), w(kExtern)});
  ada_out_blank();
  fe_node* params = spec->V.spgm_spec.formal_parameters;
  const bool function = spec->V.spgm_spec.flags & SF_FUNCTION;
  fe_node* result = spec->V.spgm_spec.type_return;
  if (params || function) {
    x_disp(2, tmpl_text(kParametersComment));
    for (fe_node* p = params; p; p = p->next) {
      if (p->nature != N_PARAM_SPEC)
        continue;
      const std::string pname = fe_name_text(p->name);
      if (class_wide(p)) {
        x_disp(3, "#%s : Unknown instance of class %s;", {pname, class_name(p)});
        tmpl_warning("USAGE_CMD", error_parameter("class parameter : must be set manually"));
      } else if (p->V.param_spec.mode == 3) {
        fe_node* designated = fe_access_designated(fe_base_type_of(p));
        x_disp(3, "#%s :aliased %s%s;",
               {pname, subtype_name(designated ? designated : p), build_constraint(designated ? designated : p)});
      } else {
        x_disp(3, "#%s : %s%s;", {pname, subtype_name(p), build_constraint(p)});
      }
    }
    if (function && result) {
      if (class_wide(result))
        x_disp(3, "#Ret_%s : Unknown instance of class %s;", {name, class_name(result)});
      else
        x_disp(3, "#Ret_%s : %s%s;", {name, subtype_name(result), build_constraint(result)});
    }
    ada_out_blank();
    x_disp(2, "%s ENV_%s", {w(kEnvironment), name});
    for (fe_node* p = params; p; p = p->next) {
      if (p->nature != N_PARAM_SPEC)
        continue;
      fe_node* valued = p;
      if (p->V.param_spec.mode == 3)
        if (fe_node* designated = fe_access_designated(fe_base_type_of(p)))
          valued = designated;
      AdaPieces value;
      dispatching_default_aggregate(valued, value);
      ada_out_start(3);
      ada_out_text("Var ");
      ada_out_text(fe_name_text(p->name));
      ada_out_text(", \tInit = ");
      write_pieces(value);
      ada_out_text(", \t");
      ada_out_text(w(kEv));
      if (p->V.param_spec.mode == 0) {
        ada_out_text(" = Init");
      } else {
        ada_out_text(" = ");
        write_pieces(value);
      }
      ada_out_end();
    }
    if (function && result) {
      AdaPieces value;
      dispatching_default_aggregate(result, value);
      ada_out_start(3);
      ada_out_text("Var Ret_");
      ada_out_text(name);
      ada_out_text(", \tInit = ");
      write_pieces(value);
      ada_out_text(", \t");
      ada_out_text(w(kEv));
      ada_out_text(" = ");
      write_pieces(value);
      ada_out_end();
    }
    x_disp(2, "%s %s -- ENV_%s", {w(kEnd), w(kEnvironment), name});
    x_disp(2, "%s ENV_%s", {w(kUse), name});
    ada_out_blank();
  }
  x_disp(2, "TEST 1");
  x_disp(2, "%s nominal", {w(kFamily)});
  ada_out_blank();
  x_disp(3, "ELEMENT");
  ada_out_start(4);
  ada_out_text("#");
  if (function) {
    ada_out_text("Ret_");
    ada_out_text(name);
    ada_out_text(" := ");
  }
  ada_out_text(ada_visible_name(entity));
  bool first = true;
  for (fe_node* p = params; p; p = p->next) {
    if (p->nature != N_PARAM_SPEC)
      continue;
    ada_out_text(first ? "(" : ",");
    first = false;
    ada_out_text(std::string(fe_name_text(p->name)) + (p->V.param_spec.mode == 3 ? "'access" : ""));
  }
  if (!first)
    ada_out_text(")");
  ada_out_text(";");
  ada_out_end();
  x_disp(3, "%s ELEMENT", {w(kEnd)});
  ada_out_blank();
  x_disp(2, "%s TEST -- TEST 1", {w(kEnd)});
  ada_out_blank();
  x_disp(1, "%s SERVICE -- %s", {w(kEnd), name});
  ada_out_blank();
}

std::string service_name(fe_node* declaration)
{
  const int count = g.service_counts[declaration->name];
  const std::string word = unit_word(declaration);
  return count <= 1 ? word : word + "_" + std::to_string(count);
}

void generer_services(fe_node* unit, int part);

void service_of_declaration(fe_node* d, int part)
{
  switch (d->nature) {
  case N_SPGM_SPEC: service_block(d, d, service_name(d)); break;
  case N_SPGM_BODY:
    if (fe_node* spec = d->V.spgm_body.specif)
      service_block(spec, spec, service_name(d));
    break;
  case N_SPGM_SPEC_RENAMES:
  case N_SPGM_BODY_RENAMES: {
    fe_node* renamed = denoted(d->V.spgm_body_renames.original_spec);
    if (renamed && renamed->nature == N_SPGM_SPEC)
      service_block(renamed, renamed, service_name(d));
    else if (!renamed || renamed->nature != N_CST_ENUM)
      tmpl_error("ERRINTFCT", "generer_services");
    break;
  }
  case N_PKG_SPEC:
  case N_GEN_PKG:
    if (part != 2)
      generer_services(d, part);
    break;
  case N_PKG_BODY: generer_services(d, part); break;
  case N_GEN_PKG_INST: generer_services(d, part); break;
  case N_GEN_SPGM_INST: {
    fe_node* model = denoted(d->V.gen_spgm_inst.model);
    if (model && model->nature == N_GEN_SPGM) {
      const int depth = instance_depth();
      enter_instance(d);
      service_block(d, model, service_name(d));
      release_instance(depth);
    }
    break;
  }
  case N_GEN_SPGM:
  case N_GEN_PKG_RENAMES:
  case N_GEN_SPGM_RENAMES: not_supported(); break;
  default: break;
  }
}

void walk_services(fe_node* list, int part)
{
  for (fe_node* d = list; d; d = d->next) {
    if (d->name)
      ++g.service_counts[d->name];
    service_of_declaration(d, part);
  }
}

void generer_services(fe_node* unit, int part)
{
  switch (unit->nature) {
  case N_SPGM_SPEC:
  case N_SPGM_BODY:
  case N_SPGM_SPEC_RENAMES:
  case N_SPGM_BODY_RENAMES: walk_services(unit, part); break;
  case N_PKG_SPEC:
  case N_GEN_PKG:
    if (part == 2)
      walk_services(unit->V.pkg_spec.body_pkg ? unit->V.pkg_spec.body_pkg->V.pkg_body.decl_part : nullptr, part);
    else
      walk_services(unit->V.pkg_spec.public_part, part);
    break;
  case N_PKG_BODY:
    walk_services(part == 2 ? unit->V.pkg_body.decl_part
                  : unit->V.pkg_body.spec_pkg ? unit->V.pkg_body.spec_pkg->V.pkg_spec.public_part
                                              : nullptr,
                  part);
    break;
  case N_GEN_PKG_INST: within_instance(unit, [&](fe_node* model) { generer_services(model, 0); }); break;
  default:
    if (generic_unit(unit->nature))
      not_supported();
    break;
  }
}

std::string now_text()
{
  const std::time_t now = std::time(nullptr);
  std::string text = std::ctime(&now);
  if (!text.empty() && text.back() == '\n')
    text.pop_back();
  return text;
}

}  // namespace

void ada_tmpl_metrics(fe_node* unit)
{
#if DV_ADA_METRICS
  const TmplRunState& s = tmpl_state();
  const std::string source = unit && unit->file ? fe_name_text(unit->file->name) : "";
  // A metrics file that is one of the inputs under another name is refused
  // before anything is written.
  const std::string target = s.metrics_dir + "/" + metrics_file_name(*metrics_file_new(source)) + ".met";
  tmpl_refuse_input_as_output(target);
  AdaMetricsRun run;
  run.studio_log = s.studio_log;
  if (ada_metrics_run(unit, s.metrics_dir, run) != 0)
    tmpl_error("IMPOUVFIC", target);
#else
  (void)unit;
  tmpl_error("NOTSUPPORTED", "-METRICS");
#endif
}

void memo_one_argument_list(const std::string& argument, std::vector<fe_node*>& list)
{
  std::vector<fe_node*> candidates;
  if (FILE* f = std::fopen(argument.c_str(), "r")) {
    std::fclose(f);
    for (fe_node* u = fe_parse_file(argument, false); u; u = u->next)
      candidates.push_back(u);
    if (&list == &g.tested && !candidates.empty())
      g.tested_file_unit = candidates.front();
    if (candidates.empty())
      tmpl_fatal("ASYNTAXER", error_parameter("unit not found"));
  } else {
    std::string name = argument;
    for (char& c : name)
      c = char(std::toupper(static_cast<unsigned char>(c)));
    if (fe_node* u = load_library_unit(name, !tmpl_state().insert))
      candidates.push_back(u);
  }
  for (fe_node* candidate : candidates) {
    fe_node* unit = stand_for(candidate);
    if (unit && std::find(list.begin(), list.end(), unit) == list.end())
      list.push_back(unit);
  }
}

void lancer_generation()
{
  const TmplRunState& s = tmpl_state();
  TmplScript& script = tmpl_script();
  ada_out_install([&script](const std::string& line) { tmpl_write_line(script.name, script.handle, line); });
  ada_values_set_insert(s.insert);
  g = Generation();
  memo_one_argument_list(s.tested_file, g.tested);
  if (g.tested.size() > 1) {
    tmpl_warning("ASYNTAXER", error_parameter(": several units in file; ptu will only be generated on first one"));
    g.tested.resize(1);
  }
  for (const std::string& name : s.integrated)
    memo_one_argument_list(name, g.integrated);
  for (const std::string& name : s.simulated)
    memo_one_argument_list(name, g.simulated);
  if (g.tested.empty())
    main_unit_not_found();
  fe_node* unit = g.tested.front();
  if (s.insert && unit->nature == N_PKG_SPEC) {
    unit = unit->V.pkg_spec.body_pkg;
    if (!unit)
      main_unit_not_found();
    g.tested.front() = unit;
  }
  if (ada_tmpl_metrics_mode()) {
    // The file named is measured, not the file of the declaration a body stands for.
    ada_tmpl_metrics(!s.insert && g.tested_file_unit ? g.tested_file_unit : unit);
    return;
  }
  fe_node* generic = unit->nature == N_PKG_BODY ? unit->V.pkg_body.spec_pkg : unit;
  if (generic && (generic->nature == N_GEN_PKG || generic->nature == N_GEN_SPGM))
    tmpl_fatal("ASYNTAXER", error_parameter("Generic unit can only be tested through an instantiation"));

  g.environment_unit = unit;
  x_disp(0, "%s %s, , ", {w(kHeader), unit_word(unit)});
  x_disp(0, "COMMENT generated ptu on %s", {now_text()});
  ada_out_blank();
  tmpl_title_block(tmpl_text(kWithTitle));
  ada_out_blank();
  if (!s.insert)
    start_generation_with_use_ada95(g.tested);
  start_generation_with_use_ada95(g.integrated);
  ada_out_blank();
  x_disp(0, TMPL_RULE);
  ada_out_blank();
  if (s.insert && unit->nature == N_GEN_PKG_INST) {
    fe_node* model = instance_model(unit);
    x_disp(0, "%s GENERIC(%s,%s), %s", {w(kBegin), model ? fe_full_name(model) : "", fe_full_name(unit), "DRAVO_TEST"});
    fe_node* body = model ? model->V.pkg_spec.body_pkg : nullptr;
    if (!body && model)
      body = load_library_unit(fe_full_name(model), false);
    if (body)
      unit = body;
  } else if (s.insert) {
    x_disp(0, "%s %s, %s", {w(kBegin), fe_full_name(unit), "DRAVO_TEST"});
  } else {
    x_disp(0, w(kBegin).c_str());
  }
  ada_out_blank();
  start_generation_muet_ada95(g.simulated);
  tmpl_title_block(tmpl_text(kEnvironmentsTitle));
  ada_out_blank();
  if (!g.integrated.empty()) {
    tmpl_short_title_block(tmpl_text(kIntegratedTitle));
    for (fe_node* integrated : g.integrated)
      call_generer_variable_globale(integrated, 0, "");
  }
  tmpl_short_title_block(tmpl_text(kTestedTitle));
  if (s.insert && unit->nature == N_PKG_BODY) {
    call_generer_variable_globale(unit, 0, "_SPEC_PUBLIC");
    call_generer_variable_globale(unit, 1, "_SPEC_PRIVATE");
    tmpl_short_title_block(tmpl_text(kBodyTitle));
    call_generer_variable_globale(unit, 2, "_BODY");
  } else if (!s.insert) {
    call_generer_variable_globale(unit, 0, "");
  }
  tmpl_title_block(tmpl_text(kServicesTitle));
  generer_services(unit, s.insert ? 2 : 0);
  g.service_counts.clear();
}
