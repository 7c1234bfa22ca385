#pragma once
#include <QString>
#include <QStringList>

// What mosarq-tile was asked to do, as written on its command line.
struct TileArguments {
    enum class Action { Tile, Info, Help, Version };
    Action action = Action::Tile;
    QString file;  // the picture to tile, or (Info) the file to describe
    QString width, pdf, printer, tiles, paper, margins, pages;
    bool landscape = false;
    bool cropMarks = false;
    bool pageNumbers = false;
    bool scaleFromRecord = false;
    bool greyscale = false;
    // DXF drawings are rasterized this many pixels wide.
    static constexpr int DefaultDxfWidth = 3000;
    int dxfWidth = DefaultDxfWidth;
};

// Reads the command line (without the program's name). False, with the
// message in *error, for an unknown option, an option without its value,
// a bad --dxf-width or a second input file.
bool parseTileArguments(const QStringList& arguments, TileArguments* out, QString* error);
// The short usage shown with argument errors, and the full --help text.
QString tileUsage();
QString tileHelp();
