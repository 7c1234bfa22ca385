#pragma once
#include <QByteArray>
#include <QImage>
#include <QString>

// Windows metafiles (WMF, with or without the placeable header) and enhanced
// metafiles (EMF), drawn onto a white picture at their natural size.
namespace Metafile {
// By the signature at the start of the bytes.
bool isWmf(const QByteArray& bytes);
bool isEmf(const QByteArray& bytes);

// Null with *error on failure; *tooLarge is set when the picture would not
// fit in memory.
QImage renderWmf(const QByteArray& bytes, QString* error, bool* tooLarge = nullptr);
QImage renderEmf(const QByteArray& bytes, QString* error, bool* tooLarge = nullptr);
}
