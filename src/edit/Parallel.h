#pragma once
#include <QtGlobal>

#include <functional>

class EditProgress;

// Splits pixel work over the machine's cores.
namespace Parallel {
int threadCount();

// Runs work(begin, end) over [0, count) in pieces of `grain`, on every core,
// the calling thread included. Each finished piece advances the progress by
// its size. Returns false when a piece threw (a buffer that could not be
// allocated); the output is then incomplete.
bool forRange(qint64 count, qint64 grain, const std::function<void(qint64 begin, qint64 end)>& work,
              EditProgress* progress = nullptr);
}
