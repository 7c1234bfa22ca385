#pragma once
// Start-up benchmark: once the event loop runs (the window is shown),
// report the microseconds since MOSARQ_LAUNCH_NS on stderr and end.
// Header only, so that the bench's minimal window can use it without the
// program's library.
#include <QCoreApplication>
#include <QDateTime>
#include <QTimer>
#include <cstdio>

namespace StartupProbe {
inline void reportShownAndQuit(QCoreApplication& app)
{
    QTimer::singleShot(0, &app, [&app] {
        const qint64 launched = qEnvironmentVariable("MOSARQ_LAUNCH_NS").toLongLong();
        if (launched > 0)
            std::fprintf(stderr, "shown %lld\n",
                         static_cast<long long>((QDateTime::currentMSecsSinceEpoch() * 1000000 - launched) / 1000));
        app.quit();
    });
}
}
