#pragma once
#include <QString>

// What the command-line tools share.
namespace CommandLine {
// "mosarq-tile 1.0.0": the tool's name and the program's version.
QString version(const char* tool);
// An option's name as typed: "-o", "--width".
QString dashed(const QString& name);
}
