// The inserted text around the code of the directives: every fragment of
// the .oti is pasted as it stands, inside members and guards written here.
#include "instrument/cxx/fragments.h"

#include <cstdio>

namespace cxxi {
namespace {

std::string hex(unsigned long v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "0x%lxUL", v);
  return buffer;
}

// A fragment ends its line, whatever its last character.
std::string fragment(const std::string& code) {
  if (code.empty() || code.back() == '\n') return code;
  return code + "\n";
}

const char* const kSelf = "const_cast<_dvk_Self*>(this)->";

}  // namespace

bool FunctionPlan::empty() const {
  return counters.empty() && !stub && !invariantAtEntry && !invariantAtExit && !stateAtExit && wraps.empty();
}

std::string class_members(const OtiClass& c, const std::string& self) {
  std::string out = "\npublic:\n";
  out += "   typedef " + self + " _dvk_Self;\n";
  out += "   static _dvo_Int _dvk_class_file_id() { return _dvk_class_file(" + hex(c.checkSum) + ", " + hex(c.checkXor) +
         "); }\n";
  if (!c.invariants.empty()) {
    out += "   void _dvk_invariant() {\n";
    for (const std::string& code : c.invariants) out += fragment(code);
    out += "   }\n";
  }
  if (c.hasStates()) {
    if (c.single)
      out += "   static _dvk_StateType& _dvk_single_state() { static _dvk_StateType state = -1L; return state; }\n";
    else
      out += "   mutable _dvk_StateType _dvk_state = -1L;\n";
    out += "   _dvk_Boolean _dvk_check_state(_dvk_StateType State) {\n" + fragment(c.stateConditions) + "   }\n";
    out += "   void _dvk_eval_state() {\n";
    if (c.single) out += "   _dvk_StateType& _dvk_state = _dvk_single_state();\n";
    out += fragment(c.stateTables) + fragment(c.stateEvaluation) + "   }\n";
  }
  return out;
}

std::string function_entry(const FunctionPlan& p) {
  std::string out = "\n";
  for (const std::string& counter : p.counters) out += "++::" + counter + ";\n";
  if (p.stub) out += fragment(p.stub->entry);
  const bool invariants = p.klass && !p.klass->invariants.empty();
  if (invariants && p.invariantAtEntry) out += std::string(kSelf) + "_dvk_invariant();\n";
  for (const OtiWrap* w : p.wraps)
    for (const std::string& code : w->pre) out += fragment(code);

  std::string exit;
  bool posts = false;
  for (const OtiWrap* w : p.wraps) posts = posts || !w->post.empty();
  if (posts) {
    // An exception leaving the function skips the postconditions.
    exit += "{ _dvk_PostMute _dvk_mute(_dvk_thrown);\n";
    for (const OtiWrap* w : p.wraps)
      for (const std::string& code : w->post) exit += fragment(code);
    exit += "}\n";
  }
  std::string object;
  if (invariants && p.invariantAtExit) object += std::string(kSelf) + "_dvk_invariant();\n";
  if (p.klass && p.klass->hasStates() && p.stateAtExit) object += std::string(kSelf) + "_dvk_eval_state();\n";
  // A constructor that throws leaves no object to check.
  if (!object.empty()) exit += p.constructor ? "if (!_dvk_thrown) {\n" + object + "}\n" : object;
  if (p.stub) exit += "{ _dvk_PostMute _dvk_mute(_dvk_thrown);\n" + fragment(p.stub->exit) + "}\n";
  if (!exit.empty())
    out += "auto _dvk_exit = _dvk_on_exit([&](bool _dvk_thrown) {\n(void)_dvk_thrown;\n" + exit + "});\n";
  return out;
}

std::string line_reset(unsigned long line, const std::string& file) {
  std::string escaped;
  for (char c : file) {
    if (c == '"' || c == '\\') escaped += '\\';
    escaped += c;
  }
  return "#line " + std::to_string(line) + " \"" + escaped + "\"\n";
}

std::string file_prelude(const std::string& definitions, const std::vector<std::string>& counters,
                         const std::string& input_name) {
  std::string out = "#include \"" + definitions + "\"\n";
  for (const std::string& counter : counters) out += "extern _dvo_Ulong " + counter + ";\n";
  return out + line_reset(1, input_name);
}

}  // namespace cxxi
