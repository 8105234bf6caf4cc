# The outside checks of the Ardour stage (tools/test-in-ardour.sh): what
# Ardour's scanner listed, what a voice bus receives while Ardour plays the
# module, and the plug-in's state in the saved session. Like the host tests'
# receiver it reads the buses through BusReceiver and links nothing of the
# plug-in.
juce_add_console_app (ArdourCheck PRODUCT_NAME "Corvantine Ardour Check")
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
