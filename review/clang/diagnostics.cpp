// Clang's diagnostics in the review.
#include "review/clang/diagnostics.h"

#include "review/console.h"
#include "review/revmsg.h"
#include "review/rules.h"

#include <clang/Basic/DiagnosticLex.h>
#include <clang/Basic/DiagnosticSema.h>
#include <clang/Basic/SourceManager.h>

namespace revclang {
namespace {

// The diagnostic that is never lowered below a warning: an undeclared
// identifier generally means the port's definitions miss something.
constexpr unsigned kProtectedDiagnostic = clang::diag::err_undeclared_var_use;

static_assert(OWN_SIGNED_BIT_FIELD > clang::diag::DIAG_UPPER_LIMIT,
              "the analyser's own diagnostics are numbered above Clang's");

// Clang's conversion diagnostics name the action (assigning, passing,
// returning, converting, initializing …) in their third argument; only an
// initialization stands for CRC_100_10.
bool is_conversion_diagnostic(unsigned id) {
  switch (id) {
    case clang::diag::err_typecheck_convert_incompatible:
    case clang::diag::err_typecheck_convert_incompatible_pointer:
    case clang::diag::err_typecheck_convert_int_pointer:
    case clang::diag::err_typecheck_convert_pointer_int:
    case clang::diag::ext_typecheck_convert_incompatible_pointer:
    case clang::diag::ext_typecheck_convert_incompatible_pointer_sign:
    case clang::diag::ext_typecheck_convert_int_pointer:
    case clang::diag::ext_typecheck_convert_pointer_int:
    case clang::diag::ext_typecheck_convert_discards_qualifiers:
    case clang::diag::ext_typecheck_convert_incompatible_function_pointer:
      return true;
    default:
      return false;
  }
}

constexpr int kActionInitializing = 4;

bool is_initialization(const clang::Diagnostic& info) {
  if (info.getNumArgs() <= 2) return false;
  const clang::DiagnosticsEngine::ArgumentKind kind = info.getArgKind(2);
  if (kind == clang::DiagnosticsEngine::ak_sint) return info.getArgSInt(2) == kActionInitializing;
  return kind == clang::DiagnosticsEngine::ak_uint && info.getArgUInt(2) == kActionInitializing;
}

std::string translate(const char* text, const char* comment = nullptr,
                      const std::vector<std::string>& values = {}) {
  return msg_translate("EDGC++", text, comment, values);
}

// The position part of the front end's own form: "file", line n: (or nothing).
std::string position_text(const Analysis& a, clang::SourceLocation location) {
  if (location.isInvalid() || !a.sm) return {};
  const clang::SourceLocation at = a.sm->getExpansionLoc(location);
  const std::pair<clang::FileID, unsigned> place = a.sm->getDecomposedLoc(at);
  std::string file;
  const auto it = a.files.find(place.first);
  if (it != a.files.end())
    file = review_file(it->second).opened;
  else if (const auto entry = a.sm->getFileEntryRefForID(place.first))
    file = entry->getName().str();
  else
    return {};
  const unsigned line = a.sm->getLineNumber(place.first, place.second);
  return "\"" + file + "\", " + translate("line %1", "%1 is the line number", {std::to_string(line)}) + ": ";
}

// The source line of `location` and a caret under its column.
std::string source_line_text(const Analysis& a, clang::SourceLocation location) {
  if (location.isInvalid() || !a.sm) return {};
  const clang::SourceLocation at = a.sm->getExpansionLoc(location);
  const std::pair<clang::FileID, unsigned> place = a.sm->getDecomposedLoc(at);
  bool invalid = false;
  const llvm::StringRef text = a.sm->getBufferData(place.first, &invalid);
  if (invalid) return {};
  const std::size_t begin = text.rfind('\n', place.second == 0 ? 0 : place.second - 1) + 1;
  std::size_t end = text.find('\n', place.second);
  if (end == llvm::StringRef::npos) end = text.size();
  const std::size_t start = begin > place.second ? place.second : begin;
  std::string line = text.substr(start, end - start).str();
  if (!line.empty() && line.back() == '\r') line.pop_back();
  std::string caret(place.second - start, ' ');
  for (std::size_t i = 0; i < caret.size() && i < line.size(); ++i)
    if (line[i] == '\t') caret[i] = '\t';
  return "  " + line + "\n  " + caret + "^\n";
}

// Diagnostics whose meaning the walk of the tree reports as rules itself.
bool covered_by_walk(unsigned id) {
  return id == clang::diag::warn_unused_expr || id == clang::diag::warn_unused_comparison;
}

// A call that declares its function implicitly: CRC_80_11 with the name
// Clang quotes in its text.
bool is_implicit_declaration(unsigned id) {
  return id == clang::diag::ext_implicit_function_decl ||
         id == clang::diag::warn_implicit_function_decl ||
         id == clang::diag::ext_implicit_lib_function_decl;
}

std::string quoted_name(llvm::StringRef text) {
  const std::size_t open = text.find('\'');
  if (open == llvm::StringRef::npos) return text.str();
  const std::size_t close = text.find('\'', open + 1);
  return text.substr(open + 1, close == llvm::StringRef::npos ? llvm::StringRef::npos : close - open - 1).str();
}

}  // namespace

void own_diagnostic(Analysis& analysis, unsigned number, clang::SourceLocation location) {
  SourcePosition position;
  if (analysis.locate(location, position) == Analysis::Place::hidden) return;
  crc_trap_diag(number, position);
}

void ReviewDiagnostics::HandleDiagnostic(clang::DiagnosticsEngine::Level level,
                                         const clang::Diagnostic& info) {
  DiagnosticConsumer::HandleDiagnostic(level, info);
  if (m_analysis.stopped || level == clang::DiagnosticsEngine::Ignored ||
      level == clang::DiagnosticsEngine::Note)
    return;
  llvm::SmallString<256> text;
  info.FormatDiagnostic(text);
  if (level == clang::DiagnosticsEngine::Fatal) {
    stop(info, text.str().str());
    return;
  }
  if (m_analysis.main_file < 0 && level >= clang::DiagnosticsEngine::Error) {
    m_analysis.setup_errors.push_back(translate("catastrophic error") + " #" +
                                      std::to_string(info.getID()) + ": " + text.str().str() + "\n\n");
    return;
  }
  SourcePosition position;
  if (info.getLocation().isValid() && info.hasSourceManager()) {
    // Diagnostics of the predefined macros and of the command line belong
    // to the set-up, before the analysis gate.
    if (m_analysis.locate(info.getLocation(), position) == Analysis::Place::hidden) return;
  }
  const unsigned id = info.getID();
  if (covered_by_walk(id)) return;
  if (is_implicit_declaration(id)) {
    crc_trap_name(CRC_80_11, position, quoted_name(text.str()));
    return;
  }
  if ((!is_conversion_diagnostic(id) || is_initialization(info)) && crc_trap_diag(id, position))
    return;
  bool warning = level == clang::DiagnosticsEngine::Remark || level == clang::DiagnosticsEngine::Warning;
  const auto requested = m_analysis.severities.find(id);
  if (requested != m_analysis.severities.end()) {
    switch (requested->second) {
      case DiagSeverity::suppress: return;
      case DiagSeverity::remark:
      case DiagSeverity::warning: warning = true; break;
      case DiagSeverity::error: warning = false; break;
    }
  }
  if (warning && m_analysis.settings.no_warnings) return;
  crc_trap_name(warning ? CRC_10_11 : CRC_10_10, position, text.str().str());
}

void ReviewDiagnostics::stop(const clang::Diagnostic& info, const std::string& text) {
  m_analysis.stopped = true;
  const clang::SourceLocation location = info.hasSourceManager() ? info.getLocation() : clang::SourceLocation();
  m_analysis.locate(location, m_analysis.stop_position);
  m_analysis.stop_message = position_text(m_analysis, location) + translate("catastrophic error") +
                            " #" + std::to_string(info.getID()) + ": " + text + "\n" +
                            source_line_text(m_analysis, location) + "\n";
}

}  // namespace revclang

std::vector<std::pair<unsigned, int>> front_end_diagnostic_rules() {
  namespace d = clang::diag;
  using revclang::OWN_CONSTANT_SELECTOR;
  using revclang::OWN_ENUM_MIXED;
  using revclang::OWN_SIGNED_BIT_FIELD;
  return {
      // nested comment is not allowed
      {d::warn_nested_block_comment, CRC_20_30},
      // unrecognized preprocessing directive
      {d::err_pp_invalid_directive, CRC_190_160},
      // the #if for this directive is missing
      {d::err_pp_endif_without_if, CRC_190_170},
      {d::pp_err_else_without_if, CRC_190_170},
      {d::pp_err_elif_without_if, CRC_190_170},
      // the #endif for this directive is missing
      {d::err_pp_unterminated_conditional, CRC_190_170},
      // too few arguments in macro invocation
      {d::err_too_few_args_in_macro_invoc, CRC_190_80},
      // signed bit field of length 1
      {OWN_SIGNED_BIT_FIELD, CRC_60_50},
      // statement is unreachable
      {d::warn_unreachable, CRC_140_10},
      // non-void %n should return a value
      {d::ext_return_missing_expr, CRC_160_80},
      // too many arguments in function call
      {d::err_typecheck_call_too_many_args, CRC_160_60},
      {d::err_typecheck_call_too_many_args_one, CRC_160_60},
      {d::err_typecheck_call_too_many_args_at_most, CRC_160_60},
      {d::err_typecheck_call_too_many_args_at_most_one, CRC_160_60},
      {d::err_typecheck_call_too_many_args_suggest, CRC_160_60},
      {d::err_typecheck_call_too_many_args_at_most_suggest, CRC_160_60},
      // a value of type %t1 cannot be used to initialize an entity of type %t2
      {d::err_typecheck_convert_incompatible, CRC_100_10},
      {d::err_typecheck_convert_incompatible_pointer, CRC_100_10},
      {d::err_typecheck_convert_int_pointer, CRC_100_10},
      {d::err_typecheck_convert_pointer_int, CRC_100_10},
      {d::ext_typecheck_convert_incompatible_pointer, CRC_100_10},
      {d::ext_typecheck_convert_incompatible_pointer_sign, CRC_100_10},
      {d::ext_typecheck_convert_int_pointer, CRC_100_10},
      {d::ext_typecheck_convert_pointer_int, CRC_100_10},
      {d::ext_typecheck_convert_discards_qualifiers, CRC_100_10},
      {d::ext_typecheck_convert_incompatible_function_pointer, CRC_100_10},
      {d::err_init_conversion_failed, CRC_100_10},
      // declaration is incompatible with %nfd
      {d::err_conflicting_types, CRC_80_40},
      {d::err_redefinition_different_type, CRC_80_40},
      // too few arguments in function call
      {d::err_typecheck_call_too_few_args, CRC_160_60},
      {d::err_typecheck_call_too_few_args_one, CRC_160_60},
      {d::err_typecheck_call_too_few_args_at_least, CRC_160_60},
      {d::err_typecheck_call_too_few_args_at_least_one, CRC_160_60},
      {d::err_typecheck_call_too_few_args_suggest, CRC_160_60},
      {d::err_typecheck_call_too_few_args_at_least_suggest, CRC_160_60},
      // invalid type conversion
      {d::err_typecheck_expect_scalar_operand, CRC_110_10},
      {d::err_typecheck_cond_expect_scalar, CRC_110_10},
      {d::err_bad_cxx_cast_generic, CRC_110_10},
      // external/internal linkage conflict with previous declaration
      {d::err_static_non_static, CRC_80_110},
      {d::ext_static_non_static, CRC_80_110},
      {d::err_non_static_static, CRC_80_110},
      // expression has no effect: the walk's check of expression statements
      // (CRC_140_20, CRC_160_100) stands for these (covered_by_walk)
      // pointless comparison of unsigned integer with zero
      {d::warn_unsigned_always_true_comparison, CRC_130_70},
      // enumerated type mixed with another type
      {OWN_ENUM_MIXED, CRC_100_10},
      // unrecognized character escape sequence
      {d::ext_unknown_escape, CRC_40_10},
      // selector expression is constant
      {OWN_CONSTANT_SELECTOR, CRC_150_41},
      // tag kind of %s is incompatible with declaration of %nfd
      {d::err_use_with_wrong_tag, CRC_50_40},
      // omission of explicit type is nonstandard ("int" assumed)
      {d::ext_missing_type_specifier, CRC_80_20},
      {d::ext_param_not_declared, CRC_80_20},
      // missing return statement at end of non-void %n
      {d::warn_falloff_nonvoid_function, CRC_160_80},
      {d::warn_maybe_falloff_nonvoid_function, CRC_160_80},
      // declaration hides %nd
      {d::warn_decl_shadow, CRC_50_20},
      // an identifier of an #if that is no macro
      {d::warn_pp_undef_identifier, CRC_190_110},
      // trigraphs, replaced or (in the GNU modes) left as they stand
      {d::trigraph_converted, CRC_40_20},
      {d::trigraph_ignored, CRC_40_20},
  };
}

void front_end_check_severities(const FrontEndSettings& settings) {
  for (const auto& [number, severity] : settings.severities) {
    if (number != revclang::kProtectedDiagnostic || severity == DiagSeverity::error) continue;
    console_err(msg_translate(
        "User Info",
        "The message #%1 is not completely suppressed as it generally\n"
        " indicates a C++ parser customization problem that should be solved another way.\n"
        " Please refer to the documentation of the target deployment port editor.\n"
        " This message is kept with the warning severity.\n",
        nullptr, {std::to_string(number)}));
  }
}

std::string front_end_options_error(const std::string& text) {
  return msg_translate("EDGC++", "error while reading dvl.opp", nullptr, {}) + " #" +
         std::to_string(revclang::OWN_OPTIONS_ERROR) + ": " + text + "\n\n";
}
