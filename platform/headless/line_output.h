// Where the unattended mode writes its lines: standard output, standard error or a log
// file. Each binding gives its own; texts become UTF-8 (or the console's own UTF-16).
#pragma once

#include <cstdio>
#include <optional>

#include "platform/text.h"

namespace quendo {

class line_output {
public:
    virtual ~line_output() = default;
    // Writes the text and a line end, and flushes: a line is on disk once written.
    virtual void write_line(text_view line) = 0;
    // Why a write failed, once one has (the disk is full, the reader went away); the
    // lines after it may be lost too. Nothing while every write succeeded.
    virtual std::optional<text> failure() const { return std::nullopt; }
};

// A C stream, written as UTF-8 with "\n" line ends. Owns the stream when asked to.
class stream_output : public line_output {
public:
    stream_output(std::FILE* stream, bool owned) : stream_(stream), owned_(owned) {}
    ~stream_output() override;
    stream_output(const stream_output&) = delete;
    stream_output& operator=(const stream_output&) = delete;
    void write_line(text_view line) override;
    std::optional<text> failure() const override { return failure_; }

private:
    std::FILE* stream_;
    bool owned_;
    std::optional<text> failure_;
};

// Where there is nowhere to write (a Windows program started without a console).
class no_output : public line_output {
public:
    void write_line(text_view) override {}
};

}  // namespace quendo
