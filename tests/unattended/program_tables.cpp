// Prints the program's exit statuses and edition codes, one tab-separated line each
// ("exit", number, word, meaning; "edition", code), for the checks that hold the README
// and the deployment role to them.
#include <iostream>

#include "app/unattended/exit_status.h"
#include "model/editions.h"

int main() {
    using quendo::to_utf8;
    for (const auto& status : quendo::exit_statuses)
        std::cout << "exit\t" << static_cast<int>(status.status) << '\t' << to_utf8(status.word) << '\t'
                  << to_utf8(status.meaning) << '\n';
    for (const auto& edition : quendo::editions) std::cout << "edition\t" << to_utf8(edition.code) << '\n';
    return std::cout.good() ? 0 : 1;
}
