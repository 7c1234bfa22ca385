/*
 * A command-line entry that writes a message to stderr and returns 1.
 */
#include "TileCommand.h"

#include <cstdio>

int RunTileCommand(const QStringList&)
{
    std::fprintf(stderr, "mosarq-tile: tiling is not available yet\n");
    return 1;
}
