# Run by ctest as it starts: makes every case of a Qt test program, each row
# of a data-driven function, a test of its own, so that a case that can't run
# here (QSKIP) is counted as skipped instead of passing inside its program.
# The cases are asked of the program itself (-datatags) at that time, so a
# new row needs no change here.

# The cases of exe, as "function" or "function:tag", QtTest's own selection;
# nothing when the program can't list them. Asked once per program: the
# cases are the same under every font set and scale.
function(quillomat_qt_case_list exe environment out)
  get_property(known GLOBAL PROPERTY "quillomat_qt_cases:${exe}" SET)
  if(known)
    get_property(cases GLOBAL PROPERTY "quillomat_qt_cases:${exe}")
    set(${out} "${cases}" PARENT_SCOPE)
    return()
  endif()
  execute_process(
    COMMAND "${QUILLOMAT_CMAKE}" -E env ${environment} "${exe}" -datatags
    OUTPUT_VARIABLE listed
    ERROR_QUIET
    RESULT_VARIABLE status)
  set(cases)
  if(status EQUAL 0)
    # Lines of "Class function" or "Class function tag"; the tag may hold
    # spaces and colons, never a line end.
    string(REPLACE "\n" ";" lines "${listed}")
    foreach(line IN LISTS lines)
      if(line MATCHES "^[^ ]+ ([^ ]+) (.+)$")
        list(APPEND cases "${CMAKE_MATCH_1}:${CMAKE_MATCH_2}")
      elseif(line MATCHES "^[^ ]+ ([^ ]+)$")
        list(APPEND cases "${CMAKE_MATCH_1}")
      endif()
    endforeach()
  endif()
  set_property(GLOBAL PROPERTY "quillomat_qt_cases:${exe}" "${cases}")
  set(${out} "${cases}" PARENT_SCOPE)
endfunction()

# Adds a test named "name::function(tag)" for each case of exe, run with the
# given environment (a list of VAR=value), timeout and resource lock (may be
# empty). A program that can't list its cases is one test that runs it whole,
# so that whatever stops it shows as a failure.
function(quillomat_add_qt_cases name exe environment timeout lock)
  quillomat_qt_case_list("${exe}" "${environment}" cases)
  set(tests)
  if(cases STREQUAL "")
    add_test("${name}" "${exe}")
    list(APPEND tests "${name}")
  else()
    foreach(case IN LISTS cases)
      if(case MATCHES "^([^:]+):(.*)$")
        set(test "${name}::${CMAKE_MATCH_1}(${CMAKE_MATCH_2})")
      else()
        set(test "${name}::${case}")
      endif()
      add_test("${test}" "${exe}" "${case}")
      list(APPEND tests "${test}")
    endforeach()
  endif()
  foreach(test IN LISTS tests)
    set_tests_properties("${test}" PROPERTIES
      ENVIRONMENT "${environment}"
      TIMEOUT ${timeout}
      # QtTest exits 0 for a skipped case: its totals tell.
      SKIP_REGULAR_EXPRESSION "Totals: [0-9]+ passed, 0 failed, [1-9][0-9]* skipped")
    if(NOT lock STREQUAL "")
      set_tests_properties("${test}" PROPERTIES RESOURCE_LOCK "${lock}")
    endif()
  endforeach()
endfunction()
