// Writes the full-size stand-in package (FullSizePackage.h):
//
//     dino_fullsize [DIR]     (default: the build's "fullsize" folder)
#include <cstdio>
#include <string>

#include "bench/fullsize/FullSizePackage.h"

int main(int argc, char** argv) {
    if (argc > 2 || (argc == 2 && argv[1][0] == '-')) {
        std::fprintf(stderr, "usage: dino_fullsize [DIR]   (default %s)\n", DINO_FULLSIZE_DIR);
        return 2;
    }
    std::string message;
    bool ok = fullsize::FullSizePackage::write(argc == 2 ? argv[1] : DINO_FULLSIZE_DIR, message);
    std::fprintf(ok ? stdout : stderr, "dino_fullsize: %s\n", message.c_str());
    return ok ? 0 : 1;
}
