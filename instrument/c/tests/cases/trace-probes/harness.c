int run_tests(void);
int main(void) {
  int status;
#pragma dravo testing_tool_call_place
  status = run_tests();
  return status;
}
