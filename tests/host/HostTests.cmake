# Tests that see the plug-in from outside, as a host does: they load the built
# VST3 module itself. The module takes no configuration, so its instances use
# the real voice bus names; these tests therefore run alone (RUN_SERIAL).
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
    # The editor's window captured from the X server (run the tests under
    # xvfb-run where there is no display).
    find_package (X11 REQUIRED)
    target_sources (HostTests PRIVATE "${CMAKE_CURRENT_LIST_DIR}/WindowScreenshot.cpp")
    target_link_libraries (HostTests PRIVATE X11::X11)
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
