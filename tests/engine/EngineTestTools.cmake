# The second process of the voice bus tests: another sender on a bus, which
# either closes normally or holds the bus until the test kills it.
if (NOT TARGET EngineTests)
    return()
endif()

add_executable (VoiceBusPeer "${CMAKE_CURRENT_LIST_DIR}/peer/VoiceBusPeer.cpp")
target_include_directories (VoiceBusPeer PRIVATE "${CMAKE_CURRENT_LIST_DIR}")
target_link_libraries (VoiceBusPeer PRIVATE CorvantineCode)

target_compile_definitions (EngineTests PRIVATE VOICE_BUS_PEER_PATH="$<TARGET_FILE:VoiceBusPeer>")
add_dependencies (EngineTests VoiceBusPeer)
