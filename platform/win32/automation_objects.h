// The Windows Script Host shell object and the Scripting runtime's FileSystemObject,
// called through IDispatch by member name.
#pragma once

#include "platform/services.h"
#include "platform/win32/dispatch_object.h"

namespace quendo::win32 {

class windows_shell : public shell_object {
public:
    windows_shell();  // ProgID "Wscript.shell"; 429 when it cannot be created
    text desktop_folder() override;
    text common_programs_folder() override;
    text all_users_desktop_folder() override;
    void save_shortcut(const text& link, const text& target, const text& icon,
                       std::optional<int> window_style) override;
    text shortcut_target(const text& link) override;

private:
    dispatch_object shell_;
};

class windows_file_system : public file_system_object {
public:
    windows_file_system();  // "Scripting.FileSystemObject"; 429 when it cannot be created
    bool FileExists(const text& path) override;
    void DeleteFile(const text& path, bool force) override;

private:
    dispatch_object files_;
};

}  // namespace quendo::win32
