# The editor tests open real voice bus sections through their processors, so
# they share the engine tests' isolation (a runtime folder and a section name
# prefix of each process's own), which keeps them away from a real session's
# buses and from other test programs running at the same time.
if (NOT TARGET EditorTests)
    return()
endif()

target_sources (EditorTests PRIVATE "${CMAKE_CURRENT_LIST_DIR}/../engine/SectionIsolationEnvironment.cpp")

# The bus menu opens a window of its own on the X server (the tests run under
# xvfb-run), where JUCE asks for properties that no window manager provides.
find_package (X11 REQUIRED)
target_sources (EditorTests PRIVATE "${CMAKE_CURRENT_LIST_DIR}/../XErrorReport.cpp")
target_link_libraries (EditorTests PRIVATE X11::X11)
