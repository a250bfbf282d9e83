// The automation objects of the sandbox machine: the Windows Script Host shell object
// (desktop folder, shortcuts) and the Scripting runtime's FileSystemObject.
#pragma once

#include "platform/sandbox/machine.h"
#include "platform/services.h"

namespace quendo::sandbox {

class sandbox_shell : public shell_object {
public:
    // The desktops are the profile folders' "桌面", as on a Chinese-locale XP.
    sandbox_shell(const machine& m, text user_profile, text all_users_profile);
    text desktop_folder() override;
    text all_users_desktop_folder() override;
    // The machine is an XP: the all-users Start menu's Programs folder is its own.
    text common_programs_folder() override;
    // Writes a Shell Link file; the link's folder must exist (else 76) and its name end
    // in ".lnk" (else 5). The target is not looked at beyond what the link records.
    void save_shortcut(const text& link, const text& target, const text& icon,
                       std::optional<int> window_style) override;
    // Reads the link file without following a link; empty when it is none.
    text shortcut_target(const text& link) override;

private:
    const machine& machine_;
    text user_profile_;
    text all_users_profile_;
};

class sandbox_file_system : public file_system_object {
public:
    explicit sandbox_file_system(const machine& m);
    bool FileExists(const text& path) override;
    void DeleteFile(const text& path, bool force) override;

private:
    const machine& machine_;
};

}  // namespace quendo::sandbox
