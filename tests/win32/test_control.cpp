// A control that regsvr32 can register: as the common-dialog control does, it registers
// itself as the in-process server of that control's class, and unregisters again.
#include <windows.h>

extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace {

// The common-dialog control's class (app/start_form.h: common_dialog_class).
constexpr wchar_t class_key[] = L"CLSID\\{F9043C85-F6F2-101A-A3C9-08002B2F49FB}";
constexpr wchar_t server_key[] = L"CLSID\\{F9043C85-F6F2-101A-A3C9-08002B2F49FB}\\InprocServer32";

}  // namespace

extern "C" __declspec(dllexport) HRESULT __stdcall DllRegisterServer() {
    wchar_t file[MAX_PATH];
    const DWORD length = GetModuleFileNameW(reinterpret_cast<HMODULE>(&__ImageBase), file, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return E_FAIL;
    HKEY key;
    if (RegCreateKeyExW(HKEY_CLASSES_ROOT, server_key, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return E_FAIL;
    const LSTATUS status = RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(file),
                                          (length + 1) * sizeof(wchar_t));
    RegCloseKey(key);
    return status == ERROR_SUCCESS ? S_OK : E_FAIL;
}

extern "C" __declspec(dllexport) HRESULT __stdcall DllUnregisterServer() {
    RegDeleteKeyW(HKEY_CLASSES_ROOT, server_key);
    RegDeleteKeyW(HKEY_CLASSES_ROOT, class_key);
    return S_OK;
}
