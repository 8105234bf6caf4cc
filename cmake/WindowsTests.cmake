# Tests of what only the Windows module has: its version resource, the DLLs it
# imports and its image codec stand-ins. They read the built module by its
# path under Wine.
file (GLOB CORVANTINE_WINDOWS_TEST_SOURCES CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tests/windows/*.cpp")
corvantine_add_test (WindowsTests ${CORVANTINE_WINDOWS_TEST_SOURCES})
add_dependencies (WindowsTests CorvantineAudioSend_VST3)
target_compile_definitions (WindowsTests PRIVATE
    ${CORVANTINE_VERSION_DEFINITIONS}
    "CORVANTINE_MODULE_PATH=\"${CORVANTINE_RUN_PATH_PREFIX}$<TARGET_FILE:CorvantineAudioSend_VST3>\"")

# The test host compiles JUCE a second time, so it needs the stand-ins too.
if (TARGET HostTests)
    corvantine_use_image_codec_stubs (HostTests)
endif()

# The second process of the settings replacement tests, which holds a file open.
add_executable (FileHolder "${PROJECT_SOURCE_DIR}/tests/windows/holder/FileHolder.cpp")
target_link_options (FileHolder PRIVATE -municode)
target_compile_definitions (WindowsTests PRIVATE FILE_HOLDER_PATH="$<TARGET_FILE:FileHolder>")
add_dependencies (WindowsTests FileHolder)
