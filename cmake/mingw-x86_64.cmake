# Cross build for 64-bit Windows with mingw-w64: the build the system's 64-bit wine runs
# in every test (the shipped 32-bit one runs under an emulated 32-bit wine, slowly).
set(mingw_triple x86_64-w64-mingw32)
# The posix thread model: GoogleTest takes std::mutex (the win32 model, of the shipped
# 32-bit build, has none).
set(mingw_threads posix)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
# Marked for Windows XP x64 / Server 2003 (subsystem version 5.02), the oldest 64-bit Windows.
set(CMAKE_EXE_LINKER_FLAGS_INIT
  "${CMAKE_EXE_LINKER_FLAGS_INIT} -Wl,--major-subsystem-version,5,--minor-subsystem-version,2")
# Test programs (and GoogleTest's discovery) run under the 64-bit wine loader.
find_program(QUENDO_WINE64 NAMES wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
if(QUENDO_WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${QUENDO_WINE64})
endif()
