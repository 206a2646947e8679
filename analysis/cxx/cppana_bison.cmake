# Generates the declaration parser and fails unless bison finds exactly the
# grammar's known conflicts (49 shift/reduce, 11 reduce/reduce).
#   cmake -DBISON=... -DINPUT=... -DOUTPUT=... -DHEADER=... -P cppana_bison.cmake
execute_process(
  COMMAND ${BISON} -Wno-other --report=state --report-file=${OUTPUT}.output
          -o ${OUTPUT} --header=${HEADER} ${INPUT}
  RESULT_VARIABLE status
  ERROR_VARIABLE messages)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "bison failed on ${INPUT}:\n${messages}")
endif()
string(REGEX MATCH "([0-9]+) shift/reduce conflict" sr "${messages}")
set(sr_count ${CMAKE_MATCH_1})
string(REGEX MATCH "([0-9]+) reduce/reduce conflict" rr "${messages}")
set(rr_count ${CMAKE_MATCH_1})
if(NOT sr_count STREQUAL "49" OR NOT rr_count STREQUAL "11")
  file(REMOVE ${OUTPUT} ${HEADER})
  message(FATAL_ERROR "${INPUT}: expected 49 shift/reduce and 11 reduce/reduce conflicts, "
                      "bison found '${sr_count}' and '${rr_count}':\n${messages}")
endif()
