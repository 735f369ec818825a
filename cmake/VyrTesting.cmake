# vyr_add_test(<name> SOURCES <files...> LIBS <targets...>)
# One GoogleTest executable, registered with CTest test by test, run headless.
#
# scripts/run installs only what the program needs: without GoogleTest the
# tests are left out, and VYR_LEFT_OUT says so to scripts/build, which
# configures again once scripts/test has installed it.
if(VYR_BUILD_TESTS)
    find_package(GTest QUIET)
    if(NOT GTest_FOUND)
        message(STATUS "GoogleTest is not installed: the tests are left out (scripts/deps installs it)")
        set(VYR_BUILD_TESTS OFF)
        list(APPEND vyr_left_out tests)
    endif()
endif()
if(VYR_BUILD_TESTS)
    include(GoogleTest)
    # Every test, and the listing of a suite's cases, runs headless and finds
    # its files under tests/data: CTest reads this file before the tests of
    # a folder, and the tests it starts inherit its environment. (A launcher
    # such as `cmake -E env` in front of each of the thousands of cases took
    # a sixth of the tests' CPU time.)
    set(VYR_TEST_ENVIRONMENT ${CMAKE_BINARY_DIR}/vyr_test_environment.cmake)
    file(WRITE ${VYR_TEST_ENVIRONMENT}
        "set(ENV{QT_QPA_PLATFORM} offscreen)\n"
        "set(ENV{VYR_TEST_DATA} [==[${CMAKE_SOURCE_DIR}/tests/data]==])\n")
    set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY TEST_INCLUDE_FILES
        ${VYR_TEST_ENVIRONMENT})
endif()

# The folder calling it reads the tests' environment too, before its own
# include files (a suite's listing starts the suite): CTest reads a folder's
# include files only when it starts there or above, and ctest run in the
# folder (ctest --test-dir build/tests/widgets) reads nothing above it.
function(vyr_test_environment)
    if(NOT VYR_TEST_ENVIRONMENT)
        return()
    endif()
    get_property(files DIRECTORY PROPERTY TEST_INCLUDE_FILES)
    if(NOT VYR_TEST_ENVIRONMENT IN_LIST files)
        set_property(DIRECTORY PROPERTY TEST_INCLUDE_FILES ${VYR_TEST_ENVIRONMENT} ${files})
    endif()
endfunction()

# The tests' own code is built at -O1 in the optimised configurations: it runs
# once per case, and at -O2 optimising it took a third of its compile time. The
# program's code under test keeps the configuration's level.
# Under the sanitizers it is built without optimising: optimising the
# instrumented code took half of its compile time.
function(vyr_test_code_options target)
    target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo,Release>:-O1>)
    if(VYR_SANITIZE)
        target_compile_options(${target} PRIVATE -O0)
    endif()
endfunction()

# Every test executable reuses one precompiled header, the widget set and
# GoogleTest, built once by vyr_test_pch with the tests' own flags.
if(VYR_BUILD_TESTS AND VYR_PCH AND NOT VYR_FUZZ)
    file(WRITE ${CMAKE_BINARY_DIR}/vyr_test_pch.cpp "// The test executables' precompiled header.\n")
    add_library(vyr_test_pch STATIC ${CMAKE_BINARY_DIR}/vyr_test_pch.cpp)
    target_link_libraries(vyr_test_pch PRIVATE GTest::gtest GTest::gmock Qt5::Widgets)
    target_precompile_headers(vyr_test_pch PRIVATE ${VYR_PCH_WIDGETS_HEADERS} <gtest/gtest.h>)
    vyr_test_code_options(vyr_test_pch)
endif()

# The sanitizer build runs each test executable in this many processes, more
# where vyr_add_test is given SHARDS.
set(VYR_SANITIZER_SHARDS 2 CACHE STRING "Processes each test executable runs in under the sanitizers")

function(vyr_add_test name)
    cmake_parse_arguments(ARG "" "SHARDS" "SOURCES;LIBS" ${ARGN})
    vyr_test_environment()
    add_executable(${name} ${ARG_SOURCES})
    vyr_test_code_options(${name})
    # Up to eight test files compile as one unit. A fixture in a file's
    # anonymous namespace is then "in a header" to GCC, which warns of it.
    if(VYR_UNITY)
        set_target_properties(${name} PROPERTIES UNITY_BUILD ON)
        target_compile_options(${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
    endif()
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock Qt5::Core)
    if(TARGET vyr_test_pch)
        target_link_libraries(${name} PRIVATE Qt5::Widgets)
        target_precompile_headers(${name} REUSE_FROM vyr_test_pch)
        # moc's file of a test that declares no QObject of its own is empty;
        # with the header it took 4-8 s of CPU to compile (loading the header
        # is most of it), and it is one per test executable.
        set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/mocs_compilation.cpp
            PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    if(VYR_SANITIZE)
        # Under the sanitizers a test process costs more to start and end
        # than most cases cost to run: loading and relocating the
        # instrumented executable, the leak check at its end, and the widget
        # set's start. A suite run case by case took 2.8 times the time it
        # took in one process. So each executable runs in a few processes,
        # GoogleTest's shards, each running every n-th case; the normal build
        # runs every case in a process of its own.
        if(NOT ARG_SHARDS)
            set(ARG_SHARDS ${VYR_SANITIZER_SHARDS})
        endif()
        math(EXPR last "${ARG_SHARDS} - 1")
        foreach(shard RANGE ${last})
            add_test(NAME ${name}.shard${shard} COMMAND ${name}
                WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
            set_tests_properties(${name}.shard${shard} PROPERTIES
                ENVIRONMENT "GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${shard}"
                TIMEOUT 900)
        endforeach()
        return()
    endif()
    # Listing a suite starts Qt and, for the model tables, reads every
    # model's files: on a small machine that can take more than the 5 s
    # CMake allows by default.
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 120
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests
        PROPERTIES TIMEOUT 120)
endfunction()

# vyr_add_fuzzer(<name> SOURCES <files...> LIBS <targets...>)
# Built only in the fuzz configuration (clang, -fsanitize=fuzzer).
function(vyr_add_fuzzer name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    if(NOT VYR_FUZZ)
        return()
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
endfunction()
