# cmake -DBISON=program -DGRAMMAR=grammar.y -DSTAMP=file -P conflicts.cmake
#
# Holds the grammar to the conflicts that it accounts for. Bison is silent on shift/reduce conflicts
# only when they are as the grammar declares, but has no %expect-rr outside GLR parsers: so the
# reduce/reduce ones are counted here. The stamp is made only when both are right, and so a grammar
# that is wrong fails every build until it is mended.

file(REMOVE ${STAMP})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C
          ${BISON} -fsyntax-only -Wconflicts-sr -Wconflicts-rr ${GRAMMAR}
  RESULT_VARIABLE status
  ERROR_VARIABLE report)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${report}")
endif()

function(expect_conflicts kind expected)
  set(count 0)
  if(report MATCHES "([0-9]+) ${kind} conflict")
    set(count ${CMAKE_MATCH_1})
  endif()
  if(NOT count EQUAL expected)
    message(FATAL_ERROR "${GRAMMAR} has ${count} ${kind} conflicts, not ${expected}:\n${report}")
  endif()
endfunction()

expect_conflicts(shift/reduce 0)
expect_conflicts(reduce/reduce 84)

file(TOUCH ${STAMP})
