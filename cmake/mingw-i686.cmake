# Cross build for 32-bit Windows with mingw-w64: the shipped quendo-setup.exe, 32-bit
# like the control it provisions, so that it sees the system folder the suite uses.
set(mingw_triple i686-w64-mingw32)
# The win32 thread model: the program starts no thread, and the posix model's static
# winpthreads would import functions that Windows XP lacks.
set(mingw_threads win32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
# Marked for Windows XP (subsystem version 5.01), the oldest Windows it starts on.
set(CMAKE_EXE_LINKER_FLAGS_INIT
  "${CMAKE_EXE_LINKER_FLAGS_INIT} -Wl,--major-subsystem-version,5,--minor-subsystem-version,1")
