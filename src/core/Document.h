#pragma once
#include "core/Units.h"

#include <QImage>
#include <QString>

// One open picture: a tab plus its picture slot.
struct Document {
    int slot = 0;         // slot number, never reused while the program runs
    QString name;         // tab caption
    QString path;         // full path; empty for a document without a file
    QImage picture;       // full resolution; shares pixels with the working picture
    float scaleWidth = 0; // physical size in the document's unit
    float scaleHeight = 0;
    Unit unit = Unit::Inch; // the unit of the physical size
    QString zoomText;     // zoom percentage as decimal text; empty = none yet
    bool changed = false; // altered since opened or saved
};
