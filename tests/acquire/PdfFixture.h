#pragma once
// Small PDF files written byte by byte, so that each test knows exactly
// what its pages hold: vector drawing in points, sizes to any precision,
// rotation, crop boxes, a password, a cut-off end.
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

namespace PdfFixture {
constexpr double PtPerMm = 72.0 / 25.4;

struct Page {
    double widthPt = 595.2756;   // A4
    double heightPt = 841.8898;
    QByteArray content;          // a content stream in PDF operators
    int rotate = 0;
    QByteArray cropBox;          // "[x0 y0 x1 y1]" or empty
    QByteArray resources;        // a resource dictionary, e.g. the fonts, or empty
};

inline QByteArray number(double v)
{
    return QByteArray::number(v, 'f', 4);
}

// A grid of 0.2 mm lines every 10 mm over the whole page, drawn from the
// page's top-left corner (PDF space starts at the bottom left).
inline QByteArray gridContent(double widthMm, double heightMm)
{
    QByteArray s = "0 0 0 RG " + number(0.2 * PtPerMm) + " w\n";
    const double h = heightMm * PtPerMm;
    for (double x = 0.1; x < widthMm; x += 10.0)
        s += number(x * PtPerMm) + " 0 m " + number(x * PtPerMm) + ' ' + number(h) + " l S\n";
    for (double y = 0.1; y < heightMm; y += 10.0)
        s += "0 " + number(h - y * PtPerMm) + " m " + number(widthMm * PtPerMm) + ' ' + number(h - y * PtPerMm) + " l S\n";
    return s;
}

// A black rectangle, in mm from the page's top-left corner.
inline QByteArray boxContent(double pageHeightMm, double xMm, double yMm, double wMm, double hMm)
{
    return "0 0 0 rg " + number(xMm * PtPerMm) + ' ' + number((pageHeightMm - yMm - hMm) * PtPerMm) + ' ' +
           number(wMm * PtPerMm) + ' ' + number(hMm * PtPerMm) + " re f\n";
}

// The file: catalog, page tree, pages and their streams, xref and trailer.
// extraTrailer goes into the trailer dictionary (an /Encrypt entry, say).
inline QByteArray build(const QList<Page>& pages, const QByteArray& extraTrailer = {}, const QByteArray& extraObject = {})
{
    QByteArray out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    QList<qsizetype> offsets;
    auto add = [&](const QByteArray& body) {
        offsets.append(out.size());
        out += QByteArray::number(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
    };
    QByteArray kids;
    for (int i = 0; i < pages.size(); ++i)
        kids += QByteArray::number(3 + 2 * i) + " 0 R ";
    add("<< /Type /Catalog /Pages 2 0 R >>");
    add("<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages.size()) + " >>");
    for (const Page& p : pages) {
        QByteArray dict = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + number(p.widthPt) + ' ' +
                          number(p.heightPt) + "] /Contents " + QByteArray::number(offsets.size() + 2) + " 0 R";
        if (p.rotate)
            dict += " /Rotate " + QByteArray::number(p.rotate);
        if (!p.cropBox.isEmpty())
            dict += " /CropBox " + p.cropBox;
        if (!p.resources.isEmpty())
            dict += " /Resources " + p.resources;
        add(dict + " >>");
        add("<< /Length " + QByteArray::number(p.content.size()) + " >>\nstream\n" + p.content + "\nendstream");
    }
    if (!extraObject.isEmpty())
        add(extraObject);
    const qsizetype xref = out.size();
    out += "xref\n0 " + QByteArray::number(offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype o : offsets)
        out += QByteArray::number(o).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<< /Size " + QByteArray::number(offsets.size() + 1) + " /Root 1 0 R " + extraTrailer +
           " >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}

// Standard security handler, revision 2, whose check values match no
// password a reader can try: the file opens only with its password.
inline QByteArray buildLocked(const QList<Page>& pages)
{
    const QByteArray fill(32, 'x');
    const QByteArray encrypt = "<< /Filter /Standard /V 1 /R 2 /O <" + fill.toHex() + "> /U <" + fill.toHex() +
                               "> /P -4 >>";
    const int encryptObject = 3 + 2 * int(pages.size());
    return build(pages,
                 "/Encrypt " + QByteArray::number(encryptObject) + " 0 R /ID [<0123456789abcdef0123456789abcdef> "
                 "<0123456789abcdef0123456789abcdef>]",
                 encrypt);
}

inline bool write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}
}
