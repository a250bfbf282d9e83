// The emulated commands acting on a sandbox machine: Copy, xcopy and rd of the command
// interpreter, regsvr32, and reg query. Each writes what Windows would show to `out`
// (and its complaints to `err`) and gives the exit code Windows gives.
#pragma once

#include <ostream>

#include "platform/sandbox/machine.h"
#include "platform/sandbox/wincmd/command_parser.h"

namespace quendo::wincmd {

// xcopy's exit codes
inline constexpr int xcopy_copied = 0, xcopy_nothing_to_copy = 1, xcopy_unanswered = 2,
                     xcopy_bad_source_or_syntax = 4, xcopy_write_error = 5;

int run_cmd(const sandbox::machine& m, const cmd_request& request, std::ostream& out, std::ostream& err);
int run_copy(const sandbox::machine& m, const copy_request& request, std::ostream& out, std::ostream& err);
int run_xcopy(const sandbox::machine& m, const xcopy_request& request, std::ostream& out, std::ostream& err);
int run_rd(const sandbox::machine& m, const rd_request& request, std::ostream& out, std::ostream& err);
int run_regsvr32(const sandbox::machine& m, const regsvr32_request& request, std::ostream& out,
                 std::ostream& err);
int run_reg_query(const sandbox::machine& m, const reg_query_request& request, std::ostream& out,
                  std::ostream& err);

}  // namespace quendo::wincmd
