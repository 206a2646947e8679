// Under AddressSanitizer the symbol tables the analyser keeps until the end
// of the process (as in the tools) are not leaks to report.
extern "C" const char* __asan_default_options()
{
  return "detect_leaks=0";
}
