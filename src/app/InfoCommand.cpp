/*
 * Prints to stderr that --info is not available and returns exit code 1.
 */
#include "InfoCommand.h"

#include <cstdio>

int RunInfoCommand(const QStringList&)
{
    std::fprintf(stderr, "mosarq-tile: --info is not available yet\n");
    return 1;
}
