// /list /json: what a deployment program needs to know about one PC, as one JSON
// document. Its names are a contract with the programs that read it:
//   {"format":1,"editions":[{"code":..,"caption":..,"package":true|false,
//     "folders":[{"path":..,"installed":..,"present":true|false
//                 [,"complete":true|false,"problems":[{"what":..,"path":..}]]}]}]}
// Every edition of the catalogue is listed, in its order, with [] when none is recorded.
#pragma once

#include "platform/headless/line_output.h"
#include "platform/services.h"

namespace quendo {

// The document, on one line. With `verified`, each folder is verified as /verify does
// it (`by_content`, as /verify /content), and says whether it is complete and what is wrong.
void write_edition_json(services& os, line_output& out, bool verified, bool by_content = false);

}  // namespace quendo
