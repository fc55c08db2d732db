// The headless runner: a scripted road without a window.
#include <iostream>
#include <string>
#include <vector>

#include "apps/headless/HeadlessRunner.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return headless::HeadlessRunner::main(args, std::cout, std::cerr);
}
