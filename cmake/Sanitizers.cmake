# CORVANTINE_SANITIZERS takes a comma-separated list for -fsanitize, e.g.
# "address,undefined" or "thread". It applies to every target of the build,
# JUCE's own modules included, so that the instrumentation sees everything.
set (CORVANTINE_SANITIZERS "" CACHE STRING "Sanitizers to build with (address,undefined | thread)")

if (CORVANTINE_SANITIZERS)
    add_compile_options (-fsanitize=${CORVANTINE_SANITIZERS} -fno-omit-frame-pointer -g)
    add_link_options (-fsanitize=${CORVANTINE_SANITIZERS})

    if (CORVANTINE_SANITIZERS MATCHES "undefined")
        add_compile_options (-fno-sanitize-recover=undefined)
    endif()
endif()
