# The single-spelling build of the command-line decoder: the same source
# as the full build in `foundation`. Tools of that build link
# `foundation_cmd1`, which comes before `foundation` on their link line.
add_library(foundation_cmd1 STATIC ${CMAKE_CURRENT_SOURCE_DIR}/cmdline.cpp)
target_compile_definitions(foundation_cmd1 PRIVATE DV_CMD_SINGLE_SPELLING)
target_link_libraries(foundation_cmd1 PUBLIC foundation)

# The single-spelling build that takes argument words as they stand, with no
# $NAME references replaced (the build of dravocc1).
add_library(foundation_cmd1_noenv STATIC ${CMAKE_CURRENT_SOURCE_DIR}/cmdline.cpp)
target_compile_definitions(foundation_cmd1_noenv PRIVATE DV_CMD_SINGLE_SPELLING DV_CMD_NO_ENV_REFERENCES)
target_link_libraries(foundation_cmd1_noenv PUBLIC foundation)
