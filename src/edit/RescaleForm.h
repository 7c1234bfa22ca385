#pragma once
#include <QRectF>
#include <QSizeF>
#include <QString>

// The rules of the Rescale dialog: a percentage of the physical size, the
// slider beside it, and where the preview draws the picture at that
// percentage. The last percentage is kept in the settings (RescalePercent).
class RescaleForm {
public:
    static constexpr int SliderMinimum = 1;
    static constexpr int SliderMaximum = 200;
    static constexpr int MaxLength = 3;

    int percent() const { return m_percent; }
    // The box's text; text that is not a whole number is 0 (no rescale).
    void setPercentText(const QString& text);
    void setPercent(int percent) { m_percent = percent; }
    // A slider position as the box takes it: 0 is raised to 1.
    static int fromSlider(int value) { return value < SliderMinimum ? SliderMinimum : value; }
    // Whether the slider follows the box (only within its range).
    bool sliderFollows() const { return m_percent >= SliderMinimum && m_percent <= SliderMaximum; }
    bool isValid() const { return m_percent >= 1; }
    double factor() const { return m_percent / 100.0; }

    void load();
    void store() const;

    // The picture at the percentage, centred in the preview area, given its
    // rectangle at 100 %.
    QRectF previewRect(const QRectF& area, const QSizeF& atHundred) const;
    // The physical size the picture will get.
    QSizeF newSize(const QSizeF& physical) const { return physical * factor(); }

private:
    int m_percent = 100;
};
