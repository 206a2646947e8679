// Value checks: VAR statements, the reference, compare and dump functions
// of each message type, and the output checks of a native call; one walker
// over the value items in five modes (112 initialisation, 113 VAR check,
// 135 comparison, 144 reference values, 145 dump).
#include "scripts/system/cgen_internal.h"

#include "scripts/system/bridge.h"
#include "scripts/system/messages.h"

namespace {

constexpr int kInit = 112, kCheck = 113, kCompare = 135, kReference = 144, kDump = 145;
constexpr char kReceived[] = "dvl_msgrcv";
constexpr std::size_t kReceivedLength = sizeof kReceived - 1;

bool framed(int mode) { return mode == kCheck || mode == kReference || mode == kDump; }

const char* mode_prefix(int mode)
{
  return mode == kCheck ? "var_" : mode == kCompare ? "cmp_" : "dmp_";
}

// The display base code: 0 hexadecimal, 1 decimal, 2 binary, 6 default;
// FORMAT records a letter.
int base_code(int format)
{
  switch (format) {
    case 'H': case 'h': case 'X': case 'x': return 0;
    case 'D': case 'd': return 1;
    case 'B': case 'b': return 2;
    default: return format;
  }
}

// The type code a leaf is checked with: its variable's class (NONIL for the NONIL value).
int leaf_code(const SemEntry* leaf)
{
  const SemDescriptor* d = leaf->descriptor;
  if (d->type_class == TC_NONIL)
    return TC_NONIL;
  const int code = d->target_class >= 0 && d->target_class != TC_UNKNOWN ? d->target_class : d->type_class;
  return code < 0 ? TC_UNKNOWN : code;
}

std::string scalar_op(int code, int base, int mode)
{
  switch (code) {
    case 0: case 2: return "int_c";
    case 3: return "long_c";
    case 4: return "float_c";
    case 5: return "double_c";
    case 6: case 7: return "string_c";
    case 8: return "nonil_c";
    case 1:
      if (mode == kCompare)
        return "char_c";
      return base == 0 ? "bytetab_c" : base == 6 ? "char_c" : "byte_c";
    default: return "pointer_c";
  }
}

std::string base_text(int code, int base)
{
  if (code == 0 || code == 2 || code == 3)
    return base == 0 ? ",16" : base == 2 ? ",2" : ",10";
  if (code == 1)
    return base == 1 ? ",10" : base == 2 ? ",2" : "";
  return "";
}

// `path` seen from the reference message: dvl_msgrcv.x becomes <name>.x.
std::string from_received(const std::string& path, const char* name)
{
  if (path.compare(0, kReceivedLength, kReceived) == 0)
    return name + path.substr(kReceivedLength);
  return name;
}

struct Walk {
  int mode;
  std::string reference_path;
};

void items(const Walk& w, const SemScope* scope, const std::string& path, int depth, bool in_element,
           long bound);

void try_frame_end(int n)
{
  cgen_line("DVL_END_TRY");
  cgen_line("#ifdef DVL_HANDLE_EXCEPTION");
  cgen_line("catch(...)");
  cgen_open();
  cgen_line(strf("dvl_runtime.dvl_var_catch(%d);", n));
  cgen_close();
  cgen_line("#endif // DVL_HANDLE_EXCEPTION");
}

void scalar_check(const Walk& w, const SemEntry* leaf, const std::string& path, int depth, long bound)
{
  const SemDescriptor* d = leaf->descriptor;
  const int code = leaf_code(leaf), base = base_code(d->format), n = leaf->number;
  const std::string& value = d->value_text;
  if (w.mode == kInit) {
    if (code == TC_CHAR_ARRAY)
      cgen_line("dvl_strcpy(" + path + "," + value + ");");
    else
      cgen_line(path + " = " + value + ";");
    return;
  }
  cgen_line("DVL_TRY");
  std::string line = "dvl_runtime.dvl_" + std::string(mode_prefix(w.mode)) + scalar_op(code, base, w.mode) +
                     " (" + strf("%d, ", n);
  if (w.mode == kCheck)
    line += path + "," + value;
  else if (w.mode == kCompare)
    line += path + "," + from_received(path, "dvl_msgref");
  else
    line += path;
  if (w.mode != kCompare)
    line += base_text(code, base);
  line += strf(", I%d, %ld );", depth, bound);
  cgen_line(line);
  try_frame_end(n);
}

void range_check(const Walk& w, const SemEntry* leaf, const std::string& path, int depth, long bound)
{
  const SemDescriptor* d = leaf->descriptor;
  const int code = leaf_code(leaf), base = base_code(d->format), n = leaf->number;
  static const char* const ops[] = {"_int_c", "_byte_c", "_int_c", "_long_c", "_float_c", "_double_c"};
  if (code < 0 || code > 5 || w.mode == kDump) {
    err_display_positioned_c(MSG_INTERNAL, "RANGENOTA", "", leaf->file_name, leaf->line);
    return;
  }
  const std::string cast = cgen_cast(code);
  if (w.mode == kInit) {
    cgen_line("dvl_Min_" + path + " = " + cast + d->value_text + ";");
    cgen_line("dvl_Max_" + path + " = " + cast + d->value_max + ";");
    return;
  }
  std::string line = "dvl_runtime.dvl_";
  if (w.mode == kCheck) {
    line += std::string("var_") + "range" + ops[code] + " (" + strf("%d, ", n) + cast + path + ",";
    line += "1," + cast + d->value_text + "," + "1," + cast + d->value_max;
  } else {
    const bool received = path.find(kReceived) != std::string::npos;
    const std::string min = received ? from_received(path, "dvl_msgMin") : "0";
    const std::string max = received ? from_received(path, "dvl_msgMax") : "0";
    const std::string flag = received ? "1," : "0,";
    line += std::string(w.mode == kCompare ? "cmp" : "dmp") + "_range" + ops[code] + " (" + strf("%d, ", n);
    if (w.mode == kCompare)
      line += cast + path + ",";
    line += flag + cast + min + "," + flag + cast + max;
  }
  if (w.mode != kCompare)
    line += base == 0 ? ",16" : base == 2 ? ",2" : ",10";
  line += strf(", I%d, %ld );", depth, bound);
  cgen_line(line);
}

std::string member_path(const std::string& path, const SemEntry* e, bool in_element)
{
  if (!e->has_name || in_element)
    return path;
  return path.empty() ? e->name : path + "." + e->name;
}

// The selector of a union of the message type being written.
std::string selector(const std::string& path)
{
  const std::string& type = g_cgen.message_type;
  if (path == kReceived)
    return "DVL_" + type + ".select";
  const std::string below = path.compare(0, kReceivedLength + 1, std::string(kReceived) + ".") == 0
                                ? path.substr(kReceivedLength + 1)
                                : path;
  return "DVL_" + type + "." + below + ".select";
}

const SemEntry* reception_check(const SemEntry* type);

// The position, among the members of the union at `path` of the message
// type being written, of the member a reference definition gives.
int selector_value(const std::string& path, const SemScope* given)
{
  const SemEntry* chosen = given ? given->first : nullptr;
  const SemEntry* type = nullptr;
  cgen_each(g_cgen.root, [&](SemEntry* e) {
    if (e->kind == SE_MESSAGE_TYPE && e->name == g_cgen.message_type)
      type = e;
  });
  const SemEntry* dump = type ? reception_check(type) : nullptr;
  const SemEntry* level = dump && dump->descriptor->subscope ? dump->descriptor->subscope->first : nullptr;
  // Down the member names of the path after dvl_msgrcv.
  std::size_t at = path.find('.');
  while (level && at != std::string::npos) {
    const std::size_t next = path.find('.', at + 1);
    const std::string name = path.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
    const SemEntry* found = nullptr;
    cgen_each(level->descriptor->subscope, [&](SemEntry* m) {
      if (!found && m->has_name && m->name == name)
        found = m;
    });
    level = found;
    at = next;
  }
  int k = 0, position = 0;
  if (level && chosen)
    cgen_each(level->descriptor->subscope, [&](SemEntry* m) {
      if (m->has_name && m->name == chosen->name)
        position = k;
      ++k;
    });
  return position;
}

void union_item(const Walk& w, const SemEntry* u, const std::string& path, int depth)
{
  const SemScope* members = u->descriptor->subscope;
  if (g_cgen.dump_mode) {
    const std::string s = selector(path);
    bool known = false;
    for (const std::string& k : g_cgen.selectors)
      known = known || k == s;
    if (!known)
      g_cgen.selectors.push_back(s);
    cgen_line("switch (" + s + ")");
    cgen_open();
    int k = 0;
    cgen_each(members, [&](SemEntry* m) {
      cgen_line(strf("case %d:", k++));
      cgen_open();
      SemScope one;
      one.first = one.last = m;
      SemEntry* saved = m->next;
      m->next = nullptr;
      items(w, &one, path, depth, false, -1);
      m->next = saved;
      cgen_line("break;");
      cgen_close();
    });
    cgen_close();
  } else if (g_cgen.compare_mode) {
    cgen_line(strf("if (%s==%d)", selector(path).c_str(), selector_value(path, members)));
    cgen_open();
    items(w, members, path, depth, false, -1);
    cgen_close();
    cgen_line("else");
    cgen_open();
    cgen_line("dvl_runtime.dvl_setflagrt ();");
    cgen_close();
  } else {
    items(w, members, path, depth, false, -1);
  }
}

void items(const Walk& w, const SemScope* scope, const std::string& path, int depth, bool in_element,
           long bound)
{
  cgen_each(scope, [&](SemEntry* e) {
    const SemDescriptor* d = e->descriptor;
    switch (e->kind) {
      case SE_ARRAY_LEVEL: {
        const int inner = depth + 1;
        std::string p = in_element || !e->has_name ? path : member_path(path, e, false);
        p += strf("[I%d]", inner);
        if (framed(w.mode))
          cgen_line(strf("dvl_runtime.dvl_vartab (%d);", e->number));
        items(w, d->subscope, p, inner, false, -1);
        if (framed(w.mode))
          cgen_line(strf("dvl_runtime.dvl_vartab (%d);", d->closing_number));
        break;
      }
      case SE_STRUCT_LEVEL: case SE_UNION_LEVEL: {
        const std::string p = member_path(path, e, in_element);
        if (framed(w.mode))
          cgen_line(strf("dvl_runtime.dvl_varstruct (%d);", e->number));
        if (e->kind == SE_UNION_LEVEL)
          union_item(w, e, p, depth);
        else
          items(w, d->subscope, p, depth, false, -1);
        if (framed(w.mode))
          cgen_line(strf("dvl_runtime.dvl_varstruct (%d);", d->closing_number));
        break;
      }
      case SE_ELEMENT: {
        if (framed(w.mode))
          cgen_line(strf("dvl_runtime.dvl_varplage (%d, %ld, %ld);", e->number, d->low, d->high));
        if (d->low == d->high)
          cgen_line(strf("I%d = %ld;", depth, d->low));
        else
          cgen_line(strf("for(I%d = %ld; I%d <= %ld; ++I%d)", depth, d->low, depth, d->high, depth));
        cgen_open();
        items(w, d->subscope, path, depth, true, d->high);
        cgen_close();
        if (framed(w.mode))
          cgen_line(strf("dvl_runtime.dvl_varplage ( %d, -1, -1 );", d->closing_number));
        break;
      }
      case SE_LEAF_VALUE: case SE_LEAF_OTHER: case SE_LEAF_RANGE: {
        const std::string p = member_path(path, e, in_element);
        if (e->kind == SE_LEAF_RANGE)
          range_check(w, e, p, depth, in_element ? bound : -1);
        else
          scalar_check(w, e, p, depth, in_element ? bound : -1);
        break;
      }
      default:
        break;
    }
  });
}

// Walks the items of a check entry; in the message functions the root is the received message.
void check_items(const SemEntry* check, int mode, bool received_root)
{
  const SemScope* scope = check->descriptor->subscope;
  if (!received_root) {
    items(Walk{mode, ""}, scope, "", 0, false, -1);
    return;
  }
  // The root item stands for the whole message: its own name gives way to dvl_msgrcv.
  cgen_each(scope, [&](SemEntry* root) {
    const bool named = root->has_name;
    const std::string saved = root->name;
    root->has_name = true;
    root->name = kReceived;
    SemScope one;
    one.first = one.last = root;
    SemEntry* next = root->next;
    root->next = nullptr;
    items(Walk{mode, ""}, &one, "", 0, false, -1);
    root->next = next;
    root->name = saved;
    root->has_name = named;
  });
}

void check_list(const SemEntry* check, int mode, bool received_root)
{
  const SemDescriptor* d = check->descriptor;
  if (framed(mode))
    cgen_line(strf("dvl_runtime.dvl_var (%d);", check->number));
  check_items(check, mode, received_root);
  if (mode == kCheck) {
    cgen_line(strf("dvl_flagrt = dvl_runtime.dvl_var (%d);", d->closing_number));
    cgen_line("if (dvl_flagrt != 0)");
    cgen_open();
    cgen_failure_exit(1);
    cgen_close();
  } else if (framed(mode)) {
    cgen_line(strf("dvl_runtime.dvl_var (%d);", d->closing_number));
  }
}

// The completed definitions of a message type: their value entries.
std::vector<const SemEntry*> definitions(const SemEntry* type)
{
  std::vector<const SemEntry*> out;
  cgen_each(type->descriptor->checks, [&](SemEntry* v) {
    if (v->kind != SE_MESSAGE_VALUE || !v->descriptor->message || !v->descriptor->checks)
      return;
    const SemEntry* values = v->descriptor->checks->first;
    if (values && values->descriptor && values->descriptor->subscope && values->descriptor->subscope->first)
      out.push_back(v);
  });
  return out;
}

const SemEntry* reception_check(const SemEntry* type)
{
  const SemScope* checks = type->descriptor->checks;
  for (const SemEntry* e = checks ? checks->first : nullptr; e; e = e->next)
    if (e->kind == SE_VALUE_CHECK)
      return e;
  return nullptr;
}

}  // namespace

namespace {

// The selectors of the unions below a level of the received message.
std::string selector_members(const SemScope* scope)
{
  std::string text;
  cgen_each(scope, [&](SemEntry* e) {
    const std::string inner = e->descriptor ? selector_members(e->descriptor->subscope) : std::string();
    if (e->kind == SE_UNION_LEVEL)
      text += "struct {\nint select;\n" + inner + "} " + e->name + ";\n";
    else if (e->kind == SE_STRUCT_LEVEL && !inner.empty())
      text += "struct {\n" + inner + "} " + e->name + ";\n";
  });
  return text;
}

}  // namespace

std::string cgen_selector_declaration(const SemEntry* type)
{
  const SemEntry* dump = type->descriptor && type->descriptor->checks ? reception_check(type) : nullptr;
  const SemEntry* root = dump && dump->descriptor->subscope ? dump->descriptor->subscope->first : nullptr;
  if (!root || !root->descriptor)
    return std::string();
  const std::string inner = selector_members(root->descriptor->subscope);
  if (root->kind == SE_UNION_LEVEL)
    return "struct {\nint select;\n" + inner + "} DVL_" + type->name + ";";
  if (root->kind == SE_STRUCT_LEVEL && !inner.empty())
    return "struct {\n" + inner + "} DVL_" + type->name + ";";
  return std::string();
}

const char* cgen_type_name(int code)
{
  static const char* const names[] = {"DVL_T_ENUM", "DVL_T_CAR", "DVL_T_INT", "DVL_T_LONG", "DVL_T_REAL",
                                      "DVL_T_DOUBLE", "DVL_PT_CAR", "DVL_T_CAR", "DVL_PT_VOID", "DVL_PT_VOID"};
  return code >= 0 && code <= 9 ? names[code] : "TO_BE_COMPLETED";
}

const char* cgen_cast(int code)
{
  static const char* const casts[] = {"(DVL_T_ENUM) ", "(DVL_T_CAR) ", "(DVL_T_INT) ", "(DVL_T_LONG) ",
                                      "(DVL_T_REAL) ", "(DVL_T_DOUBLE) ", "(DVL_PT_CAR) ", "(DVL_PT_CAR) ",
                                      "(DVL_PT_VOID) ", "(DVL_PT_VOID) "};
  return code >= 0 && code <= 9 ? casts[code] : "";
}

const char* cgen_neutral(int code)
{
  static const char* const neutral[] = {"0, ", "'\\0', ", "0, ", "0, ", "0.0, ", "0.0, ", "\"\", ",
                                        "\"\", ", "1, ", "0, "};
  return code >= 0 && code <= 9 ? neutral[code] : "0, ";
}

const char* cgen_call_check(int code)
{
  switch (code) {
    case 0: case 2: return "int_c";
    case 1: return "char_c";
    case 3: return "long_c";
    case 4: return "float_c";
    case 5: return "double_c";
    case 6: case 7: return "string_c";
    case 8: return "nonil_c";
    default: return "pointer_c";
  }
}

void cgen_var_statement(const SemEntry* check, int mode) { check_list(check, mode, false); }

void cgen_message_functions(const SemEntry* type)
{
  const SemDescriptor* td = type->descriptor;
  if (!td || !td->checks)
    return;
  const char* t = type->name.c_str();
  g_cgen.message_type = type->name;
  const std::vector<const SemEntry*> defs = definitions(type);
  if (!defs.empty()) {
    cgen_line(strf("void DRAVO::dvl_%s_ref_msg (DVL_PT_%s dvl_msg_ref)", t, t));
    cgen_open();
    cgen_line(strf("%s &dvl_msgrcv = dvl_msg_ref->dvl_MsgRef;", t));
    cgen_line(strf("%s &dvl_msgMin = dvl_msg_ref->dvl_MsgMin;", t));
    cgen_line(strf("%s &dvl_msgMax = dvl_msg_ref->dvl_MsgMax;", t));
    cgen_line("switch(dvl_msg_ref->dvl_defNumber)");
    cgen_open();
    for (const SemEntry* v : defs) {
      cgen_line(strf("case %d:", v->descriptor->def_number));
      cgen_open();
      cgen_line(strf("dvl_runtime.dvl_def_msg(%d);", v->number));
      check_list(v->descriptor->checks->first, kReference, true);
      cgen_line("break;");
      cgen_close();
    }
    cgen_close();
    cgen_close();
    cgen_line(strf("DVL_T_INT DRAVO::dvl_%s_cmp_msg(DVL_PT_%s dvl_msg_ref, %s &dvl_msgrcv)", t, t, t));
    cgen_open();
    cgen_line("DVL_T_INT dvl_ret;");
    cgen_line(strf("%s &dvl_msgref = dvl_msg_ref->dvl_MsgRef;", t));
    cgen_line(strf("%s &dvl_msgMin = dvl_msg_ref->dvl_MsgMin;", t));
    cgen_line(strf("%s &dvl_msgMax = dvl_msg_ref->dvl_MsgMax;", t));
    cgen_line("dvl_runtime.dvl_cmp();");
    cgen_line("switch(dvl_msg_ref->dvl_defNumber)");
    cgen_open();
    g_cgen.compare_mode = true;
    for (const SemEntry* v : defs) {
      cgen_line(strf("case %d:", v->descriptor->def_number));
      cgen_open();
      check_items(v->descriptor->checks->first, kCompare, true);
      cgen_line("break;");
      cgen_close();
    }
    g_cgen.compare_mode = false;
    cgen_close();
    cgen_line("dvl_ret=dvl_runtime.dvl_cmp();");
    cgen_line("dvl_msg_ref->dvl_state = dvl_ret?DVL_EVTOK:DVL_EVTKO;");
    cgen_line("if (dvl_msg_ref->dvl_state == DVL_EVTOK)");
    cgen_open();
    cgen_line("dvl_msg_ref->dvl_stateok = 1;");
    cgen_line(strf("dvl_memcpy(&(dvl_msg_ref->dvl_MsgRef),&dvl_msgrcv,sizeof(%s));", t));
    cgen_close();
    cgen_line("else dvl_msg_ref->dvl_stateko = 1;");
    cgen_line("return(dvl_ret);");
    cgen_close();
  }
  cgen_dump_function(type);
  g_cgen.message_type.clear();
}

void cgen_dump_function(const SemEntry* type)
{
  const SemEntry* dump = type->descriptor ? reception_check(type) : nullptr;
  if (!dump)
    return;
  const char* t = type->name.c_str();
  g_cgen.message_type = type->name;
  cgen_line(strf("void DRAVO::dvl_%s_dump_msg (%s &dvl_msgrcv)", t, t));
  cgen_open();
  g_cgen.dump_mode = true;
  check_list(dump, kDump, true);
  g_cgen.dump_mode = false;
  cgen_close();
  g_cgen.message_type.clear();
}

void cgen_param_checks(const SemEntry* call)
{
  cgen_each(call->descriptor->subscope, [](SemEntry* a) {
    const SemDescriptor* d = a->descriptor;
    if (a->kind != SE_CALL_ARG || d->expected.empty())
      return;
    const std::string variable = dvs_argument_variable(a);
    if (variable.empty())
      return;
    int code = d->expected_class >= 0 && d->expected_class != TC_UNKNOWN ? d->expected_class : d->value_class;
    if (code == TC_UNKNOWN || code < 0)
      return;
    // The expected output: a value, or an interval "[min..max]" checked with the flag 2.
    std::string expected = d->expected, low, high;
    const std::size_t dots = expected.find("..");
    const bool interval = expected.size() > 2 && expected.front() == '[' && expected.back() == ']' &&
                          dots != std::string::npos;
    const bool has_input = d->argument_text.find_first_not_of(" \t") != std::string::npos;
    const std::string cast = cgen_cast(code);
    std::string line = strf("dvl_runtime.dvl_%s (", cgen_call_check(code));
    if (interval) {
      low = expected.substr(1, dots - 1);
      high = expected.substr(dots + 2, expected.size() - dots - 3);
      line += "2, " + cast + low + ", " + cast + high + ", ";
    } else {
      line += "1, " + (has_input ? cast + "(" + d->argument_text + "), " : cast + cgen_neutral(code)) + cast +
              expected + ", ";
    }
    const bool address = code == TC_CLASS || code == TC_UNION || code == TC_NONIL;
    line += cast + (address ? "&" : "") + variable + ", " + strf("%d );", a->number);
    cgen_line(line);
  });
}
