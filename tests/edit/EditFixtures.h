#pragma once
#include <QImage>
#include <QRandomGenerator>
#include <QString>
#include <QVector>

// Small pictures whose every pixel is told apart, so that a turned, flipped
// or shifted result cannot pass by chance.
namespace EditFixtures {
// 3 x 2 pixels:  A B C
//                D E F
inline const QRgb A = qRgb(255, 0, 0), B = qRgb(0, 255, 0), C = qRgb(0, 0, 255), D = qRgb(255, 255, 0),
                  E = qRgb(0, 255, 255), F = qRgb(255, 0, 255);

inline QImage fromRows(const QVector<QVector<QRgb>>& rows, QImage::Format format = QImage::Format_RGB32)
{
    QImage img(rows.first().size(), rows.size(), QImage::Format_RGB32);
    for (int y = 0; y < rows.size(); ++y)
        for (int x = 0; x < rows[y].size(); ++x)
            img.setPixel(x, y, rows[y][x]);
    return img.convertToFormat(format);
}

inline QImage threeByTwo(QImage::Format format = QImage::Format_RGB32)
{
    return fromRows({{A, B, C}, {D, E, F}}, format);
}

// The pixels as rows of colours, for readable failures.
inline QVector<QVector<QRgb>> rowsOf(const QImage& img)
{
    QVector<QVector<QRgb>> rows;
    for (int y = 0; y < img.height(); ++y) {
        QVector<QRgb> row;
        for (int x = 0; x < img.width(); ++x)
            row.append(img.pixel(x, y) | 0xff000000u);
        rows.append(row);
    }
    return rows;
}

// A picture of noise in the given layout. 1-bit pictures get a black and
// white table, palette ones a table of distinct colours.
inline QImage noise(int w, int h, QImage::Format format, quint32 seed = 7)
{
    QRandomGenerator rng(seed);
    if (format == QImage::Format_Mono || format == QImage::Format_MonoLSB || format == QImage::Format_Indexed8) {
        QImage img(w, h, format);
        const int colours = format == QImage::Format_Indexed8 ? 256 : 2;
        QVector<QRgb> table;
        for (int i = 0; i < colours; ++i)
            table.append(colours == 2 ? (i ? qRgb(255, 255, 255) : qRgb(0, 0, 0))
                                      : qRgb(i, (i * 7) & 255, (i * 13) & 255));
        img.setColorTable(table);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                img.setPixel(x, y, rng.bounded(colours));
        return img;
    }
    QImage img(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgba(rng.bounded(256), rng.bounded(256), rng.bounded(256), 255));
    return img.convertToFormat(format);
}
}
