// The monkey: seeded random events over every scene, each run a script of
// the headless runner, each failure reduced to a short script.
#include <iostream>
#include <string>
#include <vector>

#include "apps/monkey/Monkey.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return monkey::Monkey::main(args, std::cout, std::cerr);
}
