# CTest tests for the GoogleTest suites of a test program, each running the
# program on one suite (--gtest_filter=Suite.*), a share of a long suite's
# cases or a few short suites. A process per case would pay the program's
# start, long under the sanitizers, once per case.
# Like gtest_discover_tests in PRE_TEST mode, the suites are listed when
# ctest starts, and listed again only after the program was rebuilt or
# the tests configured anew.
#
#   vanto_add_suite_tests(<target>
#     [WORKING_DIRECTORY <dir>]
#     [FILTER <gtest filter of the suites to register>]
#     [LAUNCHER <command and arguments run before the program>]
#     [CASE_COST <scheduling cost of one case>]
#     [CASE_TIMEOUT <seconds one case may take>]
#     [PROPERTIES <test properties>...])
#
# A case's cost is its milliseconds in tests/CaseMilliseconds.txt (the most
# it took under the sanitizers, rounded up to a power of two of seconds;
# written by scripts/case-milliseconds), or else CASE_COST seconds (default
# 1); CTest starts the costliest test first. Suites longer than a few dozen
# seconds are dealt out over several tests by their cases' costs and
# suites of a few short cases share a process, so that a run on
# many cores ends with all of them busy (tests/SuiteTestsListing.cmake).
# A test's time limit is many times what its own cases cost (five minutes
# at the least, a quarter of an hour at the most), so that a hang fails in
# minutes; each unmeasured case adds CASE_TIMEOUT (default 600 seconds).

set(VANTO_SUITE_LISTING_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/SuiteTestsListing.cmake)
set(VANTO_CASE_MILLISECONDS ${CMAKE_CURRENT_LIST_DIR}/CaseMilliseconds.txt)

function(vanto_add_suite_tests target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "WORKING_DIRECTORY;FILTER;CASE_COST;CASE_TIMEOUT" "LAUNCHER;PROPERTIES")
  if(NOT arg_WORKING_DIRECTORY)
    set(arg_WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  if(NOT arg_FILTER)
    set(arg_FILTER "*")
  endif()
  if(NOT arg_CASE_COST)
    set(arg_CASE_COST 1)
  endif()
  if(NOT arg_CASE_TIMEOUT)
    set(arg_CASE_TIMEOUT 600)
  endif()

  # Lists are handed on in bracket quotes, which keep ";" and spaces.
  set(launcher "")
  foreach(word IN LISTS arg_LAUNCHER)
    string(APPEND launcher " [==[${word}]==]")
  endforeach()
  set(properties "")
  foreach(word IN LISTS arg_PROPERTIES)
    string(APPEND properties " [==[${word}]==]")
  endforeach()

  set(suites_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake)
  file(GENERATE OUTPUT ${include_file} CONTENT
"set(program [==[$<TARGET_FILE:${target}>]==])
set(suites_file [==[${suites_file}]==])
if(NOT EXISTS \"\${program}\")
  # Fails, and so says which program the build left out.
  add_test([==[${target}_NOT_BUILT]==] [==[${target}_NOT_BUILT]==])
  return()
endif()
if(NOT EXISTS \"\${suites_file}\" OR \"\${program}\" IS_NEWER_THAN \"\${suites_file}\"
    OR [==[${include_file}]==] IS_NEWER_THAN \"\${suites_file}\"
    OR [==[${VANTO_CASE_MILLISECONDS}]==] IS_NEWER_THAN \"\${suites_file}\"
    OR [==[${VANTO_SUITE_LISTING_SCRIPT}]==] IS_NEWER_THAN \"\${suites_file}\")
  set(filter [==[${arg_FILTER}]==])
  set(working_directory [==[${arg_WORKING_DIRECTORY}]==])
  set(case_cost [==[${arg_CASE_COST}]==])
  set(case_timeout [==[${arg_CASE_TIMEOUT}]==])
  set(costs_file [==[${VANTO_CASE_MILLISECONDS}]==])
  set(launcher${launcher})
  set(properties${properties})
  include([==[${VANTO_SUITE_LISTING_SCRIPT}]==])
endif()
include(\"\${suites_file}\")
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
