// An unattended host for tests: its outputs and log files kept as lines in memory.
#pragma once

#include <map>
#include <vector>

#include "app/unattended/unattended_program.h"
#include "platform/run_time_error.h"

namespace quendo::testing {

struct captured_lines : line_output {
    std::vector<text> lines;
    std::optional<text> refused;  // set: every write fails for this reason
    void write_line(text_view line) override {
        if (!refused) lines.emplace_back(line);
    }
    std::optional<text> failure() const override { return refused; }
};

// The fields of a log line: time, step, outcome.
inline std::vector<text> fields_of(const text& line) {
    std::vector<text> fields;
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find(u'\t', start)) != text::npos; start = tab + 1)
        fields.push_back(line.substr(start, tab - start));
    fields.push_back(line.substr(start));
    return fields;
}

class host_for_tests : public unattended_host {
public:
    explicit host_for_tests(services& machine) : machine_(machine) {}

    captured_lines out, error;
    std::map<text, captured_lines> logs;  // by file name
    bool log_opens = true;
    int machine_asked = 0;

    line_output& standard_output() override { return out; }
    line_output& standard_error() override { return error; }
    std::unique_ptr<line_output> open_log(const text& file) override {
        if (!log_opens) raise(error_number::path_file_access);
        return std::make_unique<forwarding>(logs[file]);
    }
    services& machine() override {
        ++machine_asked;
        return machine_;
    }

    // The (step, outcome) of every line of the log `file`.
    std::vector<std::pair<text, text>> steps(const text& file) {
        std::vector<std::pair<text, text>> result;
        for (const text& line : logs[file].lines) {
            const auto fields = fields_of(line);
            result.emplace_back(fields.at(1), fields.at(2));
        }
        return result;
    }

private:
    struct forwarding : line_output {
        explicit forwarding(captured_lines& to) : to_(to) {}
        void write_line(text_view line) override { to_.write_line(line); }
        std::optional<text> failure() const override { return to_.failure(); }
        captured_lines& to_;
    };
    services& machine_;
};

}  // namespace quendo::testing
