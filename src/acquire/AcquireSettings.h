#pragma once
#include "core/Units.h"

#include <QSizeF>
#include <QString>

// What the PDF and scan dialogs remember between uses (section "Settings").
namespace AcquireSettings {
// The PDF last opened or chosen; Insert PDF Page offers it first.
QString lastPdf();
void setLastPdf(const QString& path);

// The PDF rendering resolution: 300 dpi unless chosen, always within 10..1200.
double pdfResolution();
void setPdfResolution(double dpi);
double clampPdfResolution(double dpi);

// The device Select Source chose; empty: the first one found.
QString scanDevice();
void setScanDevice(const QString& name);
// The last scan's mode and resolution; empty and 0 keep the device's own.
QString scanMode();
void setScanMode(const QString& mode);
double scanResolution();
void setScanResolution(double dpi);

// "210 x 297 mm", "8.27 x 11.69 in": a page or picture size for lists.
QString sizeText(QSizeF size, Unit unit);
}
