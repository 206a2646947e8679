// The internal form of object tests: nodes, records, lists, the text pool
// and the run's context.
#include "scripts/object/form.h"

#include <deque>
#include <unordered_set>
#include <vector>

#include "scripts/object/errors.h"
#include "scripts/object/utils.h"

uint32_t fi_node_counter = 2;
int32_t fi_current_file = 1;
FiCompilation* fi_compilation = nullptr;
uint32_t fi_tree_generation = 0;

namespace {

struct PoolHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
};

// The pool: a node-based set, so the address of a pooled text never moves.
std::unordered_set<std::string, PoolHash, std::equal_to<>>& pool() {
  static std::unordered_set<std::string, PoolHash, std::equal_to<>> texts;
  return texts;
}

// Registries of every word and reference component made in the run.
std::deque<FiWord>& word_registry() {
  static std::deque<FiWord> words;
  return words;
}
std::deque<FiNameRef>& ref_registry() {
  static std::deque<FiNameRef> refs;
  return refs;
}

FiWord* append_word(FiWord*& head, FiWord*& tail, std::string_view text, int tag) {
  FiWord& word = word_registry().emplace_back();
  word.text = text_pool_intern(text);
  word.tag = tag;
  if (tail)
    tail->next = &word;
  else
    head = &word;
  tail = &word;
  return &word;
}

bool is_param_byte(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '+';
}

uint32_t pool_epoch = 0;

// Free node blocks, taken from chunks that are never given back.
struct NodeBlock {
  NodeBlock* next;
};
NodeBlock* free_nodes = nullptr;
constexpr size_t kNodesPerChunk = 1024;

// The display path of a node's script: nodes come file by file, so the
// last one answers nearly every time.
FiText node_where(FiText dir, FiText name) {
  static FiText last_dir = nullptr, last_name = nullptr, last_where = nullptr;
  static uint32_t epoch = 0;
  if (epoch != pool_epoch || dir != last_dir || name != last_name || !last_where) {
    last_dir = dir;
    last_name = name;
    last_where = display_path(dir, name);
    epoch = pool_epoch;
  }
  return last_where;
}

FiNode* typed(const FiPlace& at, int kind, FiText name) {
  return fi_new_node(at.parent, kind, name, at.dir, at.baseName, at.firstLine, at.lastLine,
                     at.firstColumn, at.lastColumn, at.line, at.depth);
}

}  // namespace

// --- Text pool. ---

void text_pool_clear() {
  pool().clear();
  ++pool_epoch;
}

uint32_t text_pool_epoch() { return pool_epoch; }

FiText text_pool_intern(std::string_view text) {
  auto& texts = pool();
  auto found = texts.find(text);
  if (found != texts.end()) return &*found;
  return &*texts.emplace(text).first;
}

void text_pool_free() {
  auto& texts = pool();
  texts.clear();
  texts.rehash(0);
  ++pool_epoch;
}

size_t text_pool_size() { return pool().size(); }

// --- Nodes. ---

void* FiNode::operator new(size_t size) {
  if (size != sizeof(FiNode)) return ::operator new(size);
  if (!free_nodes) {
    auto* chunk = static_cast<unsigned char*>(::operator new(sizeof(FiNode) * kNodesPerChunk));
    for (size_t i = kNodesPerChunk; i-- > 0;) {
      auto* block = reinterpret_cast<NodeBlock*>(chunk + i * sizeof(FiNode));
      block->next = free_nodes;
      free_nodes = block;
    }
  }
  NodeBlock* block = free_nodes;
  free_nodes = block->next;
  return block;
}

void FiNode::operator delete(void* block, size_t size) noexcept {
  if (!block) return;
  if (size != sizeof(FiNode)) {
    ::operator delete(block);
    return;
  }
  auto* freed = static_cast<NodeBlock*>(block);
  freed->next = free_nodes;
  free_nodes = freed;
}

FiNode* fi_new_script() {
  ++fi_tree_generation;
  auto* root = new FiNode;
  root->kind = FI_SCRIPT;
  root->id = 1;
  root->sid = 0;
  root->line = 1;
  return root;
}

FiNode* fi_new_node(FiNode* parent, int kind, FiText name, FiText dir, FiText baseName,
                    uint32_t firstLine, uint32_t lastLine, uint32_t firstColumn,
                    uint32_t lastColumn, uint32_t line, int32_t depth) {
  if (!parent) return nullptr;
  auto* node = new FiNode;
  node->id = node->sid = fi_node_counter++;
  node->fileNo = fi_current_file;
  node->where = node_where(dir, baseName);
  node->kind = kind;
  node->name = name;
  node->dir = dir;
  node->baseName = baseName;
  node->firstLine = firstLine;
  node->lastLine = lastLine;
  node->firstColumn = firstColumn;
  node->lastColumn = lastColumn;
  node->line = line;
  node->depth = depth;
  node->parent = parent;
  node->prev = parent->lastChild;
  if (parent->lastChild)
    parent->lastChild->next = node;
  else
    parent->firstChild = node;
  parent->lastChild = node;
  return node;
}

FiNode* fi_new_plain(const FiPlace& at, int kind, FiText name) { return typed(at, kind, name); }

FiNode* fi_new_check_stub(const FiPlace& at, FiText name) {
  FiNode* node = typed(at, TK_CHECK_STUB, name);
  if (node) node->data = FiCheckStubRec{};
  return node;
}

FiNode* fi_new_uml_state(const FiPlace& at, FiText name) {
  FiNode* node = typed(at, TK_STATE, name);
  if (node) node->data = FiUmlStateRec{};
  return node;
}

FiNode* fi_new_on_error(const FiPlace& at, FiText name) {
  FiNode* node = typed(at, TK_ON_ERROR, name);
  if (node) node->data = FiOnErrorRec{};
  return node;
}

FiNode* fi_new_with_value(const FiPlace& at, int kind, FiText name, FiWord* words) {
  FiNode* node = typed(at, kind, name);
  if (node) node->data = FiValueRec{words};
  return node;
}

FiNode* fi_new_test_class(const FiPlace& at, FiText name, FiWord* params, FiNameRef* base) {
  FiNode* node = typed(at, TK_TEST_CLASS, name);
  if (node) node->data = FiTestClassRec{params, base, nullptr};
  return node;
}

FiNode* fi_new_call(const FiPlace& at, FiText name, FiNameRef* ref, FiWord* args) {
  FiNode* node = typed(at, TK_CALL, name);
  if (node) node->data = FiCallRec{ref, args, nullptr};
  return node;
}

FiNode* fi_new_check_property(const FiPlace& at, FiText label, FiText name, FiNameRef* ref,
                              FiWord* args, const FiSpan& check) {
  FiNode* node = typed(at, TK_CHECK_PROPERTY, name);
  if (node)
    node->data = FiCheckPropertyRec{ref,
                                    args,
                                    label,
                                    nullptr,
                                    check.firstLine,
                                    check.lastLine,
                                    check.firstColumn,
                                    check.lastColumn};
  return node;
}

FiNode* fi_new_check(const FiPlace& at, FiText label, FiText expr, const FiSpan& check) {
  FiNode* node = typed(at, TK_CHECK, nullptr);
  if (node)
    node->data = FiCheckRec{label, expr, check.firstLine, check.lastLine, check.firstColumn,
                            check.lastColumn};
  return node;
}

FiNode* fi_new_condition(const FiPlace& at, int kind, FiText expr, const FiSpan& span) {
  FiNode* node = typed(at, kind, expr);
  if (node)
    node->data = FiConditionRec{span.firstLine, span.lastLine, span.firstColumn, span.lastColumn};
  return node;
}

FiNode* fi_new_invariant(const FiPlace& at, FiText expr, const FiSpan& span) {
  return fi_new_condition(at, TK_INVARIANT, expr, span);
}

FiNode* fi_new_run_element(const FiPlace& at, FiText name, FiNameRef* path) {
  FiNode* node = typed(at, FI_RUN_ELEMENT, name);
  if (node) node->data = FiRunElementRec{path, nullptr};
  return node;
}

FiNode* fi_new_transition(const FiPlace& at, FiText name, FiText fromName, FiText toName) {
  FiNode* node = typed(at, TK_TRANSITION, name);
  if (node) node->data = FiTransitionRec{fromName, toName, nullptr, nullptr};
  return node;
}

FiNode* fi_new_stub(const FiPlace& at, FiText name, FiText signature) {
  FiNode* node = typed(at, TK_STUB, name);
  if (node) {
    auto record = std::make_unique<FiStubRec>();
    record->signature = signature;
    node->data = std::move(record);
  }
  return node;
}

FiNode* fi_parent(const FiNode* node) { return node ? node->parent : nullptr; }
FiNode* fi_first_child(const FiNode* node) { return node ? node->firstChild : nullptr; }
FiNode* fi_last_child(const FiNode* node) { return node ? node->lastChild : nullptr; }
FiNode* fi_prev(const FiNode* node) { return node ? node->prev : nullptr; }
FiNode* fi_next(const FiNode* node) { return node ? node->next : nullptr; }

FiNode* fi_root(FiNode* node) {
  while (node && node->parent) node = node->parent;
  return node;
}

const char* fi_kind_name(int kind) {
  switch (kind) {
    case FI_SCRIPT: return "FI_SCRIPT";
    case TK_TEST_CLASS: return "TK_TEST_CLASS";
    case TK_TEST_SUITE: return "TK_TEST_SUITE";
    case TK_TEST_CASE: return "TK_TEST_CASE";
    case TK_SINGLE_CLASS: return "TK_SINGLE_CLASS";
    case TK_CLASS: return "TK_CLASS";
    case TK_CHECK_EXCEPTION: return "TK_CHECK_EXCEPTION";
    case TK_CHECK_PROPERTY: return "TK_CHECK_PROPERTY";
    case TK_CHECK_STUB: return "TK_CHECK_STUB";
    case TK_CHECK_METHOD: return "TK_CHECK_METHOD";
    case TK_ON_ERROR: return "TK_ON_ERROR";
    case TK_PRINT: return "TK_PRINT";
    case TK_CALL: return "TK_CALL";
    case TK_ENSURE: return "TK_ENSURE";
    case TK_INVARIANT: return "TK_INVARIANT";
    case TK_PROC: return "TK_PROC";
    case TK_REQUIRE: return "TK_REQUIRE";
    case TK_WRAP: return "TK_WRAP";
    case TK_RUN: return "TK_RUN";
    case TK_INCLUDE: return "TK_INCLUDE";
    case FI_RUN_ELEMENT: return "FI_RUN_ELEMENT";
    case TK_PROLOGUE: return "TK_PROLOGUE";
    case TK_EPILOGUE: return "TK_EPILOGUE";
    case TK_STATE: return "TK_STATE";
    case TK_TRANSITION: return "TK_TRANSITION";
    case TK_ELLIPSIS: return "TK_ELLIPSIS";
    case TK_NATIVE_EXPR: return "TK_NATIVE_EXPR";
    case TK_COMMENT_LINE: return "TK_COMMENT_LINE";
    case TK_COMMENT_BLOCK: return "TK_COMMENT_BLOCK";
    case TK_NATIVE_LINE: return "TK_NATIVE_LINE";
    case TK_NATIVE_BLOCK: return "TK_NATIVE_BLOCK";
    case TK_CPP_LINE: return "TK_CPP_LINE";
    case TK_CPP_BLOCK: return "TK_CPP_BLOCK";
    case TK_JAVA_LINE: return "TK_JAVA_LINE";
    case TK_JAVA_BLOCK: return "TK_JAVA_BLOCK";
    case TK_CHECK: return "TK_CHECK";
    case TK_PROPERTY: return "TK_PROPERTY";
    case TK_STUB: return "TK_STUB";
    default: return nullptr;
  }
}

bool fi_known_kind(int kind) { return fi_kind_name(kind) != nullptr; }

void fi_free_tree(FiNode* node) {
  while (node) {
    FiNode* following = node->next;
    fi_free_tree(node->firstChild);
    if (!fi_known_kind(node->kind))
      ot_report(48, node->where ? node->where->c_str() : nullptr, node->line,
                node->name ? *node->name : std::string());
    if (node->kind == TK_STUB) fi_free_stub_texts(node);
    delete node;
    node = following;
  }
}

// --- Lists and texts. ---

FiNameRef* fi_append_name_ref(FiNameRef* head, FiText name, FiWord* arguments) {
  FiNameRef& ref = ref_registry().emplace_back();
  ref.name = name;
  ref.arguments = arguments;
  if (!head) return &ref;
  FiNameRef* last = head;
  while (last->next) last = last->next;
  last->next = &ref;
  return head;
}

FiNameRef* fi_name_ref_next(const FiNameRef* ref) { return ref ? ref->next : nullptr; }
FiWord* fi_word_next(const FiWord* word) { return word ? word->next : nullptr; }

void fi_write_dotted(std::string& buffer, const FiNameRef* ref) {
  for (const FiNameRef* part = ref; part; part = part->next) {
    if (part != ref) buffer += '.';
    if (part->name) buffer += *part->name;
  }
}

FiWord* fi_copy_words(const FiWord* words) {
  FiWord* head = nullptr;
  FiWord* tail = nullptr;
  for (const FiWord* w = words; w; w = w->next) {
    FiWord& word = word_registry().emplace_back();
    word.text = w->text;
    word.tag = w->tag;
    word.param = w->param;
    if (tail)
      tail->next = &word;
    else
      head = &word;
    tail = &word;
  }
  return head;
}

FiWord* fi_split_words(std::string_view text) {
  FiWord* head = nullptr;
  FiWord* tail = nullptr;
  std::string element;
  bool word_seen = false;   // the element holds a word
  bool word_ended = false;  // white space followed that word
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == ',') {
      append_word(head, tail, element, FI_WORD_PARAM);
      element.clear();
      word_seen = word_ended = false;
      continue;
    }
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      if (word_seen) word_ended = true;
      continue;
    }
    if (!is_param_byte(c) || word_ended) return nullptr;
    element.push_back(char(c));
    word_seen = true;
  }
  return head;
}

FiWord* fi_split_arguments(std::string_view text) {
  FiWord* head = nullptr;
  FiWord* tail = nullptr;
  std::string argument;
  long parens = 0, angles = 0, doubles = 0, singles = 0;
  bool escape = false;
  std::vector<std::string> ended;
  for (char c : text) {
    if (escape) {
      escape = false;
      argument.push_back(c);
      continue;
    }
    if (c == '\\') {
      escape = true;
      argument.push_back(c);
      continue;
    }
    if (c == '"' && singles % 2 == 0) ++doubles;
    else if (c == '\'' && doubles % 2 == 0) ++singles;
    else if (doubles % 2 == 0 && singles % 2 == 0) {
      if (c == '(') ++parens;
      else if (c == ')') --parens;
      else if (c == '<') ++angles;
      else if (c == '>') --angles;
      else if (c == ',' && parens == 0 && angles == 0) {
        ended.push_back(std::move(argument));
        argument.clear();
        continue;
      }
    }
    argument.push_back(c);
  }
  if (parens != 0 || angles != 0 || doubles % 2 != 0 || singles % 2 != 0 || escape) return nullptr;
  ended.push_back(std::move(argument));
  for (const std::string& one : ended) append_word(head, tail, one, FI_WORD_ARG);
  return head;
}

void fi_free_name_refs() { ref_registry().clear(); }
void fi_free_words() { word_registry().clear(); }
size_t fi_word_count() { return word_registry().size(); }
size_t fi_name_ref_count() { return ref_registry().size(); }

FiCell* fi_list_append(FiCell* list, const void* value) {
  auto* cell = new FiCell{value, nullptr};
  if (list) {
    while (list->next) list = list->next;
    list->next = cell;
  }
  return cell;
}

void fi_list_free(FiCell* first) {
  while (first) {
    FiCell* next = first->next;
    delete first;
    first = next;
  }
}

FiCell* fi_append_string(FiCell* head, std::string_view text) {
  FiText pooled = text_pool_intern(text);
  if (!pooled) return nullptr;
  FiCell* cell = fi_list_append(head, pooled);
  return head ? head : cell;
}

std::string* fi_append_text(std::string* buffer, std::string_view text) {
  if (!buffer) return nullptr;
  buffer->append(text);
  return buffer;
}

void fi_free_stub_texts(FiNode* stub) {
  if (auto* record = fi_rec<FiStubRec>(stub)) {
    std::string().swap(record->text1);
    std::string().swap(record->text2);
    std::string().swap(record->text3);
  }
}

// --- Files and context. ---

FiSourceFile* fi_add_source_file(FiSourceFile* head, int32_t fileNo, FiText dir, FiText baseName,
                                 int32_t stamp) {
  if (!baseName) return nullptr;
  FiText tsf = numbered_name(*baseName, fileNo, ".tsf");
  FiText ots = numbered_name(*baseName, fileNo, ".ots");
  if (!tsf || !ots) return nullptr;
  auto* file = new FiSourceFile;
  file->tsfName = tsf;
  file->otsName = ots;
  file->fileNo = fileNo;
  file->baseName = baseName;
  file->dir = dir;
  file->stamp = stamp;
  if (!head) return file;
  FiSourceFile* last = head;
  while (last->next) last = last->next;
  last->next = file;
  return head;
}

FiSourceFile* fi_find_source_file(int32_t fileNo) {
  for (FiSourceFile* file = fi_compilation ? fi_compilation->files : nullptr; file;
       file = file->next)
    if (file->fileNo == fileNo) return file;
  return nullptr;
}

FiCompilation* fi_new_compilation() {
  const std::string dir = path_current_dir();
  if (dir.empty()) return nullptr;
  auto* context = new FiCompilation;
  context->currentDir = text_pool_intern(dir);
  context->targetDir = env_pooled("DVLTGT");
  return context;
}

void fi_free_compilation(FiCompilation* context) {
  if (!context) return;
  fi_list_free(context->sources);
  for (FiSourceFile* file = context->files; file;) {
    FiSourceFile* next = file->next;
    delete file;
    file = next;
  }
  if (fi_compilation == context) fi_compilation = nullptr;
  delete context;
}
