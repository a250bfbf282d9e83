// A DLL that must never be loaded: planted beside quendo-setup.exe under the names of
// system DLLs, it appends its own path to planted-dll-loads.txt in its folder. Windows
// API only, so that nothing it needs can keep it from loading.
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
    if (reason != DLL_PROCESS_ATTACH) return TRUE;
    wchar_t path[MAX_PATH + 2];
    const DWORD length = GetModuleFileNameW(self, path, MAX_PATH);
    wchar_t record[MAX_PATH + 32];
    lstrcpyW(record, path);
    for (DWORD i = length; i > 0; --i)
        if (record[i - 1] == L'\\') {
            lstrcpyW(record + i, L"planted-dll-loads.txt");
            break;
        }
    HANDLE file = CreateFileW(record, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return TRUE;
    char line[3 * MAX_PATH + 2];
    int size =
        WideCharToMultiByte(CP_UTF8, 0, path, static_cast<int>(length), line, 3 * MAX_PATH, nullptr, nullptr);
    line[size++] = '\n';
    DWORD written = 0;
    WriteFile(file, line, static_cast<DWORD>(size), &written, nullptr);
    CloseHandle(file);
    return TRUE;
}
