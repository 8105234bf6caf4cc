# Toolchain for cross-building the 64-bit Windows module with Debian's
# MinGW-w64 compilers. The posix-thread variants are the ones whose libstdc++
# has std::thread and std::mutex, which JUCE needs.
#
#   cmake -S . -B build/windows -G Ninja -DCMAKE_BUILD_TYPE=Release \
#         -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/MinGW.cmake"
set (CMAKE_SYSTEM_NAME Windows)
set (CMAKE_SYSTEM_PROCESSOR x86_64)

set (CORVANTINE_MINGW_TRIPLET x86_64-w64-mingw32)
set (CMAKE_C_COMPILER ${CORVANTINE_MINGW_TRIPLET}-gcc-posix)
set (CMAKE_CXX_COMPILER ${CORVANTINE_MINGW_TRIPLET}-g++-posix)
set (CMAKE_RC_COMPILER ${CORVANTINE_MINGW_TRIPLET}-windres)
set (CMAKE_AR ${CORVANTINE_MINGW_TRIPLET}-gcc-ar-posix CACHE FILEPATH "")
set (CMAKE_RANLIB ${CORVANTINE_MINGW_TRIPLET}-gcc-ranlib-posix CACHE FILEPATH "")

# Every program and module carries its own copies of libgcc, libstdc++,
# winpthread and zlib, so that it loads on a Windows machine without MinGW's
# runtime DLLs.
set (CMAKE_EXE_LINKER_FLAGS_INIT -static)
set (CMAKE_SHARED_LINKER_FLAGS_INIT -static)
set (CMAKE_MODULE_LINKER_FLAGS_INIT -static)

set (CMAKE_FIND_ROOT_PATH /usr/${CORVANTINE_MINGW_TRIPLET})
set (CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set (CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set (CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set (CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# JUCE's CMake package is architecture-independent apart from juceaide, a
# build-machine tool that runs here as it is; a cross build does not search
# the multiarch folder that holds it, so name it.
set (JUCE_DIR /usr/lib/x86_64-linux-gnu/cmake/JUCE-7.0.5 CACHE PATH "Debian's JUCE package")

