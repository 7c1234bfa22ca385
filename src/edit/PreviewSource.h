#pragma once
#include <QImage>
#include <QSize>

// The small copies the edit dialogs preview on: every change of a dialog
// works on the copy, never on the full picture.
namespace PreviewSource {
// The picture fitted into the box with its proportion kept, averaging
// every source pixel (thin plan lines stay visible); never larger than the
// picture itself. 1-bit and palette pictures come out as grey or colour.
QImage reduced(const QImage& picture, QSize box);
// The fitted size alone.
QSize fittedSize(QSize picture, QSize box);
// A reduced picture turned counter-clockwise by the angle, on white.
QImage rotatedPreview(const QImage& reduced, double degreesCcw);
}
