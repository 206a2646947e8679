# Tests of the exact arithmetic, the expression analyser, lists, the
# generic symbol table and the generated-file functions.

dv_add_devtool(calcprobe ${CMAKE_CURRENT_LIST_DIR}/calc_probe.cpp)
target_link_libraries(calcprobe PRIVATE foundation)

# Cases that run the calculator as a process (messages, carets, statuses).
dv_add_cases(${CMAKE_CURRENT_LIST_DIR}/calc_cases PREFIX foundation/calc)

# Pint operations against Perl's Math::BigInt on random operands.
add_test(NAME foundation/calc/pint-oracle
  COMMAND ${PERL_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/calc_pint_oracle.pl $<TARGET_FILE:calcprobe>)
set_tests_properties(foundation/calc/pint-oracle PROPERTIES LABELS quick ENVIRONMENT "${DV_TEST_ENV}")

dv_add_gtest(foundation_calc_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/calc_pint_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/calc_expr_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/calc_files_test.cpp
  LIBS foundation)
