# The settings load under libFuzzer. JUCE's JSON parser is compiled into the
# plug-in library, so its one known, harmless overflow is excluded there (see
# the ignore list) to let the fuzzer reach everything behind it.
target_compile_options (CorvantineAudioSend PRIVATE
    "-fsanitize-ignorelist=${CMAKE_CURRENT_LIST_DIR}/juce-ubsan-ignorelist.txt")

corvantine_add_fuzzer (SettingsFuzzer
    "${CMAKE_CURRENT_LIST_DIR}/SettingsFuzzer.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/settings-corpus")
