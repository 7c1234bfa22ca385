#pragma once
#include <QImage>
#include <QRect>
#include <QRectF>

#include <vector>

class QPainter;

// Draws the working picture at any zoom while touching only the pixels that
// show. Reduced copies (each half the size of the one before) serve the
// zooms below 100 %, so a repaint never scales more than twice its own area.
// The picture itself is shared with its owner, never copied.
class PictureRenderer {
public:
    void SetPicture(const QImage& picture);
    void Clear();
    const QImage& Picture() const { return picture_; }
    bool IsNull() const { return picture_.isNull(); }

    int LevelCount() const { return static_cast<int>(levels_.size()); }
    const QImage& Level(int i) const { return levels_.at(static_cast<size_t>(i)); }
    // Bytes held besides the picture.
    qint64 ExtraBytes() const;

    // The picture laid over `target` (device pixels, may reach far beyond
    // the widget); draws the part inside `exposed` only.
    void Draw(QPainter& painter, const QRectF& target, const QRect& exposed) const;

    // Whether the raster engine scales this format without converting it.
    static bool FastFormat(QImage::Format f);
    // The format of the reduced copies for a picture.
    static QImage::Format LevelFormat(const QImage& picture);

private:
    void BuildLevels();

    QImage picture_;
    std::vector<QImage> levels_; // levels_[0] is half size
    qint64 key_ = 0;
};
