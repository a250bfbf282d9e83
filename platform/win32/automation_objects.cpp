#include "platform/win32/automation_objects.h"

#include <shlobj.h>

#include <vector>

namespace quendo::win32 {

windows_shell::windows_shell() : shell_(dispatch_object::create(L"Wscript.shell")) {}

text windows_shell::desktop_folder() {
    // SpecialFolders is a collection; a script's SpecialFolders("Desktop") reads its Item.
    return shell_.get_object(L"SpecialFolders").get_text(L"Item", {text(u"Desktop")});
}

text windows_shell::common_programs_folder() {
    return shell_.get_object(L"SpecialFolders").get_text(L"Item", {text(u"AllUsersPrograms")});
}

text windows_shell::all_users_desktop_folder() {
    return shell_.get_object(L"SpecialFolders").get_text(L"Item", {text(u"AllUsersDesktop")});
}

void windows_shell::save_shortcut(const text& link, const text& target, const text& icon,
                                  std::optional<int> window_style) {
    dispatch_object shortcut = shell_.get_object(L"CreateShortcut", {link});
    // Icon 0 of the file: some implementations refuse a location without an index.
    shortcut.put(L"IconLocation", icon + u",0");
    shortcut.put(L"TargetPath", target);
    if (window_style) shortcut.put(L"WindowStyle", *window_style);
    shortcut.call(L"Save", {});
}

text windows_shell::shortcut_target(const text& link) {
    // What CreateShortcut(link).TargetPath reads, asked of the shell's link object that
    // stands behind it: wine's script host cannot read TargetPath back (E_NOTIMPL).
    // The link file is only loaded, never saved.
    com_ptr<IShellLinkW> shortcut;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                shortcut.put_void())))
        raise(error_number::cannot_create_object);
    com_ptr<IPersistFile> file;
    if (FAILED(shortcut->QueryInterface(IID_IPersistFile, file.put_void())) ||
        FAILED(file->Load(wide(link), STGM_READ)))
        return {};
    std::vector<wchar_t> target(32768);
    if (shortcut->GetPath(target.data(), static_cast<int>(target.size()), nullptr, SLGP_RAWPATH) != S_OK)
        return {};
    return from_wide(target.data());
}

windows_file_system::windows_file_system() : files_(dispatch_object::create(L"Scripting.FileSystemObject")) {}

bool windows_file_system::FileExists(const text& path) {
    variant result;
    files_.call(L"FileExists", {path}, result);
    return result.value().vt == VT_BOOL && result.value().boolVal != VARIANT_FALSE;
}

void windows_file_system::DeleteFile(const text& path, bool force) {
    files_.call(L"DeleteFile", {path, force});
}

}  // namespace quendo::win32
