#pragma once
#include "core/Units.h"

#include <QImage>
#include <QString>

// A picture brought in from outside a file (a PDF page, a scan), with the
// physical size its source gives it, in the unit asked for.
struct AcquiredPicture {
    QImage picture;
    float width = 0;
    float height = 0;
    Unit unit = Unit::Inch;
    // The document's name; empty for an untitled document.
    QString name;
    // Why there is no picture, in words for the user; empty when there is one
    // or when the user cancelled.
    QString error;
    bool cancelled = false;

    bool isValid() const { return !picture.isNull(); }
};
