# npu_module(<name> [DEPS <targets>...] [PRIVATE <targets>...] [TEST_DEPS <targets>...]
#            [TEST_PCH <headers>...])
#
# Declares the module in the current folder: every `*.cc` file that is not a
# `*_test.cc` file goes into the static library `npu_<name>`, and every
# `*_test.cc` file into the GoogleTest program `<name>_tests`. Files in
# sub-folders are picked up too, so adding a source or a test needs no edit
# here. The module's headers are included relative to `src/`.
#
# DEPS are the modules and libraries whose headers the module's headers or
# sources include; PRIVATE ones are used by its sources only; TEST_DEPS are
# what the tests use beyond the module itself. The layering check
# (scripts/check-layering) reads these lists: a file may include headers only
# of its own module and of the npu modules named here.
#
# The test program is built with -O1 in every configuration: tests are compiled
# far more often than they run. A module with many test files names in TEST_PCH
# the headers most of its tests include, as they are included (`gtest/gtest.h`,
# `ir_common/testing.h`): they are compiled once into a precompiled header of
# the test program.
function(npu_module name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE;TEST_DEPS;TEST_PCH" ${ARGN})
  file(GLOB_RECURSE all_sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cc)
  set(lib_sources ${all_sources})
  list(FILTER lib_sources EXCLUDE REGEX "_test\\.cc$")
  set(test_sources ${all_sources})
  list(FILTER test_sources INCLUDE REGEX "_test\\.cc$")

  set(target npu_${name})
  if(lib_sources)
    add_library(${target} STATIC ${lib_sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
  add_library(npu::${name} ALIAS ${target})

  if(KIV_BUILD_TESTS AND test_sources)
    add_executable(${name}_tests ${test_sources})
    target_link_libraries(${name}_tests PRIVATE ${target} ${ARG_TEST_DEPS} GTest::gtest GTest::gmock
                                                GTest::gtest_main)
    target_compile_options(${name}_tests PRIVATE -O1)
    if(ARG_TEST_PCH)
      list(TRANSFORM ARG_TEST_PCH PREPEND "<")
      list(TRANSFORM ARG_TEST_PCH APPEND ">")
      target_precompile_headers(${name}_tests PRIVATE ${ARG_TEST_PCH})
    endif()
    gtest_discover_tests(${name}_tests DISCOVERY_MODE PRE_TEST
                         PROPERTIES ENVIRONMENT "KIV_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data")
  endif()
endfunction()
