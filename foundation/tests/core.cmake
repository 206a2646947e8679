# Probes and tests of the message layer, catalogues, translations, text
# library, ribbons, system services and the command-line decoder.

dv_add_devtool(msgprobe ${CMAKE_CURRENT_LIST_DIR}/msgprobe.cpp)
target_link_libraries(msgprobe PRIVATE foundation)

# The command-line probe in both decoder builds, from one source.
dv_add_devtool(cmdprobe ${CMAKE_CURRENT_LIST_DIR}/cmdprobe.cpp)
target_link_libraries(cmdprobe PRIVATE foundation)
dv_add_devtool(cmdprobe1 ${CMAKE_CURRENT_LIST_DIR}/cmdprobe.cpp)
target_compile_definitions(cmdprobe1 PRIVATE DV_CMD_SINGLE_SPELLING)
target_link_libraries(cmdprobe1 PRIVATE foundation_cmd1)

# A French translation tree of its own for the translation case.
set(DV_FR_LOCALE ${CMAKE_BINARY_DIR}/testdata/foundation-fr/lib/locale)
add_custom_command(OUTPUT ${DV_FR_LOCALE}/bibli_fr.qm
  COMMAND ${CMAKE_COMMAND} -E make_directory ${DV_FR_LOCALE}
  COMMAND Qt6::lrelease -silent ${CMAKE_CURRENT_LIST_DIR}/locale/bibli_fr.ts
          -qm ${DV_FR_LOCALE}/bibli_fr.qm
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/locale/bibli_fr.ts)
add_custom_target(foundation_test_translations ALL DEPENDS ${DV_FR_LOCALE}/bibli_fr.qm)

dv_add_cases(${CMAKE_CURRENT_LIST_DIR}/messages PREFIX foundation/messages)
dv_add_cases(${CMAKE_CURRENT_LIST_DIR}/cmdline PREFIX foundation/cmdline)

dv_add_gtest(foundation_core_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/textlib_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ribbon_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/system_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/catalogue_test.cpp
  LIBS foundation)
