# kiri_layer_tests(<layer> [RECURSE] LIBS <libs...> [LABELS <labels...>] [CUPS <names...>])
# Every <Name>Test.cpp in the current folder (with RECURSE, also in its
# subfolders) becomes its own test executable, so one broken component does
# not hide the results of the others.
# The tests named in CUPS (such as CupsJobsTest) speak to the private CUPS of
# tests/cups-harness: see kiri_cups_test.
function(kiri_layer_tests layer)
  cmake_parse_arguments(ARG "RECURSE" "" "LIBS;LABELS;CUPS" ${ARGN})
  if(ARG_RECURSE)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Test.cpp)
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Test.cpp)
  endif()
  foreach(src IN LISTS sources)
    get_filename_component(name ${src} NAME_WE)
    set(target ${layer}_${name})
    add_executable(${target} ${src})
    target_link_libraries(${target} PRIVATE kiri_test_main ${ARG_LIBS} GTest::gtest GTest::gmock)
    # The layer's shared fixtures sit at its top folder.
    target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    add_test(NAME ${target} COMMAND ${target})
    set_tests_properties(${target} PROPERTIES LABELS "${layer};${ARG_LABELS}" TIMEOUT 300)
    if(name IN_LIST ARG_CUPS)
      kiri_cups_test(${target})
    endif()
  endforeach()
endfunction()

set(KIRI_CUPS_HARNESS ${CMAKE_CURRENT_LIST_DIR}/../tests/cups-harness)
set(KIRI_CUPS_BASE /tmp/krm-cups)

# kiri_cups_test(<test>)
# The test gets the label `cups`, needs the harness started before it (and
# stopped after the last such test) and runs alone among the cups tests, since
# they share one cupsd on localhost:631. Under CI (CI=true) a harness that
# cannot start fails the start test and ctest runs none of them (counted as
# failures). Elsewhere (not root, packages missing) the start is reported as
# skipped and each test skips itself (tests/CupsHarness.h).
function(kiri_cups_test test)
  get_property(have GLOBAL PROPERTY KIRI_CUPS_FIXTURE)
  if(NOT have)
    set_property(GLOBAL PROPERTY KIRI_CUPS_FIXTURE TRUE)
    add_test(NAME cups_harness_start COMMAND ${KIRI_CUPS_HARNESS}/start.sh)
    set_tests_properties(cups_harness_start PROPERTIES
      FIXTURES_SETUP cups_harness RESOURCE_LOCK cups_harness LABELS cups
      TIMEOUT 120 SKIP_RETURN_CODE 77 ENVIRONMENT "KRM_CUPS_BASE=${KIRI_CUPS_BASE}")
    add_test(NAME cups_harness_stop COMMAND ${KIRI_CUPS_HARNESS}/stop.sh)
    set_tests_properties(cups_harness_stop PROPERTIES
      FIXTURES_CLEANUP cups_harness RESOURCE_LOCK cups_harness LABELS cups
      TIMEOUT 60 ENVIRONMENT "KRM_CUPS_BASE=${KIRI_CUPS_BASE}")
  endif()
  set_property(TEST ${test} APPEND PROPERTY LABELS cups)
  # CUPS_STATEDIR: where root's local certificate lies, so cupsenable is
  # authorised over localhost without a password prompt.
  set_tests_properties(${test} PROPERTIES
    FIXTURES_REQUIRED cups_harness RESOURCE_LOCK cups_harness
    ENVIRONMENT "KRM_CUPS_BASE=${KIRI_CUPS_BASE};CUPS_STATEDIR=${KIRI_CUPS_BASE}/state")
endfunction()
