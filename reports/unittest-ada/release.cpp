// Clearing the result side of the report tree between the runs of a test
// and after its last run; result nodes go back to their pool.
#include "reports/unittest-ada/results.h"

namespace postproada {
namespace {

// Hands back every node of a result list; a node handed back twice stops
// the walk with a warning naming it.
void release_list(std::vector<ResultNode*>& list, ResultPool& pool, const ValueWarn& warn, const char* walk) {
  for (ResultNode* node : list) {
    if (node && node->kind == RIO_FREED) {
      warn("INTERNERR", walk);
      break;
    }
    free_rio_tree(node, pool, warn);
  }
  list.clear();
}

void clear_test_counts(ReportNode* test) {
  test->duration_unit = 0;
  test->duration[0] = test->duration[1] = -1;
  test->incorrect_variables = test->incorrect_checks = test->exception_failures = 0;
  test->correct = true;
}

}  // namespace

void free_rio_tree(ResultNode* node, ResultPool& pool, const ValueWarn& warn) {
  if (!node) return;
  switch (node->kind) {
    case RIO_COMMENT:
    case RIO_TERMINAL:
    case RIO_OPT:
    case RIO_EXCEPTION:
    case RIO_REPEAT:
      for (auto& half : node->run) release_list(half.attached, pool, warn, "free_rio_tree");
      break;
    case RIO_RECORD:
      for (ResultNode* c : node->components) free_rio_tree(c, pool, warn);
      node->components.clear();
      break;
    case RIO_ARRAY_DESC:
      for (ResultNode* e : node->elements) free_rio_tree(e, pool, warn);
      node->elements.clear();
      break;
    case RIO_ARRAY_ELEM:
      free_rio_tree(node->element_value, pool, warn);
      node->element_value = nullptr;
      break;
    default:
      warn("DEBORDCASE", "free_rio_tree");
      return;
  }
  pool.release(node);
}

void reset_rio_node(ResultNode* node, ResultPool& pool, const ValueWarn& warn) {
  if (!node) return;
  switch (node->kind) {
    case RIO_COMMENT:
    case RIO_OPT:
      return;
    case RIO_TERMINAL:
      for (auto& half : node->run) {
        half.flags = 0;
        half.expected = half.expected_max = half.obtained = half.init = nullptr;
        release_list(half.attached, pool, warn, "reset_rio_node");
      }
      return;
    case RIO_RECORD:
      node->whole_ok[0] = node->whole_ok[1] = false;
      for (ResultNode* c : node->components) reset_rio_node(c, pool, warn);
      return;
    case RIO_ARRAY_DESC:
      if (node->elements.empty()) return;
      for (std::size_t k = 1; k < node->elements.size(); ++k) {
        if (node->elements[k]->kind == RIO_FREED) {
          warn("INTERNERR", "reset_rio_node");
          continue;
        }
        free_rio_tree(node->elements[k], pool, warn);
      }
      node->elements.resize(1);
      reset_rio_node(node->elements.front(), pool, warn);
      node->whole_ok[0] = node->whole_ok[1] = false;
      node->show_indices = true;
      return;
    case RIO_ARRAY_ELEM:
      std::fill(node->indices.begin(), node->indices.end(), 0);
      node->present = false;
      reset_rio_node(node->element_value, pool, warn);
      return;
    case RIO_REPEAT:
      node->loop_key = node->loop_value = 0;
      return;
    default:
      warn("DEBORDCASE", "reset_rio_node");
  }
}

void clear_tdc_end_repeat(ReportNode* node, ResultPool& pool, const ValueWarn& warn) {
  if (!node) return;
  auto results = [&](ReportNode* n) {
    release_list(n->results[1], pool, warn, "clear_tdc_end_repeat");
    release_list(n->results[2], pool, warn, "clear_tdc_end_repeat");
  };
  switch (node->kind) {
    case HEADER:
    case SERVICE:
    case ITERATION:
    case FALSE_TEST:
      return;
    case TEST:
      for (ReportNode* e : node->children) clear_tdc_end_repeat(e, pool, warn);
      results(node);
      node->coverage_variable = nullptr;
      clear_test_counts(node);
      return;
    case ELEMENT:
      for (ReportNode* v : node->variables) clear_tdc_end_repeat(v, pool, warn);
      for (ReportNode* g : node->groups) clear_tdc_end_repeat(g, pool, warn);
      results(node);
      release_list(node->exceptions, pool, warn, "clear_tdc_end_repeat");
      return;
    case GROUP:
      for (ReportNode* v : node->variables) clear_tdc_end_repeat(v, pool, warn);
      results(node);
      return;
    case VARLINE:
      node->failed = false;
      reset_rio_node(node->value_tree, pool, warn);
      results(node);
      return;
    case STUB:
      return;
    case STUBCAL:
      release_list(node->values, pool, warn, "clear_tdc_end_repeat");
      node->kind = FREEDR;
      return;
    case FREEDR:
      warn("INTERNERR", "clear_tdc_end_repeat");
      return;
    default:
      warn("DEBORDCASE", "clear_tdc_end_repeat");
  }
}

void reset_rio_report_tree(ReportNode* node, ResultPool& pool, const ValueWarn& warn) {
  if (!node) return;
  auto results = [&](ReportNode* n) {
    for (auto& list : n->results) release_list(list, pool, warn, "reset_rio_report_tree");
  };
  switch (node->kind) {
    case HEADER:
      for (ReportNode* s : node->children) reset_rio_report_tree(s, pool, warn);
      results(node);
      node->all_correct = true;
      return;
    case SERVICE:
      for (ReportNode* t : node->children) reset_rio_report_tree(t, pool, warn);
      node->incorrect_tests.clear();
      node->all_correct = true;
      node->families.clear();
      results(node);
      return;
    case TEST:
      for (ReportNode* e : node->children) reset_rio_report_tree(e, pool, warn);
      results(node);
      release_list(node->iterations, pool, warn, "reset_rio_report_tree");
      clear_test_counts(node);
      return;
    case ELEMENT:
      for (ReportNode* v : node->variables) reset_rio_report_tree(v, pool, warn);
      for (ReportNode* g : node->groups) reset_rio_report_tree(g, pool, warn);
      release_list(node->exceptions, pool, warn, "reset_rio_report_tree");
      results(node);
      return;
    case GROUP:
      for (ReportNode* v : node->variables) reset_rio_report_tree(v, pool, warn);
      results(node);
      return;
    case VARLINE:
      node->failed = false;
      node->not_evaluated = true;
      results(node);
      reset_rio_node(node->value_tree, pool, warn);
      return;
    case STUB:
      for (ReportNode* p : node->variables) reset_rio_report_tree(p, pool, warn);
      return;
    case STUBCAL:
      for (ResultNode* v : node->values) reset_rio_node(v, pool, warn);
      node->verdict = true;
      return;
    case FALSE_TEST:
    case ITERATION:
      return;
    case FREEDR:
      warn("INTERNERR", "reset_rio_report_tree");
      return;
    default:
      warn("DEBORDCASE", "reset_rio_report_tree");
  }
}

}  // namespace postproada
