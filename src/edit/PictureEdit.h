#pragma once
#include "edit/Resample.h"
#include "edit/Tone.h"

#include <QImage>
#include <QSize>
#include <QString>

class EditProgress;

// A document's picture with its physical size (in the document's unit).
// Undo and redo restore both together.
struct PictureState {
    QImage picture;
    float width = 0;
    float height = 0;
};

// One edit of a document's picture: what it does to the pixels and how the
// physical size follows. Turns and flips keep the length per pixel (a
// quarter turn swaps width and height); a turn by any angle keeps the
// length per pixel, so the physical size grows with the canvas; a new
// resolution keeps the physical size; rescaling changes the physical size
// and leaves the pixels alone.
class PictureEdit {
public:
    enum class Kind {
        RotateClockwise,
        RotateCounterClockwise,
        Rotate180,
        Rotate,
        FlipHorizontal,
        FlipVertical,
        Invert,
        Greyscale,
        Monochrome,
        Tone,
        Resize,
        Rescale
    };

    static PictureEdit rotateClockwise() { return PictureEdit(Kind::RotateClockwise); }
    static PictureEdit rotateCounterClockwise() { return PictureEdit(Kind::RotateCounterClockwise); }
    static PictureEdit rotate180() { return PictureEdit(Kind::Rotate180); }
    // Counter-clockwise by the angle in degrees.
    static PictureEdit rotate(double degreesCcw);
    static PictureEdit flipHorizontal() { return PictureEdit(Kind::FlipHorizontal); }
    static PictureEdit flipVertical() { return PictureEdit(Kind::FlipVertical); }
    static PictureEdit invert() { return PictureEdit(Kind::Invert); }
    static PictureEdit greyscale() { return PictureEdit(Kind::Greyscale); }
    static PictureEdit monochrome() { return PictureEdit(Kind::Monochrome); }
    static PictureEdit tone(const ToneAdjustment& adjustment);
    static PictureEdit resize(QSize pixels, ResampleFilter filter);
    // Multiplies the physical size by the factor (1.5 for 150 %).
    static PictureEdit rescale(double factor);

    Kind kind() const { return m_kind; }
    double angle() const { return m_angle; }
    double factor() const { return m_factor; }
    QSize pixelSize() const { return m_size; }
    ResampleFilter filter() const { return m_filter; }
    ToneAdjustment toneAdjustment() const { return m_tone; }

    // The name the Undo and Redo entries show ("Rotate 90° CW").
    QString text() const;
    bool changesPixels() const { return m_kind != Kind::Rescale; }

    // Memory the edit needs beyond the picture it starts from: its result
    // and any converted copy of the source. -1 when no picture can be that
    // large.
    qint64 bytesNeeded(const QImage& picture) const;

    // The edited state. Its picture is null when the memory ran out; the
    // state given is never changed.
    PictureState apply(const PictureState& state, EditProgress* progress = nullptr) const;

private:
    explicit PictureEdit(Kind kind) : m_kind(kind) {}

    Kind m_kind;
    double m_angle = 0;
    double m_factor = 1;
    QSize m_size;
    ResampleFilter m_filter = ResampleFilter::Box;
    ToneAdjustment m_tone;
};
