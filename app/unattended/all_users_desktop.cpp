#include "app/unattended/all_users_desktop.h"

namespace quendo {

namespace {

class all_users_shell : public shell_object {
public:
    explicit all_users_shell(std::unique_ptr<shell_object> shell) : shell_(std::move(shell)) {}
    text desktop_folder() override { return shell_->all_users_desktop_folder(); }
    text common_programs_folder() override { return shell_->common_programs_folder(); }
    text all_users_desktop_folder() override { return shell_->all_users_desktop_folder(); }
    void save_shortcut(const text& link, const text& target, const text& icon,
                       std::optional<int> window_style) override {
        shell_->save_shortcut(link, target, icon, window_style);
    }
    text shortcut_target(const text& link) override { return shell_->shortcut_target(link); }

private:
    std::unique_ptr<shell_object> shell_;
};

}  // namespace

std::unique_ptr<shell_object> all_users_desktop::create_shell_object() {
    return std::make_unique<all_users_shell>(machine_.create_shell_object());
}

}  // namespace quendo
