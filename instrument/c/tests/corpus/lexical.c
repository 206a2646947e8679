/* Lexical forms: digraphs, universal character names, dollar signs, line
   splices inside literals, comments kept by gcc -E -C, wide literals. */
#include <wchar.h>
/* A comment
   over several lines */ int after_comment = 1; // line comment \
   continued
int $dollar_name = 2;
int \u00e9t\u00E9 = 3;
const char *spliced = "first \
second";
const wchar_t *wide = L"wide" L" text";
const char *escapes = "tab\t quote\" backslash\\ octal\101 hex\x42";
int digraph_array<:2:> = <% 1, 2 %>;
%:define NOT_EXPANDED_BY_US 1
int main(void) {
  int a = after_comment/* inline */+ $dollar_name;
  return a + \u00e9t\u00e9 + spliced[0] + digraph_array<:1:> + (int)wide[0] + escapes[0] - 'A' * 0;
}
