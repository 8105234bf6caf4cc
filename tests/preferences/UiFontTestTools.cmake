# The font test also reads the built plug-in module, to see that the font
# travelled into it.
if (NOT TARGET PreferencesTests)
    return()
endif()

target_compile_definitions (PreferencesTests PRIVATE CORVANTINE_PLUGIN_MODULE_PATH="$<TARGET_FILE:CorvantineAudioSend_VST3>")
add_dependencies (PreferencesTests CorvantineAudioSend_VST3)
