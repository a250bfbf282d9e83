# Cross build for 32-bit Windows with mingw-w64: the shipped quendo-setup.exe, 32-bit
# like the control it provisions, so that it sees the system folder the suite uses.
set(mingw_triple i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
