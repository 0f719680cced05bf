// demogen: writes the demo content into the folder given, the program's run folder at build time.
#include <cstdio>
#include <string>

#include "runfolder.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: demogen <run folder>\n");
        return 2;
    }
    std::string error;
    if (!writeDemoContent(argv[1], &error)) {
        std::fprintf(stderr, "demogen: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
