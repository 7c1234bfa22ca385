/*
 * Helpers for tests: where the built programs are, writing a file along with its folder, and
 * running a program with a time limit.
 */
#include "TestEnv.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace TestEnv {
QString binDir()
{
    return qEnvironmentVariable("MOSARQ_BIN_DIR");
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // A short write counts as a failure.
    return f.write(bytes) == bytes.size();
}

RunResult run(const QString& program, const QStringList& args, int timeoutMs)
{
    RunResult r;
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(timeoutMs)) {
        // After a timeout the process is killed and reaped, exitCode stays -1 and err holds
        // "timeout".
        p.kill();
        p.waitForFinished();
        r.err = "timeout";
        return r;
    }
    // A crashed process also reports -1 instead of an exit code.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}
}
