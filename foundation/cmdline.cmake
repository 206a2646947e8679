# The single-spelling build of the command-line decoder: the same source
# as the full build in `foundation`. Tools of that build link
# `foundation_cmd1`, which comes before `foundation` on their link line.
add_library(foundation_cmd1 STATIC ${CMAKE_CURRENT_SOURCE_DIR}/cmdline.cpp)
target_compile_definitions(foundation_cmd1 PRIVATE DV_CMD_SINGLE_SPELLING)
target_link_libraries(foundation_cmd1 PUBLIC foundation)
