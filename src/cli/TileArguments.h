#pragma once
#include <QString>
#include <QStringList>

// What mosarq-tile was asked to do, as written on its command line.
struct TileArguments {
    enum class Action { Tile, Info, Records, Help, Version };
    Action action = Action::Tile;
    QString file;  // the picture to tile, or (Info) the file to describe
    QString width, pdf, printer, tiles, paper, margins, pages;
    // PDF input: the page to tile (from 1) and the resolution to draw it at,
    // as written; empty when not given.
    QString pdfPage, dpi;
    bool landscape = false;
    bool cropMarks = false;
    bool pageNumbers = false;
    bool scaleFromRecord = false;
    bool greyscale = false;
    // The physical size the file gives (a DXF drawing's units) instead of --width.
    bool trueSize = false;
    // DXF drawings are rasterized this many pixels wide.
    static constexpr int DefaultDxfWidth = 3000;
    int dxfWidth = DefaultDxfWidth;
};

// Reads the command line (without the program's name). False, with the
// message in *error, for an unknown option, an option without its value,
// a bad --dxf-width or a second input file.
bool parseTileArguments(const QStringList& arguments, TileArguments* out, QString* error);
// The PDF page and resolution asked for (1 and 300 when not given). False,
// with the message in *error, for a page below 1 or a resolution outside
// 10..1200 dpi.
bool parsePdfChoice(const TileArguments& arguments, int* page, double* dpi, QString* error);
// The short usage shown with argument errors, and the full --help text.
QString tileUsage();
QString tileHelp();
