/*
 * Wraps the shell object the machine creates in all_users_shell. Its only override answers
 * desktop_folder with the shell's all-users desktop folder.
 */
#include "app/unattended/all_users_desktop.h"

namespace quendo {

namespace {

class all_users_shell : public forwarding_shell {
public:
    using forwarding_shell::forwarding_shell;
    text desktop_folder() override { return shell_->all_users_desktop_folder(); }
};

}  // namespace

std::unique_ptr<shell_object> all_users_desktop::create_shell_object() {
    return std::make_unique<all_users_shell>(machine_.create_shell_object());
}

}  // namespace quendo
