// Reads every #include of the tree against the table of layers and lists
// the forbidden ones. Exit status: 0 when there is none, 1 when there are,
// 2 when the folder given is not the tree.
#include <cstdio>

#include "IncludeRules.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s SOURCE_DIR\n", argv[0]);
        return 2;
    }
    int files = 0;
    std::vector<layers::Violation> found = layers::checkTree(argv[1], &files);
    if (files == 0) {
        std::fprintf(stderr, "%s: no sources under platform/, Classes/ or apps/\n", argv[1]);
        return 2;
    }
    for (const layers::Violation& v : found) std::fprintf(stderr, "%s\n", layers::describe(v).c_str());
    std::printf("%d sources read, %zu forbidden includes\n", files, found.size());
    return found.empty() ? 0 : 1;
}
