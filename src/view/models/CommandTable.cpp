/*
 * Keeps a string-keyed model of the toolbar and menus: toolbar() is a fixed 35-entry table,
 * documentMenuItems() and shownMenuItems() list menu captions, and State holds three hashes keyed
 * by toolbar key or caption. enableDocumentCommands and disableDocumentCommands walk those lists
 * to flip entries together, press keeps at most one member of GroupA and of GroupB pressed, and
 * enabledToolbarKeys reads the table back through isEnabled.
 */
#include "view/models/CommandTable.h"

namespace CommandTable {
using K = Kind;
using A = Availability;

const QVector<Entry>& toolbar()
{
    // Built on first call and returned by reference, so the pointers find returns stay valid for
    // the program's life.
    static const QVector<Entry> table = {
        {1, "Open", "Open", K::Button, A::Always},
        {2, "Scan", "Scan or Capture Image", K::Button, A::Always},
        {3, "Save", "Save", K::Button, A::Document},
        {4, "", "", K::Separator, A::None},
        {5, "Print", "Print", K::Button, A::Document},
        {6, "PrintCrop", "Crop and Print", K::Button, A::Document},
        {7, "PrintPreview", "Print Preview", K::Button, A::Document},
        {8, "", "", K::Separator, A::None},
        {9, "Copy", "Copy", K::Button, A::CropCopy},
        {10, "Paste", "Paste", K::Button, A::Always},
        {11, "", "", K::Separator, A::None},
        {12, "Hand", "Hand Tool", K::GroupA, A::Document},
        {13, "Scale", "Scale Tool", K::GroupA, A::Document},
        {14, "Crop", "Crop Tool", K::GroupA, A::Document},
        {15, "", "", K::Separator, A::None},
        {16, "Rescale", "Rescale", K::Button, A::Document},
        {17, "Notes", "Notes", K::Button, A::Document},
        {18, "Airfoil", "Airfoils", K::Button, A::Always},
        {19, "", "", K::Separator, A::None},
        {20, "", "", K::Blank, A::None},
        {21, "", "", K::Blank, A::None},
        {22, "", "", K::Blank, A::None},
        {23, "", "", K::Blank, A::None},
        {24, "", "", K::Separator, A::None},
        {25, "Zoom100", "Zoom to 100%", K::GroupB, A::Document},
        {26, "FitWidth", "Zoom to Width", K::GroupB, A::Document},
        {27, "Fit", "Zoom to Window", K::GroupB, A::Document},
        {28, "InsertPDF", "Insert PDF Page", K::Button, A::Always},
        {29, "ZoomOut", "Zoom Out", K::Button, A::Document},
        {30, "", "", K::Blank, A::None},
        {31, "", "", K::Blank, A::None},
        {32, "", "", K::Blank, A::None},
        {33, "", "", K::Blank, A::None},
        {34, "", "", K::Blank, A::None},
        {35, "ZoomIn", "Zoom In", K::Button, A::Document},
    };
    return table;
}

const Entry* find(const QString& key)
{
    // Separators and blanks have empty keys, so refusing an empty key keeps find from returning
    // one of them.
    if (key.isEmpty())
        return nullptr;
    // A linear scan in toolbar order; the non-empty keys in the table are unique, so the first
    // match is the only one.
    for (const Entry& e : toolbar())
        if (key == QLatin1String(e.key))
            return &e;
    return nullptr;
}

QString printToolTip(const QString& printerName)
{
    return QStringLiteral("Print (") + printerName + QLatin1Char(')');
}

const QStringList& documentMenuItems()
{
    // Captions serve verbatim as hash keys, so ampersands, ellipses and the padding before the
    // zoom shortcuts are part of the key; any other spelling reads the hash default.
    static const QStringList items = {
        QStringLiteral("Show Crosshairs"), QStringLiteral("&Close"), QStringLiteral("Close &All"),
        QStringLiteral("&Save As..."), QStringLiteral("Save &Tiles..."), QStringLiteral("&Print..."),
        QStringLiteral("Print Pre&view..."), QStringLiteral("Print Set&up..."),
        QStringLiteral("Print Crop Marks"), QStringLiteral("Print Page Numbers"),
        QStringLiteral("&Fit to Page"), QStringLiteral("Select &All"),
        QStringLiteral("&Brightness/Contrast..."), QStringLiteral("Cr&op"),
        QStringLiteral("Crop and Fit to Page"), QStringLiteral("Flip &Horizontal"),
        QStringLiteral("Flip &Vertical"), QStringLiteral("Image &Resolution..."),
        QStringLiteral("Re&scale..."), QStringLiteral("&Notes..."),
        QString::fromUtf8("Rotate &90\u00b0 CW"), QString::fromUtf8("Rotate 9&0\u00b0 CCW"),
        QString::fromUtf8("Rotate 1&80\u00b0"), QStringLiteral("Rotate &Arbitrary..."),
        QStringLiteral("Zoom &In                    +"), QStringLiteral("Zoom &Out                  -"),
        QStringLiteral("Zoom to 100%"), QStringLiteral("Zoom to Width"), QStringLiteral("Zoom to Window"),
    };
    return items;
}

const QStringList& shownMenuItems()
{
    static const QStringList items = {QStringLiteral("&Save As..."), QStringLiteral("Save &Tiles..."),
                                      QStringLiteral("&Copy"), QStringLiteral("Select &All")};
    return items;
}

State::State()
{
    // Document and CropCopy buttons start disabled; Always buttons get no entry and read as
    // enabled through isEnabled's default.
    for (const Entry& e : toolbar())
        if (e.availability == A::Document || e.availability == A::CropCopy)
            m_enabled[QLatin1String(e.key)] = false;
}

void State::press(const QString& key)
{
    const Entry* e = find(key);
    // A group member first releases every member of its group, itself included, then gets marked;
    // e.g. press("Fit") clears Zoom100 and FitWidth. Keys outside the table or of plain buttons
    // are only marked.
    if (e && (e->kind == K::GroupA || e->kind == K::GroupB))
        for (const Entry& other : toolbar())
            if (other.kind == e->kind)
                m_pressed[QLatin1String(other.key)] = false;
    m_pressed[key] = true;
}

void State::enableDocumentCommands()
{
    // Only Document entries are turned on; Copy, a CropCopy entry, stays off until setEnabled
    // turns it on.
    for (const Entry& e : toolbar())
        if (e.availability == A::Document)
            m_enabled[QLatin1String(e.key)] = true;
    zoomControlsEnabled = true;
    thumbVisible = true;
    scaleBoxEnabled = true;
    for (const QString& m : shownMenuItems())
        m_visible[m] = true;
    for (const QString& m : documentMenuItems())
        m_enabled[m] = true;
    scrollBarsVisible = true;
}

void State::disableDocumentCommands()
{
    // CropCopy entries go off too, and so does the "&Copy" caption below, which is not in
    // documentMenuItems.
    for (const Entry& e : toolbar())
        if (e.availability == A::Document || e.availability == A::CropCopy)
            m_enabled[QLatin1String(e.key)] = false;
    // Crop is not in this list, so its pressed look survives.
    for (const char* k : {"Hand", "Scale", "Zoom100", "FitWidth", "Fit"})
        m_pressed[QLatin1String(k)] = false;
    zoomControlsEnabled = false;
    thumbVisible = false;
    scaleBoxEnabled = false;
    for (const QString& m : documentMenuItems())
        m_enabled[m] = false;
    m_enabled[QStringLiteral("&Copy")] = false;
    scrollBarsVisible = false;
    // Only cleared here; enableDocumentCommands never sets it back.
    tabStripVisible = false;
}

QStringList State::enabledToolbarKeys() const
{
    QStringList keys;
    // Separators and blanks are skipped; an Always button is listed unless setEnabled turned it
    // off.
    for (const Entry& e : toolbar())
        if (e.availability != A::None && isEnabled(QLatin1String(e.key)))
            keys << QLatin1String(e.key);
    return keys;
}
}
