// The actions of dvsload's grammar: each builds the elements of one rule
// and takes over the texts and lists it is given.
#pragma once

#include "reports/sysmerge/loadstate.h"

#include <string>

namespace dvsload {

// The closing line of a scenario and the elements of its body.
struct ScenarioHead {
  std::string* end_line = nullptr;
  ElementList* body = nullptr;
  ~ScenarioHead() {
    delete end_line;
    delete body;
  }
};

ElementList* empty();
ElementList* join(ElementList* a, ElementList* b);
ScenarioHead* head(std::string* end_line, ElementList* body);
ElementList* scenario(ParseState& st, ElementList* init, ScenarioHead* head, ElementList* end);
ElementList* send(ParseState& st, std::string* line);
ElementList* print(ParseState& st, std::string* line);
ElementList* procedure(std::string* line, ElementList* children);
ElementList* waittil(std::string* line, ElementList* children);
ElementList* event(ParseState& st, std::string* line);

}  // namespace dvsload
