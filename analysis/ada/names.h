// Interned names: equal texts give the same record, compared by identity.
#pragma once

#include <string>

struct fe_name {
  std::string text;
};

// The record of a text, made on first use; never null.
fe_name* fe_name_intern(const std::string& text);
// The text of a name; "" for null.
const char* fe_name_text(const fe_name* name);
