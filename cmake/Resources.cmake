# The embedded UI font, compiled into the plug-in as read-only data rather than
# loaded from disk, so the module needs no files beside it.
juce_add_binary_data (CorvantineResources
    HEADER_NAME UiFontData.h
    NAMESPACE UiFontData
    SOURCES "${PROJECT_SOURCE_DIR}/resources/Jura-SemiBold.ttf")

# The data ends up inside the VST3 shared object.
set_target_properties (CorvantineResources PROPERTIES POSITION_INDEPENDENT_CODE ON)

target_link_libraries (CorvantineAudioSend PRIVATE CorvantineResources)
