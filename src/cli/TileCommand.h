#pragma once
#include "cli/TileArguments.h"
#include "core/Units.h"
#include "output/PagePainter.h"

#include <QPageSize>
#include <QString>
#include <QStringList>

// A tiling job, checked: everything mosarq-tile needs to run it.
struct TileCommandOptions {
    enum class Output { Pdf, Printer, Tiles };
    QString file;
    float width = 0;
    Unit unit = Unit::Inch;
    Output output = Output::Pdf;
    QString target;  // the PDF file, the printer's name or the first tile's name
    QPageSize paper = QPageSize(QPageSize::A4);
    bool paperGiven = false;  // a printer keeps its own paper otherwise
    bool landscape = false;
    double marginMm = 5.0;
    QString pages;  // as given, for messages
    int firstPage = 0;  // 0: every page
    int lastPage = 0;
    PageMarks marks;
    int dxfWidth = TileArguments::DefaultDxfWidth;
};

// Checks the arguments of a tiling job; false, with the message in *error,
// when one is missing or wrong.
bool validateTileArguments(const TileArguments& arguments, TileCommandOptions* out, QString* error);
// Reads the picture and puts its pages out; returns the exit status.
int runTileCommand(const TileCommandOptions& options);
// mosarq-tile as a whole: parse, check, run. Returns the exit status.
int runTileTool(const QStringList& arguments);
