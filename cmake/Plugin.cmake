# The plug-in: juce_add_plugin makes the static library CorvantineAudioSend
# (all of the program's own code plus the JUCE modules) and the VST3 module
# target CorvantineAudioSend_VST3 that wraps it. The tests link the same
# static library, through CorvantineCode.
juce_add_plugin (CorvantineAudioSend
    PRODUCT_NAME "Corvantine Audio Send"
    COMPANY_NAME "Quellbrook"
    PLUGIN_MANUFACTURER_CODE Qbrk
    PLUGIN_CODE Cvnq
    VERSION "${PROJECT_VERSION}"
    FORMATS VST3
    VST3_CATEGORIES Fx
    IS_SYNTH FALSE
    NEEDS_MIDI_INPUT FALSE
    NEEDS_MIDI_OUTPUT FALSE
    IS_MIDI_EFFECT FALSE
    EDITOR_WANTS_KEYBOARD_FOCUS FALSE
    COPY_PLUGIN_AFTER_BUILD FALSE)

file (GLOB CORVANTINE_SOURCES CONFIGURE_DEPENDS
      "${PROJECT_SOURCE_DIR}/engine/*.cpp"
      "${PROJECT_SOURCE_DIR}/preferences/*.cpp"
      "${PROJECT_SOURCE_DIR}/editor/*.cpp")

target_sources (CorvantineAudioSend PRIVATE
    "${PROJECT_SOURCE_DIR}/PluginEntry.cpp"
    ${CORVANTINE_SOURCES})

target_include_directories (CorvantineAudioSend PUBLIC "${PROJECT_SOURCE_DIR}")

target_compile_definitions (CorvantineAudioSend PUBLIC ${CORVANTINE_JUCE_DEFINITIONS})

target_link_libraries (CorvantineAudioSend
    PRIVATE
        juce::juce_audio_processors
        juce::juce_gui_extra
        juce::juce_recommended_config_flags
        juce::juce_recommended_warning_flags)

if (NOT WIN32)
    target_link_libraries (CorvantineAudioSend PRIVATE rt)
endif()

# What every other program built on the plug-in's code links (the tests, the
# benchmarks, the fuzzers and the test probes): the static library together
# with the include paths and definitions it was compiled with, JUCE's among
# them, so that JUCE's headers mean the same on both sides and no JUCE module
# is compiled a second time.
add_library (CorvantineCode INTERFACE)
target_include_directories (CorvantineCode INTERFACE $<TARGET_PROPERTY:CorvantineAudioSend,INCLUDE_DIRECTORIES>)
target_compile_definitions (CorvantineCode INTERFACE $<TARGET_PROPERTY:CorvantineAudioSend,COMPILE_DEFINITIONS>)
target_link_libraries (CorvantineCode INTERFACE CorvantineAudioSend)

include (Resources)

include (Vst3Factory)
