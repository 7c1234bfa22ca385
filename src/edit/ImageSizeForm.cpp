/*
 * Keeps the Image Size state as the box texts exactly as typed, plus a unit per box, converting
 * through pixels of the present picture whenever a value changes unit or passes from width to
 * height. pixelsOf reads a text as pixels, format writes pixels or percent back as box text, and
 * the lock uses the aspect ratio fixed at construction. load() and store() keep the filter, lock
 * and units in the settings, and result() gives the final pixel size or an empty one.
 */
#include "edit/ImageSizeForm.h"

#include "core/Settings.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace {
const QString Section = QStringLiteral("Settings");

QString unitName(ImageSizeForm::SizeUnit u)
{
    return u == ImageSizeForm::SizeUnit::Percent ? QStringLiteral("percent") : QStringLiteral("pixels");
}

ImageSizeForm::SizeUnit unitFrom(const QString& text)
{
    return text == QLatin1String("percent") ? ImageSizeForm::SizeUnit::Percent : ImageSizeForm::SizeUnit::Pixels;
}

// Text that does not parse, such as an empty box, and non-finite values count as 0, which result()
// rejects.
double number(const QString& text)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
}
}

// An empty picture is taken as 1×1, so the aspect ratio and percent conversions never divide by
// zero.
ImageSizeForm::ImageSizeForm(QSize picture)
    : m_picture(picture.isEmpty() ? QSize(1, 1) : picture),
      m_aspect(double(m_picture.width()) / m_picture.height()),
      m_widthText(QString::number(m_picture.width())),
      m_heightText(QString::number(m_picture.height()))
{
}

void ImageSizeForm::load()
{
    // A stored index outside the filter list falls back to the first filter.
    m_filterIndex = Settings::readInt(Section, QStringLiteral("ResizeFilter"), 0);
    if (m_filterIndex < 0 || m_filterIndex >= Resample::FilterCount)
        m_filterIndex = 0;
    m_locked = Settings::readBool(Section, QStringLiteral("ResizeLock"), true);
    m_widthUnit = unitFrom(Settings::read(Section, QStringLiteral("ResizeWidthUnit")));
    m_heightUnit = unitFrom(Settings::read(Section, QStringLiteral("ResizeHeightUnit")));
    // After loading, each box shows the present size in its unit ("100" for percent), so opening
    // the dialog proposes no change.
    m_widthText = m_widthUnit == SizeUnit::Percent ? QStringLiteral("100") : QString::number(m_picture.width());
    m_heightText = m_heightUnit == SizeUnit::Percent ? QStringLiteral("100") : QString::number(m_picture.height());
}

void ImageSizeForm::store() const
{
    Settings::writeNumber(Section, QStringLiteral("ResizeFilter"), m_filterIndex);
    Settings::writeBool(Section, QStringLiteral("ResizeLock"), m_locked);
    Settings::write(Section, QStringLiteral("ResizeWidthUnit"), unitName(m_widthUnit));
    Settings::write(Section, QStringLiteral("ResizeHeightUnit"), unitName(m_heightUnit));
}

// Pixels round to whole numbers; percent rounds to two decimals and drops trailing zeros and a
// bare dot: 12.50 gives "12.5", 100.00 gives "100", 33.333 gives "33.33".
QString ImageSizeForm::format(double value, SizeUnit unit)
{
    if (unit == SizeUnit::Pixels)
        return QString::number(std::llround(value));
    return QLocale::c().toString(std::round(value * 100) / 100, 'f', 2).remove(QRegularExpression("\\.?0+$"));
}

// Percent is taken of the present dimension: 50 of a 1200-pixel width is 600 pixels.
double ImageSizeForm::pixelsOf(const QString& text, SizeUnit unit, int present) const
{
    const double v = number(text);
    return unit == SizeUnit::Percent ? v * present / 100.0 : v;
}

// Two percent boxes keep proportion by sharing the same percent. Otherwise, for a 4000×3000
// picture, a width of 2000 pixels gives a height of 1500 pixels, or "50" in percent.
void ImageSizeForm::heightFromWidth()
{
    if (m_widthUnit == SizeUnit::Percent && m_heightUnit == SizeUnit::Percent) {
        m_heightText = m_widthText;
        return;
    }
    const double pixels = pixelsOf(m_widthText, m_widthUnit, m_picture.width()) / m_aspect;
    m_heightText = m_heightUnit == SizeUnit::Pixels ? format(pixels, SizeUnit::Pixels)
                                                    : format(pixels / m_picture.height() * 100.0, SizeUnit::Percent);
}

void ImageSizeForm::widthFromHeight()
{
    if (m_widthUnit == SizeUnit::Percent && m_heightUnit == SizeUnit::Percent) {
        m_widthText = m_heightText;
        return;
    }
    const double pixels = pixelsOf(m_heightText, m_heightUnit, m_picture.height()) * m_aspect;
    m_widthText = m_widthUnit == SizeUnit::Pixels ? format(pixels, SizeUnit::Pixels)
                                                  : format(pixels / m_picture.width() * 100.0, SizeUnit::Percent);
}

// The typed text is kept as it is, not reformatted, and only the other box is recomputed.
void ImageSizeForm::setWidthText(const QString& text)
{
    m_widthText = text;
    if (m_locked)
        heightFromWidth();
}

void ImageSizeForm::setHeightText(const QString& text)
{
    m_heightText = text;
    if (m_locked)
        widthFromHeight();
}

// Converts through pixels: 600 pixels of 1200 becomes "50", and back again 600. Percent to pixels
// rounds, so 33.33 of 1000 becomes "333".
void ImageSizeForm::setWidthUnit(SizeUnit unit)
{
    if (unit == m_widthUnit)
        return;
    const double pixels = pixelsOf(m_widthText, m_widthUnit, m_picture.width());
    m_widthUnit = unit;
    m_widthText = unit == SizeUnit::Pixels ? format(pixels, unit) : format(pixels / m_picture.width() * 100.0, unit);
}

void ImageSizeForm::setHeightUnit(SizeUnit unit)
{
    if (unit == m_heightUnit)
        return;
    const double pixels = pixelsOf(m_heightText, m_heightUnit, m_picture.height());
    m_heightUnit = unit;
    m_heightText = unit == SizeUnit::Pixels ? format(pixels, unit) : format(pixels / m_picture.height() * 100.0, unit);
}

// Locking makes the width lead; unlocking leaves both texts as they are.
void ImageSizeForm::setLocked(bool locked)
{
    m_locked = locked;
    if (locked)
        heightFromWidth();
}

// An index outside the filter list is ignored, and the previous filter stays.
void ImageSizeForm::setFilterIndex(int index)
{
    if (index >= 0 && index < Resample::FilterCount)
        m_filterIndex = index;
}

// Each side rounds to the nearest pixel and must lie in 1 to 1,000,000: 0.01 percent of 4000 is
// 0.4 pixels, which rounds to 0 and gives an empty size.
QSize ImageSizeForm::result() const
{
    const double w = pixelsOf(m_widthText, m_widthUnit, m_picture.width());
    const double h = pixelsOf(m_heightText, m_heightUnit, m_picture.height());
    const long long wi = std::llround(w), hi = std::llround(h);
    if (wi < 1 || hi < 1 || wi > 1000000 || hi > 1000000)
        return QSize();
    return QSize(int(wi), int(hi));
}
