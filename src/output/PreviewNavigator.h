#pragma once
#include <QRect>
#include <QString>

// Page navigation of the print preview: the current page and which of the
// First, Previous, Next and Last buttons are enabled.
class PreviewNavigator {
public:
    // Opening: page 1, First and Previous disabled, Next and Last enabled.
    void open(int pageCount);
    void setPageCount(int pageCount) { m_count = pageCount; }

    // Each returns true when the page changed and is to be shown.
    bool first();
    bool previous();
    bool next();
    bool last();
    // The typed page, clamped to 1..N; the buttons are set for that page.
    // Returns 0 when there is nothing to show (empty text, no pages).
    int goTo(const QString& typed);

    // The page box takes the digits, Backspace and Enter only.
    static bool acceptsKey(int key, const QString& text);

    int page() const { return m_page; }
    int pageCount() const { return m_count; }
    bool firstEnabled() const { return m_first; }
    bool previousEnabled() const { return m_previous; }
    bool nextEnabled() const { return m_next; }
    bool lastEnabled() const { return m_last; }

private:
    void settle(int page);
    int m_page = 1;
    int m_count = 0;
    bool m_first = false, m_previous = false, m_next = true, m_last = true;
};

// The sheet of the preview, in twips of the area it is shown in: the page
// outline (the paper), its shadow and the page image inside the margins.
struct PreviewSheet {
    QRect outline;
    QRect shadow;
    QRect image;
};
// area: the preview area's size; paper and tile (the printable area) and the
// margins in twips; reserved: the heights kept free when fitting to the height.
PreviewSheet layoutPreviewSheet(int areaWidth, int areaHeight, double paperWidth, double paperHeight,
                                double tileWidth, double tileHeight, double marginX, double marginY,
                                int reservedHeight);
