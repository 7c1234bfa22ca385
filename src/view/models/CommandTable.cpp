#include "view/models/CommandTable.h"

namespace CommandTable {
using K = Kind;
using A = Availability;

const QVector<Entry>& Toolbar()
{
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

const Entry* Find(const QString& key)
{
    if (key.isEmpty())
        return nullptr;
    for (const Entry& e : Toolbar())
        if (key == QLatin1String(e.key))
            return &e;
    return nullptr;
}

QString PrintToolTip(const QString& printerName)
{
    return QStringLiteral("Print (") + printerName + QLatin1Char(')');
}

const QStringList& DocumentMenuItems()
{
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

const QStringList& ShownMenuItems()
{
    static const QStringList items = {QStringLiteral("&Save As..."), QStringLiteral("Save &Tiles..."),
                                      QStringLiteral("&Copy"), QStringLiteral("Select &All")};
    return items;
}

State::State()
{
    for (const Entry& e : Toolbar())
        if (e.availability == A::Document || e.availability == A::CropCopy)
            enabled_[QLatin1String(e.key)] = false;
}

void State::Press(const QString& key)
{
    const Entry* e = Find(key);
    if (e && (e->kind == K::GroupA || e->kind == K::GroupB))
        for (const Entry& other : Toolbar())
            if (other.kind == e->kind)
                pressed_[QLatin1String(other.key)] = false;
    pressed_[key] = true;
}

void State::EnableDocumentCommands()
{
    for (const Entry& e : Toolbar())
        if (e.availability == A::Document)
            enabled_[QLatin1String(e.key)] = true;
    zoomControlsEnabled = true;
    thumbVisible = true;
    scaleBoxEnabled = true;
    for (const QString& m : ShownMenuItems())
        visible_[m] = true;
    for (const QString& m : DocumentMenuItems())
        enabled_[m] = true;
    scrollBarsVisible = true;
}

void State::DisableDocumentCommands()
{
    for (const Entry& e : Toolbar())
        if (e.availability == A::Document || e.availability == A::CropCopy)
            enabled_[QLatin1String(e.key)] = false;
    for (const char* k : {"Hand", "Scale", "Zoom100", "FitWidth", "Fit"})
        pressed_[QLatin1String(k)] = false;
    zoomControlsEnabled = false;
    thumbVisible = false;
    scaleBoxEnabled = false;
    for (const QString& m : DocumentMenuItems())
        enabled_[m] = false;
    enabled_[QStringLiteral("&Copy")] = false;
    scrollBarsVisible = false;
    tabStripVisible = false;
}

QStringList State::EnabledToolbarKeys() const
{
    QStringList keys;
    for (const Entry& e : Toolbar())
        if (e.availability != A::None && IsEnabled(QLatin1String(e.key)))
            keys << QLatin1String(e.key);
    return keys;
}
}
