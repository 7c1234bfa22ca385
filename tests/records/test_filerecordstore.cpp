#include "records/FileRecordStore.h"

#include "TestEnv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
FileRecord record(const QString& path, float width = 12, Unit unit = Unit::Inch, const QString& notes = {})
{
    FileRecord r;
    r.path = path;
    r.width = FileRecord::formatWidth(width);
    r.unit = unit;
    r.notes = notes;
    r.style.fontName = QStringLiteral("Sans");
    r.style.fontSize = 9;
    return r;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList paths(const QList<FileRecord>& records)
{
    QStringList p;
    for (const FileRecord& r : records)
        p << r.path;
    return p;
}

class FileRecordStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_file = m_dir.filePath(QStringLiteral("data/files.txt"));
    }
    QTemporaryDir m_dir;
    QString m_file;
};

// Killing and racing writers is about processes, not disks: in memory when
// the system offers it, so that the disk's flush does not set the pace.
class FileRecordStoreKillTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString shm = QStringLiteral("/dev/shm");
        m_dir = std::make_unique<QTemporaryDir>(QFileInfo(shm).isDir() && QFileInfo(shm).isWritable()
                                                    ? shm + QStringLiteral("/mosarq-records-XXXXXX")
                                                    : QDir::tempPath() + QStringLiteral("/mosarq-records-XXXXXX"));
        ASSERT_TRUE(m_dir->isValid());
        m_file = m_dir->filePath(QStringLiteral("files.txt"));
    }
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_file;
};
}

TEST_F(FileRecordStoreTest, NoFileMeansNoRecord)
{
    FileRecordStore store(m_file);
    QStringList problems;
    EXPECT_FALSE(store.find(QStringLiteral("/a.png"), &problems).has_value());
    EXPECT_TRUE(store.records(&problems).isEmpty());
    EXPECT_TRUE(problems.isEmpty());
}

TEST_F(FileRecordStoreTest, WritesTheExactLineNewestFirstWithCrLf)
{
    FileRecordStore store(m_file);
    ASSERT_TRUE(store.save(record(QStringLiteral("/plans/wing.jpg"), 12)));
    ASSERT_TRUE(store.save(record(QStringLiteral("/plans/fuselage.png"), 0.5f, Unit::Millimetre, "a~b")));
    EXPECT_EQ(readAll(m_file), QByteArray("/plans/fuselage.png|.5|mm|a~b|-2147483643|-2147483640|Sans|9\r\n"
                                          "/plans/wing.jpg|12.|in||-2147483643|-2147483640|Sans|9\r\n"));

    // Closing it again replaces its line and keeps it on top; the others
    // keep their order.
    ASSERT_TRUE(store.save(record(QStringLiteral("/plans/tail.png"), 3)));
    ASSERT_TRUE(store.save(record(QStringLiteral("/plans/wing.jpg"), 20.456f)));
    const QList<FileRecord> all = store.records();
    EXPECT_EQ(paths(all), QStringList({"/plans/wing.jpg", "/plans/tail.png", "/plans/fuselage.png"}));
    EXPECT_EQ(all.first().width, QStringLiteral("20.46"));
}

TEST_F(FileRecordStoreTest, FirstMatchWinsAndSavingReplacesEveryDuplicate)
{
    ASSERT_TRUE(TestEnv::writeFile(m_file, "/x.png|1.|in||0|0|Sans|8\r\n"
                                           "/dup.png|2.|in|first|0|0|Sans|8\r\n"
                                           "\r\n"
                                           "/dup.png|3.|mm|second|0|0|Sans|8\r\n"
                                           "/DUP.png|4.|in||0|0|Sans|8\r\n"));
    FileRecordStore store(m_file);
    const auto found = store.find(QStringLiteral("/dup.png"));
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->width, QStringLiteral("2."));
    EXPECT_EQ(found->notes, QStringLiteral("first"));

    ASSERT_TRUE(store.save(record(QStringLiteral("/dup.png"), 5)));
    // Case counts: /DUP.png is another file.
    EXPECT_EQ(paths(store.records()), QStringList({"/dup.png", "/x.png", "/DUP.png"}));
    EXPECT_EQ(store.find(QStringLiteral("/dup.png"))->width, QStringLiteral("5."));
}

TEST_F(FileRecordStoreTest, ReadsAnyLineEndAndLatin1Paths)
{
    // Older files: LF or CR alone, and a path in Latin-1 ("Flügel" as 0xFC).
    ASSERT_TRUE(TestEnv::writeFile(m_file, "\xEF\xBB\xBF/a.png|1.|in||0|0|Sans|8\n"
                                           "/b.png|2.|in||0|0|Sans|8\r"
                                           "/Fl\xFCgel.png|3.|in||0|0|Sans|8\r\n"
                                           "/c.png|4.|in||0|0|Sans|8"));
    FileRecordStore store(m_file);
    QStringList problems;
    EXPECT_EQ(paths(store.records(&problems)),
              QStringList({"/a.png", "/b.png", QStringLiteral("/Flügel.png"), "/c.png"}));
    EXPECT_TRUE(problems.isEmpty());

    // Writing that path again replaces the Latin-1 line by a UTF-8 one, and
    // every line ends in CR LF from then on.
    ASSERT_TRUE(store.save(record(QStringLiteral("/Flügel.png"), 30)));
    EXPECT_EQ(readAll(m_file), QByteArray("/Fl\xC3\xBCgel.png|30.|in||-2147483643|-2147483640|Sans|9\r\n"
                                          "/a.png|1.|in||0|0|Sans|8\r\n"
                                          "/b.png|2.|in||0|0|Sans|8\r\n"
                                          "/c.png|4.|in||0|0|Sans|8\r\n"));
}

TEST_F(FileRecordStoreTest, MalformedLinesAreSkippedReportedAndKeptByteForByte)
{
    const QByteArray huge(FileRecordStore::MaxLineBytes + 10, 'x');
    const QByteArray broken = "/short.png|3.|in\r\n"
                              "/wide.png|wide|in||0|0|Sans|8\r\n"
                              "/ok.png|7.|mm|fine|0|0|Sans|8\r\n"
                              "/latin\xE9|bad|in||0|0|Sans|8\r\n" +
                              huge + "\r\n";
    ASSERT_TRUE(TestEnv::writeFile(m_file, broken));
    FileRecordStore store(m_file);

    QStringList problems;
    EXPECT_EQ(paths(store.records(&problems)), QStringList({"/ok.png"}));
    ASSERT_EQ(problems.size(), 4);
    EXPECT_TRUE(problems.at(0).contains(m_file + ", line 1: it has 3 of the 8 fields")) << qPrintable(problems.at(0));
    EXPECT_TRUE(problems.at(1).contains(", line 2: the width \"wide\" is not a number")) << qPrintable(problems.at(1));
    EXPECT_TRUE(problems.at(3).contains(", line 5: it is longer than")) << qPrintable(problems.at(3));

    // A lookup past the broken lines still finds its record.
    problems.clear();
    ASSERT_TRUE(store.find(QStringLiteral("/ok.png"), &problems).has_value());
    EXPECT_EQ(problems.size(), 2);

    // A rewrite puts the new record first and every broken line back as it was.
    ASSERT_TRUE(store.save(record(QStringLiteral("/new.png"), 1)));
    ASSERT_TRUE(store.prune([](const QString&) { return true; }));
    EXPECT_EQ(readAll(m_file), QByteArray("/short.png|3.|in\r\n"
                                          "/wide.png|wide|in||0|0|Sans|8\r\n"
                                          "/latin\xE9|bad|in||0|0|Sans|8\r\n" +
                                          huge + "\r\n"));
}

TEST_F(FileRecordStoreTest, RefusesWhatWouldBreakTheFormatAndKeepsTheFile)
{
    FileRecordStore store(m_file);
    ASSERT_TRUE(store.save(record(QStringLiteral("/keep.png"))));
    const QByteArray before = readAll(m_file);
    QString error;
    EXPECT_FALSE(store.save(record(QStringLiteral("/a\nb.png")), &error));
    EXPECT_TRUE(error.contains("line break"));
    EXPECT_FALSE(store.save(record(QStringLiteral("/long.png"), 1, Unit::Inch,
                                   QString(FileRecordStore::MaxLineBytes, QLatin1Char('n'))),
                            &error));
    EXPECT_TRUE(error.contains("too long"));
    EXPECT_EQ(readAll(m_file), before);

    // Separators and line ends that slipped into notes or font become harmless.
    FileRecord odd = record(QStringLiteral("/odd.png"), 2, Unit::Inch, QStringLiteral("a|b\nc~d"));
    odd.style.fontName = QStringLiteral("Bad|Font");
    ASSERT_TRUE(store.save(odd));
    const auto back = store.find(QStringLiteral("/odd.png"));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->notes, QStringLiteral("a b~c~d"));
    EXPECT_EQ(back->style.fontName, QStringLiteral("Bad Font"));
}

TEST_F(FileRecordStoreTest, AFileThatCannotBeReadIsNeverOverwritten)
{
    // A folder where files.txt should be: unreadable as a file.
    ASSERT_TRUE(QDir().mkpath(m_file));
    FileRecordStore store(m_file);
    QString error;
    EXPECT_FALSE(store.save(record(QStringLiteral("/a.png")), &error));
    EXPECT_TRUE(error.contains(m_file)) << qPrintable(error);
    EXPECT_TRUE(QFileInfo(m_file).isDir());
}

TEST_F(FileRecordStoreTest, PruneDropsRecordsOfDeletedFilesOnly)
{
    const QString plans = m_dir.filePath(QStringLiteral("plans"));
    ASSERT_TRUE(TestEnv::writeFile(plans + "/kept.png", "x"));
    ASSERT_TRUE(TestEnv::writeFile(plans + "/deleted.png", "x"));
    FileRecordStore store(m_file);
    ASSERT_TRUE(store.save(record(plans + "/kept.png")));
    ASSERT_TRUE(store.save(record(plans + "/deleted.png")));
    // A plan on a drive that is not plugged in: its folder is missing too.
    ASSERT_TRUE(store.save(record(QStringLiteral("/media/nobody/STICK/plan.png"))));
    ASSERT_TRUE(QFile::remove(plans + "/deleted.png"));

    ASSERT_TRUE(store.prune());
    EXPECT_EQ(paths(store.records()), QStringList({"/media/nobody/STICK/plan.png", plans + "/kept.png"}));
    EXPECT_TRUE(FileRecordStore::fileIsGone(plans + "/deleted.png"));
    EXPECT_TRUE(FileRecordStore::fileIsGone(plans)); // a folder is not a picture file
    EXPECT_FALSE(FileRecordStore::fileIsGone(plans + "/kept.png"));
}

// A writer killed at any moment leaves the old file or the new one, whole:
// every record it reported as saved is there and every line parses. The
// writer is a forked copy of this process (a new program per round would
// spend the test's time starting up); the kill lands within its first few
// saves, timed from how long a save takes here.
TEST_F(FileRecordStoreKillTest, AWriterKilledAtRandomMomentsLosesNothing)
{
    FileRecordStore store(m_file);
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(store.save(record(QStringLiteral("/warm-up/%1.png").arg(i))));
    const qint64 saveUs = std::max<qint64>(200, clock.nsecsElapsed() / 1000 / 20);

    std::mt19937 random(20240611);
    std::uniform_int_distribution<qint64> delayUs(0, 3 * saveUs);
    QSet<QString> saved;
    int roundsWithSaves = 0;
    const int rounds = 1000;
    clock.restart();
    for (int round = 0; round < rounds; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            FileRecordStore child(m_file);
            if (::write(fds[1], "ready\n", 6) != 6)
                ::_exit(1);
            for (int i = 0;; ++i) {
                const FileRecord r = record(QStringLiteral("/plans/round %1/Flügel %2.png").arg(round).arg(i),
                                            10 + i, Unit::Millimetre, QStringLiteral("Rib %1~at the root").arg(i));
                if (!child.save(r))
                    ::_exit(1);
                const QByteArray line = "saved " + r.path.toUtf8() + "\n";
                if (::write(fds[1], line.constData(), size_t(line.size())) != line.size())
                    ::_exit(1);
            }
        }
        ::close(fds[1]);
        // Started: from here on the kill can only hit the writing.
        char c = 0;
        while (::read(fds[0], &c, 1) == 1 && c != '\n') {
        }
        QThread::usleep(static_cast<unsigned long>(delayUs(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the writer failed";

        QByteArray out;
        char buffer[4096];
        for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
            out.append(buffer, n);
        ::close(fds[0]);
        int savedNow = 0;
        for (const QByteArray& line : out.split('\n'))
            if (line.startsWith("saved ")) {
                saved.insert(QString::fromUtf8(line.mid(6)));
                ++savedNow;
            }
        if (savedNow > 0)
            ++roundsWithSaves;

        QStringList problems;
        const QStringList onFile = paths(store.records(&problems));
        ASSERT_TRUE(problems.isEmpty()) << "round " << round << ": " << qPrintable(problems.join('\n'));
        const QSet<QString> present(onFile.cbegin(), onFile.cend());
        for (const QString& path : std::as_const(saved))
            ASSERT_TRUE(present.contains(path)) << "round " << round << " lost " << qPrintable(path);
    }
    // The kills must have come while records were being written (how many
    // rounds get a save in first depends on the machine's load).
    EXPECT_GT(roundsWithSaves, rounds / 50);
    EXPECT_LT(roundsWithSaves, rounds);

    // The next writer clears whatever the killed ones left beside the file;
    // the lock file stays.
    QString error;
    ASSERT_TRUE(store.save(record(QStringLiteral("/last.png")), &error)) << qPrintable(error);
    EXPECT_EQ(QDir(QFileInfo(m_file).absolutePath()).entryList(QDir::Files | QDir::Hidden),
              QStringList({"files.txt", "files.txt.lock"}));
    std::printf("[ records ] %d rounds, a save takes %lld us, %lld records saved in %d rounds, %lld ms\n", rounds,
                static_cast<long long>(saveUs), static_cast<long long>(saved.size()), roundsWithSaves,
                static_cast<long long>(clock.elapsed()));
}

// Two programs writing at once keep each other's records.
TEST_F(FileRecordStoreKillTest, TwoInterleavedWritersLoseNothing)
{
    const QString writer = TestEnv::binDir() + QStringLiteral("/records_writer");
    const int count = 300;
    QProcess a, b;
    a.start(writer, {m_file, QStringLiteral("/a/"), QString::number(count)});
    b.start(writer, {m_file, QStringLiteral("/b/"), QString::number(count)});
    for (QProcess* p : {&a, &b}) {
        while (!p->canReadLine())
            ASSERT_TRUE(p->waitForReadyRead(10000));
        ASSERT_EQ(p->readLine(), QByteArray("ready\n"));
    }
    a.write("go\n");
    b.write("go\n");
    ASSERT_TRUE(a.waitForBytesWritten(5000));
    ASSERT_TRUE(b.waitForBytesWritten(5000));
    ASSERT_TRUE(a.waitForFinished(60000));
    ASSERT_TRUE(b.waitForFinished(60000));
    ASSERT_EQ(a.exitCode(), 0) << a.readAllStandardError().constData();
    ASSERT_EQ(b.exitCode(), 0) << b.readAllStandardError().constData();

    FileRecordStore store(m_file);
    QStringList problems;
    const QStringList onFile = paths(store.records(&problems));
    EXPECT_TRUE(problems.isEmpty());
    EXPECT_EQ(onFile.size(), 2 * count);
    EXPECT_EQ(QSet<QString>(onFile.cbegin(), onFile.cend()).size(), 2 * count);
    // They really did write at the same time: newest first, the two
    // writers' records alternate again and again.
    int switches = 0;
    for (int i = 1; i < onFile.size(); ++i)
        if (onFile.at(i).at(1) != onFile.at(i - 1).at(1))
            ++switches;
    EXPECT_GT(switches, 10);
}
