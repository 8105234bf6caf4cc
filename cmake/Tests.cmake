# A cross build brings its own GoogleTest (cmake/Windows.cmake).
if (NOT TARGET GTest::gtest)
    find_package (GTest REQUIRED)
endif()
include (GoogleTest)

# Everything a test needs to compile against the program's headers and link
# the plug-in's own static library: JUCE's include paths and settings are taken
# from that library so that no module is compiled a second time.
add_library (CorvantineTestSupport STATIC "${PROJECT_SOURCE_DIR}/tests/TestMain.cpp")
target_include_directories (CorvantineTestSupport PUBLIC
    $<TARGET_PROPERTY:CorvantineAudioSend,INCLUDE_DIRECTORIES>
    "${PROJECT_SOURCE_DIR}/tests")
target_compile_definitions (CorvantineTestSupport PUBLIC
    $<TARGET_PROPERTY:CorvantineAudioSend,COMPILE_DEFINITIONS>)
target_link_libraries (CorvantineTestSupport PUBLIC CorvantineAudioSend GTest::gtest)

# corvantine_add_test (<name> <sources>...) builds one test executable and
# registers each of its tests with CTest.
function (corvantine_add_test name)
    add_executable (${name} ${ARGN})
    target_link_libraries (${name} PRIVATE CorvantineTestSupport)
    gtest_discover_tests (${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
endfunction()

add_subdirectory ("${PROJECT_SOURCE_DIR}/tests" "${PROJECT_BINARY_DIR}/tests")
