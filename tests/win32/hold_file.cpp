// A stand-in for a running exam program: holds the file named by its argument open without
// sharing it, until it is ended. Exit code 2 when the file cannot be opened.
#include <windows.h>

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) return 1;
    HANDLE file =
        CreateFileW(argv[1], GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 2;
    Sleep(INFINITE);
    return 0;
}
