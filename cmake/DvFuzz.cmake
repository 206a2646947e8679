# Fuzz targets: readers driven in process through LLVMFuzzerTestOneInput.
#
# The normal build links each target with fuzz/replay_main.cpp into the
# replay program devbin/fuzzreplay_<name> and adds the test fuzz/<name>,
# which runs the target once over its seeds and over every input kept in
# fuzz/crashes/<name>/. A build configured with DV_FUZZ=ON and clang
# (build-aux/fuzz makes one) compiles every library for libFuzzer,
# AddressSanitizer and UBSan and builds devbin/fuzz_<name> instead.

option(DV_FUZZ "Build the fuzz targets for libFuzzer (needs clang)" OFF)
if(DV_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer -g)
  add_link_options(-fsanitize=address,undefined)
endif()

# dv_add_fuzz_target(name SOURCES files... [LIBS libs...] [DEFINES defs...]
#                    [SEEDS globs...]):
# one fuzz target. SOURCES define LLVMFuzzerTestOneInput (and may define
# LLVMFuzzerInitialize); LIBS are linked (the target is left out when one of
# them is not built); DEFINES are compile definitions (one source can serve
# several targets); SEEDS are globs under the source tree, searched
# recursively, whose files seed the corpus.
function(dv_add_fuzz_target name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS;DEFINES;SEEDS" ${ARGN})
  foreach(lib ${A_LIBS})
    if(NOT TARGET ${lib})
      return()
    endif()
  endforeach()
  set(seeds "")
  foreach(glob ${A_SEEDS})
    file(GLOB_RECURSE found LIST_DIRECTORIES false CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${glob})
    list(APPEND seeds ${found})
  endforeach()
  list(REMOVE_DUPLICATES seeds)
  list(SORT seeds)
  string(REPLACE ";" "\n" seed_text "${seeds}")
  set(seed_list ${CMAKE_BINARY_DIR}/fuzz/${name}.seeds)
  file(WRITE ${seed_list} "${seed_text}\n")
  if(DV_FUZZ)
    add_executable(fuzz_${name} ${A_SOURCES})
    target_link_libraries(fuzz_${name} PRIVATE ${A_LIBS})
    target_compile_definitions(fuzz_${name} PRIVATE ${A_DEFINES})
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    set_target_properties(fuzz_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${DV_DEVBIN})
  else()
    dv_add_devtool(fuzzreplay_${name} ${A_SOURCES} ${CMAKE_SOURCE_DIR}/fuzz/replay_main.cpp)
    target_link_libraries(fuzzreplay_${name} PRIVATE ${A_LIBS})
    target_compile_definitions(fuzzreplay_${name} PRIVATE ${A_DEFINES})
    add_test(NAME fuzz/${name}
      COMMAND fuzzreplay_${name} @${seed_list} ${CMAKE_SOURCE_DIR}/fuzz/crashes/${name})
    set_tests_properties(fuzz/${name} PROPERTIES LABELS "quick;fuzz" ENVIRONMENT "${DV_TEST_ENV}")
  endif()
endfunction()
