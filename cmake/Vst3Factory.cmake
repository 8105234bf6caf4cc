# The module's factory layer (vst3/): JUCE's VST3 client is compiled from
# vst3/JuceVst3Wrapper.cpp in place of the module's own translation unit, so
# that its entry point sits behind PluginFactory, which adds the compatibility
# class that JUCE 7 lacks.
if (JUCE_VERSION VERSION_GREATER_EQUAL 8)
    message (FATAL_ERROR "JUCE ${JUCE_VERSION} registers the VST3 compatibility class itself; "
                         "the factory layer in vst3/ is for JUCE 7 and has to go before building with it")
endif()

get_target_property (CORVANTINE_VST3_CLIENT_SOURCES juce_audio_plugin_client_VST3 INTERFACE_SOURCES)
list (FILTER CORVANTINE_VST3_CLIENT_SOURCES INCLUDE REGEX "/juce_audio_plugin_client_VST3\\.cpp$")
list (LENGTH CORVANTINE_VST3_CLIENT_SOURCES CORVANTINE_VST3_CLIENT_SOURCE_COUNT)

if (NOT CORVANTINE_VST3_CLIENT_SOURCE_COUNT EQUAL 1)
    message (FATAL_ERROR "Expected exactly one juce_audio_plugin_client_VST3.cpp among the sources of "
                         "juce_audio_plugin_client_VST3, found ${CORVANTINE_VST3_CLIENT_SOURCE_COUNT}: "
                         "this JUCE's VST3 client is laid out differently from the one vst3/ replaces")
endif()

set_source_files_properties (${CORVANTINE_VST3_CLIENT_SOURCES}
    TARGET_DIRECTORY CorvantineAudioSend_VST3
    PROPERTIES HEADER_FILE_ONLY ON)

target_sources (CorvantineAudioSend_VST3 PRIVATE
    "${PROJECT_SOURCE_DIR}/vst3/JuceVst3Wrapper.cpp"
    "${PROJECT_SOURCE_DIR}/vst3/PluginFactory.cpp"
    "${PROJECT_SOURCE_DIR}/vst3/PluginCompatibility.cpp")

target_include_directories (CorvantineAudioSend_VST3 PRIVATE "${PROJECT_SOURCE_DIR}")

# A host looks up only the VST3 entry points. Everything else stays inside the
# module, also what libraries linked into it would export by default (their
# data symbols, the C++ library's weak instantiations), so that two modules in
# one host never bind to each other's copies.
if (NOT WIN32)
    target_link_options (CorvantineAudioSend_VST3 PRIVATE
        "LINKER:--version-script=${PROJECT_SOURCE_DIR}/vst3/Exports.map")
    set_property (TARGET CorvantineAudioSend_VST3 APPEND PROPERTY LINK_DEPENDS "${PROJECT_SOURCE_DIR}/vst3/Exports.map")
endif()
