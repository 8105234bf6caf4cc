# The settings load under libFuzzer. The fuzzing build leaves JUCE's known,
# harmless number-reading overflows out of its checks (cmake/Sanitizers.cmake,
# with the ignore list beside this file), so that the fuzzer reaches what lies
# behind them.

corvantine_add_fuzzer (SettingsFuzzer
    "${CMAKE_CURRENT_LIST_DIR}/SettingsFuzzer.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/settings-corpus")
