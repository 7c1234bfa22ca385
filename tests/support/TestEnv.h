#pragma once
#include <QString>
#include <QTemporaryDir>

// Small helpers shared by the tests.
namespace TestEnv {
// Folder holding the built programs (mosarq, mosarq-tile, mosarq-airfoil).
QString binDir();
// Writes bytes to a file, creating its folder; returns false on failure.
bool writeFile(const QString& path, const QByteArray& bytes);
// Runs a program and collects its exit code and output.
struct RunResult {
    int exitCode = -1;
    QString out;
    QString err;
};
RunResult run(const QString& program, const QStringList& args, int timeoutMs = 60000);
}
