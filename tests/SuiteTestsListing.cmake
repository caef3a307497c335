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

# Seconds a suite's cases took in one process under the sanitizers, where
# measured (seconds_file: "suite seconds" rows). Without a figure a suite
# costs its number of cases times case_cost and runs on its own.
if(EXISTS "${seconds_file}")
  file(STRINGS "${seconds_file}" rows REGEX "^[^#]")
  foreach(row IN LISTS rows)
    if(row MATCHES "^([^ ]+) +([0-9]+)$")
      set("seconds_${CMAKE_MATCH_1}" "${CMAKE_MATCH_2}")
    endif()
  endforeach()
endif()

set(quoted_launcher "")
foreach(word IN LISTS launcher)
  string(APPEND quoted_launcher " [==[${word}]==]")
endforeach()
set(quoted_properties "")
foreach(word IN LISTS properties)
  string(APPEND quoted_properties " [==[${word}]==]")
endforeach()

# A hung test fails at a few times its measured length, so that a run on a
# loaded machine still passes while a hang is cut off in minutes; a suite
# not measured yet gets each case's own limit, but never more than the
# longest a whole entry may take.
set(measured_timeout_factor 5)
set(measured_timeout_floor 180)
set(unmeasured_timeout_limit 600)
function(measured_timeout seconds out)
  math(EXPR timeout "${seconds} * ${measured_timeout_factor}")
  if(timeout LESS measured_timeout_floor)
    set(timeout ${measured_timeout_floor})
  endif()
  set(${out} ${timeout} PARENT_SCOPE)
endfunction()
function(unmeasured_timeout cases out)
  math(EXPR timeout "${cases} * ${case_timeout}")
  if(timeout GREATER unmeasured_timeout_limit)
    set(timeout ${unmeasured_timeout_limit})
  endif()
  set(${out} ${timeout} PARENT_SCOPE)
endfunction()

# One CTest test: a name, the program's gtest filter, its cost, its time
# limit, and optionally the gtest shard it runs (index and count).
set(content "")
function(add_step name gtest_filter cost timeout)
  set(shard "")
  if(ARGC GREATER 4)
    set(shard " ENVIRONMENT_MODIFICATION [==[GTEST_SHARD_INDEX=set:${ARGV4};GTEST_TOTAL_SHARDS=set:${ARGV5}]==]")
  endif()
  string(APPEND content
    "add_test([==[${name}]==]${quoted_launcher} [==[${program}]==] [==[--gtest_filter=${gtest_filter}]==])\n"
    "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${working_directory}]==]"
    " COST ${cost} TIMEOUT ${timeout}${shard}${quoted_properties})\n")
  set(content "${content}" PARENT_SCOPE)
endfunction()

# A measured suite longer than a shard's length is split into gtest shards,
# so that no single process holds up the end of a run; measured suites
# shorter than a short one share a process (each start under the
# sanitizers costs about a second), a group's length and size at most.
# The group's name lists its suites, so ctest -R still finds each.
set(shard_seconds 40)
set(short_seconds 3)
set(group_seconds_limit 20)
set(group_size_limit 10)
set(group_names "")
set(group_filter "")
set(group_seconds 0)
macro(flush_group)
  if(group_names)
    list(JOIN group_names "," name)
    list(JOIN group_filter ":" joined_filter)
    measured_timeout(${group_seconds} timeout)
    add_step("${name}" "${joined_filter}" ${group_seconds} ${timeout})
  endif()
  set(group_names "")
  set(group_filter "")
  set(group_seconds 0)
endmacro()

foreach(suite IN LISTS suites)
  set(cases ${cases_${suite}})
  if(NOT DEFINED "seconds_${suite}")
    math(EXPR cost "${cases} * ${case_cost}")
    unmeasured_timeout(${cases} timeout)
    add_step("${suite}" "${suite}.*" ${cost} ${timeout})
    continue()
  endif()
  set(seconds ${seconds_${suite}})
  if(seconds GREATER shard_seconds AND cases GREATER 1)
    math(EXPR shards "(${seconds} + ${shard_seconds} - 1) / ${shard_seconds}")
    if(shards GREATER cases)
      set(shards ${cases})
    endif()
    math(EXPR shard_cost "(${seconds} + ${shards} - 1) / ${shards}")
    measured_timeout(${shard_cost} timeout)
    math(EXPR last "${shards} - 1")
    foreach(index RANGE ${last})
      math(EXPR number "${index} + 1")
      add_step("${suite}#${number}of${shards}" "${suite}.*" ${shard_cost} ${timeout} ${index} ${shards})
    endforeach()
  elseif(seconds GREATER short_seconds)
    measured_timeout(${seconds} timeout)
    add_step("${suite}" "${suite}.*" ${seconds} ${timeout})
  else()
    math(EXPR together "${group_seconds} + ${seconds}")
    list(LENGTH group_names size)
    if(together GREATER group_seconds_limit OR size EQUAL group_size_limit)
      flush_group()
    endif()
    list(APPEND group_names "${suite}")
    list(APPEND group_filter "${suite}.*")
    math(EXPR group_seconds "${group_seconds} + ${seconds}")
  endif()
endforeach()
flush_group()
file(WRITE "${suites_file}" "${content}")
