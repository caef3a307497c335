# Builds every probe of the layering table and fails unless each one stops at
# the header its layer may not reach. PROBES holds "target=header" entries
# separated by commas.
string(REPLACE "," ";" probes "${PROBES}")
set(wrong)
foreach(entry IN LISTS probes)
  string(REPLACE "=" ";" pair "${entry}")
  list(GET pair 0 probe)
  list(GET pair 1 header)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${probe}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  string(REPLACE "." "\\." header_pattern "${header}")
  if(result EQUAL 0)
    list(APPEND wrong "${probe} compiled: ${header} was within reach")
  elseif(NOT output MATCHES "${header_pattern}'?:? (No such file or directory|file not found)")
    list(APPEND wrong "${probe} failed for another reason than a missing ${header}:\n${output}")
  endif()
endforeach()
if(wrong)
  list(JOIN wrong "\n" report)
  message(FATAL_ERROR "${report}")
endif()
list(LENGTH probes count)
message(STATUS "${count} upward includes refused")
