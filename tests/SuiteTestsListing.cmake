# Lists the cases of a test program and writes the CTest file that runs
# them in entries of a few dozen seconds each; included by the file
# vanto_add_suite_tests generates, with program, suites_file, filter,
# working_directory, costs_file, case_cost, case_timeout, launcher and
# properties set.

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
# cases follow, indented, a parameter's value after two spaces.
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
set(suite "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
    set(cases_${suite} "")
  elseif(suite AND line MATCHES "^  ([^ ]+)")
    list(APPEND cases_${suite} "${CMAKE_MATCH_1}")
  endif()
endforeach()

# The most each case takes under the sanitizers, where measured
# (costs_file: "Suite.Case milliseconds" rows, each rounded up to a power
# of two of seconds, so a case under a second costs a whole one).
if(EXISTS "${costs_file}")
  file(STRINGS "${costs_file}" rows REGEX "^[^#]")
  foreach(row IN LISTS rows)
    if(row MATCHES "^([^ ]+) +([0-9]+)$")
      set("ms_${CMAKE_MATCH_1}" "${CMAKE_MATCH_2}")
    else()
      message(WARNING "${costs_file} holds a row that is not a case and its milliseconds, "
        "so the case counts as unmeasured: \"${row}\"")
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

# An entry's time limit comes from what its own cases cost: on a machine
# busy with a whole test run (the other entries, a build beside them, two
# cores only) an entry was seen to take up to seven times its measured
# length, so the limit is twice that, while a hang is still cut off within
# the quarter hour. A case not measured yet may take its own limit.
set(timeout_factor 14)
set(timeout_floor 300)
set(timeout_ceiling 900)
function(entry_timeout measured_ms unmeasured_cases out)
  math(EXPR timeout "(${measured_ms} * ${timeout_factor} + 999) / 1000")
  if(timeout LESS timeout_floor)
    set(timeout ${timeout_floor})
  endif()
  math(EXPR timeout "${timeout} + ${unmeasured_cases} * ${case_timeout}")
  if(timeout GREATER timeout_ceiling)
    set(timeout ${timeout_ceiling})
  endif()
  set(${out} ${timeout} PARENT_SCOPE)
endfunction()

# A case's cost in milliseconds, and whether it was measured.
function(case_cost name out_ms out_measured)
  if(DEFINED "ms_${name}")
    set(${out_ms} "${ms_${name}}" PARENT_SCOPE)
    set(${out_measured} 1 PARENT_SCOPE)
  else()
    math(EXPR ms "${case_cost} * 1000")
    set(${out_ms} ${ms} PARENT_SCOPE)
    set(${out_measured} 0 PARENT_SCOPE)
  endif()
endfunction()

# One CTest test: a name, the program's gtest filter, the milliseconds of
# its measured cases and the number of its unmeasured ones. CTest starts
# the costliest first.
set(content "")
function(add_entry name gtest_filter measured_ms unmeasured_cases)
  entry_timeout(${measured_ms} ${unmeasured_cases} timeout)
  math(EXPR cost "(${measured_ms} + 999) / 1000 + ${unmeasured_cases} * ${case_cost}")
  string(APPEND content
    "add_test([==[${name}]==]${quoted_launcher} [==[${program}]==] [==[--gtest_filter=${gtest_filter}]==])\n"
    "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${working_directory}]==]"
    " COST ${cost} TIMEOUT ${timeout}${quoted_properties})\n")
  set(content "${content}" PARENT_SCOPE)
endfunction()

# A suite longer than an entry's length is dealt out over several entries,
# each case to the one with the least cost so far, the costliest first, so
# that no single process holds up the end of a run and each limit fits
# its own cases. Suites of a few cases, each under a second or not much
# more, share a process (each start under the sanitizers costs about a
# second), a group's length and size at most; the group's name lists its
# suites, so ctest -R still finds each.
set(entry_ms 40000)
set(short_ms 16000)
set(group_ms_limit 40000)
set(group_size_limit 10)
set(group_names "")
set(group_filter "")
set(group_measured_ms 0)
set(group_unmeasured 0)
macro(flush_group)
  if(group_names)
    list(JOIN group_names "," name)
    list(JOIN group_filter ":" joined_filter)
    add_entry("${name}" "${joined_filter}" ${group_measured_ms} ${group_unmeasured})
  endif()
  set(group_names "")
  set(group_filter "")
  set(group_measured_ms 0)
  set(group_unmeasured 0)
endmacro()

# Deals the suite's cases (sorted_cases: "milliseconds|measured|case",
# costliest first) over `count` entries named Suite#1ofN and so on.
function(deal_suite suite count)
  math(EXPR last "${count} - 1")
  foreach(index RANGE ${last})
    set(bin_ms_${index} 0)
    set(bin_measured_ms_${index} 0)
    set(bin_unmeasured_${index} 0)
    set(bin_filter_${index} "")
  endforeach()
  foreach(entry IN LISTS sorted_cases)
    string(REGEX MATCH "^0*([0-9]+)\\|([01])\\|(.*)$" parsed "${entry}")
    set(ms "${CMAKE_MATCH_1}")
    set(measured "${CMAKE_MATCH_2}")
    set(name "${CMAKE_MATCH_3}")
    if(ms STREQUAL "")
      set(ms 0)
    endif()
    set(lightest 0)
    foreach(index RANGE ${last})
      if(bin_ms_${index} LESS bin_ms_${lightest})
        set(lightest ${index})
      endif()
    endforeach()
    math(EXPR bin_ms_${lightest} "${bin_ms_${lightest}} + ${ms}")
    if(measured)
      math(EXPR bin_measured_ms_${lightest} "${bin_measured_ms_${lightest}} + ${ms}")
    else()
      math(EXPR bin_unmeasured_${lightest} "${bin_unmeasured_${lightest}} + 1")
    endif()
    list(APPEND bin_filter_${lightest} "${suite}.${name}")
  endforeach()
  foreach(index RANGE ${last})
    math(EXPR number "${index} + 1")
    list(JOIN bin_filter_${index} ":" joined_filter)
    add_entry("${suite}#${number}of${count}" "${joined_filter}" ${bin_measured_ms_${index}} ${bin_unmeasured_${index}})
  endforeach()
  set(content "${content}" PARENT_SCOPE)
endfunction()

foreach(suite IN LISTS suites)
  set(total_ms 0)
  set(measured_ms 0)
  set(unmeasured 0)
  set(longest_ms 0)
  set(sorted_cases "")
  foreach(name IN LISTS cases_${suite})
    case_cost("${suite}.${name}" ms measured)
    math(EXPR total_ms "${total_ms} + ${ms}")
    if(measured)
      math(EXPR measured_ms "${measured_ms} + ${ms}")
    else()
      math(EXPR unmeasured "${unmeasured} + 1")
    endif()
    if(ms GREATER longest_ms)
      set(longest_ms ${ms})
    endif()
    # Zero-padded, so that sorting the text sorts by cost.
    string(LENGTH "${ms}" digits)
    math(EXPR padding "12 - ${digits}")
    string(REPEAT "0" ${padding} zeros)
    list(APPEND sorted_cases "${zeros}${ms}|${measured}|${name}")
  endforeach()
  list(LENGTH cases_${suite} cases)
  # Each entry about as long as the longest case, at the least.
  set(length_ms ${entry_ms})
  if(longest_ms GREATER length_ms)
    set(length_ms ${longest_ms})
  endif()
  if(total_ms GREATER length_ms AND cases GREATER 1)
    math(EXPR count "(${total_ms} + ${length_ms} - 1) / ${length_ms}")
    list(SORT sorted_cases ORDER DESCENDING)
    deal_suite("${suite}" ${count})
  elseif(total_ms GREATER short_ms OR unmeasured GREATER 0)
    add_entry("${suite}" "${suite}.*" ${measured_ms} ${unmeasured})
  else()
    math(EXPR together "${group_measured_ms} + ${total_ms}")
    list(LENGTH group_names size)
    if(together GREATER group_ms_limit OR size EQUAL group_size_limit)
      flush_group()
    endif()
    list(APPEND group_names "${suite}")
    list(APPEND group_filter "${suite}.*")
    math(EXPR group_measured_ms "${group_measured_ms} + ${measured_ms}")
  endif()
endforeach()
flush_group()
file(WRITE "${suites_file}" "${content}")
