#include "TestEnv.h"
#include "app/SingleInstance.h"

#include <QImage>
#include <QSettings>

#include <QLocalServer>
#include <QProcess>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <csignal>

namespace {
QString UniqueName()
{
    static int n = 0;
    return QStringLiteral("mosarq-test-%1-%2").arg(QCoreApplication::applicationPid()).arg(++n);
}

// Sends from another thread so this one can run the receiver's events.
bool SendInThread(const QString& name, const QString& text, int timeoutMs)
{
    bool result = false;
    QThread* t = QThread::create([&] { result = SingleInstance(name).SendToRunning(text, timeoutMs); });
    t->start();
    while (!t->wait(5))
        QCoreApplication::processEvents();
    delete t;
    return result;
}
}

TEST(HandOver, RunningInstanceReceivesTheRawText)
{
    const QString name = UniqueName();
    SingleInstance receiver(name);
    ASSERT_TRUE(receiver.Listen());
    QSignalSpy spy(&receiver, &SingleInstance::commandReceived);
    const QString texts[] = {"\"/home/me/my plans/wing.png\"", "/plain/path.jpg", QString::fromUtf8("/ünï/cödé.tif")};
    for (const QString& text : texts) {
        spy.clear();
        EXPECT_TRUE(SendInThread(name, text, 3000));
        ASSERT_EQ(spy.count(), 1);
        EXPECT_EQ(spy.at(0).at(0).toString(), text);
    }
}

TEST(HandOver, NoAnswerMeansStartNormally)
{
    const QString name = UniqueName();
    // Nobody listens.
    EXPECT_FALSE(SingleInstance(name).SendToRunning("/x.png", 300));
    // Someone listens but never answers (still starting): no hang.
    QLocalServer mute;
    ASSERT_TRUE(mute.listen(name));
    EXPECT_FALSE(SingleInstance(name).SendToRunning("/x.png", 300));
}

TEST(HandOver, SecondListenerLeavesTheLiveOneAlone)
{
    const QString name = UniqueName();
    SingleInstance first(name);
    ASSERT_TRUE(first.Listen());
    SingleInstance second(name);
    EXPECT_FALSE(second.Listen());
    QSignalSpy spy(&first, &SingleInstance::commandReceived);
    EXPECT_TRUE(SendInThread(name, "/a.png", 3000));
    EXPECT_EQ(spy.count(), 1);
}

TEST(HandOver, SecondProgramHandsOverAndExits)
{
    // The program's socket lives in its temporary folder; keep it private.
    QTemporaryDir tmp;
    qputenv("TMPDIR", tmp.path().toLocal8Bit());
    SingleInstance receiver(SingleInstance::DefaultServerName());
    ASSERT_TRUE(receiver.Listen());
    QSignalSpy spy(&receiver, &SingleInstance::commandReceived);

    QProcess second;
    second.start(TestEnv::BinDir() + "/mosarq", {"\"/tmp/my plan.png\""});
    ASSERT_TRUE(second.waitForStarted());
    for (int i = 0; i < 1000 && second.state() != QProcess::NotRunning; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    ASSERT_EQ(second.state(), QProcess::NotRunning);
    EXPECT_EQ(second.exitCode(), 0);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString(), "\"/tmp/my plan.png\"");
    qunsetenv("TMPDIR");
}

TEST(HandOver, StaleSocketOfACrashedInstanceIsReplaced)
{
    QTemporaryDir tmp;
    qputenv("TMPDIR", tmp.path().toLocal8Bit());
    // A program that dies without cleaning up leaves its socket file behind.
    QProcess crashed;
    crashed.start(TestEnv::BinDir() + "/mosarq", {});
    ASSERT_TRUE(crashed.waitForStarted());
    const QString socketPath = tmp.path() + "/" + SingleInstance::DefaultServerName();
    for (int i = 0; i < 500 && !QFileInfo::exists(socketPath); ++i)
        QThread::msleep(10);
    ASSERT_TRUE(QFileInfo::exists(socketPath));
    ::kill(static_cast<pid_t>(crashed.processId()), SIGKILL);
    crashed.waitForFinished();
    ASSERT_TRUE(QFileInfo::exists(socketPath));

    SingleInstance next(SingleInstance::DefaultServerName());
    EXPECT_TRUE(next.Listen());
    QSignalSpy spy(&next, &SingleInstance::commandReceived);
    EXPECT_TRUE(SendInThread(SingleInstance::DefaultServerName(), "/a.png", 3000));
    EXPECT_EQ(spy.count(), 1);
    qunsetenv("TMPDIR");
}

TEST(HandOver, RunningProgramOpensTheHandedFile)
{
    // Two real instances: the second hands its file to the first, which opens
    // it and lists it first among the recent files.
    QTemporaryDir tmp;
    const QString home = tmp.path() + "/home";
    const QString plan = tmp.path() + "/plan.png", other = tmp.path() + "/other file.png";
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(Qt::white);
    ASSERT_TRUE(img.save(plan));
    ASSERT_TRUE(img.save(other));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TMPDIR", tmp.path());
    env.insert("HOME", home);
    env.insert("XDG_CONFIG_HOME", home + "/config");
    env.insert("XDG_DATA_HOME", home + "/data");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    const QString ini = home + "/config/Mosarq/Mosarq.ini";
    auto recent = [&](int n) { return QSettings(ini, QSettings::IniFormat).value(QString("Settings/File%1").arg(n)).toString(); };
    auto waitFor = [&](const std::function<bool()>& done) {
        for (int i = 0; i < 1000 && !done(); ++i)
            QThread::msleep(10);
        return done();
    };

    QProcess first;
    first.setProcessEnvironment(env);
    first.start(TestEnv::BinDir() + "/mosarq", {plan});
    ASSERT_TRUE(first.waitForStarted());
    ASSERT_TRUE(waitFor([&] { return recent(1) == plan; }));

    QProcess second;
    second.setProcessEnvironment(env);
    second.start(TestEnv::BinDir() + "/mosarq", {other});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(waitFor([&] { return recent(1) == other && recent(2) == plan; }));

    first.kill();
    first.waitForFinished();
}
