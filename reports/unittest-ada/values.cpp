// Result value trees: made from a type of the test-data description,
// copied for each new array element, and walked by the index paths of the
// result records.
#include "reports/unittest-ada/values.h"

namespace postproada {
namespace {

// How deep types may nest, and how many nodes one tree may hold: a
// description whose types refer to themselves or multiply out must not
// exhaust the stack or the memory.
constexpr int kMaxDepth = 64;
constexpr int kMaxTreeNodes = 100000;

struct CopyBudget {
  int nodes = 0;
  bool exhausted = false;
};

ResultNode* copy_type(ResultPool& pool, const DdtDescription& ddt, const DdtNode* type, const ValueWarn& warn,
                      int depth, CopyBudget& budget) {
  if (!type) return nullptr;
  if (depth > kMaxDepth || ++budget.nodes > kMaxTreeNodes) {
    if (!budget.exhausted) warn("INTERNERR", "copy_tdc_tree_into_rio : type nesting too deep");
    budget.exhausted = true;
    return nullptr;
  }
  switch (type->kind) {
    case DDT_INTEGER:
    case DDT_FLOAT:
    case DDT_BOOLEAN:
    case DDT_CHARACTER:
    case DDT_STRING:
    case DDT_ACCESS:
    case DDT_MODULAR:
    case DDT_PRIVATE:
    case DDT_ENUMERATION: {
      ResultNode* node = pool.make(RIO_TERMINAL);
      node->type = type;
      return node;
    }
    case DDT_DERIVED: {
      ResultNode* node = copy_type(pool, ddt, ddt_type(ddt, type->parent), warn, depth + 1, budget);
      if (node) node->type = type;
      return node;
    }
    case DDT_RECORD: {
      ResultNode* node = pool.make(RIO_RECORD);
      node->type = type;
      node->variant_part = copy_type(pool, ddt, type->tagged_element, warn, depth + 1, budget);
      if (node->variant_part) node->variant_part->parent = node;
      for (const DdtNode* c = type->components; c; c = c->next) {
        if (ResultNode* child = copy_type(pool, ddt, c, warn, depth + 1, budget)) {
          child->parent = node;
          node->components.push_back(child);
        }
      }
      return node;
    }
    case DDT_ARRAY: {
      ResultNode* node = pool.make(RIO_ARRAY_DESC);
      node->type = type;
      node->dimension_count = type->dimensions;
      ResultNode* element = pool.make(RIO_ARRAY_ELEM);
      element->type = ddt_type(ddt, type->element_type);
      element->parent = node;
      element->element_value = copy_type(pool, ddt, element->type, warn, depth + 1, budget);
      if (element->element_value) element->element_value->parent = element;
      node->elements.push_back(element);
      return node;
    }
    case DDT_OPTIONAL: {
      ResultNode* node = pool.make(RIO_OPT);
      node->type = type;
      return node;
    }
    case DDT_COMPONENT: {
      ResultNode* node = copy_type(pool, ddt, ddt_type(ddt, type->component_type), warn, depth + 1, budget);
      if (node) node->type = type;
      return node;
    }
    case DDT_FREED:
    case DDT_INTEGER_VALUE:
    case DDT_REAL_VALUE:
    case DDT_TOKEN:
      warn("INTERNERR", "copy_tdc_tree_into_rio");
      return nullptr;
    default:
      if (static_cast<int>(type->kind) == 17) warn("INTERNERR", "copy_tdc_tree_into_rio");
      else warn("DEBORDCASE", "copy_tdc_tree_into_rio");
      return nullptr;
  }
}

ResultNode* copy_result(ResultPool& pool, const ResultNode* from, const ValueWarn& warn, int depth) {
  if (!from) return nullptr;
  if (depth > kMaxDepth) return nullptr;
  switch (from->kind) {
    case RIO_TERMINAL:
    case RIO_OPT: {
      ResultNode* node = pool.make(from->kind);
      node->type = from->type;
      return node;
    }
    case RIO_RECORD: {
      ResultNode* node = pool.make(RIO_RECORD);
      node->type = from->type;
      for (const ResultNode* c : from->components) {
        if (ResultNode* child = copy_result(pool, c, warn, depth + 1)) {
          child->parent = node;
          node->components.push_back(child);
        }
      }
      return node;
    }
    case RIO_ARRAY_DESC: {
      ResultNode* node = pool.make(RIO_ARRAY_DESC);
      node->type = from->type;
      node->dimension_count = from->dimension_count;
      if (!from->elements.empty()) {
        if (ResultNode* element = copy_result(pool, from->elements.front(), warn, depth + 1)) {
          element->parent = node;
          node->elements.push_back(element);
        }
      }
      return node;
    }
    case RIO_ARRAY_ELEM: {
      ResultNode* node = pool.make(RIO_ARRAY_ELEM);
      node->type = from->type;
      node->indices.assign(static_cast<std::size_t>(pool.max_dimensions()), 0);
      node->element_value = copy_result(pool, from->element_value, warn, depth + 1);
      if (node->element_value) node->element_value->parent = node;
      return node;
    }
    case RIO_FREED:
      warn("INTERNERR", "copy_rio_tree_into_rio");
      return nullptr;
    default:
      warn("DEBORDCASE", "copy_rio_tree_into_rio");
      return nullptr;
  }
}

// Index vector `v` as the search compares it: `dimensions` entries.
bool vectors_equal(const std::vector<int>& a, const std::vector<int>& b, int dimensions) {
  for (int k = 0; k < dimensions; ++k)
    if (a[static_cast<std::size_t>(k)] != b[static_cast<std::size_t>(k)]) return false;
  return true;
}

}  // namespace

ResultNode* ResultPool::make(ResultKind kind) {
  ResultNode* node;
  if (!m_free.empty()) {
    node = m_free.back();
    m_free.pop_back();
    *node = ResultNode();
  } else {
    node = &m_pool.emplace_back();
  }
  node->kind = kind;
  if (kind == RIO_ARRAY_ELEM) node->indices.assign(static_cast<std::size_t>(m_max_dimensions), 0);
  return node;
}

bool ResultPool::release(ResultNode* node) {
  if (!node || node->kind == RIO_FREED) return false;
  node->kind = RIO_FREED;
  m_free.push_back(node);
  return true;
}

ResultNode* copy_tdc_tree_into_rio(ResultPool& pool, const DdtDescription& ddt, const DdtNode* type,
                                   const ValueWarn& warn, int depth) {
  CopyBudget budget;
  return copy_type(pool, ddt, type, warn, depth, budget);
}

ResultNode* copy_rio_tree_into_rio(ResultPool& pool, const ResultNode* node, const ValueWarn& warn) {
  return copy_result(pool, node, warn, 0);
}

bool instance_not_after(const std::vector<int>& a, const std::vector<int>& b, int dimensions) {
  for (int k = 0; k < dimensions; ++k) {
    const int x = a[static_cast<std::size_t>(k)], y = b[static_cast<std::size_t>(k)];
    if (x != y) return x < y;
  }
  return true;
}

void search_current_rio_instance(ResultPool& pool, ElementSearch& search, ResultNode*& cursor, int index,
                                 const ValueWarn& warn) {
  if (!cursor) return;
  switch (cursor->kind) {
    case RIO_TERMINAL:
      search.wanted.clear();
      if (index != 1) warn("INTERNERR", "search_current_rio_instance");
      return;
    case RIO_RECORD: {
      search.wanted.clear();
      if (index == 0) {
        cursor = cursor->variant_part;
        return;
      }
      int seen = 0;
      for (ResultNode* c : cursor->components) {
        if (c->kind == RIO_OPT) continue;
        if (++seen == index) {
          cursor = c;
          return;
        }
      }
      return;
    }
    case RIO_ARRAY_DESC:
      if (cursor->elements.empty()) return;
      search.dimensions = cursor->dimension_count;
      search.wanted.clear();
      cursor = cursor->elements.front();
      [[fallthrough]];
    case RIO_ARRAY_ELEM: {
      ResultNode* array = cursor->parent;
      if (!array || array->kind != RIO_ARRAY_DESC || array->elements.empty()) return;
      const int dims = search.dimensions;
      if (dims < 1 || dims > pool.max_dimensions()) return;
      search.wanted.push_back(index);
      if (static_cast<int>(search.wanted.size()) < dims) return;
      std::vector<int> wanted(static_cast<std::size_t>(pool.max_dimensions()), 0);
      std::copy(search.wanted.begin(), search.wanted.end(), wanted.begin());
      search.wanted.clear();
      std::vector<ResultNode*>& list = array->elements;
      std::size_t start = 0;
      if (search.array == array && search.position < list.size() &&
          instance_not_after(list[search.position]->indices, wanted, dims))
        start = search.position;
      search.forget();
      ResultNode* head = list.front();
      std::size_t at = list.size();  // where a new element goes
      if (head->present) {
        for (std::size_t k = start; k < list.size(); ++k) {
          if (vectors_equal(list[k]->indices, wanted, dims)) {
            search.array = array;
            search.position = k;
            cursor = list[k]->element_value;
            return;
          }
          if (!instance_not_after(list[k]->indices, wanted, dims)) {
            at = k;
            break;
          }
        }
      }
      ResultNode* element;
      std::size_t position;
      if (!head->present) {
        element = head;
        position = 0;
      } else {
        element = copy_rio_tree_into_rio(pool, head, warn);
        if (!element) return;
        element->parent = array;
        position = at;
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(position), element);
      }
      element->present = true;
      element->indices = wanted;
      search.array = array;
      search.position = position;
      cursor = element->element_value;
      return;
    }
    case RIO_EXCEPTION:
      return;
    default:
      warn("INTERNERR", "search_current_rio_instance : unexpected node nature");
      return;
  }
}

}  // namespace postproada
