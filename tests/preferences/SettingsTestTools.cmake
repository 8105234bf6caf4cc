# The first-use tests run this probe in a process of its own for each case, so
# that the process-wide settings record starts unmade every time.
if (NOT TARGET PreferencesTests)
    return()
endif()

add_executable (SettingsFirstUseProbe "${CMAKE_CURRENT_LIST_DIR}/probe/SettingsFirstUseProbe.cpp")
target_link_libraries (SettingsFirstUseProbe PRIVATE CorvantineCode)

target_compile_definitions (PreferencesTests PRIVATE SETTINGS_FIRST_USE_PROBE_PATH="$<TARGET_FILE:SettingsFirstUseProbe>")
add_dependencies (PreferencesTests SettingsFirstUseProbe)
