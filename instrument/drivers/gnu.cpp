// dravocc_gnu: the native command line of a GNU-based cross compiler and the
// steps that differ from the frame: preprocessing into standard output, the
// line fixer, compilation with -c or -S and -o, and the link.
#include "instrument/drivers/args.h"
#include "instrument/drivers/families.h"
#include "instrument/drivers/runner.h"

#include <cstring>

namespace {

[[maybe_unused]] const char ident[] = "@(#) Kolvane compiler driver dravocc_gnu 7.0.0.1.031.001";

bool starts_with(const std::string& text, const char* head) {
  return text.compare(0, std::strlen(head), head) == 0;
}

// Adds the word and the one after it (when there is one) to a list.
void add_with_value(Driver& d, ArgReader& reader, const std::string& word, strlist& list) {
  list.push_back(word);
  std::string value;
  if (take_native_value(d, reader, &value)) list.push_back(value);
}

int gnu_classify(Driver& d, ArgReader& reader, const std::string& w) {
  NativeCommand& n = d.native;
  const DriverSettings& s = d.settings;
  if (w == "-I-") {
    n.i_dash = true;
    n.common.push_back(w);
  } else if (w == "-c") {
    n.compile_only_run = true;
    if (n.compile_mode.empty()) {
      n.compile_mode = "-c";
      n.mode_extension = s.object_ext;
    }
  } else if (w == "-S") {
    n.compile_only_run = true;
    n.compile_mode = "-S";
    n.mode_extension = s.asm_table.front();
  } else if (w == "-o") {
    if (!take_native_value(d, reader, &n.output_name)) return ST_OUTPUT_ALONE;
    ++n.output_count;
  } else if (w == "-E" || w == "-P" || w == "-M" || w == "-MM") {
    // -M and -MM print dependencies instead of compiling: nothing to instrument.
    n.pass_through = true;
    n.common.push_back(w);
  } else if (w == "-C") {
    n.compile_only.push_back(w);
  } else if (w == "-pedantic" || w == "-pedantic-errors") {
    n.line_fixing = true;
    n.common.push_back(w);
  } else if (starts_with(w, "-include")) {
    add_with_value(d, reader, w, n.preprocess_only);
  } else if (w == "-MF" || w == "-MT" || w == "-MQ") {
    // Dependency output is made by the preprocessing of the real source only.
    (w == "-MF" ? n.dependency_file : n.dependency_target) = true;
    add_with_value(d, reader, w, n.preprocess_only);
  } else if (starts_with(w, "-M")) {
    if (w == "-MD" || w == "-MMD") n.dependencies = true;
    if (starts_with(w, "-MF")) n.dependency_file = true;
    if (starts_with(w, "-MT") || starts_with(w, "-MQ")) n.dependency_target = true;
    n.preprocess_only.push_back(w);
  } else if (w == "-l" || w == "-L") {
    add_with_value(d, reader, w, n.compile_only);
  } else if (starts_with(w, "-l") || starts_with(w, "-L") || w == "-Wl,--start-group" || w == "-Wl,--end-group") {
    n.compile_only.push_back(w);
  } else if (has_source_extension(w, s.c_table) || has_source_extension(w, s.cpp_table)) {
    add_native_source(d, w);
  } else if (has_source_extension(w, s.asm_table)) {
    n.sources.push_back(w);
    n.asm_met = true;
  } else {
    n.common.push_back(w);
  }
  return ST_OK;
}

// The output of the compile step of `source`.
std::string compile_output(const Driver& d, const std::string& source) {
  if (d.native.output_count > 0) return d.native.output_name;
  return object_name_for(source, d.native.mode_extension);
}

int gnu_preprocess(Driver& d, const std::string& source, std::string* result) {
  NativeCommand& n = d.native;
  d.run.step_word = "preprocessed";
  int status = ST_OK;
  *result = make_temp_path(d, ".i", &status);
  if (result->empty()) return status;
  std::string target = *result;
  if (n.line_fixing) {
    target = make_temp_path(d, ".i", &status);
    if (target.empty()) return status;
  }
  StepSpec step;
  step.words = native_step_words(d, source, n.preprocess_only);
  // Dependencies name the object the user asked for, not the preprocessor's guess.
  if (n.dependencies && n.compile_only_run && n.output_count > 0) {
    if (!n.dependency_file) strlist_add_list(step.words, {"-MF", make_path(n.output_name, ".d")});
    if (!n.dependency_target) strlist_add_list(step.words, {"-MT", n.output_name});
  }
  step.words.push_back("-E");
  step.status = ST_PREPROCESS;
  step.output = target;
  step.redirect = target;
  if ((status = run_step(d, step)) != ST_OK) return status;
  if (n.line_fixing) {
    StepSpec fix;
    fix.words = {make_path("linemend", nullptr, d.settings.tool_dir), target, *result};
    fix.status = ST_FILTER;
    fix.output = *result;
    fix.second = target;
    if ((status = run_step(d, fix)) != ST_OK) return status;
  }
  if (d.options.keep) {
    std::string kept = object_name_for(source, ".i");
    if (copy_file(d, *result, kept) != 0) return ST_SYSTEM;
    say_kept_preprocessed(d, kept, source);
  }
  return ST_OK;
}

int gnu_compile(Driver& d, const std::string& file, const std::string& source, bool temporary) {
  NativeCommand& n = d.native;
  d.run.step_word = "compiled";
  StepSpec step;
  step.words = native_step_words(d, file, n.compile_only);
  strlist_add_list(step.words, {n.compile_mode, "-o", compile_output(d, source)});
  step.status = ST_COMPILE;
  if (temporary) step.second = file;
  return run_step(d, step);
}

int gnu_link(Driver& d) {
  NativeCommand& n = d.native;
  if (!d.settings.no_tdp_compile)
    if (int status = build_tdp_library(d, true); status != ST_OK) return status;
  d.run.step_word = "linked";
  d.run.file.clear();
  StepSpec step;
  step.words = {n.program};
  if (n.output_count > 0) strlist_add_list(step.words, {"-o", n.output_name});
  strlist_add_list(step.words, d.run.link_inputs);
  strlist_add_list(step.words, n.common);
  strlist_add_list(step.words, n.compile_only);
  strlist_add_list(step.words, n.native_sources);
  if (links_library(d)) step.words.push_back(d.run.library_object);
  step.status = ST_COMPILE;
  step.files = &d.run.link_inputs;
  return run_step(d, step);
}

}  // namespace

const DriverFamily kGnuFamily = {
    "ctornado", "C/C++ Gnu-based Tornado Compiler", ".o", "-E", true, false,
    gnu_classify, gnu_preprocess, gnu_compile, gnu_link, nullptr, nullptr,
};
