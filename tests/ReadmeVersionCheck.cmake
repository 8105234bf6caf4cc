# Fails unless the README's module identity names VERSION, the project's
# version (cmake -DREADME=<file> -DVERSION=<x.y.z> -P ReadmeVersionCheck.cmake).
file (READ "${README}" readme)
string (REGEX REPLACE "[ \t\r\n]+" " " readme "${readme}")
string (FIND "${readme}" "version ${VERSION}," found)

if (found EQUAL -1)
    message (FATAL_ERROR "${README} does not state the module's version ${VERSION} (\"version ${VERSION},\")")
endif()
