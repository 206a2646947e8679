// Bracketed value lists, name lists interned in a ribbon, and the global
// line list of the script tools.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/ribbon.h"

// A parsed value list "[a, b, c]", or a plain text (count -1).
struct ListValue {
  std::vector<std::string> elements;  // the elements as written between the commas
  int count = -1;                     // number of elements; -1 for a plain text
};

// Parses a list text with the quoting rules of `language`.
ListValue* list_parse(std::string_view text, int language);
// Element `n` (from 1), trimmed: 1, or 0 after error ELEMLISTE (the last element is given).
int list_item(const ListValue* list, int n, std::string& text);
// Frees the list and clears the pointer.
void list_free(ListValue*& list);

// A node of a name list.
struct NameListNode {
  RibbonEntry* name = nullptr;  // the name, interned in a ribbon
  int used = 0;
  NameListNode* next = nullptr;
};

// Inserts `name` in ascending order (global ribbon) unless it is there already.
void name_list_insert(std::string_view name, NameListNode*& head);
// Appends `name` (global ribbon).
void name_list_append(std::string_view name, NameListNode*& head);
// Appends `name` interned in `ribbon`.
void name_list_append_in(std::string_view name, NameListNode*& head, Ribbon*& ribbon);
// True when `name` is in the ordered list; marks it used.
bool name_list_mark(std::string_view name, NameListNode* list);
// True when `name` is in the list (global ribbon); marks nothing.
bool name_list_has(std::string_view name, const NameListNode* list);
// Calls `reporter(code, name)` for each unused name; true when there was none.
bool name_list_report_unused(const NameListNode* list,
                             const std::function<void(const char*, std::string_view)>& reporter,
                             const char* code);
// Calls `function(name)` for each node in order (global ribbon).
void name_list_foreach(const NameListNode* list, const std::function<void(const std::string&)>& function);
// Frees every node (not the interned names) and clears the head.
void name_list_free(NameListNode*& head);

// An entry of the global line list.
struct LineListEntry {
  std::string text;
  int flag = 1;
  LineListEntry* next = nullptr;
};

// Appends a copy of `text`; returns the entry.
LineListEntry* line_list_add(std::string_view text);
// Advances the cursor (to the head after a rewind); null at the end.
LineListEntry* line_list_next();
// Resets the cursor.
void line_list_rewind();
// Frees every entry.
void line_list_clear();
// True when an entry's text equals `text`.
bool line_list_contains(std::string_view text);
