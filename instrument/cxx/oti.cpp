// Reader of the instrumentation directives file: marker lines cut the text
// into sections, each attached to the class, wrap, method or stub before it.
#include "instrument/cxx/oti.h"

#include <cctype>
#include <cstdlib>

namespace cxxi {
namespace {

struct Section {
  std::string tag;      // the three letters of the marker
  std::string content;  // the lines up to the next marker
  size_t line = 0;      // of the marker, from 1
};

// "@ABC@ " or "@ABC@  " alone on its line.
bool marker(const std::string& line, std::string& tag) {
  if (line.size() < 6 || line.size() > 7 || line[0] != '@' || line[4] != '@' || line[5] != ' ') return false;
  if (line.size() == 7 && line[6] != ' ') return false;
  for (int i = 1; i <= 3; ++i)
    if (line[i] < 'A' || line[i] > 'Z') return false;
  tag = line.substr(1, 3);
  return true;
}

std::vector<Section> sections_of(const std::string& text, std::string& before) {
  std::vector<Section> out;
  size_t start = 0, number = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    const size_t next = end == std::string::npos ? text.size() : end + 1;
    std::string line = text.substr(start, (end == std::string::npos ? text.size() : end) - start);
    ++number;
    std::string tag;
    if (marker(line, tag)) {
      out.push_back(Section{tag, std::string(), number});
    } else if (out.empty()) {
      before += text.substr(start, next - start);
    } else {
      out.back().content.append(text, start, next - start);
    }
    start = next;
  }
  return out;
}

std::string trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

// A value written "0x..." alone.
bool hex_value(const std::string& word, unsigned long& value) {
  if (word.size() < 3 || word[0] != '0' || (word[1] != 'x' && word[1] != 'X')) return false;
  char* end = nullptr;
  value = std::strtoul(word.c_str() + 2, &end, 16);
  return end && *end == '\0' && end != word.c_str() + 2;
}

// The signature of a class, wrap, method or stub: its lines, the last line
// feed taken off.
std::string signature_of(const std::string& content) {
  std::string s = content;
  if (!s.empty() && s.back() == '\n') s.pop_back();
  return trim(s);
}

bool source_of(const std::string& content, OtiSource& source) {
  const std::string line = trim(content);
  const size_t colon = line.rfind(':');
  if (colon == std::string::npos || colon + 1 == line.size()) return false;
  for (size_t i = colon + 1; i < line.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(line[i]))) return false;
  source.file = line.substr(0, colon);
  source.line = std::strtoul(line.c_str() + colon + 1, nullptr, 10);
  return true;
}

}  // namespace

bool oti_read(const std::string& text, const std::string& name, OtiDirectives& into, std::string& error) {
  std::string before;
  const std::vector<Section> sections = sections_of(text, before);
  if (!trim(before).empty()) {
    error = name + ": not an instrumentation directives file (no section marker on line 1)";
    return false;
  }
  enum class Owner { None, Class, Wrap, Method, Stub };
  Owner owner = Owner::None;
  OtiClass* klass = nullptr;
  OtiSource* source = nullptr;  // where the next @SLI@ goes
  auto fail = [&](const Section& s, const std::string& what) {
    error = name + ":" + std::to_string(s.line) + ": " + what;
    return false;
  };
  for (const Section& s : sections) {
    const std::string& t = s.tag;
    if (t == "DLI") continue;
    if (t == "CLS" || t == "CSS") {
      into.classes.push_back(OtiClass());
      klass = &into.classes.back();
      klass->single = t == "CSS";
      klass->signature = signature_of(s.content);
      if (klass->signature.empty()) return fail(s, "a class without a name");
      owner = Owner::Class;
      source = &klass->source;
    } else if (t == "SLI") {
      if (!source || !source_of(s.content, *source)) return fail(s, "a source line out of place or not \"file:line\"");
      source = nullptr;
    } else if (t == "CSU") {
      const std::string v = trim(s.content);
      const size_t blank = v.find(' ');
      if (!klass || owner != Owner::Class || blank == std::string::npos ||
          !hex_value(v.substr(0, blank), klass->checkSum) || !hex_value(trim(v.substr(blank)), klass->checkXor))
        return fail(s, "a checksum pair out of place or not \"0x... 0x...\"");
    } else if (t == "CID") {
      if (!klass || owner != Owner::Class || !hex_value(trim(s.content), klass->id))
        return fail(s, "a class id out of place or not \"0x...\"");
    } else if (t == "INV") {
      if (!klass) return fail(s, "an invariant outside a class");
      klass->invariants.push_back(s.content);
      owner = Owner::Class;
    } else if (t == "WRP") {
      if (!klass) return fail(s, "a wrapped method outside a class");
      klass->wraps.push_back(OtiWrap());
      klass->wraps.back().signature = signature_of(s.content);
      if (klass->wraps.back().signature.empty()) return fail(s, "a wrapped method without a signature");
      source = &klass->wraps.back().source;
      owner = Owner::Wrap;
    } else if (t == "PRE" || t == "POS") {
      const bool pre = t == "PRE";
      if (owner == Owner::Wrap) {
        (pre ? klass->wraps.back().pre : klass->wraps.back().post).push_back(s.content);
      } else if (owner == Owner::Stub) {
        std::string& code = pre ? into.stubs.back().entry : into.stubs.back().exit;
        if (!code.empty()) return fail(s, std::string("a second ") + (pre ? "entry" : "exit") + " section of a stub");
        code = s.content;
      } else {
        return fail(s, "a condition outside a wrapped method or stub");
      }
    } else if (t == "SCF" || t == "SCB" || t == "SCK") {
      if (!klass) return fail(s, "a state chart outside a class");
      std::string& code = t == "SCF" ? klass->stateTables : t == "SCB" ? klass->stateEvaluation : klass->stateConditions;
      if (!code.empty()) return fail(s, "a second @" + t + "@ section in a class");
      code = s.content;
      owner = Owner::Class;
    } else if (t == "MTH") {
      klass = nullptr;
      into.methods.push_back(OtiMethod());
      into.methods.back().signature = signature_of(s.content);
      if (into.methods.back().signature.empty()) return fail(s, "a checked method without a signature");
      source = &into.methods.back().source;
      owner = Owner::Method;
    } else if (t == "CHK") {
      if (owner != Owner::Method) return fail(s, "a counter outside a checked method");
      const std::string counter = trim(s.content);
      for (char c : counter)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return fail(s, "a counter that is not a name");
      if (counter.empty()) return fail(s, "a checked method without a counter");
      into.methods.back().counter = counter;
    } else if (t == "STB") {
      klass = nullptr;
      into.stubs.push_back(OtiStub());
      into.stubs.back().signature = signature_of(s.content);
      if (into.stubs.back().signature.empty()) return fail(s, "a stub without a signature");
      source = &into.stubs.back().source;
      owner = Owner::Stub;
    } else {
      return fail(s, "unknown section @" + t + "@");
    }
  }
  for (const OtiClass& c : into.classes) {
    const int parts = !c.stateTables.empty() + !c.stateEvaluation.empty() + !c.stateConditions.empty();
    if (parts != 0 && parts != 3) {
      error = name + ": the state chart of " + c.signature + " lacks one of @SCF@, @SCB@ and @SCK@";
      return false;
    }
  }
  for (const OtiMethod& m : into.methods)
    if (m.counter.empty()) {
      error = name + ": the checked method " + m.signature + " has no counter (@CHK@)";
      return false;
    }
  return true;
}

}  // namespace cxxi
