// The desktop runner: the game in a window.
#include <string>
#include <vector>

#include "apps/desktop/DesktopRunner.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return desktop::DesktopRunner::main(args);
}
