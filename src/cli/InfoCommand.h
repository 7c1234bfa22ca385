#pragma once
#include "cli/TileArguments.h"

// mosarq-tile --info FILE [--dxf-width N] [--greyscale]: opens FILE with the
// program's readers and prints "READER WIDTHxHEIGHT". Returns the exit status.
int runInfoCommand(const TileArguments& arguments);
