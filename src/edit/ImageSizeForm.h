#pragma once
#include "edit/Resample.h"

#include <QSize>
#include <QString>

// The rules of the Image Resolution dialog: new width and height in pixels
// or percent, kept in proportion while locked, and the filter. The filter,
// the lock and the two units are kept in the settings (ResizeFilter,
// ResizeLock, ResizeWidthUnit, ResizeHeightUnit).
class ImageSizeForm {
public:
    enum class SizeUnit { Pixels, Percent };

    // The picture's present size in pixels.
    explicit ImageSizeForm(QSize picture);

    // The settings; the boxes then show the present size in their units.
    void load();
    void store() const;

    QString widthText() const { return m_widthText; }
    QString heightText() const { return m_heightText; }
    SizeUnit widthUnit() const { return m_widthUnit; }
    SizeUnit heightUnit() const { return m_heightUnit; }
    bool isLocked() const { return m_locked; }
    int filterIndex() const { return m_filterIndex; }
    ResampleFilter filter() const { return Resample::filterAt(m_filterIndex); }

    // A typed width (or height); while locked the other box follows.
    void setWidthText(const QString& text);
    void setHeightText(const QString& text);
    // A box's unit: its value is converted to the new unit.
    void setWidthUnit(SizeUnit unit);
    void setHeightUnit(SizeUnit unit);
    // Locking brings the height in proportion with the width.
    void setLocked(bool locked);
    void setFilterIndex(int index);

    // The new size in pixels; empty when a box is below one pixel or not
    // a number.
    QSize result() const;

    // Key filter of the boxes: digits only.
    static bool keyPasses(QChar c) { return c.isDigit() && c.unicode() < 128; }
    // A number as a box shows it: whole pixels, percent to two decimals.
    static QString format(double value, SizeUnit unit);

private:
    double pixelsOf(const QString& text, SizeUnit unit, int present) const;
    void heightFromWidth();
    void widthFromHeight();

    QSize m_picture;
    double m_aspect; // width / height
    QString m_widthText;
    QString m_heightText;
    SizeUnit m_widthUnit = SizeUnit::Pixels;
    SizeUnit m_heightUnit = SizeUnit::Pixels;
    bool m_locked = true;
    int m_filterIndex = 0;
};
