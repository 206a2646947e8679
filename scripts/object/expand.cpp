// Expansion of test classes and the substitution of parameters in texts.
#include "scripts/object/expand.h"

#include <set>
#include <string>
#include <utility>

#include "scripts/object/checker.h"
#include "scripts/object/errors.h"
#include "scripts/object/outputs.h"

namespace {

const char* where_of(const FiNode* node) { return node->where ? node->where->c_str() : nullptr; }

bool is_word_byte(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool native_fragment(int kind) { return kind >= TK_NATIVE_LINE && kind <= TK_JAVA_BLOCK; }

// The word that names a kind in message 46, or null for a kind that is not copied.
const char* copy_word(int kind) {
  switch (kind) {
    case TK_TEST_CLASS: return "TEST CLASS";
    case TK_TEST_SUITE: return "TEST SUITE";
    case TK_TEST_CASE: return "TEST CASE";
    case TK_CHECK_EXCEPTION: return "CHECK EXCEPTION";
    case TK_CHECK_PROPERTY: return "CHECK PROPERTY";
    case TK_CHECK_STUB: return "CHECK STUB";
    case TK_CHECK_METHOD: return "CHECK METHOD";
    case TK_CHECK: return "CHECK";
    case TK_ON_ERROR: return "ON ERROR";
    case TK_PRINT: return "PRINT";
    case TK_CALL: return "CALL";
    case TK_PROC: return "PROC";
    case TK_RUN: return "RUN";
    case FI_RUN_ELEMENT: return "RUN ELEMENT";
    case TK_REQUIRE: return "REQUIRE EXPRESSION";
    case TK_ENSURE: return "ENSURE EXPRESSION";
    case TK_PROLOGUE: return "PROLOGUE";
    case TK_EPILOGUE: return "EPILOGUE";
    case TK_ELLIPSIS: return "THREE POINTS";
    case TK_NATIVE_EXPR: return "EXPRESSION";
    case TK_COMMENT_LINE: case TK_COMMENT_BLOCK: return "COMMENT";
    case TK_PROPERTY: return "PROPERTY";
    case TK_STUB: return "STUB";
    default: return native_fragment(kind) ? "NATIVE" : nullptr;
  }
}

// The record of a copy: references and argument lists are copies of their
// own (so that a substitution in the copy leaves the source as it was),
// parameter lists are shared, resolved slots start empty.
FiData copy_record(const FiNode* source) {
  return std::visit(
      [](const auto& r) -> FiData {
        using R = std::decay_t<decltype(r)>;
        if constexpr (std::is_same_v<R, std::unique_ptr<FiStubRec>>) {
          auto stub = std::make_unique<FiStubRec>();
          if (r) {
            stub->signature = r->signature;
            stub->flag = r->flag;
          }
          return FiData(std::move(stub));
        } else {
          R copy = r;
          if constexpr (std::is_same_v<R, FiTestClassRec>) {
            copy.base = exp_copy_name_refs(r.base);
            copy.baseNode = nullptr;
          } else if constexpr (std::is_same_v<R, FiCheckPropertyRec>) {
            copy.ref = exp_copy_name_refs(r.ref);
            copy.args = copy.ref ? copy.ref->arguments : fi_copy_words(r.args);
            copy.property = nullptr;
          } else if constexpr (std::is_same_v<R, FiCheckStubRec>) {
            copy.stub = nullptr;
          } else if constexpr (std::is_same_v<R, FiOnErrorRec>) {
            copy.bypassNode = nullptr;
          } else if constexpr (std::is_same_v<R, FiCallRec>) {
            copy.ref = exp_copy_name_refs(r.ref);
            copy.args = copy.ref ? copy.ref->arguments : fi_copy_words(r.args);
            copy.proc = nullptr;
          } else if constexpr (std::is_same_v<R, FiRunElementRec>) {
            copy.path = exp_copy_name_refs(r.path);
            copy.target = nullptr;
          }
          return FiData(std::move(copy));
        }
      },
      source->data);
}

}  // namespace

FiNameRef* exp_copy_name_refs(const FiNameRef* list) {
  FiNameRef* head = nullptr;
  for (const FiNameRef* part = list; part; part = part->next)
    head = fi_append_name_ref(head, part->name, fi_copy_words(part->arguments));
  return head;
}

FiNode* exp_copy_node(FiNode* parent, FiNode* source) {
  const char* word = copy_word(source->kind);
  if (!word) {
    ot_report(48, where_of(source), source->line, ot_text(source->name));
    return nullptr;
  }
  FiNode* copy = fi_new_node(parent, source->kind, source->name, source->dir, source->baseName,
                             source->firstLine, source->lastLine, source->firstColumn,
                             source->lastColumn, source->line, source->depth);
  if (!copy) {
    ot_report(46, where_of(source), source->line, word, ot_text(source->name));
    return nullptr;
  }
  copy->data = copy_record(source);
  // PRINT arguments are rewritten by substitutions: a list of the copy's own.
  if (source->kind == TK_PRINT)
    if (auto* value = fi_rec<FiValueRec>(copy)) value->words = fi_copy_words(value->words);
  copy->id = source->id;
  copy->fileNo = source->fileNo;
  copy->where = source->where;
  return copy;
}

FiNode* exp_copy_subtree(FiNode* parent, FiNode* source) {
  FiNode* copy = exp_copy_node(parent, source);
  if (!copy) return nullptr;
  for (FiNode* child = source->firstChild; child; child = child->next)
    if (!exp_copy_subtree(copy, child)) return nullptr;
  return copy;
}

SubstPair* exp_subst_pairs(const FiWord* arguments, SubstPair* list) {
  SubstPair* last = list;
  while (last && last->next) last = last->next;
  for (const FiWord* a = arguments; a; a = a->next) {
    if (!a->param) continue;
    auto* pair = new SubstPair;
    pair->formal = a->param;
    pair->actual = a->text;
    if (last)
      last->next = pair;
    else
      list = pair;
    last = pair;
  }
  return list;
}

SubstPair* exp_build_substitution(const FiNameRef* base_refs, SubstPair* list) {
  for (const FiNameRef* part = base_refs; part; part = part->next)
    list = exp_subst_pairs(part->arguments, list);
  return list;
}

void exp_free_pairs(SubstPair* list) {
  while (list) {
    SubstPair* next = list->next;
    delete list;
    list = next;
  }
}

FiText exp_replace_word(FiText text, FiText formal, FiText actual) {
  if (!text || !formal || formal->empty()) return text;
  const std::string& in = *text;
  const std::string& f = *formal;
  if (in.find(f) == std::string::npos) return text;
  enum { Normal, String, Character, Block, Line } state = Normal;
  std::string out;
  out.reserve(in.size() + 64);
  bool replaced = false;
  for (size_t i = 0; i < in.size();) {
    const char c = in[i];
    if (c == '\\') {
      out += c;
      if (i + 1 < in.size()) out += in[i + 1];
      i += 2;
      continue;
    }
    switch (state) {
      case Normal:
        if (c == '"') state = String;
        else if (c == '\'') state = Character;
        else if (c == '/' && i + 1 < in.size() && in[i + 1] == '*') {
          out += "/*";
          i += 2;
          state = Block;
          continue;
        } else if (c == '/' && i + 1 < in.size() && in[i + 1] == '/') {
          out += "//";
          i += 2;
          state = Line;
          continue;
        } else if (c == f[0] && in.compare(i, f.size(), f) == 0 &&
                   (i == 0 || !is_word_byte(static_cast<unsigned char>(in[i - 1]))) &&
                   (i + f.size() >= in.size() ||
                    !is_word_byte(static_cast<unsigned char>(in[i + f.size()])))) {
          out += ot_text(actual);
          i += f.size();
          replaced = true;
          continue;
        }
        break;
      case String:
        if (c == '"') state = Normal;
        break;
      case Character:
        if (c == '\'') state = Normal;
        break;
      case Block:
        if (c == '*' && i + 1 < in.size() && in[i + 1] == '/') {
          out += "*/";
          i += 2;
          state = Normal;
          continue;
        }
        break;
      case Line:
        if (c == '\n') state = Normal;
        break;
    }
    out += c;
    ++i;
  }
  if (!replaced) return text;
  return text_pool_intern(out);
}

FiText exp_substitute_text(FiText text, const SubstPair* pairs) {
  for (const SubstPair* p = pairs; p && text; p = p->next)
    if (p->blocked == 0) text = exp_replace_word(text, p->formal, p->actual);
  return text;
}

int exp_substitute_words(FiWord* list, SubstPair* pairs) {
  for (FiWord* w = list; w; w = w->next) w->text = exp_substitute_text(w->text, pairs);
  return 0;
}

int exp_substitute_refs(FiNameRef* list, SubstPair* pairs) {
  for (FiNameRef* part = list; part; part = part->next) exp_substitute_words(part->arguments, pairs);
  return 0;
}

SubstBlock* exp_block_pairs(const FiWord* parameters, SubstPair* pairs) {
  SubstBlock* blocks = nullptr;
  for (SubstPair* p = pairs; p; p = p->next)
    for (const FiWord* w = parameters; w; w = w->next)
      if (w->text == p->formal) {
        ++p->blocked;
        blocks = new SubstBlock{p, blocks};
      }
  return blocks;
}

void exp_unblock_pairs(SubstBlock* blocks) {
  while (blocks) {
    SubstBlock* next = blocks->next;
    --blocks->pair->blocked;
    delete blocks;
    blocks = next;
  }
}

int exp_substitute_tree(FiNode* node, SubstPair* pairs) {
  SubstBlock* blocks = nullptr;
  switch (node->kind) {
    case TK_NATIVE_EXPR:
    case TK_REQUIRE:
    case TK_ENSURE:
      node->name = exp_substitute_text(node->name, pairs);
      break;
    case TK_CHECK:
      if (auto* check = fi_rec<FiCheckRec>(node)) check->expr = exp_substitute_text(check->expr, pairs);
      break;
    case TK_CALL:
      if (auto* call = fi_rec<FiCallRec>(node)) {
        exp_substitute_refs(call->ref, pairs);
        if (!call->ref) exp_substitute_words(call->args, pairs);
      }
      break;
    case TK_CHECK_PROPERTY:
      if (auto* check = fi_rec<FiCheckPropertyRec>(node)) {
        exp_substitute_refs(check->ref, pairs);
        if (!check->ref) exp_substitute_words(check->args, pairs);
      }
      break;
    case FI_RUN_ELEMENT:
      if (auto* element = fi_rec<FiRunElementRec>(node)) exp_substitute_refs(element->path, pairs);
      break;
    case TK_PRINT:
      if (auto* value = fi_rec<FiValueRec>(node)) exp_substitute_words(value->words, pairs);
      break;
    case TK_TEST_CLASS:
      if (auto* klass = fi_rec<FiTestClassRec>(node)) blocks = exp_block_pairs(klass->params, pairs);
      break;
    case TK_PROC:
    case TK_PROPERTY:
      if (auto* value = fi_rec<FiValueRec>(node)) blocks = exp_block_pairs(value->words, pairs);
      break;
    default:
      if (native_fragment(node->kind)) node->name = exp_substitute_text(node->name, pairs);
      break;
  }
  int status = 0;
  for (FiNode* child = node->firstChild; child && status == 0; child = child->next)
    status = exp_substitute_tree(child, pairs);
  exp_unblock_pairs(blocks);
  return status;
}

int exp_inherit_members(FiNode* derived, FiNode* base) {
  auto* klass = fi_rec<FiTestClassRec>(derived);
  SubstPair* pairs = exp_build_substitution(klass ? klass->base : nullptr, nullptr);
  // The members the derived class has, its own and those copied so far.
  std::set<std::pair<int, FiText>> defined;
  for (FiNode* child = derived->firstChild; child; child = child->next)
    defined.insert({child->kind, child->name});
  int status = 0;
  for (FiNode* member = base->firstChild; member && status == 0; member = member->next) {
    if (defined.count({member->kind, member->name})) continue;
    FiNode* copy = exp_copy_subtree(derived, member);
    if (!copy) {
      status = -1;
      break;
    }
    defined.insert({copy->kind, copy->name});
    if (pairs) status = exp_substitute_tree(copy, pairs);
  }
  exp_free_pairs(pairs);
  return status;
}

int exp_expand(FiNode* node) {
  if (!node) return 0;
  if (node->kind == TK_TEST_CLASS) {
    auto* klass = fi_rec<FiTestClassRec>(node);
    if (klass && klass->baseNode) {
      FiNode* base = chk_resolve_base(node, klass->base);
      if (!base) {
        klass->base = nullptr;
        return -1;
      }
      if (exp_expand(base) != 0 || exp_inherit_members(node, base) != 0) return -1;
      klass->base = nullptr;
      klass->baseNode = nullptr;
    }
  }
  for (FiNode* child = node->firstChild; child; child = child->next)
    if (exp_expand(child) != 0) return -1;
  return 0;
}
