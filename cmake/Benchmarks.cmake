# Google Benchmark target for the audio-thread code and the settings load.
# Not a test: run it by hand on a quiet Release build (see the README).
find_package (benchmark REQUIRED)

add_executable (EngineBenchmarks
    "${PROJECT_SOURCE_DIR}/tests/benchmarks/EngineBenchmarks.cpp"
    "${PROJECT_SOURCE_DIR}/tests/benchmarks/SettingsLoadBenchmarks.cpp")
target_include_directories (EngineBenchmarks PRIVATE "${PROJECT_SOURCE_DIR}/tests")
target_link_libraries (EngineBenchmarks PRIVATE CorvantineCode benchmark::benchmark)
