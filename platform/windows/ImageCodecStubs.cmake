# Debian's JUCE is packaged without its bundled libpng and libjpeg, and JUCE's
# image loaders then include the system libraries' headers, of which MinGW
# has none. The stand-ins in this folder fail every PNG and JPEG operation;
# only the targets that compile juce_graphics use them: the module and any
# program with a JUCE copy of its own.
function (corvantine_use_image_codec_stubs target)
    target_include_directories (${target} PRIVATE "${CMAKE_CURRENT_FUNCTION_LIST_DIR}")
    target_sources (${target} PRIVATE "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/ImageCodecStubs.cpp")
endfunction()
