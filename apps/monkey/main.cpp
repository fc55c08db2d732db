// The monkey: seeded random events over every scene, each run a script of
// the headless runner, each failure reduced to a short script.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "apps/monkey/Monkey.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    monkey::MonkeyOptions defaults;
    // From the repository's root, the roads and the stand-in package are found there.
    std::error_code ec;
    if (std::filesystem::is_directory("roads", ec)) defaults.roads = "roads";
    if (std::filesystem::is_directory("assets/standin", ec)) defaults.assets = "assets/standin";
    return monkey::Monkey::main(args, std::cout, std::cerr, defaults);
}
