#pragma once
#include <QImage>
#include <QRect>
#include <QRectF>

#include <vector>

class QPainter;

// Draws the working picture at any zoom while touching only the pixels that
// show. Reduced copies (each half the size of the one before) serve the
// zooms below 100 %, so a repaint never scales more than twice its own area.
// Below 100 % every screen pixel is the average of the picture area it
// covers, so equal lines of a plan keep equal weights; the averaged part
// that shows is kept and serves the repaints until the zoom or position
// changes.
// The picture itself is shared with its owner, never copied. The copies are
// made the first time a zoom needs them, so switching pictures at 50 % and
// more costs nothing.
class PictureRenderer {
public:
    void setPicture(const QImage& picture);
    void clear();
    const QImage& picture() const { return m_picture; }
    bool isNull() const { return m_picture.isNull(); }

    // Number of reduced copies the picture has (made or still to make).
    int levelCount() const { return static_cast<int>(m_sizes.size()); }
    QSize levelSize(int i) const { return m_sizes.at(static_cast<size_t>(i)); }
    // The copy i (0 is half size), made now if needed.
    const QImage& level(int i) const;
    // Makes every copy at once.
    void prepare() const;
    // Bytes held besides the picture.
    qint64 extraBytes() const;

    // The picture laid over `target` (device pixels, may reach far beyond
    // the widget); draws the part inside `exposed` only.
    void draw(QPainter& painter, const QRectF& target, const QRect& exposed) const;

    // Whether the raster engine scales this format without converting it.
    static bool fastFormat(QImage::Format f);
    // The pixels of `out` (device pixels) of `source` laid over `target`,
    // each the average of the source area it covers. The result has the
    // source's format when that is 8, 24 or 32 bits per pixel.
    static QImage areaAverage(const QImage& source, const QRectF& target, const QRect& out);
    // The format of the reduced copies for a picture.
    static QImage::Format levelFormat(const QImage& picture);

private:
    void buildLevel(size_t i) const;
    void drawReduced(QPainter& painter, const QImage& src, const QRectF& target, const QRectF& visible) const;

    // The averaged part last drawn: its source, where that lay, which pixels.
    struct Reduced {
        const QImage* source = nullptr;
        qint64 sourceKey = 0;
        QRectF target;
        QRect pixels;
        QImage image;
    };
    mutable Reduced m_reduced;

    QImage m_picture;
    std::vector<QSize> m_sizes;
    mutable std::vector<QImage> m_levels; // levels_[0] is half size; made on demand
    qint64 m_key = 0;
};
