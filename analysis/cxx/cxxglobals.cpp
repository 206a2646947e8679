// Input contexts, recorded include directories and the target integer model.
#include "analysis/cxx/cxxglobals.h"

CxxTargetModel cxx_target;

namespace {
std::vector<std::string> g_include_dirs;
}

CxxLexContext* cxx_lex_context_new(CxxLexContext* previous, const char* source_name,
                                   int first_line, int buffer_size, int pointer_count)
{
  auto* c = new CxxLexContext;
  c->buffer.assign(static_cast<size_t>(buffer_size > 0 ? buffer_size : 0) + 2, '\0');
  c->tokens.assign(static_cast<size_t>(pointer_count > 0 ? pointer_count : 0) + 1, nullptr);
  c->line = first_line;
  c->previous = previous;
  c->next = nullptr;
  c->source_name = source_name ? source_name : "";
  if (previous)
    previous->next = c;
  return c;
}

CxxLexContext* cxx_lex_context_free(CxxLexContext* context)
{
  if (!context)
    return nullptr;
  CxxLexContext* previous = context->previous;
  if (previous && previous->next == context)
    previous->next = nullptr;
  delete context;
  return previous;
}

int cxx_record_include_dir(const char* directory)
{
  std::string doubled;
  for (const char* p = directory ? directory : ""; *p; ++p) {
    doubled += *p;
    if (*p == '\\')
      doubled += '\\';
  }
  g_include_dirs.insert(g_include_dirs.begin(), doubled);
  return static_cast<int>(doubled.size());
}

const std::vector<std::string>& cxx_recorded_include_dirs()
{
  return g_include_dirs;
}

void cxx_type_size_push(std::string_view name, int bytes)
{
  cxx_target.type_sizes.push_back({std::string(name), bytes});
}

const CxxTypeSize* cxx_type_size_find(std::string_view name)
{
  for (auto it = cxx_target.type_sizes.rbegin(); it != cxx_target.type_sizes.rend(); ++it)
    if (it->name == name)
      return &*it;
  return nullptr;
}
