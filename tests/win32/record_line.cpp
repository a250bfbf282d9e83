// A stand-in program for the tests: writes the command line it received (UTF-16) to
// line.txt in its own folder and exits with 42; "--linger" makes it wait 2 s first.
#include <windows.h>

#include <cwchar>
#include <string>

int wmain() {
    const std::wstring line = GetCommandLineW();
    if (line.find(L"--linger") != std::wstring::npos) Sleep(2000);
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring target(path, length);
    target = target.substr(0, target.find_last_of(L'\\') + 1) + L"line.txt";
    HANDLE file =
        CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(file, line.data(), static_cast<DWORD>(line.size() * sizeof(wchar_t)), &written, nullptr);
    CloseHandle(file);
    return 42;
}
