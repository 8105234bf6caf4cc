# The outside checks of the Ardour stage (tools/test-in-ardour.sh): what
# Ardour's scanner listed, what a voice bus receives while Ardour plays the
# module, and the plug-in's state in the saved session. Like the host tests'
# receiver it reads the buses through BusReceiver and links nothing of the
# plug-in. Only that stage builds it.
juce_add_console_app (ArdourCheck PRODUCT_NAME "Corvantine Ardour Check")
set_target_properties (ArdourCheck PROPERTIES EXCLUDE_FROM_ALL TRUE)
target_sources (ArdourCheck PRIVATE
    "${CMAKE_CURRENT_LIST_DIR}/ArdourCheckMain.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/PresetChunk.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/ToneFit.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/../host/BusReceiver.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/../host/HostedState.cpp")
target_compile_definitions (ArdourCheck PRIVATE ${CORVANTINE_JUCE_DEFINITIONS})
target_link_libraries (ArdourCheck PRIVATE
    juce::juce_audio_processors
    juce::juce_recommended_config_flags)

# Where tools/test-in-ardour.sh finds what it runs.
file (GENERATE OUTPUT "${CMAKE_BINARY_DIR}/ardour-stage.sh" CONTENT
"checker='$<TARGET_FILE:ArdourCheck>'
module='$<TARGET_FILE:CorvantineAudioSend_VST3>'
script='${CMAKE_CURRENT_LIST_DIR}/PlayInArdour.lua'
")
