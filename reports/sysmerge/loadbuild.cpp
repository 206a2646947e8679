// The actions of dvsload's grammar.
#include "reports/sysmerge/loadbuild.h"

#include <cstdio>
#include <memory>

namespace dvsload {

namespace {
constexpr int kOneFile = 1;  // elements of one file have one column

ElementList* single(std::unique_ptr<LoadElement> e) {
  auto* l = new ElementList;
  l->push_back(std::move(e));
  return l;
}

std::string time_text(const std::string& field, const ParseState& st) {
  return std::to_string(leading_number(field) + st.offset);
}
}  // namespace

ElementList* empty() { return new ElementList; }

ElementList* join(ElementList* a, ElementList* b) {
  for (auto& e : *b) a->push_back(std::move(e));
  delete b;
  return a;
}

ScenarioHead* head(std::string* end_line, ElementList* body) {
  auto* h = new ScenarioHead;
  h->end_line = end_line;
  h->body = body;
  return h;
}

ElementList* scenario(ParseState&, ElementList* init, ScenarioHead* head, ElementList* end) {
  std::unique_ptr<ElementList> i(init), e(end);
  std::unique_ptr<ScenarioHead> h(head);
  return single(make_scenario(nth_field(1, *h->end_line), nth_field(2, *h->end_line), std::move(*i),
                              std::move(*h->body), std::move(*e), 0, kOneFile));
}

ElementList* send(ParseState& st, std::string* line) {
  std::unique_ptr<std::string> l(line);
  std::string label = nth_field(1, *l);
  if (label == "?") std::fputs("Unable to find message name. Please contact your administrative.\n", stderr);
  return single(make_element(kSend, label, time_text(nth_field(4, *l), st), 0, kOneFile));
}

ElementList* print(ParseState&, std::string* line) {
  std::unique_ptr<std::string> l(line);
  return single(make_element(kPrint, nth_field(1, *l), nth_field(3, *l), 0, kOneFile));
}

ElementList* procedure(std::string* line, ElementList* children) {
  std::unique_ptr<std::string> l(line);
  std::unique_ptr<ElementList> c(children);
  return single(make_procedure(nth_field(1, *l), std::move(*c)));
}

ElementList* waittil(std::string* line, ElementList* children) {
  std::unique_ptr<std::string> l(line);
  std::unique_ptr<ElementList> c(children);
  return single(make_waittil(nth_field(1, *l), std::move(*c)));
}

ElementList* event(ParseState& st, std::string* line) {
  std::unique_ptr<std::string> l(line);
  std::string label = nth_field(2, *l);
  if (label == "?") label = nth_field(1, *l);
  return single(make_element(kMessage, label, time_text(nth_field(3, *l), st), 0, kOneFile));
}

}  // namespace dvsload
