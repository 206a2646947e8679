// A flavour of the engine whose harness texts only name the hook that wrote
// them: the generated file then shows which texts the engine asked for, in
// which order, with which arguments, and that none came from elsewhere.
#include "foundation/messages.h"
#include "scripts/engine/engine.h"
#include "scripts/engine/output.h"

#include <string>
#include <vector>

namespace {

void mark(const std::string& text) { gen_write_line("@" + text); }
std::string n(int value) { return std::to_string(value); }

std::string join(const std::vector<std::string>& items)
{
  std::string text;
  for (const std::string& item : items)
    text += (text.empty() ? "" : "|") + item;
  return text;
}

const PtuVariableTexts probe_variables = {
    [](const std::string& d, const std::string& init, const std::string& min,
       const std::string& max, const CheckedVariable& v, int element, const std::string& index,
       bool init_computed, bool bounds_computed) {
      mark("element " + d + " init=" + init + " min=" + min + " max=" + max + " class=" +
           n(v.type_class) + " type=" + v.type_word + " at=" + index + "+" + n(element) +
           (init_computed ? " init-computed" : "") + (bounds_computed ? " bounds-computed" : "") +
           (v.ev_shown ? " shown" : "") + (v.init_absent ? " no-init" : ""));
    },
    [](const std::string& low, const std::string& high, int direction, const std::string& var,
       bool no_init) {
      mark("loop " + var + " " + low + ".." + high + " by " + n(direction) +
           (no_init ? " checks-only" : ""));
    },
    [](bool no_init) { mark(std::string("end loop") + (no_init ? " checks-only" : "")); },
    [](int depth) { mark("row_break " + n(depth)); },
    [](int mode, bool open, int number) {
      mark(std::string(open ? "open " : "close ") + "mode " + n(mode) + " " + n(number));
    },
    [](const std::vector<std::string>& items, const std::string& type, bool pointer,
       std::string& value, std::string& loop) {
      mark("init_in " + join(items) + " " + type + (pointer ? " pointer" : ""));
      value = "INIT_IN_VALUE";
      loop = "J1";
    },
    [](const std::string& count) { mark("value_loop " + count); },
    [](const std::vector<std::string>& items, const std::string& type, int loop, bool pointer,
       std::string& value) {
      mark("ev_in " + join(items) + " " + type + " J" + n(loop) + (pointer ? " pointer" : ""));
      value = "EV_IN_VALUE";
    },
    [](const std::vector<std::string>& items, const std::string& type, int loop, bool pointer,
       std::string& value) {
      mark("init_with " + join(items) + " " + type + " J" + n(loop) + (pointer ? " pointer" : ""));
      value = "INIT_WITH_VALUE";
    },
    [](const std::string& type, int kind, int count, const std::string& low,
       const std::string& high, const std::string& step, std::string& value, std::string& loop) {
      mark("init_range " + type + " kind " + n(kind) + " count " + n(count) + " " + low + " " +
           high + " " + step);
      value = "RANGE_VALUE";
      loop = "J1";
    },
    [](int record, const std::string& low, const std::string& high, const std::string& step) {
      mark("range_count " + n(record) + " " + low + " " + high + " " + step);
    },
    [](const std::string& list, bool check_part) {
      mark("list_clear " + list + (check_part ? " after" : " before"));
    },
    [](const std::string& list, const std::string& item) { mark("list_insert " + list + " " + item); },
    [](const std::string& list, const std::string& item, const std::string& display,
       const std::string& number) {
      mark("list_check_item " + list + " " + item + " [" + display + "] " + number);
    },
    [](const std::string& list, const std::string& number) {
      mark("list_check_rest " + list + " " + number);
    },
};

const PtuHarness probe_harness = {
    [](const std::string& program) { mark("program_prologue " + program); },
    [](const std::string& part) { mark("class_part_include " + part.substr(part.rfind('/') + 1)); },
    [] { mark("constants_block"); },
    [](const std::string& name, const std::string& value) { mark("constant " + name + "=" + value); },
    [](const std::string& service) { mark("service_function_head " + service); },
    [](const std::string& name) { mark("procedure_begin " + name); },
    [](const std::string& name) { mark("procedure_end " + name); },
    [](int number) { mark("service_number " + n(number)); },
    [](int item, const std::string& name) { mark("declare_service " + n(item) + " " + name); },
    [](int item, const std::string& name) { mark("declare_test " + n(item) + " " + name); },
    [] { mark("open_test_without_declaration"); },
    [](int number) { mark("test_number " + n(number)); },
    [](const std::string& count) {
      mark("repeat_loop " + count);
      return std::string("J1");
    },
    [](int item, const std::string& count) { mark("declare_repeat " + n(item) + " " + count); },
    [](int s, int t, int e) { mark("element_open " + n(s) + "." + n(t) + "." + n(e)); },
    [](int s, int t, int e, const std::string& exception) {
      mark("element_close " + n(s) + "." + n(t) + "." + n(e) + " " + exception);
    },
    [] { mark("test_close"); },
    [](bool any_service) { mark(std::string("finish_program ") + (any_service ? "1" : "0")); },
    [] { mark("trailer"); },
    &probe_variables,
};

void register_catalogues()
{
  msg_load_modbas_catalogue();
  msg_load_bibli_catalogue();
  msg_load_prepro_catalogue();
}

}  // namespace

int main(int argc, char** argv)
{
  static const PtuFlavour probe = {
      "Probe Test Script Compiler",
      "probe",
      {"prepro_", "modbas_", "bibli_"},
      register_catalogues,
      {{"", "C++", 6, {0, 5}, "HOST"}},
      "PROBEINC",
      &probe_harness,
      false,
  };
  ptu_main(argc, argv, probe);
}
