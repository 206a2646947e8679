// Bracketed value lists, name lists and the global line list.
#include "foundation/files_lists.h"

#include "foundation/files_messages.h"
#include "foundation/textlib.h"

namespace {
[[maybe_unused]] const char ident[] = "@(#) Kolvane foundation lists 1.0";

// The node after which `name` belongs in an ordered list (null: at the
// head), and whether that node holds the name itself.
NameListNode* ordered_place(std::string_view name, NameListNode* list, bool& equal) {
  NameListNode* before = nullptr;
  for (NameListNode* node = list; node && ribbon_compare_global(node->name, name) >= 0;
       node = node->next)
    before = node;
  equal = before && ribbon_compare_global(before->name, name) == 0;
  return before;
}

void append_node(NameListNode*& head, RibbonEntry* entry) {
  NameListNode** link = &head;
  while (*link) link = &(*link)->next;
  *link = new NameListNode{entry, 0, nullptr};
}

struct LineList {
  LineListEntry* head = nullptr;
  LineListEntry* tail = nullptr;
  LineListEntry* cursor = nullptr;
};

LineList& lines() {
  static LineList list;
  return list;
}
}  // namespace

ListValue* list_parse(std::string_view text, int language) {
  auto* list = new ListValue;
  std::string trimmed;
  str_trim(text, trimmed);
  if (trimmed.size() < 2 || trimmed.front() != '[' || trimmed.back() != ']') {
    list->elements.push_back(trimmed);
    list->count = -1;
    return list;
  }
  std::string rest = trimmed.substr(1, trimmed.size() - 2);
  // Each split takes the element before the first top-level comma; a comma
  // at the end stands for one more, empty element.
  for (;;) {
    std::string source, head, tail;
    str_trim(rest, source);
    str_split_top_level(source, ",", head, tail, language);
    list->elements.push_back(head);
    bool comma_found = !tail.empty() || (!source.empty() && source.back() == ',' &&
                                         head.size() < source.size());
    if (!comma_found) break;
    rest = tail;
  }
  list->count = int(list->elements.size());
  return list;
}

int list_item(const ListValue* list, int n, std::string& text) {
  if (!list) err_internal_text("ERRINTFCT", "NEW_ELEMENT");
  if (list->count < 0) {
    text = list->elements.empty() ? std::string() : list->elements.front();
    return 1;
  }
  int result = 1;
  if (n < 1) n = 1;
  if (list->count < n) {
    std::string all = "[";
    for (std::size_t i = 0; i < list->elements.size(); ++i) {
      if (i) all += ",";
      all += list->elements[i];
    }
    all += "]";
    err_error_text("ELEMLISTE", all);
    result = 0;
    n = list->count;
  }
  str_trim(list->elements[std::size_t(n - 1)], text);
  return result;
}

void list_free(ListValue*& list) {
  delete list;
  list = nullptr;
}

void name_list_insert(std::string_view name, NameListNode*& head) {
  bool equal;
  NameListNode* before = ordered_place(name, head, equal);
  if (equal) return;
  NameListNode*& link = before ? before->next : head;
  link = new NameListNode{ribbon_intern_global(name), 0, link};
}

void name_list_append(std::string_view name, NameListNode*& head) {
  append_node(head, ribbon_intern_global(name));
}

void name_list_append_in(std::string_view name, NameListNode*& head, Ribbon*& ribbon) {
  append_node(head, ribbon_intern(name, ribbon));
}

bool name_list_mark(std::string_view name, NameListNode* list) {
  bool equal;
  NameListNode* before = ordered_place(name, list, equal);
  if (equal) before->used = 1;
  return equal;
}

bool name_list_has(std::string_view name, const NameListNode* list) {
  for (; list; list = list->next)
    if (ribbon_compare_global(list->name, name) == 0) return true;
  return false;
}

bool name_list_report_unused(const NameListNode* list,
                             const std::function<void(const char*, std::string_view)>& reporter,
                             const char* code) {
  bool all_used = true;
  std::string text;
  for (; list; list = list->next)
    if (!list->used) {
      all_used = false;
      ribbon_text(list->name, text);
      reporter(code, text);
    }
  return all_used;
}

void name_list_foreach(const NameListNode* list,
                       const std::function<void(const std::string&)>& function) {
  std::string text;
  for (; list; list = list->next) {
    ribbon_text(list->name, text);
    function(text);
  }
}

void name_list_free(NameListNode*& head) {
  while (head) {
    NameListNode* next = head->next;
    delete head;
    head = next;
  }
}

LineListEntry* line_list_add(std::string_view text) {
  LineList& l = lines();
  auto* entry = new LineListEntry{std::string(text), 1, nullptr};
  (l.tail ? l.tail->next : l.head) = entry;
  l.tail = entry;
  return entry;
}

LineListEntry* line_list_next() {
  LineList& l = lines();
  l.cursor = l.cursor ? l.cursor->next : l.head;
  return l.cursor;
}

void line_list_rewind() { lines().cursor = nullptr; }

void line_list_clear() {
  LineList& l = lines();
  while (l.head) {
    LineListEntry* next = l.head->next;
    delete l.head;
    l.head = next;
  }
  l.tail = l.cursor = nullptr;
}

bool line_list_contains(std::string_view text) {
  for (LineListEntry* e = lines().head; e; e = e->next)
    if (e->text == text) return true;
  return false;
}
