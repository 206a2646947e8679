// A flavour of the engine whose harness texts only name the hook that wrote
// them: the generated file then shows which texts the engine asked for, in
// which order, with which arguments, and that none came from elsewhere.
#include "foundation/messages.h"
#include "scripts/engine/engine.h"
#include "scripts/engine/output.h"

#include <string>

namespace {

void mark(const std::string& text) { gen_write_line("@" + text); }
std::string n(int value) { return std::to_string(value); }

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
