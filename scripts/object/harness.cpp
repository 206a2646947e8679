// Emitters of the C++ test harness.
#include "scripts/object/harness.h"

#include "scripts/object/errors.h"
#include "scripts/object/outputs.h"
#include "scripts/object/utils.h"

uint32_t gen_state_number = 0;

namespace {

// Text kept for later (a stub's prepared body) marks each line reset with
// this byte followed by 'L', and doubles the byte where a text holds it:
// the line a reset names is known only when the text reaches the file.
constexpr char kMark = '\x01';

struct HarnessStream {
  FILE* stream = nullptr;
  unsigned long line = 1;  // the line being written
  bool failed = false;
};
HarnessStream harness;

void stream_write(std::string_view text, bool decode) {
  if (!harness.stream) return;
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (decode && c == kMark && i + 1 < text.size()) {
      if (text[++i] == 'L')
        out += std::to_string(harness.line + 1);
      else
        out += kMark;
      continue;
    }
    if (c == '\n') ++harness.line;
    out += c;
  }
  if (std::fwrite(out.data(), 1, out.size(), harness.stream) != out.size()) harness.failed = true;
}

void emit(std::string_view text) {
  FiCompilation* context = fi_compilation;
  if (context && context->pendingText) {
    std::string& pending = *context->pendingText;
    for (char c : text) {
      if (c == kMark) pending += kMark;
      pending += c;
    }
    return;
  }
  stream_write(text, false);
}

void put(int n, std::string_view text) { gen_put_indented(text, n); }
void app(std::string_view text) { emit(text); }

bool no_lines() { return fi_compilation && fi_compilation->noLineDirectives; }

std::string file_of(const FiNode* node) {
  return ot_format("_DVO_FileIdList[0x%x]", static_cast<unsigned>(node ? node->fileNo - 1 : 0));
}

unsigned long id_of(const FiNode* node) { return node ? node->id : 0; }

// A name as it stands in a comment of the harness.
std::string in_comment(FiText text) { return ot_comment_safe(ot_text(text)); }

void report_unknown(const FiNode* node) {
  ot_report(48, node && node->where ? node->where->c_str() : nullptr, node ? node->line : 0,
            ot_text(node ? node->name : nullptr));
}

}  // namespace

void gen_open(FILE* stream) {
  harness = HarnessStream();
  harness.stream = stream;
  gen_state_number = 0;
}

bool gen_close() {
  const bool ok = !harness.failed;
  harness = HarnessStream();
  return ok;
}

void gen_put_indented(std::string_view text, int n) {
  std::string line;
  line.reserve(size_t(3 * (n > 0 ? n : 0)) + text.size());
  for (int i = 0; i < n; ++i) line += "   ";
  line += text;
  emit(line);
}

void gen_put_raw(std::string_view text) { stream_write(text, true); }

void gen_line_directive(const FiNode* node) {
  if (no_lines() || !node) return;
  app(ot_format("\n#line %lu \"", static_cast<unsigned long>(node->firstLine)) +
      ot_escape(ot_text(node->dir)) + ot_escape(ot_text(node->baseName)) + "\"\n");
}

// Names the line that follows in the harness itself, so that a compiler
// message about generated code points at that code.
void gen_line_reset() {
  if (no_lines()) return;
  const FiCompilation* c = fi_compilation;
  const std::string_view name = ot_text(c->outputName);
  std::string path = path_is_relative(name) ? ot_escape(ot_text(c->currentDir)) + ot_escape(name)
                                            : ot_escape(name);
  std::string text = "\n#line ";
  if (c->pendingText) {
    text += kMark;
    text += 'L';
  } else {
    text += std::to_string(harness.line + 2);
  }
  text += " \"" + path + "\"\n";
  if (c->pendingText) {
    c->pendingText->append(text);
  } else {
    stream_write(text, false);
  }
}

// ---- the file frame ----

void gen_file_head() {
  const FiCompilation* c = fi_compilation;
  app("\n");
  app("#define _DVO_GENERATED_FILE       (1)\n");
  app("#define USE_DVO                   (1)\n");
  app("\n");
  app("#pragma dravo dvo_generated\n");
  app("\n");
  const std::string product = c->featureTitle;
  if (c->noPath) {
    app("#include \"TP.h\" /* " + product + " Target Package */\n");
  } else if (c->targetDir) {
    const std::string& dir = *c->targetDir;
    const bool ends = !dir.empty() && dir.back() == '/';
    app("#include \"" + dir + (ends ? "" : "/") + "lib/TP.h\" /* " + product + " Target Package */\n");
  } else {
    app("#include \"lib/TP.h\" /* " + product + " Target Package */\n");
  }
  app("\n");
  app("#define _DVO_St_Begin              (0L)\n");
  app("#define _DVO_St_OnError            (1L)\n");
  app("#define _DVO_St_GoToNextComponent  (2L)\n");
  app("#define _DVO_St_End                (3L)\n");
  app("\n");
  app(ot_format("_dvo_Int _DVO_FileIdList[%u];\n", static_cast<unsigned>(c->fileCount)));
  app("\n\n");
}

void gen_test_class_head() {
  app("\n\n");
  app("class _DVO_TestClass\n");
  app("{\n");
  put(1, "private: _dvo_Int  argc;\n");
  put(1, "         _dvo_Car **argv;\n");
  app("\n");
  put(1, "public : _DVO_TestClass(_dvo_Int p_argc, _dvo_Car *p_argv[]) {this->argc = p_argc; this->argv = p_argv;}\n");
  put(1, "         _dvo_Int _DVO_Run();\n");
  app("};\n");
  app("\n\n");
  app("_dvo_Int _DVO_TestClass::_DVO_Run()\n");
  app("{\n");
  put(1, "_dvo_Int _DVO_OnErrorEngaged = 0;\n");
  put(1, "_dvo_Id _DVO_BypassComponent = 0L;\n");
  put(1, "_dvo_Int _DVO_DumpAuthorization = 0;\n");
  app("\n\n");
}

void gen_run_tail() {
  app("\n\n");
  app("   _DVO_OBSTOOLS_DUMP;\n");
  app("   return(0);\n");
  app("}\n");
  app("\n\n");
  app("#ifndef KOLV_MAIN_HEADER\n");
  app("_dvo_Int main(_dvo_Int argc, _dvo_Car *argv[])\n");
  app("{\n");
  app("#else\n");
  app("KOLV_MAIN_HEADER\n");
  app("#endif\n\n");
  put(1, "_DVO_TestClass _DVO_TCL(argc, argv);\n");
  app("\n");
}

void gen_init_calls() {
  const FiCompilation* c = fi_compilation;
  put(1, "_dvo_init((_dvo_Car*)\"" + ot_literal_safe(ot_text(c->tdfName)) +
             "\", 0x0, 0xf4240, 0x1e8480);\n");
  for (const FiSourceFile* f = c->files; f; f = f->next)
    put(1, ot_format("_DVO_FileIdList[0x%x] = _dvo_add_source_file(0x%x, 0x%x);\n",
                     static_cast<unsigned>(f->fileNo - 1), f->checkSum, f->checkXor));
  app("\n");
  app("#pragma dravo testing_tool_call_place\n");
  app("\n");
}

void gen_main_tail() {
  put(1, "_DVO_TCL._DVO_Run();\n");
  app("\n");
  put(1, "_dvo_term();\n\n");
  app("#ifdef KOLV_MAIN_RETURN\n");
  put(1, "KOLV_MAIN_RETURN\n");
  app("#else\n");
  put(1, "return(0);\n");
  app("#endif\n\n");
  app("}\n");
  app("\n\n");
}

// ---- state machines ----

void gen_machine_begin(int L) {
  put(L, "{\n");
  put(L, "_dvo_Int _DVO_Finish=0;\n");
  put(L, "_dvo_Ulong _DVO_NextState=_DVO_St_Begin;\n");
  put(L, "_dvo_Ulong _DVO_CurrentState=_DVO_NextState;\n");
  put(L, "while(!_DVO_Finish)\n");
  put(L, "{\n");
}

void gen_switch_begin(int L) {
  put(L, "switch(_DVO_CurrentState)\n");
  put(L, "{\n");
  put(L, "case _DVO_St_Begin : { /* BEGIN */\n");
  put(L + 1, ot_format("_DVO_NextState=0x%lx;\n", gen_state_number + 256ul));
  put(L + 1, "_DVO_CurrentState=_DVO_NextState;\n");
  put(L + 1, "} break; /* BEGIN */\n\n");
}

void gen_case_begin(const FiNode* node, int L) {
  put(L, ot_format("case 0x%lx : { /* OTL Elem 0x%lx */\n", gen_state_number + 256ul, id_of(node) + 256));
  ++gen_state_number;
  put(L + 1, ot_format("_DVO_NextState=0x%lx;\n", gen_state_number + 256ul));
  put(L + 1, "_DVO_CurrentState=_DVO_St_GoToNextComponent;\n");
}

void gen_case_end(int L) { put(L + 1, ot_format("} break; /* case 0x%lx */\n\n", gen_state_number + 255ul)); }

void gen_case_go_to_next(const FiNode* scope, int L) {
  const bool root = scope && scope->id == 1;
  const std::string exit_scope = root ? "_dvo_exit_error(0x0);\n" : ot_format("_dvo_exit_error(0x%lx);\n", id_of(scope));
  put(L, "case _DVO_St_GoToNextComponent : {\n");
  put(L + 1, "if(_DVO_OnErrorEngaged)\n");
  put(L + 1, "{\n");
  put(L + 2, "if(!_DVO_BypassComponent)\n");
  put(L + 2, "{\n");
  put(L + 3, "_DVO_OnErrorEngaged=0;\n");
  put(L + 3, exit_scope);
  put(L + 2, "}\n");
  put(L + 2, "else\n");
  put(L + 2, "{\n");
  put(L + 3, ot_format("if(_DVO_BypassComponent==0x%lx)\n", id_of(scope)));
  put(L + 3, "{\n");
  if (root) {
    put(L + 4, "_DVO_OnErrorEngaged=0;\n");
    put(L + 4, "_dvo_exit_error(0x0);\n");
  } else {
    put(L + 4, "_DVO_BypassComponent=0x0;\n");
  }
  put(L + 4, "_DVO_NextState = _DVO_St_End;\n");
  put(L + 3, "}\n");
  put(L + 3, "else\n");
  put(L + 3, "{\n");
  put(L + 4, "_DVO_NextState = _DVO_St_End;\n");
  put(L + 3, "}\n");
  put(L + 2, "}\n");
  put(L + 1, "}\n");
  put(L + 1, "_DVO_CurrentState = _DVO_NextState;\n");
  put(L + 1, "} break;\n\n");
}

void gen_switch_end(int L) {
  put(L, ot_format("case 0x%lx : {\n", gen_state_number + 256ul));
  put(L + 1, "_DVO_NextState=_DVO_St_End;\n");
  put(L + 1, "_DVO_CurrentState=_DVO_NextState;\n");
  put(L + 1, "} break;\n\n");
  put(L, "case _DVO_St_End : { /* END */\n");
  put(L + 1, "_DVO_Finish=1;\n");
  put(L + 1, "} break; /* END */\n");
  put(L, "} /* end of switch */\n");
}

void gen_machine_end(int L) {
  put(L, "} /* end of while*/\n");
  put(L, "} /* end of bloc */\n\n");
}

// ---- ON ERROR ----

void gen_on_error_try_begin(const FiNode* on_error, int L) {
  put(L + 1, "_DVO_TRY_BEGIN /* entering in TRY for ON ERROR */\n");
  put(L + 1, ot_format("_dvo_enter_error(0x%lx, ", id_of(on_error)) + file_of(on_error) + ");\n");
}

int gen_jump_end(const FiNode* node, uint32_t number, int L) {
  const char* kind = node->kind == TK_TEST_CASE ? "TEST_CASE_" : node->kind == TK_PROC ? "PROC_" : nullptr;
  if (!kind) {
    report_unknown(node);
    return -1;
  }
  put(L, "goto _DVO_END_");
  app(std::string(kind) + ot_identifier_safe(ot_text(node->name)) + ot_format("_%lu;\n", static_cast<unsigned long>(number)));
  return 0;
}

namespace {
int jump_if_body(const FiNode* component, uint32_t number, int L) {
  if (component->kind == TK_TEST_CASE || component->kind == TK_PROC) return gen_jump_end(component, number, L);
  return 0;
}
}  // namespace

int gen_on_error_try_end(const FiNode* on_error, int action, const FiNode* bypass,
                         const FiNode* component, uint32_t number, int L) {
  switch (action) {
    case TK_CONTINUE: put(L + 1, ot_format("_dvo_exit_error(0x%lx);\n", id_of(component))); break;
    case TK_EXIT:
      put(L + 1, "_DVO_OnErrorEngaged=1;\n");
      put(L + 1, "_DVO_BypassComponent=0x1;\n");
      if (jump_if_body(component, number, L + 1) != 0) return -1;
      break;
    case TK_BYPASS:
      put(L + 1, "_DVO_OnErrorEngaged=1;\n");
      if (!bypass || bypass->id == component->id)
        put(L + 1, "_DVO_BypassComponent=0x0;\n");
      else
        put(L + 1, ot_format("_DVO_BypassComponent=0x%lx;\n", id_of(bypass)));
      if (jump_if_body(component, number, L + 1) != 0) return -1;
      break;
    default: report_unknown(on_error); return -1;
  }
  put(L + 1, "_DVO_TRY_END   /* exiting from TRY for ON ERROR */\n\n");
  gen_catch_all_begin(component, L + 1);
  put(L + 1, "_DVO_OnErrorEngaged=1;\n");
  put(L + 1, "_DVO_BypassComponent=0x1;\n");
  if (jump_if_body(component, number, L + 1) != 0) return -1;
  gen_catch_all_end(L + 1);
  return 0;
}

void gen_on_error_enter(const FiNode* component, int L) {
  put(L + 1, "_dvo_enter_error(0x0, " + file_of(component) + ");\n");
  put(L + 1, ot_format("_dvo_exit_error(0x%lx);\n", id_of(component)));
}

void gen_catch_all_begin(const FiNode* component, int L) {
  app("#if DVL_EXCEPTIONS /* entering in catch */\n");
  put(L, "catch (...)\n");
  put(L, "{\n");
  put(L, ot_format("_dvo_unexpected_exception(0x%lx, ", id_of(component)) + file_of(component) + ");\n");
}

void gen_catch_all_end(int L) {
  put(L, "}\n");
  app("#endif /* exiting from catch */\n\n");
}

int gen_proc_on_error_test(const FiNode* scope, const FiNode* body, uint32_t number, int L) {
  put(L, "\n");
  put(L, "/* Testing Proc On Error */\n");
  put(L, "if(_DVO_OnErrorEngaged)\n");
  put(L, "{\n");
  put(L + 1, "if(!_DVO_BypassComponent)\n");
  put(L + 1, "{\n");
  put(L + 2, "_DVO_OnErrorEngaged=0;\n");
  put(L + 2, ot_format("_dvo_exit_error(0x%lx);\n", id_of(scope)));
  put(L + 1, "}\n");
  put(L + 1, "else\n");
  put(L + 1, "{\n");
  if (gen_jump_end(body, number, L + 2) != 0) return -1;
  put(L + 1, "}\n");
  put(L, "}\n");
  put(L, "\n");
  return 0;
}

// ---- test components ----

namespace {

void label(const char* prefix, const FiNode* node, uint32_t number, const char* suffix, int L) {
  put(L, prefix);
  app(ot_identifier_safe(ot_text(node->name)) + ot_format("_%lu", static_cast<unsigned long>(number)) + suffix);
}

void enter_component(const char* word, const char* call, const FiNode* node, int L, const FiNode* caller) {
  put(L, std::string("/* entering in ") + word + " ");
  app(in_comment(node->name) + " */\n");
  put(L, ot_format("%s(0x%lx, ", call, id_of(node)) + file_of(node) +
             ot_format(", 0x%lx, ", id_of(caller)) + file_of(caller) + ");\n");
  put(L, "{\n");
}

void exit_component(const char* word, const char* call, const FiNode* node, int L, const FiNode* caller) {
  put(L, "}\n");
  put(L, std::string(call) + "(" + file_of(node) + ", " + file_of(caller) + ");\n");
  put(L, std::string("/* exiting from ") + word + " " + in_comment(node->name) + " */\n");
}

void block_name(std::string_view name, int L) {
  put(L, "if(_DVO_DumpAuthorization!=0) _DVO_OBSTOOLS_DUMP;\n");
  put(L, "else _DVO_DumpAuthorization=1;\n");
  put(L, "_DVO_OBSTOOLS_SET_BLOCK_NAME((_dvo_Car*)\"");
  app(ot_literal_safe(name) + "\");\n");
}

}  // namespace

void gen_test_class_enter(const FiNode* node, int L, uint32_t, const FiNode* caller) {
  enter_component("TEST CLASS", "_dvo_enter_test_class", node, L, caller);
}

void gen_test_class_exit(const FiNode* node, int L, uint32_t, const FiNode* caller) {
  exit_component("TEST CLASS", "_dvo_exit_test_class", node, L, caller);
}

void gen_test_suite_enter(const FiNode* node, int L, uint32_t, const FiNode* caller) {
  enter_component("TEST SUITE", "_dvo_enter_test_suite", node, L, caller);
}

void gen_test_suite_exit(const FiNode* node, int L, uint32_t, const FiNode* caller) {
  exit_component("TEST SUITE", "_dvo_exit_test_suite", node, L, caller);
}

void gen_test_case_enter(const FiNode* node, int L, uint32_t number, const FiNode* caller) {
  block_name(ot_text(node->name), L);
  enter_component("TEST CASE", "_dvo_enter_test_case", node, L, caller);
  label("_DVO_BEGIN_TEST_CASE_", node, number, " : {\n", L);
}

void gen_test_case_end_label(const FiNode* node, int L, uint32_t number) {
  put(L, "}\n");
  label("_DVO_END_TEST_CASE_", node, number, " : {}\n", L);
}

void gen_test_case_exit(const FiNode* node, int L, const FiNode* caller) {
  exit_component("TEST CASE", "_dvo_exit_test_case", node, L, caller);
}

void gen_proc_enter(const FiNode* node, int L, uint32_t number, const FiNode* call) {
  enter_component("PROC", "_dvo_enter_proc", node, L, call);
  label("_DVO_BEGIN_PROC_", node, number, " : {\n", L);
}

void gen_proc_end_label(const FiNode* node, int L, uint32_t number) {
  put(L, "}\n");
  label("_DVO_END_PROC_", node, number, " : {}\n", L);
}

void gen_proc_exit(const FiNode* node, int L) {
  put(L, "}\n");
  put(L, "_dvo_exit_proc(" + file_of(node) + ");\n");
  put(L, "/* exiting from PROC " + in_comment(node->name) + " */\n");
}

void gen_run_proc_comment(const FiNode* call, int L) {
  std::string dotted;
  const auto* record = fi_rec<FiCallRec>(call);
  fi_write_dotted(dotted, record ? record->ref : nullptr);
  put(L, "/* Calling the running of the PROC " + ot_comment_safe(dotted));
  app(" */\n");
  app("\n");
}

int gen_block_begin(const FiNode* node, int L) {
  if (node->kind != TK_PROLOGUE && node->kind != TK_EPILOGUE) {
    report_unknown(node);
    return -1;
  }
  block_name(std::string(ot_text(node->name)) + " " + std::string(ot_text(node->parent ? node->parent->name : nullptr)), L);
  put(L, node->kind == TK_PROLOGUE ? "/* entering in PROLOGUE */\n" : "/* entering in EPILOGUE */\n");
  return 0;
}

int gen_block_end(const FiNode* node, int L) {
  if (node->kind != TK_PROLOGUE && node->kind != TK_EPILOGUE) {
    report_unknown(node);
    return -1;
  }
  put(L, node->kind == TK_PROLOGUE ? "/* exiting from PROLOGUE */\n" : "/* exiting from EPILOGUE */\n");
  return 0;
}

void gen_try_begin(int L) { put(L, "_DVO_TRY_BEGIN /* entering in TRY */\n"); }

void gen_try_end(int L) { put(L, "_DVO_TRY_END   /* exiting from TRY */\n\n"); }

// ---- checks ----

namespace {

void condition_test(const FiNode* node, int L, FiText text, const char* call) {
  put(L, "if( ");
  gen_line_directive(node);
  app(ot_text(text));
  app(no_lines() ? " )\n" : "\n)\n");
  gen_line_reset();
  put(L, "{\n");
  put(L + 1, ot_format("%s(1, 0x%lx, ", call, id_of(node)) + file_of(node) + ");\n");
  put(L, "}\n");
  put(L, "else\n");
  put(L, "{\n");
  put(L + 1, ot_format("%s(0, 0x%lx, ", call, id_of(node)) + file_of(node) + ");\n");
}

}  // namespace

void gen_check_expression(const FiNode* check, int L, FiText expression) {
  const auto* record = fi_rec<FiCheckRec>(check);
  put(L, "/* Checking EXPRESSION ");
  if (record && record->label) app(in_comment(record->label) + " ");
  app("*/\n");
  condition_test(check, L, expression, "_dvo_check");
}

void gen_check_condition(const FiNode* node, int L, FiText condition) {
  put(L, node->kind == TK_REQUIRE ? "/* Checking REQUIRE */\n" : "/* Checking ENSURE */\n");
  condition_test(node, L, condition, "_dvo_check_prepos");
}

void gen_close_block(int L) { put(L, "}\n\n"); }

void gen_check_property_comment(const FiNode* node, int L) {
  std::string dotted;
  const auto* record = fi_rec<FiCheckPropertyRec>(node);
  fi_write_dotted(dotted, record ? record->ref : nullptr);
  put(L, "/* Calling the CHECKing of the PROPERTY " + ot_comment_safe(dotted));
  app(" */\n");
  app("\n");
}

void gen_property_begin(const FiNode* property, int L) {
  app("\n");
  put(L, "/* Checking PROPERTY " + in_comment(property->name) + " */\n");
  put(L, "if( ");
}

void gen_property_and(int L) {
  app("\n");
  put(L, "  &&");
}

void gen_property_expression(const FiNode* expression, int, FiText text) {
  gen_line_directive(expression);
  app("( ");
  app(ot_text(text));
  app(" )");
  if (!no_lines()) app("\n");
  gen_line_reset();
}

void gen_property_verdict(const FiNode*, int L, const FiNode* check) {
  app(" )\n");
  put(L, "{\n");
  put(L + 1, ot_format("_dvo_check_property(1, 0x%lx, ", id_of(check)) + file_of(check) + ");\n");
  put(L, "}\n");
  put(L, "else\n");
  put(L, "{\n");
  put(L + 1, ot_format("_dvo_check_property(0, 0x%lx, ", id_of(check)) + file_of(check) + ");\n");
}

void gen_exception_catch_begin(const FiNode* node, int L) {
  app("#if DVL_EXCEPTIONS /* entering in EXCEPTION */\n");
  put(L, "catch (");
  gen_line_directive(node);
  app(ot_text(node->name));
  app(no_lines() ? ")\n" : "\n)\n");
  gen_line_reset();
  put(L, "{\n");
}

void gen_check_exception_verdict(const FiNode* node, int verdict, int L) {
  put(L, ot_format("_dvo_check_exception(%d, 0x%lx, ", verdict ? 1 : 0, id_of(node)) + file_of(node) + ");\n");
}

void gen_exception_catch_end(int L) {
  put(L, "}\n");
  app("#endif /* exiting from EXCEPTION */\n\n");
}

void gen_check_method_decl(const FiNode* node) {
  app(ot_format("_dvo_Ulong _DVO_Check_Method_0x%lx = 0L;\n", id_of(node)));
  app("\n");
}

void gen_check_method_save(const FiNode* node, int L) {
  put(L, ot_format("_dvo_Ulong Sav_Check_Method_0x%lx = _DVO_Check_Method_0x%lx;\n", id_of(node), id_of(node)));
  put(L, "\n");
}

void gen_check_method_test(const FiNode* node, int L) {
  put(L, ot_format("if(Sav_Check_Method_0x%lx == _DVO_Check_Method_0x%lx)\n", id_of(node), id_of(node)));
  put(L, "{\n");
  put(L + 1, ot_format("_dvo_check_method(0, 0x%lx, ", id_of(node)) + file_of(node) + ");\n");
}

void gen_check_method_else(const FiNode* node, int L) {
  put(L, "}\n");
  put(L, "else\n");
  put(L, "{\n");
  put(L + 1, ot_format("_dvo_check_method(1, 0x%lx, ", id_of(node)) + file_of(node) + ");\n");
  put(L, "}\n");
  put(L, "\n");
}

void gen_stub_counters_decl(const FiNode* stub) {
  app(ot_format("_dvo_Ulong _DVO_Stub_0x%lx = 0L;\n", id_of(stub)));
  app(ot_format("_dvo_Ulong _DVO_Check_Stub_0x%lx = 0L;\n", id_of(stub)));
  app("\n");
}

void gen_check_stub_save(const FiNode* check_stub, const FiNode* stub, uint32_t selector, int L) {
  put(L, ot_format("_dvo_Ulong Sav_Check_Stub_0x%lx = _DVO_Stub_0x%lx;\n", id_of(check_stub), id_of(stub)));
  put(L, ot_format("_DVO_Check_Stub_0x%lx = 0x%lx;\n", id_of(stub), static_cast<unsigned long>(selector)));
  put(L, "\n");
}

void gen_check_stub_reset(const FiNode*, const FiNode* stub, int L) {
  put(L, ot_format("_DVO_Check_Stub_0x%lx = 0L;\n", id_of(stub)));
  put(L, "\n");
}

void gen_check_stub_test(const FiNode* check_stub, const FiNode* stub, int L) {
  put(L, ot_format("if(Sav_Check_Stub_0x%lx == _DVO_Stub_0x%lx)\n", id_of(check_stub), id_of(stub)));
  put(L, "{\n");
  put(L + 1, ot_format("_dvo_check_stub(0, 0x%lx, ", id_of(check_stub)) + file_of(check_stub) + ");\n");
}

void gen_check_stub_else(const FiNode* check_stub, int L) {
  put(L, "}\n");
  put(L, "else\n");
  put(L, "{\n");
  put(L + 1, ot_format("_dvo_check_stub(1, 0x%lx, ", id_of(check_stub)) + file_of(check_stub) + ");\n");
  put(L, "}\n");
  put(L, "\n");
}

// ---- statements ----

int gen_comment(const FiNode* node, int L, FiText text) {
  if (node->kind == TK_LINE_COMMENT || node->kind == TK_BLOCK_COMMENT) return 0;
  if (node->kind != TK_COMMENT_LINE && node->kind != TK_COMMENT_BLOCK) {
    report_unknown(node);
    return -1;
  }
  gen_line_directive(node);
  put(L, "/* ");
  app(in_comment(text) + " */\n");
  gen_line_reset();
  put(L, ot_format("_dvo_comment(0x%lx, ", id_of(node)) + file_of(node) + ");\n");
  return 0;
}

void gen_print_start(const FiNode* node, int L) {
  put(L, ot_format("_dvo_print_start(0x%lx, ", id_of(node)) + file_of(node) + ");\n");
}

void gen_print_item(const FiNode* node, int L, FiText expression, std::string_view text) {
  put(L, "/* " + in_comment(expression) + " => " + ot_comment_safe(text) + " */\n");
  gen_line_directive(node);
  gen_line_reset();
  put(L, "_dvo_print(" + std::string(ot_text(expression)) + ", (_dvo_Car*)\"" + std::string(text) + "\");\n");
}

void gen_print_end(int L) { put(L, "_dvo_print_end();\n"); }

int gen_native(const FiNode* node, int L, FiText text) {
  switch (node->kind) {
    case TK_NATIVE_LINE: case TK_NATIVE_BLOCK: case TK_CPP_LINE: case TK_CPP_BLOCK:
      gen_line_directive(node);
      put(L, ot_text(text));
      gen_line_reset();
      app("\n");
      return 0;
    case TK_JAVA_LINE: case TK_JAVA_BLOCK: return 0;
    default: report_unknown(node); return -1;
  }
}

// ---- stub bodies ----

void gen_stub_begin(const FiNode* stub, int L) {
  const auto* record = fi_rec<FiStubRec>(stub);
  put(L, "/* STUB  " + in_comment(stub->name) + " */\n");
  put(L, "#pragma dravo dvo_stub\n");
  gen_line_directive(stub);
  put(L, ot_text(record ? record->signature : nullptr));
  put(L, "\n{\n");
  gen_line_reset();
  put(L + 1, ot_format("_DVO_Stub_0x%lx++;\n", id_of(stub)));
}

void gen_stub_switch(const FiNode* stub, int L) {
  put(L + 1, ot_format("switch(_DVO_Check_Stub_0x%lx)\n", id_of(stub)));
  put(L + 1, "{\n");
}

void gen_stub_case(uint32_t selector, int L) { put(L, ot_format("case 0x%lx : \n", static_cast<unsigned long>(selector))); }

void gen_stub_case_break(int L) { put(L + 1, "break;\n\n"); }

void gen_stub_switch_end(int L) {
  put(L, "\n");
  put(L + 2, "default : break;\n\n");
  put(L + 1, "}\n");
}

void gen_stub_end(int L) { put(L, "}\n"); }

void gen_stub_texts(FiNode* stub) {
  auto* record = fi_rec<FiStubRec>(stub);
  if (!record) return;
  for (const std::string* text : {&record->text1, &record->text2, &record->text3})
    if (!text->empty()) gen_put_raw(*text);
}
