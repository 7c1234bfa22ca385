#pragma once
// A SANE configuration folder of the test's own: dll.conf names the
// backends (the "test" backend gives the devices test:0 and test:1) and
// test.conf sets that backend's defaults. SANE reads both each time it
// starts (again once the last session has ended), but it looks up the
// folder only once per process: one folder serves every case, its files
// rewritten for each.
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

class SaneConfig {
public:
    explicit SaneConfig(const QByteArray& backends = "test\n", const QByteArray& testConf = {})
    {
        static QTemporaryDir dir;
        m_path = dir.path();
        qputenv("SANE_CONFIG_DIR", m_path.toLocal8Bit());
        writeFile(QStringLiteral("dll.conf"), backends);
        QFile::remove(m_path + QStringLiteral("/test.conf"));
        if (!testConf.isEmpty())
            writeFile(QStringLiteral("test.conf"), testConf);
    }
    QString path() const { return m_path; }

private:
    void writeFile(const QString& name, const QByteArray& bytes)
    {
        QFile f(m_path + QLatin1Char('/') + name);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    }
    QString m_path;
};
