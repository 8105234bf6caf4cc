# What the 64-bit Windows module needs beyond the shared target settings when
# it is cross-built with MinGW-w64 (cmake/MinGW.cmake).

# Debian's JUCE leaves zlib to the system; for Windows it is the static
# library of libz-mingw-w64-dev (the toolchain links everything statically).
target_link_libraries (CorvantineAudioSend PRIVATE z)

# Hosts load the Release module as it is; its symbols would only double its size.
target_link_options (CorvantineAudioSend_VST3 PRIVATE $<$<CONFIG:Release>:-s>)

include ("${PROJECT_SOURCE_DIR}/platform/windows/ImageCodecStubs.cmake")

corvantine_use_image_codec_stubs (CorvantineAudioSend)

# The version resource: juceaide writes JUCE's standard one from the target's
# company, product and version settings (U.S. English, code page 1252), and
# windres compiles it into the module.
get_target_property (CORVANTINE_JUCE_LIBRARY_CODE CorvantineAudioSend JUCE_GENERATED_SOURCES_DIRECTORY)
set (CORVANTINE_VERSION_RC "${CORVANTINE_JUCE_LIBRARY_CODE}/resources.rc")

add_custom_command (OUTPUT "${CORVANTINE_VERSION_RC}"
    COMMAND juce::juceaide rcfile "$<TARGET_PROPERTY:CorvantineAudioSend,JUCE_INFO_FILE>" "${CORVANTINE_VERSION_RC}"
    DEPENDS "$<TARGET_PROPERTY:CorvantineAudioSend,JUCE_INFO_FILE>"
    VERBATIM)

target_sources (CorvantineAudioSend_VST3 PRIVATE "${CORVANTINE_VERSION_RC}")

# Debian ships GoogleTest as source; the cross build compiles it for Windows
# (it defines GTest::gtest itself).
if (CORVANTINE_BUILD_TESTS)
    set (BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    set (INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    add_subdirectory (/usr/src/googletest "${PROJECT_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)

    # Test executables run under Wine, in a prefix of this build folder's own.
    # Wine shows the build machine's root as drive Z:, so that is how tests
    # name the built files they load or start.
    set (CORVANTINE_RUN_PATH_PREFIX "Z:")
    set (CMAKE_CROSSCOMPILING_EMULATOR "${PROJECT_SOURCE_DIR}/tools/wine-run.sh;${PROJECT_BINARY_DIR}/wineprefix")
endif()
