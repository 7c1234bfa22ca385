#pragma once
#include "formats/dxf/DxfDrawing.h"

#include <QByteArray>
#include <QString>
#include <functional>

// Reading text DXF files: a first pass of Mosarq's own keeps what is drawn,
// then dxflib reads that and the entities are collected into a Drawing.
namespace Dxf {

// Progress while reading: total and done, in bytes of the file.
using Progress = std::function<void(qint64 total, qint64 done)>;

// Parses a DXF file. Damaged or foreign files give false and a message;
// entities that cannot be drawn are left out.
bool readDxf(const QString& path, Drawing* drawing, QString* error, const Progress& progress = {});
bool parseDxf(const QByteArray& bytes, Drawing* drawing, QString* error, const Progress& progress = {});
}
