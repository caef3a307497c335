# Lists the suites of a test program and writes the CTest file that runs
# each on its own; included by the file vanto_add_suite_tests generates,
# with program, suites_file, filter, working_directory, case_cost,
# case_timeout, launcher and properties set.

execute_process(
  COMMAND "${program}" --gtest_list_tests "--gtest_filter=${filter}"
  WORKING_DIRECTORY "${working_directory}"
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE listing_errors
  RESULT_VARIABLE listing_result
  TIMEOUT 300)
if(NOT listing_result EQUAL 0)
  message(FATAL_ERROR "Listing the tests of ${program} failed (${listing_result}):\n${listing}${listing_errors}")
endif()

# "Suite." or "Prefix/Suite/0.  # TypeParam = int" opens a suite; its
# cases follow, indented.
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
set(suite "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
    set(cases_${suite} 0)
  elseif(suite AND line MATCHES "^  [^ ]")
    math(EXPR cases_${suite} "${cases_${suite}} + 1")
  endif()
endforeach()

set(quoted_launcher "")
foreach(word IN LISTS launcher)
  string(APPEND quoted_launcher " [==[${word}]==]")
endforeach()
set(quoted_properties "")
foreach(word IN LISTS properties)
  string(APPEND quoted_properties " [==[${word}]==]")
endforeach()

set(content "")
foreach(suite IN LISTS suites)
  math(EXPR cost "${cases_${suite}} * ${case_cost}")
  math(EXPR timeout "${cases_${suite}} * ${case_timeout}")
  string(APPEND content
    "add_test([==[${suite}]==]${quoted_launcher} [==[${program}]==] [==[--gtest_filter=${suite}.*]==])\n"
    "set_tests_properties([==[${suite}]==] PROPERTIES WORKING_DIRECTORY [==[${working_directory}]==]"
    " COST ${cost} TIMEOUT ${timeout}${quoted_properties})\n")
endforeach()
file(WRITE "${suites_file}" "${content}")
