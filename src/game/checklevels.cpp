// PLACEHOLDER: the levels helper replaces this file.
#include "game/checklevels.h"

#include <cstdio>

int RunLevelCheck() {
    std::fprintf(stderr, "level checker not built yet\n");
    return 1;
}
