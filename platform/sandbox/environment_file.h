// The machine's process environment: the `environment` file, one NAME=value a line, in
// order, UTF-8.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/text.h"

namespace quendo::sandbox {

// A Chinese-locale Windows XP environment, in the order Windows keeps it.
std::string_view default_environment();

// The entries of an environment file, in order; empty lines are no entries.
std::vector<text> read_environment(const std::filesystem::path& file);
std::vector<text> parse_environment(std::string_view contents);

// The value of the first entry named `name` (compared without regard to case); nothing
// when none.
std::optional<text> find_environment_value(const std::vector<text>& entries, text_view name);
// The same, empty when none.
text environment_value(const std::vector<text>& entries, text_view name);

}  // namespace quendo::sandbox
