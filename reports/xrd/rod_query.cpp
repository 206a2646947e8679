// Questions asked of a result tree: verdicts, counts and value texts.
#include "reports/xrd/rod.h"

#include <algorithm>
#include <cstdlib>

namespace {

bool failed_verdict(const RodText& verdict) {
  return verdict && !verdict->empty() && verdict->front() == 'I';
}

template <class List>
bool all_pass(const List& list) {
  return std::all_of(list.begin(), list.end(), [](const auto& item) { return rod_passed(item); });
}

}  // namespace

bool rod_passed(const RodVariable& v) {
  return !failed_verdict(v.verdict);
}

bool rod_passed(const RodCall& c) {
  return all_pass(c.parameters);
}

bool rod_passed(const RodStub& s) {
  return !failed_verdict(s.verdict) && all_pass(s.calls);
}

bool rod_passed(const RodEnvironment& e) {
  return all_pass(e.variables);
}

bool rod_passed(const RodElement& e) {
  return all_pass(e.environments) && all_pass(e.variables) && all_pass(e.stubs);
}

bool rod_passed(const RodTest& t) {
  return !failed_verdict(t.verdict) && !t.test_abort && !t.service_abort && all_pass(t.elements);
}

bool rod_passed(const RodService& s) {
  return !failed_verdict(s.verdict) && all_pass(s.tests);
}

bool rod_passed(const RodReport& r) {
  return all_pass(r.services);
}

int rod_test_count(const RodService& s) {
  return static_cast<int>(s.tests.size());
}

int rod_passed_count(const RodService& s) {
  return static_cast<int>(std::count_if(s.tests.begin(), s.tests.end(), [](const RodTest& t) { return rod_passed(t); }));
}

int rod_failed_count(const RodService& s) {
  return rod_test_count(s) - rod_passed_count(s);
}

namespace {

template <class F>
int sum_over_services(const RodReport& r, F count) {
  int total = 0;
  for (const RodService& s : r.services) total += count(s);
  return total;
}

}  // namespace

int rod_test_count(const RodReport& r) {
  return sum_over_services(r, [](const RodService& s) { return rod_test_count(s); });
}

int rod_passed_count(const RodReport& r) {
  return sum_over_services(r, [](const RodService& s) { return rod_passed_count(s); });
}

int rod_failed_count(const RodReport& r) {
  return sum_over_services(r, [](const RodService& s) { return rod_failed_count(s); });
}

const std::string& rod_stub_count(const RodText& count) {
  static const std::string zero = "0";
  return count ? *count : zero;
}

int rod_int(const RodText& text) {
  return text ? std::atoi(text->c_str()) : 0;
}

std::string rod_unescape(const RodText& text) {
  if (!text) return std::string();
  const std::string& in = *text;
  if (in.size() >= 5096) return in;
  std::string out;
  out.reserve(in.size());
  auto digit = [&](std::size_t i) { return i < in.size() && in[i] >= '0' && in[i] <= '9'; };
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (in[i] == '\\' && i + 1 < in.size() && in[i + 1] == '\\') {
      out += "\\\\";
      ++i;
    } else if (in[i] == '\\' && digit(i + 1) && digit(i + 2) && digit(i + 3)) {
      const int code = (64 * (in[i + 1] - '0') + 8 * (in[i + 2] - '0') + (in[i + 3] - '0')) % 256;
      if (code >= 32) {
        out += static_cast<char>(code);
        i += 3;
      } else {
        out += in[i];
      }
    } else {
      out += in[i];
    }
  }
  return out;
}
