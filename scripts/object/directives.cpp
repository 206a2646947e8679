// Emitters of the instrumentation directives file (.oti).
#include "scripts/object/harness.h"

#include "scripts/object/outputs.h"

namespace {

struct DirectivesStream {
  FILE* stream = nullptr;
  bool failed = false;
};
DirectivesStream directives;

void put(std::string_view text) {
  if (!directives.stream) return;
  if (std::fwrite(text.data(), 1, text.size(), directives.stream) != text.size()) directives.failed = true;
}

bool no_lines() { return fi_compilation && fi_compilation->noLineDirectives; }

std::string file_of(const FiNode* node) {
  return ot_format("_DVO_FileIdList[0x%x]", static_cast<unsigned>(node ? node->fileNo - 1 : 0));
}

unsigned long id_of(const FiNode* node) { return node ? node->id : 0; }

void line_directive(const FiNode* node) {
  if (no_lines() || !node) return;
  put(ot_format("\n#line %lu \"", static_cast<unsigned long>(node->firstLine)) + ot_escape(ot_text(node->dir)) +
      ot_escape(ot_text(node->baseName)) + "\"\n");
}

void source_line(const FiNode* node) {
  put("@SLI@ \n");
  put(std::string(ot_text(node->baseName)) + ot_format(":%lu\n", static_cast<unsigned long>(node->firstLine)));
}

void checksum(const FiNode* node) {
  const FiSourceFile* file = fi_find_source_file(node->fileNo);
  put("@CSU@ \n");
  put(ot_format("0x%x 0x%x\n", file ? file->checkSum : 0u, file ? file->checkXor : 0u));
}

// "(" directive condition ") , " (or "\n) , " after a directive).
void condition(const char* head, const FiNode* node) {
  put(head);
  line_directive(node);
  put(ot_text(node->name));
  put(no_lines() ? ") , " : "\n) , ");
}

const FiNode* state_of(const FiNode* transition, bool to) {
  const auto* t = fi_rec<FiTransitionRec>(transition);
  return t ? (to ? t->toNode : t->fromNode) : nullptr;
}

long state_number(const FiNode* state) {
  const auto* s = fi_rec<FiUmlStateRec>(state);
  return s ? long(s->stateNumber) : 0;
}

long transition_count(const FiNode* state) {
  const auto* s = fi_rec<FiUmlStateRec>(state);
  return s ? long(s->transitionCount) : 0;
}

uint32_t condition_index = 0;
bool first_state_entry = true;

}  // namespace

void oti_open(FILE* stream) {
  directives = DirectivesStream();
  directives.stream = stream;
}

bool oti_close() {
  const bool ok = !directives.failed;
  directives = DirectivesStream();
  return ok;
}

void oti_begin() { put("@DLI@ \n\n"); }

void oti_class(const FiNode* klass) {
  put(klass->kind == TK_SINGLE_CLASS ? "@CSS@ \n" : "@CLS@ \n");
  put(std::string(ot_text(klass->name)) + "\n");
  source_line(klass);
  checksum(klass);
  put("@CID@ \n");
  put(ot_format("0x%lx\n", id_of(klass)));
  put("\n");
}

void oti_invariant(const FiNode* invariant) {
  put("@INV@ \n");
  condition("_dvk_assert_invariant( (", invariant);
  put(ot_format("0x%lx, _DVK_CLASS_FILE_CLS);\n", id_of(invariant)));
  put("\n");
}

void oti_wrap(const FiNode* wrap) {
  put("@WRP@  \n");
  put(std::string(ot_text(wrap->name)) + "\n");
  source_line(wrap);
  put("\n");
}

void oti_contract(const FiNode* node) {
  const bool pre = node->kind == TK_REQUIRE;
  put(pre ? "@PRE@ \n" : "@POS@ \n");
  condition(pre ? "_dvk_assert_pre_cond( (" : "_dvk_assert_post_cond( (", node);
  put(ot_format("0x%lx, _DVK_CLASS_FILE_ACM);\n", id_of(node)));
  put("\n");
}

void oti_state_chart_begin() { put("@SCF@ \n"); }

void oti_transitions_begin(const FiNode* state) {
  put("     _DVK_STATIC_CONST dvk_TransDesc Trans_" + std::string(ot_text(state->name)) +
      ot_format("[%ld] = { {0x%lx, %ldL}", transition_count(state) + 1, id_of(state), state_number(state)));
}

void oti_transition(const FiNode* transition) {
  put(ot_format(", {0x%lx, %ldL}", id_of(transition), state_number(state_of(transition, true))));
}

void oti_transitions_end() { put(" };\n"); }

void oti_states_begin(uint32_t count) {
  put("\n");
  put(ot_format("     _DVK_STATIC_CONST _dvk_StateType _DVO_NbState = %ldL;\n", long(count)));
  put(ot_format("     _DVK_STATIC_CONST dvk_StateDesc StateChart[%ldL] = {", long(count)));
  first_state_entry = true;
}

void oti_state(const FiNode* state, bool first) {
  put(first ? "\n" : ",\n");
  put(std::string(56, ' '));
  put("{(_dvk_Car*)\"" + ot_escape(ot_text(state->name)) +
      ot_format("\", 0x%lx, %ld, Trans_", id_of(state), transition_count(state) + 1) +
      std::string(ot_text(state->name)) + "}");
  first_state_entry = false;
}

void oti_states_end() {
  put("\n" + std::string(54, ' ') + "};\n");
  put("\n");
}

void oti_state_machine(const FiNode* klass) {
  static const char* const kHead[] = {
      "     _dvk_StateType I;\n", "     _dvk_StateType FiredTransId=0L;\n",
      "     _dvk_StateType NbStateFound=0L;\n", "     _dvk_StateType OldState = _dvk_state;\n", "\n",
      "     if(OldState==-1L)\n", "     {\n", "       for(I=0L; I<_DVO_NbState; I++)\n",
      "          if(_dvk_check_state(I))\n", "          {\n", "            _dvk_state = I;\n",
      "            NbStateFound++;\n", "          }\n", "     }\n", "     else\n", "     {\n",
      "       for(I=0L; I<StateChart[OldState].TransNb; I++)\n",
      "          if(_dvk_check_state(StateChart[OldState].Trans[I].DestStateNo))\n", "          {\n",
      "            _dvk_state = StateChart[OldState].Trans[I].DestStateNo;\n",
      "            FiredTransId = StateChart[OldState].Trans[I].Id;\n", "            NbStateFound++;\n",
      "          }\n", "     }\n", "\n", "     if(NbStateFound==1L)\n", "     {\n",
      "       if(OldState!=-1L && OldState!=_dvk_state)\n", "         _dvk_transition(FiredTransId);\n",
      "#if DVO_REPORT_REFLEXIVE_STATES\n",
      "       _dvk_current_state(StateChart[_dvk_state].Id, _DVK_CLASS_FILE_CLS);\n", "#else\n",
      "       if(OldState!=_dvk_state)\n",
      "         _dvk_current_state(StateChart[_dvk_state].Id, _DVK_CLASS_FILE_CLS);\n",
      "#endif /* DVO_REPORT_REFLEXIVE_STATES */\n", "     }\n", "     else\n", "     {\n",
      "       if(NbStateFound==0L)\n", "       {\n", "         if(OldState==-1L)\n"};
  put("@SCB@ \n");
  for (const char* line : kHead) put(line);
  const unsigned long observation = id_of(klass) + 3000000ul;
  put(ot_format("           _dvk_illegal_transition(0x%lx, _DVK_CLASS_FILE_CLS);\n", observation));
  put("         else\n");
  put("           _dvk_illegal_transition(StateChart[OldState].Id, _DVK_CLASS_FILE_CLS);\n");
  put("       }\n");
  put("       else\n");
  put("       {\n");
  put("         if(OldState==-1L)\n");
  put(ot_format("           _dvk_multiple_transitions(0x%lx, _DVK_CLASS_FILE_CLS);\n", observation));
  put("         else\n");
  put("           _dvk_multiple_transitions(StateChart[OldState].Id, _DVK_CLASS_FILE_CLS);\n");
  put("       }\n");
  put("\n");
  put("       _dvk_state = -1L;\n");
  put("     }\n");
  put("\n");
}

void oti_state_check_begin() {
  put("@SCK@ \n");
  put("     _dvk_Boolean Res = _dvl_false;\n");
  put("\n");
  put("     switch(State)\n");
  put("     {\n");
}

void oti_state_case(const FiNode* state) {
  put(ot_format("           case %ldL : if( ", state_number(state)));
  condition_index = 0;
}

void oti_state_condition(const FiNode* expression, FiText text, uint32_t index) {
  put(index == 0 ? "( " : "\n                       && ( ");
  line_directive(expression);
  put(ot_text(text));
  put(no_lines() ? " )" : "\n)");
  condition_index = index + 1;
}

void oti_state_case_end() {
  put(" )\n");
  put("                       Res=_dvl_true;\n");
  put("                     break;\n");
}

void oti_state_check_end() {
  put("     }\n");
  put("     return(Res);\n");
  put("\n");
}

void oti_method(const FiNode* check_method) {
  put("@MTH@ \n");
  put(std::string(ot_text(check_method->name)) + "\n");
  source_line(check_method);
  put("@CHK@ \n");
  put(ot_format("_DVO_Check_Method_0x%lx\n", id_of(check_method)));
  put("\n");
}

void oti_stub(const FiNode* stub) {
  const auto* record = fi_rec<FiStubRec>(stub);
  put("@STB@  \n");
  put(std::string(ot_text(record ? record->signature : nullptr)) + "\n");
  source_line(stub);
  put("\n");
}

void oti_stub_contract(const FiNode* stub, const FiNode* node, int kind) {
  if (kind == TK_REQUIRE) {
    put("@PRE@ \n");
    put(ot_format("_dvo_enter_stub(0x%lx, ", id_of(stub)) + file_of(stub) + ot_format(", 0x%lx, ", id_of(stub)) +
        file_of(stub) + ");\n");
    if (node) {
      condition("_dvo_check_prepos( (", node);
      put(ot_format("0x%lx, ", id_of(node)) + file_of(node) + ");\n");
    }
    put("\n");
    return;
  }
  put("@POS@ \n");
  if (node) {
    condition("_dvo_check_prepos( (", node);
    put(ot_format("0x%lx, ", id_of(node)) + file_of(node) + ");\n");
  }
  put("_dvo_exit_stub(" + file_of(stub) + ");\n");
  put("\n");
}
