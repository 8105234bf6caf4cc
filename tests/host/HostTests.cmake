# Tests that see the plug-in from outside, as a host does: they load the built
# VST3 module itself. The module takes no configuration; on Linux its
# instances find their voice buses through $XDG_RUNTIME_DIR, which each test
# process points at a folder of its own. They run alone all the same
# (RUN_SERIAL): the editor tests need the X server to themselves, and the
# Windows build's instances share one Wine prefix's names.
#
# Built files are named as the tests see them: a Windows build's tests run
# under Wine and put CORVANTINE_RUN_PATH_PREFIX (cmake/Windows.cmake) in front.
set (CORVANTINE_VST3_BINARY_DEFINITION "CORVANTINE_VST3_BINARY=\"${CORVANTINE_RUN_PATH_PREFIX}$<TARGET_FILE:CorvantineAudioSend_VST3>\"")

# The receiving side in a process of its own: reads a bus and prints it.
add_executable (VoiceBusReader
    "${CMAKE_CURRENT_LIST_DIR}/BusReaderMain.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/BusReceiver.cpp")

# A host built on JUCE's own VST3 hosting, with its own copy of the JUCE
# modules; it links nothing of the plug-in.
juce_add_console_app (HostTests PRODUCT_NAME "Corvantine Host Tests")
target_sources (HostTests PRIVATE
    "${CMAKE_CURRENT_LIST_DIR}/HostMain.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/BusReceiver.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/HostedPlugin.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/HostedState.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/HostedSendTest.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/HostedStateTest.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/ReceiverProcessTest.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/EditorWindowTest.cpp")
target_compile_definitions (HostTests PRIVATE
    ${CORVANTINE_JUCE_DEFINITIONS}
    ${CORVANTINE_VST3_BINARY_DEFINITION}
    ${CORVANTINE_VERSION_DEFINITIONS}
    "CORVANTINE_BUS_READER=\"${CORVANTINE_RUN_PATH_PREFIX}$<TARGET_FILE:VoiceBusReader>\""
    JUCE_PLUGINHOST_VST3=1
    JUCE_PLUGINHOST_AU=0
    JUCE_PLUGINHOST_LADSPA=0
    JUCE_PLUGINHOST_LV2=0
    JUCE_MODAL_LOOPS_PERMITTED=1)
target_link_libraries (HostTests PRIVATE
    juce::juce_audio_processors
    juce::juce_recommended_config_flags
    GTest::gtest)
add_dependencies (HostTests CorvantineAudioSend_VST3 VoiceBusReader)
gtest_discover_tests (HostTests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES RUN_SERIAL TRUE LABELS host)

if (NOT WIN32)
    # The editor's window captured from the X server, and driven with mouse
    # and key events through it (run the tests under xvfb-run where there is
    # no display).
    find_package (X11 REQUIRED)
    target_sources (HostTests PRIVATE
        "${CMAKE_CURRENT_LIST_DIR}/WindowScreenshot.cpp"
        "${CMAKE_CURRENT_LIST_DIR}/ScreenInput.cpp"
        "${CMAKE_CURRENT_LIST_DIR}/../XErrorReport.cpp")
    target_link_libraries (HostTests PRIVATE X11::X11 X11::Xtst)

    # The host tests run whole once more, watched from outside: they must open
    # nothing where the user's real voice buses are.
    add_executable (RealLocationTests "${CMAKE_CURRENT_LIST_DIR}/RealLocationTest.cpp")
    target_compile_definitions (RealLocationTests PRIVATE "CORVANTINE_HOST_TESTS=\"$<TARGET_FILE:HostTests>\"")
    target_link_libraries (RealLocationTests PRIVATE GTest::gtest_main)
    add_dependencies (RealLocationTests HostTests)
    gtest_discover_tests (RealLocationTests DISCOVERY_MODE PRE_TEST PROPERTIES RUN_SERIAL TRUE LABELS host TIMEOUT 900)
endif()

# The raw factory check: the system's loader and the SDK's interface
# declarations only.
add_executable (FactoryTests
    "${CMAKE_CURRENT_LIST_DIR}/FactoryTest.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/ModuleLibrary.cpp")
target_include_directories (FactoryTests PRIVATE "${JUCE_MODULES_DIR}/juce_audio_processors/format_types/VST3_SDK")
target_compile_definitions (FactoryTests PRIVATE ${CORVANTINE_VST3_BINARY_DEFINITION} ${CORVANTINE_VERSION_DEFINITIONS})
target_link_libraries (FactoryTests PRIVATE GTest::gtest_main ${CMAKE_DL_LIBS})
add_dependencies (FactoryTests CorvantineAudioSend_VST3)
gtest_discover_tests (FactoryTests DISCOVERY_MODE PRE_TEST PROPERTIES RUN_SERIAL TRUE LABELS host)
