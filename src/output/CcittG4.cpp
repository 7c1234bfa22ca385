/*
 * Encodes packed 1-bit rows in two-dimensional Group 4 coding: each row's colour-change positions
 * are found and compared with the previous row's changes to choose pass, vertical or horizontal
 * codes. BitWriter packs the codes most significant bit first, and putRun writes run lengths from
 * the tables for horizontal mode. The first row is coded against an imaginary all-white row, and
 * the output ends with the end-of-block codes padded to a whole byte.
 */
#include "output/CcittG4.h"

#include <vector>

namespace {
// One code word: its value sits in the low length bits and is written most significant bit first.
struct Code {
    unsigned short bits;
    unsigned char length;
};

// Terminating codes 0..63 and make-up codes 64..1728, white and black (T.4).
const Code WhiteTerm[64] = {
    {0x35, 8}, {0x07, 6}, {0x07, 4}, {0x08, 4}, {0x0B, 4}, {0x0C, 4}, {0x0E, 4}, {0x0F, 4},
    {0x13, 5}, {0x14, 5}, {0x07, 5}, {0x08, 5}, {0x08, 6}, {0x03, 6}, {0x34, 6}, {0x35, 6},
    {0x2A, 6}, {0x2B, 6}, {0x27, 7}, {0x0C, 7}, {0x08, 7}, {0x17, 7}, {0x03, 7}, {0x04, 7},
    {0x28, 7}, {0x2B, 7}, {0x13, 7}, {0x24, 7}, {0x18, 7}, {0x02, 8}, {0x03, 8}, {0x1A, 8},
    {0x1B, 8}, {0x12, 8}, {0x13, 8}, {0x14, 8}, {0x15, 8}, {0x16, 8}, {0x17, 8}, {0x28, 8},
    {0x29, 8}, {0x2A, 8}, {0x2B, 8}, {0x2C, 8}, {0x2D, 8}, {0x04, 8}, {0x05, 8}, {0x0A, 8},
    {0x0B, 8}, {0x52, 8}, {0x53, 8}, {0x54, 8}, {0x55, 8}, {0x24, 8}, {0x25, 8}, {0x58, 8},
    {0x59, 8}, {0x5A, 8}, {0x5B, 8}, {0x4A, 8}, {0x4B, 8}, {0x32, 8}, {0x33, 8}, {0x34, 8},
};
const Code WhiteMakeup[27] = {
    {0x1B, 5}, {0x12, 5}, {0x17, 6}, {0x37, 7}, {0x36, 8}, {0x37, 8}, {0x64, 8}, {0x65, 8}, {0x68, 8},
    {0x67, 8}, {0xCC, 9}, {0xCD, 9}, {0xD2, 9}, {0xD3, 9}, {0xD4, 9}, {0xD5, 9}, {0xD6, 9}, {0xD7, 9},
    {0xD8, 9}, {0xD9, 9}, {0xDA, 9}, {0xDB, 9}, {0x98, 9}, {0x99, 9}, {0x9A, 9}, {0x18, 6}, {0x9B, 9},
};
const Code BlackTerm[64] = {
    {0x37, 10}, {0x02, 3}, {0x03, 2}, {0x02, 2}, {0x03, 3}, {0x03, 4}, {0x02, 4}, {0x03, 5},
    {0x05, 6}, {0x04, 6}, {0x04, 7}, {0x05, 7}, {0x07, 7}, {0x04, 8}, {0x07, 8}, {0x18, 9},
    {0x17, 10}, {0x18, 10}, {0x08, 10}, {0x67, 11}, {0x68, 11}, {0x6C, 11}, {0x37, 11}, {0x28, 11},
    {0x17, 11}, {0x18, 11}, {0xCA, 12}, {0xCB, 12}, {0xCC, 12}, {0xCD, 12}, {0x68, 12}, {0x69, 12},
    {0x6A, 12}, {0x6B, 12}, {0xD2, 12}, {0xD3, 12}, {0xD4, 12}, {0xD5, 12}, {0xD6, 12}, {0xD7, 12},
    {0x6C, 12}, {0x6D, 12}, {0xDA, 12}, {0xDB, 12}, {0x54, 12}, {0x55, 12}, {0x56, 12}, {0x57, 12},
    {0x64, 12}, {0x65, 12}, {0x52, 12}, {0x53, 12}, {0x24, 12}, {0x37, 12}, {0x38, 12}, {0x27, 12},
    {0x28, 12}, {0x58, 12}, {0x59, 12}, {0x2B, 12}, {0x2C, 12}, {0x5A, 12}, {0x66, 12}, {0x67, 12},
};
const Code BlackMakeup[27] = {
    {0x0F, 10}, {0xC8, 12}, {0xC9, 12}, {0x5B, 12}, {0x33, 12}, {0x34, 12}, {0x35, 12},
    {0x6C, 13}, {0x6D, 13}, {0x4A, 13}, {0x4B, 13}, {0x4C, 13}, {0x4D, 13}, {0x72, 13},
    {0x73, 13}, {0x74, 13}, {0x75, 13}, {0x76, 13}, {0x77, 13}, {0x52, 13}, {0x53, 13},
    {0x54, 13}, {0x55, 13}, {0x5A, 13}, {0x5B, 13}, {0x64, 13}, {0x65, 13},
};
// Make-up codes 1792..2560, the same for both colours.
const Code ExtendedMakeup[13] = {
    {0x08, 11}, {0x0C, 11}, {0x0D, 11}, {0x12, 12}, {0x13, 12}, {0x14, 12}, {0x15, 12},
    {0x16, 12}, {0x17, 12}, {0x1C, 12}, {0x1D, 12}, {0x1E, 12}, {0x1F, 12},
};

class BitWriter {
public:
    // Bits enter m_byte from the right; after each eighth bit the byte is appended and the count
    // restarts.
    void put(unsigned bits, int length)
    {
        for (int i = length - 1; i >= 0; --i) {
            m_byte = uchar((m_byte << 1) | ((bits >> i) & 1));
            if (++m_count == 8) {
                m_out.append(char(m_byte));
                m_byte = 0;
                m_count = 0;
            }
        }
    }
    void put(const Code& c) { put(c.bits, c.length); }
    // Pads a partial last byte with zero bits before returning everything written.
    QByteArray finish()
    {
        if (m_count)
            put(0, 8 - m_count);
        return m_out;
    }

private:
    QByteArray m_out;
    uchar m_byte = 0;
    int m_count = 0;
};

// A run longer than 2559 repeats the 2560 make-up code, then takes at most one make-up code for
// the remaining multiple of 64, then the terminating code for the rest. Example: white 3000 gives
// 2560, then m = 6 from 440 selects WhiteMakeup[5] for 384, then WhiteTerm[56].
void putRun(BitWriter& w, bool black, int run)
{
    while (run >= 2560) {
        w.put(ExtendedMakeup[12]);
        run -= 2560;
    }
    if (run >= 64) {
        const int m = run / 64;  // 1..39
        // Multiples 28 to 39 of 64, that is 1792 to 2496, use the shared extended codes, where
        // index 0 is 1792 and index 12 is 2560.
        if (m >= 28)
            w.put(ExtendedMakeup[m - 28]);
        else
            w.put(black ? BlackMakeup[m - 1] : WhiteMakeup[m - 1]);
        run -= m * 64;
    }
    w.put(black ? BlackTerm[run] : WhiteTerm[run]);
}

// Positions where the colour changes along a row (the row starts white),
// then two sentinels at the width.
void changes(const uchar* row, int width, std::vector<int>& out)
{
    out.clear();
    bool black = false;
    for (int x = 0; x < width; ++x) {
        // A 0 bit is black, so b is true for black pixels; x >> 3 picks the byte and 7 - (x & 7)
        // the bit. Example: width 8 and byte 0xF0 give changes {4}, then 8, 8.
        const bool b = ((row[x >> 3] >> (7 - (x & 7))) & 1) == 0;
        if (b != black) {
            out.push_back(x);
            black = b;
        }
    }
    // The two sentinels let b1 and b2 always be read, standing for changes at the row's end.
    out.push_back(width);
    out.push_back(width);
}
} // namespace

QByteArray CcittG4::encode(const QVector<const uchar*>& rows, int width)
{
    BitWriter w;
    // The first reference row holds only sentinels, an all-white line above the first row.
    std::vector<int> ref{width, width}, cur;
    for (const uchar* row : rows) {
        changes(row, width, cur);
        // a0 starts one pixel left of the row on an imaginary white pixel, which is why horizontal
        // mode clamps it to 0.
        int a0 = -1;
        bool black = false;  // colour of a0
        std::size_t ia = 0;  // search start in cur
        std::size_t ib = 0;  // search start in ref
        while (a0 < width) {
            // The bound of size minus 2 stops ia at the first sentinel, so a1 is the width when no
            // change lies right of a0.
            while (ia < cur.size() - 2 && cur[ia] <= a0)
                ++ia;
            const int a1 = cur[ia];
            // b1: first change on the reference row right of a0 into the
            // colour opposite to a0's (even changes turn black).
            // a0 can step back past a skipped change (vertical left modes).
            while (ib > 0 && ref[ib - 1] > a0)
                --ib;
            // With a0 white only even indexes qualify, those being changes into black; with a0
            // black only odd ones qualify.
            while (ib < ref.size() - 2 && (ref[ib] <= a0 || ((ib % 2 == 0) == black)))
                ++ib;
            const int b1 = ref[ib];
            const int b2 = ref[std::min(ib + 1, ref.size() - 1)];
            // Pass mode: the reference run b1..b2 ends before a1, so a0 jumps to b2 and keeps its
            // colour.
            if (b2 < a1) {
                w.put(0x1, 4);  // pass
                a0 = b2;
                continue;
            }
            const int d = a1 - b1;
            // Vertical mode covers a1 within three pixels of b1; d + 3 indexes the codes from
            // three left to three right, and a1 becomes the new a0 in the other colour.
            if (d >= -3 && d <= 3) {
                static const Code vertical[7] = {{0x02, 7}, {0x02, 6}, {0x02, 3}, {0x1, 1},
                                                 {0x03, 3}, {0x03, 6}, {0x03, 7}};
                w.put(vertical[d + 3]);
                a0 = a1;
                black = !black;
                continue;
            }
            // Horizontal mode writes the runs a0..a1 and a1..a2 in full, the second in the
            // opposite colour, and leaves a0 at a2 with its colour unchanged.
            const int a2 = cur[std::min(ia + 1, cur.size() - 1)];
            w.put(0x1, 3);  // horizontal
            putRun(w, black, a1 - std::max(a0, 0));
            putRun(w, !black, a2 - a1);
            a0 = a2;
        }
        // b1 searches restart each row; the reference row moves down.
        std::swap(ref, cur);
    }
    // End of facsimile block: two EOL codes.
    w.put(0x001, 12);
    w.put(0x001, 12);
    return w.finish();
}
