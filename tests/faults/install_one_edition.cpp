// install_one_edition MACHINE DISTRIBUTION CODE: the utility, headless, on the sandbox
// machine MACHINE, started from DISTRIBUTION: opens the install form and chooses CODE,
// prints "ready", waits for a line on its input, clicks btn_go and prints every
// message shown, one a line. Exits with 0 when the last message is "安装完成".
#include <iostream>
#include <string>

#include "app/application.h"
#include "tests/fake/recording_platform.h"
#include "tests/sandbox/temporary_machine.h"

using namespace quendo;

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: install_one_edition MACHINE DISTRIBUTION CODE\n";
        return 2;
    }
    const std::filesystem::path distribution = argv[2];
    const text code = from_utf8(argv[3]);
    std::filesystem::current_path(distribution);
    sandbox::sandbox_services os(argv[1], distribution, sandbox::testing::temporary_machine::emulator());
    testing::headless_screen screen;
    forms ui{screen};
    common shared;
    define_forms(ui, os, shared);
    ui.start(startup_form_name);
    ui.click(u"Main", u"Command1", 0);
    const auto& items = ui.find(u"install")->control(u"Combo1").items;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].starts_with(code)) ui.choose(u"install", u"Combo1", static_cast<int>(i));

    std::cout << "ready" << std::endl;
    std::string go;
    std::getline(std::cin, go);
    ui.click(u"install", u"btn_go");
    for (const auto& message : screen.messages) std::cout << to_utf8(message) << "\n";
    return !screen.messages.empty() && screen.messages.back() == u"安装完成" ? 0 : 1;
}
