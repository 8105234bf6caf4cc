# A cross build brings its own GoogleTest (cmake/Windows.cmake).
if (NOT TARGET GTest::gtest)
    find_package (GTest REQUIRED)
endif()
include (GoogleTest)

# Everything a test needs: the plug-in's code (CorvantineCode), the shared
# test helpers and GoogleTest with the tests' own main.
add_library (CorvantineTestSupport STATIC "${PROJECT_SOURCE_DIR}/tests/TestMain.cpp")
target_include_directories (CorvantineTestSupport PUBLIC "${PROJECT_SOURCE_DIR}/tests")
target_link_libraries (CorvantineTestSupport PUBLIC CorvantineCode GTest::gtest)

# The version that the tests expect to read back from the built module and
# from the README.
set (CORVANTINE_VERSION_DEFINITIONS
     "CORVANTINE_VERSION=\"${PROJECT_VERSION}\""
     CORVANTINE_VERSION_MAJOR=${PROJECT_VERSION_MAJOR}
     CORVANTINE_VERSION_MINOR=${PROJECT_VERSION_MINOR}
     CORVANTINE_VERSION_PATCH=${PROJECT_VERSION_PATCH})

add_test (NAME Readme.StatesTheModuleVersion
    COMMAND "${CMAKE_COMMAND}" "-DREADME=${PROJECT_SOURCE_DIR}/README.md" "-DVERSION=${PROJECT_VERSION}"
            -P "${PROJECT_SOURCE_DIR}/tests/ReadmeVersionCheck.cmake")

# corvantine_add_test (<name> <sources>...) builds one test executable and
# registers each of its tests with CTest.
function (corvantine_add_test name)
    add_executable (${name} ${ARGN})
    target_link_libraries (${name} PRIVATE CorvantineTestSupport)
    gtest_discover_tests (${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
endfunction()

add_subdirectory ("${PROJECT_SOURCE_DIR}/tests" "${PROJECT_BINARY_DIR}/tests")
