/*
 * Wraps another services object so that each step that changes the machine leaves a line in the
 * step log. The logged template runs a step and writes its success outcome only after the step
 * returns; on a run_time_error it writes failure_outcome and rethrows, while other exceptions pass
 * through unlogged. Processes from run_hidden and run_watched are wrapped in logged_process, which
 * logs the end once, whichever wait first sees it. Shell and file objects are wrapped the same
 * way, so saved shortcuts and deleted files are logged, while queries such as FileExists pass
 * straight through.
 */
#include "platform/headless/logged_services.h"

#include <type_traits>

namespace quendo {

namespace {

// Runs `step`; logs `done` after it, or its run-time error, which goes on.
template <class Step>
auto logged(step_log& log, text_view what, text_view done, Step step) {
    try {
        // if constexpr lets one template serve both steps that return nothing and steps whose
        // result must be handed back after the line is written.
        if constexpr (std::is_void_v<decltype(step())>) {
            step();
            // Written after the step, so a step that throws never logs its success outcome.
            log.write(what, done);
        } else {
            auto result = step();
            log.write(what, done);
            return result;
        }
    } catch (const run_time_error& e) {
        log.write(what, failure_outcome(e));
        // Rethrown unchanged, so the caller sees the same error it would see without the log.
        throw;
    }
}

class logged_process : public process {
public:
    logged_process(std::unique_ptr<process> program, step_log& log, text what)
        : program_(std::move(program)), log_(log), what_(std::move(what)) {}

    // A timeout returns nullopt and logs nothing; only a wait that sees the end writes a line.
    std::optional<int> wait_for(std::chrono::milliseconds timeout) override {
        const auto exit_code = program_->wait_for(timeout);
        if (exit_code) ended(*exit_code);
        return exit_code;
    }
    std::optional<std::intptr_t> native_wait_handle() const override {
        return program_->native_wait_handle();
    }
    int wait() override {
        const int exit_code = program_->wait();
        ended(exit_code);
        return exit_code;
    }

    bool given_up() const override { return program_->given_up(); }

private:
    // Both wait and wait_for can see the same end, so the flag keeps it to one line. given_up is
    // asked of the wrapped process, so an abandoned watched program logs that in place of its exit
    // code.
    void ended(int exit_code) {
        if (!logged_end_)
            log_.write(what_, program_->given_up()
                                  ? u"given up: no progress, ended with the programs it started"
                                  : u"exit code " + decimal(exit_code));
        logged_end_ = true;
    }

    std::unique_ptr<process> program_;
    step_log& log_;
    text what_;
    bool logged_end_ = false;
};

class logged_shell : public forwarding_shell {
public:
    logged_shell(std::unique_ptr<shell_object> shell, step_log& log)
        : forwarding_shell(std::move(shell)), log_(log) {}
    void save_shortcut(const text& link, const text& target, const text& icon,
                       std::optional<int> window_style) override {
        logged(log_, u"shortcut " + link + u" -> " + target, u"saved",
               [&] { shell_->save_shortcut(link, target, icon, window_style); });
    }

private:
    step_log& log_;
};

class logged_files : public file_system_object {
public:
    logged_files(std::unique_ptr<file_system_object> files, step_log& log)
        : files_(std::move(files)), log_(log) {}
    bool FileExists(const text& path) override { return files_->FileExists(path); }
    void DeleteFile(const text& path, bool force) override {
        logged(log_, u"file " + path, u"deleted", [&] { files_->DeleteFile(path, force); });
    }

private:
    std::unique_ptr<file_system_object> files_;
    step_log& log_;
};

}  // namespace

text failure_outcome(const run_time_error& e) {
    return u"run-time error " + decimal(e.number()) + u": " + e.description() +
           (e.advice().empty() ? text() : u" (" + e.advice() + u")");
}

std::vector<text> logged_services::remove_links_within(const text& folder) {
    auto left = machine_.remove_links_within(folder);
    // Only the links left behind are logged, one line each; a link that was removed leaves no
    // line.
    for (const auto& link : left) log_.write(u"link " + link, u"not removed");
    return left;
}

void logged_services::make_folder(const text& path) {
    logged(log_, u"folder " + path, u"made", [&] { machine_.make_folder(path); });
}

void logged_services::delete_matching(const text& pattern) {
    logged(log_, u"files " + pattern, u"deleted", [&] { machine_.delete_matching(pattern); });
}

void logged_services::check_program(const text& command) {
    // Only a program that is not there is worth a line: as a command that failed to start.
    try {
        // A program that checks out writes nothing; a failure is logged as the command's outcome
        // and then rethrown.
        machine_.check_program(command);
    } catch (const run_time_error& e) {
        log_.write(u"command " + command, failure_outcome(e));
        throw;
    }
}

std::unique_ptr<process> logged_services::run_hidden(const text& command) {
    const text what = u"command " + command;
    // This logs the start. The end is logged later by logged_process under the same step text,
    // once a wait sees it.
    auto program = logged(log_, what, u"started", [&] { return machine_.run_hidden(command); });
    return std::make_unique<logged_process>(std::move(program), log_, what);
}

std::unique_ptr<process> logged_services::run_watched(const text& command, const text& folder,
                                                      std::chrono::seconds stall_bound) {
    // As any command; one given up says so where its exit code would be.
    const text what = u"command " + command;
    auto program =
        logged(log_, what, u"started", [&] { return machine_.run_watched(command, folder, stall_bound); });
    return std::make_unique<logged_process>(std::move(program), log_, what);
}

void logged_services::settings_save(const text& app, const text& section, const text& key,
                                    const text& value) {
    // For example, app "A", section "S", key "k" and value "v" log the step "record A\S k = v".
    logged(log_, u"record " + app + u"\\" + section + u" " + key + u" = " + value, u"written",
           [&] { machine_.settings_save(app, section, key, value); });
}

void logged_services::settings_delete(const text& app, const text& section) {
    logged(log_, u"record " + app + u"\\" + section, u"deleted",
           [&] { machine_.settings_delete(app, section); });
}

void logged_services::settings_delete(const text& app) {
    logged(log_, u"settings " + app, u"deleted", [&] { machine_.settings_delete(app); });
}

void logged_services::settings_delete_key(const text& app, const text& section, const text& key) {
    logged(log_, u"record " + app + u"\\" + section + u" " + key, u"deleted",
           [&] { machine_.settings_delete_key(app, section, key); });
}

std::unique_ptr<shell_object> logged_services::create_shell_object() {
    // The machine's shell object is wrapped so that each saved shortcut is logged; the other shell
    // calls are forwarded.
    return std::make_unique<logged_shell>(machine_.create_shell_object(), log_);
}

std::unique_ptr<file_system_object> logged_services::create_file_system_object() {
    // Wrapped so that deletions are logged, while FileExists is forwarded unlogged.
    return std::make_unique<logged_files>(machine_.create_file_system_object(), log_);
}

}  // namespace quendo
