// dravocc_cvisual6 and dravocc_cvisual7: the native command line of Visual
// C++ (cl or link), its output names, the remembered C runtime option and
// the steps that run cl through options files.
#include "instrument/drivers/args.h"
#include "instrument/drivers/families.h"
#include "instrument/drivers/runner.h"
#include "instrument/drivers/settings.h"

#include <cstdio>
#include <cstring>

namespace {

[[maybe_unused]] const char ident[] = "@(#) Kolvane compiler drivers dravocc_cvisual6/7 7.0.0.1.031.001";

bool starts_with(const std::string& text, const char* head) {
  return text.compare(0, std::strlen(head), head) == 0;
}

bool starts_with_nocase(const std::string& text, const char* head) {
  std::size_t n = std::strlen(head);
  return text.size() >= n && same_text_nocase(std::string_view(text).substr(0, n), head);
}

const char* const kRuntimeOptions[] = {"/ML", "/MLd", "/MT", "/MTd", "/MD", "/MDd"};

// The C runtime option that `w` selects (-MD and its kind, any case), or null.
const char* runtime_option_of(const std::string& w) {
  for (const char* opt : kRuntimeOptions)
    if (w.size() > 1 && w[0] == '-' && same_text_nocase(std::string_view(w).substr(1), opt + 1)) return opt;
  return nullptr;
}

// An output-naming option: its value names the output; alone it is status 4.
int output_option(Driver& d, const std::string& w, std::size_t name_length, const char* option) {
  if (w.size() == name_length) return ST_OUTPUT_ALONE;
  d.native.output_name = w.substr(name_length);
  d.native.output_option = option;
  ++d.native.output_count;
  return ST_OK;
}

// Glues the next word (when there is one) to an option given alone.
std::string glued_with_next(Driver& d, ArgReader& reader, const std::string& w) {
  std::string value;
  return take_native_value(d, reader, &value) ? w + value : w;
}

int visual_classify(Driver& d, ArgReader& reader, const std::string& w) {
  NativeCommand& n = d.native;
  DriverSettings& s = d.settings;
  if (w == "-I-") {
    n.i_dash = true;
    n.common.push_back(w);
  } else if (w == "-c") {
    n.compile_only_run = true;
  } else if (starts_with(w, "-Fo")) {
    return output_option(d, w, 3, "");
  } else if (starts_with(w, "-Fe")) {
    return output_option(d, w, 3, "-Fe");
  } else if (starts_with_nocase(w, "-OUT:")) {
    return output_option(d, w, 5, "-OUT:");
  } else if (w == "-E" || w == "-P" || w == "-EP" || w == "-Zs") {
    n.pass_through = true;
    n.common.push_back(w);
  } else if (w == "-C") {
    n.compile_only.push_back(w);
  } else if (starts_with(w, "-Y")) {
    n.preprocess_only.push_back(w);
  } else if (starts_with_nocase(w, "-Fp")) {
    // The precompiled header is never made from the instrumented copies; an
    // empty file stands for it, and an existing one is left alone.
    std::string file = w.substr(3);
    if (!file.empty() && !is_regular_file(file) && !d.options.dry_run)
      if (FILE* f = std::fopen(file.c_str(), "a")) std::fclose(f);
  } else if (same_text_nocase(w, "-LIB")) {
    n.pass_through = true;
  } else if (starts_with(w, "-FR") || starts_with(w, "-Fr")) {
    n.browse_option = w;
  } else if (const char* runtime = runtime_option_of(w)) {
    n.runtime_option = runtime;
    n.runtime_given = true;
    n.common.push_back(w);
  } else if (w == "-TP") {
    s.force_c = false;
    s.force_cpp = true;
    n.common.push_back(w);
  } else if (w == "-TC") {
    s.force_c = true;
    s.force_cpp = false;
    n.common.push_back(w);
  } else if (starts_with_nocase(w, "-FI")) {
    n.preprocess_only.push_back(w.size() == 3 ? glued_with_next(d, reader, w) : w);
  } else if (has_source_extension(w, s.c_table) || has_source_extension(w, s.cpp_table)) {
    add_native_source(d, w);
  } else if (has_source_extension(w, s.asm_table)) {
    n.sources.push_back(w);
    n.asm_met = true;
  } else if (is_regular_file(w)) {
    if (n.first_file.empty()) n.first_file = w;
    n.common.push_back(w);
    n.existing_files = true;
  } else if (w == "-D" || w == "-I") {
    n.common.push_back(glued_with_next(d, reader, w));
  } else {
    n.common.push_back(w);
  }
  return ST_OK;
}

int visual_preprocess(Driver& d, const std::string& source, std::string* result) {
  NativeCommand& n = d.native;
  d.run.step_word = "preprocessed";
  StepSpec step;
  step.words = native_step_words(d, source, n.preprocess_only);
  step.options_file = true;
  step.trailing = {"-P"};
  step.status = ST_PREPROCESS;
  std::string written = object_name_for(source, ".i");
  step.output = written;
  int status = run_step(d, step);
  if (status != ST_OK) return status;
  *result = make_temp_path(d, ".i", &status);
  if (result->empty()) return status;
  if (d.options.keep) {
    if (copy_file(d, written, *result) != 0) return ST_SYSTEM;
    say_kept_preprocessed(d, written, source);
  } else if (move_file(d, written, *result) != 0) {
    d.run.message_arg = written;
    return ST_SYSTEM;
  }
  return ST_OK;
}

int visual_compile(Driver& d, const std::string& file, const std::string& source, bool temporary) {
  NativeCommand& n = d.native;
  d.run.step_word = "compiled";
  StepSpec step;
  step.words = native_step_words(d, file, n.compile_only);
  if (!n.browse_option.empty()) step.words.push_back(browse_file_option(n.browse_option, source));
  step.options_file = true;
  step.trailing = {"-c", "-Fo" + object_file_name(n.output_name, source, d.settings.object_ext)};
  step.status = ST_COMPILE;
  if (temporary) step.second = file;
  return run_step(d, step);
}

int visual_link(Driver& d) {
  NativeCommand& n = d.native;
  d.run.step_word = "linked";
  d.run.file.clear();
  if (n.output_name.empty() && !n.first_file.empty()) n.output_name = object_file_name({}, n.first_file, ".exe");
  StepSpec step;
  step.words = {n.program};
  if (!n.browse_option.empty() && n.sources.size() == 1)
    step.words.push_back(browse_file_option(n.browse_option, n.first_file));
  if (!n.output_name.empty())
    step.words.push_back((n.output_option == "-OUT:" ? "-OUT:" : "-Fe") + n.output_name);
  strlist_add_list(step.words, d.run.link_inputs);
  strlist_add_list(step.words, n.common);
  strlist_add_list(step.words, n.compile_only);
  strlist_add_list(step.words, n.native_sources);
  if (links_library(d)) step.words.push_back(d.run.library_object);
  if (!d.settings.no_tdp_compile) {
    if (int status = build_tdp_library(d, true); status != ST_OK) return status;
    d.run.step_word = "linked";
  }
  step.options_file = true;
  step.status = ST_COMPILE;
  step.files = &d.run.link_inputs;
  return run_step(d, step);
}

void registry_warning(const Driver& d) {
  std::printf("Kolvane %s %s - WARNING: Cannot read Register Data Base (value %s in key HKEY_CURRENT_USER\\%s)\n",
              "dravocc", d.family->word, kRuntimeValue, kRuntimeKey);
}

void store_runtime_flag(Driver& d) {
  std::fflush(stdout);
  if (registry_write_string(kRuntimeKey, kRuntimeValue, d.native.runtime_option) != 0) registry_warning(d);
}

void visual_other_flags(Driver& d, std::string& script) {
  NativeCommand& n = d.native;
  bool known = n.runtime_given;
  if (n.existing_files) {
    std::string value;
    std::fflush(stdout);
    if (registry_read_value(kRuntimeKey, kRuntimeValue, &value) == 0) {
      n.runtime_option = value.substr(0, 256);
      known = true;
    } else {
      registry_warning(d);
    }
  }
  script += "# Other flags:\n";
  if (known && n.runtime_option.find_first_not_of(' ') != std::string::npos)
    script += "$CPPFLAGS .= " + perl_quote(" " + n.runtime_option) + ";\n";
}

}  // namespace

const char kRuntimeKey[] = "SOFTWARE\\Halcyra Software\\Kolvane\\7.0.0.1\\PQCT";
const char kRuntimeValue[] = "MSVC6_LIBC_FLAG";

std::string object_file_name(const std::string& value, const std::string& source, const std::string& extension) {
  if (!value.empty() && !is_separator(value.back())) return make_path(value, extension.c_str());
  return make_path(path_basename(source), extension.c_str(), value);
}

std::string browse_file_option(const std::string& option, const std::string& source) {
  if (option.empty() || !is_separator(option.back())) return option;
  return option + make_path(path_basename(source), ".sbr");
}

const DriverFamily kVisual6Family = {
    "cvisual", "Microsoft Visual C/C++ v6.0", ".obj", "-P", false, true,
    visual_classify, visual_preprocess, visual_compile, visual_link,
    store_runtime_flag, visual_other_flags,
};

const DriverFamily kVisual7Family = {
    "cvisual7", "Microsoft Visual C/C++ .NET", ".obj", "-P", false, true,
    visual_classify, visual_preprocess, visual_compile, visual_link,
    store_runtime_flag, visual_other_flags,
};
