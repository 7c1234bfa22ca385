#pragma once
#include <QtGlobal>

// How much picture this process can hold; readers refuse pictures before
// decoding them rather than run out of memory halfway.
namespace MemoryBudget {
// Bytes of memory this process can still take (free memory, address-space
// and control-group limits).
qint64 availableMemory();
// True when a picture of w x h at bytesPerPixel, and one more of its size
// (an edit makes a new picture while the old one is kept for undo), fit in
// nine tenths of availableBytes, with rows an int can index.
bool fitsIn(qint64 width, qint64 height, double bytesPerPixel, qint64 availableBytes);
// fitsIn with what is available now.
bool fits(qint64 width, qint64 height, double bytesPerPixel);
}
