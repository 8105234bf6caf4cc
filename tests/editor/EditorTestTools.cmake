# The editor tests open real voice bus sections through their processors, so
# they share the engine tests' section name prefix, which keeps them away from
# a real session's buses and from other test programs running at the same time.
if (NOT TARGET EditorTests)
    return()
endif()

target_sources (EditorTests PRIVATE "${CMAKE_CURRENT_LIST_DIR}/../engine/SectionIsolationEnvironment.cpp")
