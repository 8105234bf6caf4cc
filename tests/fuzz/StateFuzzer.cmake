# The plug-in state load under libFuzzer.
corvantine_add_fuzzer (StateFuzzer
    "${CMAKE_CURRENT_LIST_DIR}/StateFuzzer.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/state-corpus")
