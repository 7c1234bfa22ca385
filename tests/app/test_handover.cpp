/*
 * Tests the single-instance hand-over. It covers the socket path chosen for a runtime folder and
 * display, the private folder that path lives in, and the passing of file paths from a second
 * instance to a listening one. ScopedEnv changes environment variables for one test and restores
 * them when it is destroyed. sendInThread runs the blocking send on another thread while this
 * thread processes events, so a receiver living here can answer. The last tests start the real
 * program with its own runtime folder and display, then watch filesReceived or the recent-file
 * entries in its ini file.
 */
#include "TestEnv.h"
#include "app/SingleInstance.h"

#include <QDataStream>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QImage>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {
// Sets environment variables for one test and puts them back after.
class ScopedEnv {
public:
    void set(const char* name, const QString& value)
    {
        // The old value is saved before the first change.
        remember(name);
        qputenv(name, value.toLocal8Bit());
    }
    void unset(const char* name)
    {
        remember(name);
        qunsetenv(name);
    }
    // A null saved value means the variable was unset at first, so it is unset again rather than
    // set to empty.
    ~ScopedEnv()
    {
        for (const auto& [name, value] : m_saved) {
            if (value.isNull())
                qunsetenv(name.constData());
            else
                qputenv(name.constData(), value);
        }
    }

private:
    void remember(const char* name)
    {
        // A name already saved keeps its first value, so setting a variable twice still restores
        // what it was before the test.
        for (const auto& s : m_saved)
            if (s.first == name)
                return;
        m_saved.emplace_back(name, qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray());
    }
    std::vector<std::pair<QByteArray, QByteArray>> m_saved;
};

mode_t modeOf(const QString& path)
{
    struct stat st {};
    // Only the permission bits are kept by the 0777 mask, so a sticky bit set elsewhere does not
    // show. A failed stat gives 0.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 0777 : 0;
}

QString uniqueName(const QTemporaryDir& dir)
{
    // The counter gives each call in the run a new socket name, so tests never meet another test's
    // listener.
    static int n = 0;
    return dir.path() + QStringLiteral("/test-%1.socket").arg(++n);
}

// Sends from another thread so this one can run the receiver's events.
bool sendInThread(const QString& name, const QStringList& paths, int timeoutMs)
{
    bool result = false;
    // result is captured by reference, written on the thread and read only after the thread has
    // finished.
    QThread* t = QThread::create([&] { result = SingleInstance(name).sendToRunning(paths, timeoutMs); });
    t->start();
    // Without processEvents here, a receiver in this thread could not answer, and the send would
    // wait until its timeout.
    while (!t->wait(5))
        QCoreApplication::processEvents();
    delete t;
    return result;
}

bool waitFor(const std::function<bool()>& done, int ms = 10000)
{
    // Polls in 10 ms rounds, ms / 10 of them: the 10000 default gives 1000 rounds. The last done()
    // reports the state even when the rounds ran out.
    for (int i = 0; i < ms / 10 && !done(); ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    return done();
}

// The environment of a program started by a test: its own session.
QProcessEnvironment sessionEnv(const QString& runtime, const QString& display)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", runtime);
    // WAYLAND_DISPLAY is removed so that DISPLAY alone picks the session. The offscreen platform
    // lets the child run without a real display.
    env.remove("WAYLAND_DISPLAY");
    env.insert("DISPLAY", display);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    return env;
}
}

TEST(SessionSocket, OnePerDisplayInsideTheRuntimeFolder)
{
    const QString run = "/run/user/1000";
    // The path is the runtime folder, then "mosarq-", the display and ".socket".
    EXPECT_EQ(SingleInstance::serverPathFor(run, ":0"), run + "/mosarq-:0.socket");
    EXPECT_NE(SingleInstance::serverPathFor(run, ":0"), SingleInstance::serverPathFor(run, ":1"));
    EXPECT_NE(SingleInstance::serverPathFor(run, ":0"), SingleInstance::serverPathFor(run, "remote:0"));
    // Screens of one display are one session.
    EXPECT_EQ(SingleInstance::serverPathFor(run, ":0.1"), SingleInstance::serverPathFor(run, ":0"));
    EXPECT_EQ(SingleInstance::serverPathFor(run, "wayland-0"), run + "/mosarq-wayland-0.socket");
    EXPECT_EQ(SingleInstance::serverPathFor(run, ""), run + "/mosarq-nodisplay.socket");
    // A display given as a path stays one file name in the folder.
    const QString wayland = SingleInstance::serverPathFor(run, "/tmp/wl/wayland-1");
    EXPECT_EQ(QFileInfo(wayland).path(), run);
    EXPECT_NE(wayland, SingleInstance::serverPathFor(run, "/tmp/wl%2Fwayland-1"));
    // Socket paths are short; a long name still gives one that fits, per display.
    const QString deep = "/home/" + QString(40, 'u') + "/.cache/mosarq/run";
    const QString a = SingleInstance::serverPathFor(deep, "wayland-" + QString(30, 'a'));
    const QString b = SingleInstance::serverPathFor(deep, "wayland-" + QString(30, 'b'));
    // 107 bytes plus the terminating zero fill the 108-byte path field of a Unix socket address on
    // Linux.
    EXPECT_LE(a.toUtf8().size(), 107);
    EXPECT_TRUE(a.startsWith(deep + "/"));
    EXPECT_NE(a, b);
    // When even the folder part is too long, or no folder is given, the result is empty.
    EXPECT_TRUE(SingleInstance::serverPathFor("/home/" + QString(100, 'u'), ":0").isEmpty());
    EXPECT_TRUE(SingleInstance::serverPathFor("", ":0").isEmpty());
}

TEST(SessionSocket, DefaultFollowsTheSessionEnvironment)
{
    QTemporaryDir tmp;
    const QString run = tmp.path() + "/run";
    ASSERT_TRUE(QDir().mkdir(run));
    // The folder is made owner-only so it counts as private.
    ASSERT_TRUE(QFile::setPermissions(run, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    ScopedEnv env;
    env.set("XDG_RUNTIME_DIR", run);
    env.unset("WAYLAND_DISPLAY");
    env.set("DISPLAY", ":5");
    // The name is worked out from the environment at each call, so changing DISPLAY changes it,
    // and WAYLAND_DISPLAY, once set, takes the place of DISPLAY.
    const QString five = SingleInstance::defaultServerName();
    EXPECT_EQ(five, run + "/mosarq-:5.socket");
    env.set("DISPLAY", ":6");
    EXPECT_EQ(SingleInstance::defaultServerName(), run + "/mosarq-:6.socket");
    env.set("WAYLAND_DISPLAY", "wayland-1");
    EXPECT_EQ(SingleInstance::defaultServerName(), run + "/mosarq-wayland-1.socket");

    // A runtime folder named but not there yet is made private.
    env.set("XDG_RUNTIME_DIR", tmp.path() + "/fresh");
    EXPECT_TRUE(SingleInstance::defaultServerName().startsWith(tmp.path() + "/fresh/"));
    EXPECT_EQ(modeOf(tmp.path() + "/fresh"), mode_t(0700));
}

TEST(SessionSocket, WithoutAPrivateRuntimeFolderAPrivateOneInHome)
{
    QTemporaryDir tmp;
    ScopedEnv env;
    env.set("XDG_CACHE_HOME", tmp.path() + "/cache");
    env.unset("WAYLAND_DISPLAY");
    env.set("DISPLAY", ":5");
    const QString own = tmp.path() + "/cache/mosarq/run";

    env.unset("XDG_RUNTIME_DIR");
    EXPECT_EQ(SingleInstance::defaultServerName(), own + "/mosarq-:5.socket");
    EXPECT_EQ(modeOf(own), mode_t(0700));

    // A runtime folder others may write in is not used.
    const QString open = tmp.path() + "/open";
    ASSERT_TRUE(QDir().mkdir(open));
    // 01777 is writable by everyone with the sticky bit, like a shared temporary folder, so the
    // cache fallback is used.
    ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 01777), 0);
    env.set("XDG_RUNTIME_DIR", open);
    EXPECT_EQ(SingleInstance::defaultServerName(), own + "/mosarq-:5.socket");
    EXPECT_EQ(modeOf(open), mode_t(0777)); // and left as it is

    // Our own folder, opened up by someone, is closed again before use.
    env.unset("XDG_RUNTIME_DIR");
    // Mode 0755 lets others read the folder, so it must be set back to 0700.
    ASSERT_EQ(::chmod(QFile::encodeName(own).constData(), 0755), 0);
    EXPECT_EQ(SingleInstance::defaultServerName(), own + "/mosarq-:5.socket");
    EXPECT_EQ(modeOf(own), mode_t(0700));
}

TEST(HandOver, PathsArriveIntactAndOnlyAbsoluteOnes)
{
    QTemporaryDir tmp;
    const QString name = uniqueName(tmp);
    SingleInstance receiver(name);
    ASSERT_TRUE(receiver.listen());
    QSignalSpy spy(&receiver, &SingleInstance::filesReceived);
    // Blanks, double quotes, non-ASCII letters and leading and trailing spaces must all arrive
    // unchanged, in one signal and in the order sent.
    const QStringList paths = {"/home/me/my plans/wing.png", "/p/plan\"A.bmp", "/p/\"quoted\".png",
                               QString::fromUtf8("/ünï/cödé.tif"), "/p/ lead and trail .png "};
    EXPECT_TRUE(sendInThread(name, paths, 3000));
    // The signal may have arrived already while sendInThread processed events, so a count of one
    // is accepted before waiting.
    ASSERT_TRUE(spy.count() == 1 || spy.wait(3000));
    EXPECT_EQ(spy.at(0).at(0).toStringList(), paths);

    // Relative names would be taken from the receiver's folder: dropped.
    spy.clear();
    EXPECT_TRUE(sendInThread(name, {"relative.png", "/abs.png"}, 3000));
    ASSERT_TRUE(spy.count() == 1 || spy.wait(3000));
    EXPECT_EQ(spy.at(0).at(0).toStringList(), QStringList{"/abs.png"});
}

TEST(HandOver, OpeningThatWaitsOutlivesTheSendersConnection)
{
    // Opening a file may show a message box; its event loop runs while the
    // sender, answered, has already gone.
    QTemporaryDir tmp;
    const QString name = uniqueName(tmp);
    SingleInstance receiver(name);
    ASSERT_TRUE(receiver.listen());
    QStringList opened;
    // The handler runs a 300 ms nested event loop, as a message box would. The second send comes
    // in during it and must still succeed, with both paths arriving in order.
    QObject::connect(&receiver, &SingleInstance::filesReceived, [&](const QStringList& paths) {
        opened << paths;
        QEventLoop box;
        QTimer::singleShot(300, &box, &QEventLoop::quit);
        box.exec();
    });
    EXPECT_TRUE(sendInThread(name, {"/a.png"}, 3000));
    EXPECT_TRUE(sendInThread(name, {"/b.png"}, 3000));
    EXPECT_TRUE(waitFor([&] { return opened.size() == 2; }));
    EXPECT_EQ(opened, QStringList({"/a.png", "/b.png"}));
}

TEST(HandOver, NoAnswerMeansStartNormally)
{
    QTemporaryDir tmp;
    const QString name = uniqueName(tmp);
    // Nobody listens.
    EXPECT_FALSE(SingleInstance(name).sendToRunning({"/x.png"}, 300));
    // Someone listens but never answers (still starting): no hang.
    QLocalServer mute;
    // A plain QLocalServer accepts the connection but never replies, so the send must give up
    // within its 300 ms.
    ASSERT_TRUE(mute.listen(name));
    EXPECT_FALSE(SingleInstance(name).sendToRunning({"/x.png"}, 300));
}

TEST(HandOver, StrayBytesAreNotAHandOver)
{
    QTemporaryDir tmp;
    const QString name = uniqueName(tmp);
    SingleInstance receiver(name);
    ASSERT_TRUE(receiver.listen());
    QSignalSpy spy(&receiver, &SingleInstance::filesReceived);
    // A well-formed frame holding the old kind of message: raw command text.
    QByteArray frame;
    {
        // The frame is a length-prefixed QDataStream byte array holding quoted path text. The
        // receiver must neither reply to it nor emit.
        QDataStream out(&frame, QIODevice::WriteOnly);
        out << QByteArray("\"/tmp/plan.png\"");
    }
    QByteArray reply;
    QThread* t = QThread::create([&] {
        QLocalSocket s;
        s.connectToServer(name);
        if (!s.waitForConnected(1000))
            return;
        s.write(frame);
        s.waitForBytesWritten(1000);
        // Reading goes on until 500 ms pass with no data, so any reply would be collected.
        while (s.waitForReadyRead(500))
            reply += s.readAll();
    });
    t->start();
    while (!t->wait(5))
        QCoreApplication::processEvents();
    delete t;
    EXPECT_TRUE(reply.isEmpty());
    // One more round of events lets any queued signal reach the spy before the count is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(spy.count(), 0);
}

TEST(HandOver, SecondListenerLeavesTheLiveOneAlone)
{
    QTemporaryDir tmp;
    const QString name = uniqueName(tmp);
    SingleInstance first(name);
    ASSERT_TRUE(first.listen());
    SingleInstance second(name);
    // The second listen fails while the first is live, and the first still receives.
    EXPECT_FALSE(second.listen());
    QSignalSpy spy(&first, &SingleInstance::filesReceived);
    EXPECT_TRUE(sendInThread(name, {"/a.png"}, 3000));
    EXPECT_TRUE(spy.count() == 1 || spy.wait(3000));
}

TEST(HandOver, SecondProgramSendsAbsolutePathsToItsOwnSessionOnly)
{
    QTemporaryDir tmp;
    const QString run = tmp.path() + "/run";
    const QString started = tmp.path() + "/started here";
    ASSERT_TRUE(QDir().mkpath(started));
    QImage img(20, 10, QImage::Format_RGB32);
    img.fill(Qt::white);
    // Both files sit only in the child's working folder, so they are found only if the relative
    // names are resolved against that folder.
    ASSERT_TRUE(img.save(started + "/with space.png"));
    ASSERT_TRUE(img.save(started + "/plan\"A.png", "PNG"));

    // The receiver of display :77, where the program's own code puts it.
    QProcessEnvironment env = sessionEnv(run, ":77");
    ScopedEnv here;
    here.set("XDG_RUNTIME_DIR", run);
    here.unset("WAYLAND_DISPLAY");
    here.set("DISPLAY", ":77");
    // The receiver gets its name from the same runtime folder and display as the child, so the
    // child's own code finds it there.
    SingleInstance receiver(SingleInstance::defaultServerName());
    ASSERT_TRUE(receiver.listen());
    QSignalSpy spy(&receiver, &SingleInstance::filesReceived);

    QProcess second;
    second.setProcessEnvironment(env);
    second.setWorkingDirectory(started);
    // The child hands its paths over and exits with 0. The paths arrive made absolute against its
    // working folder, quotes kept.
    second.start(TestEnv::binDir() + "/mosarq", {"with space.png", "plan\"A.png"});
    ASSERT_TRUE(second.waitForStarted());
    ASSERT_TRUE(waitFor([&] { return second.state() == QProcess::NotRunning; }));
    EXPECT_EQ(second.exitCode(), 0);
    ASSERT_TRUE(spy.count() == 1 || spy.wait(3000));
    EXPECT_EQ(spy.at(0).at(0).toStringList(), QStringList({started + "/with space.png", started + "/plan\"A.png"}));

    // Another display of the same user: a window of its own, nothing handed here.
    spy.clear();
    QProcess other;
    QProcessEnvironment otherEnv = sessionEnv(run, ":78");
    // The child's home and XDG folders point into the temporary folder, so its settings and data
    // stay out of the real ones.
    otherEnv.insert("MOSARQ_QUIT_WHEN_SHOWN", "1"); // ends once its window shows
    otherEnv.insert("HOME", tmp.path() + "/home");
    otherEnv.insert("XDG_CONFIG_HOME", tmp.path() + "/home/config");
    otherEnv.insert("XDG_DATA_HOME", tmp.path() + "/home/data");
    other.setProcessEnvironment(otherEnv);
    other.setWorkingDirectory(started);
    other.start(TestEnv::binDir() + "/mosarq", {"with space.png"});
    ASSERT_TRUE(other.waitForStarted());
    ASSERT_TRUE(waitFor([&] { return other.state() == QProcess::NotRunning; }));
    EXPECT_EQ(other.exitCode(), 0);
    EXPECT_EQ(spy.count(), 0);
}

TEST(HandOver, StaleSocketOfACrashedInstanceIsReplaced)
{
    QTemporaryDir tmp;
    const QString run = tmp.path() + "/run";
    // A program that dies without cleaning up leaves its socket file behind.
    QProcess crashed;
    crashed.setProcessEnvironment(sessionEnv(run, ":79"));
    crashed.start(TestEnv::binDir() + "/mosarq", {});
    ASSERT_TRUE(crashed.waitForStarted());
    const QString socketPath = SingleInstance::serverPathFor(run, ":79");
    ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(socketPath); }, 5000));
    ::kill(static_cast<pid_t>(crashed.processId()), SIGKILL);
    crashed.waitForFinished();
    ASSERT_TRUE(QFileInfo::exists(socketPath));

    SingleInstance next(socketPath);
    // Listening must succeed over the stale file and then receive.
    EXPECT_TRUE(next.listen());
    QSignalSpy spy(&next, &SingleInstance::filesReceived);
    EXPECT_TRUE(sendInThread(socketPath, {"/a.png"}, 3000));
    EXPECT_TRUE(spy.count() == 1 || spy.wait(3000));
}

TEST(HandOver, RunningProgramOpensTheFileTheSecondOneMeant)
{
    // Two real instances started in different folders, each holding a file
    // of the same name: the running one opens the second one's file, by its
    // name exactly (quotes and blanks kept), and lists it first.
    QTemporaryDir tmp;
    const QString home = tmp.path() + "/home";
    const QString firstFolder = tmp.path() + "/first", secondFolder = tmp.path() + "/second folder";
    const QString name = "plan \"A\".png";
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(Qt::white);
    for (const QString& folder : {firstFolder, secondFolder}) {
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(img.save(folder + "/" + name, "PNG"));
        // If quotes were stripped from the name, this other file would open, and the recent-file
        // check would catch it.
        ASSERT_TRUE(img.save(folder + "/plan A.png", "PNG")); // what a stripped name would find
    }
    ASSERT_TRUE(img.save(firstFolder + "/start.png"));
    QProcessEnvironment env = sessionEnv(tmp.path() + "/run", ":80");
    env.insert("HOME", home);
    env.insert("XDG_CONFIG_HOME", home + "/config");
    env.insert("XDG_DATA_HOME", home + "/data");
    const QString ini = home + "/config/Mosarq/Mosarq.ini";
    // A new QSettings is built on each call, so it reads what the running program has written
    // since.
    auto recent = [&](int n) {
        return QSettings(ini, QSettings::IniFormat).value(QString("Settings/File%1").arg(n)).toString();
    };

    QProcess first;
    first.setProcessEnvironment(env);
    first.setWorkingDirectory(firstFolder);
    first.start(TestEnv::binDir() + "/mosarq", {"start.png"});
    ASSERT_TRUE(first.waitForStarted());
    // Seeing start.png as the most recent file shows the first instance is up before the second
    // starts.
    ASSERT_TRUE(waitFor([&] { return recent(1) == firstFolder + "/start.png"; }));

    QProcess second;
    second.setProcessEnvironment(env);
    second.setWorkingDirectory(secondFolder);
    second.start(TestEnv::binDir() + "/mosarq", {name});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 0);
    // The handed-over file becomes File1 and pushes start.png to File2, which shows the first
    // instance opened it.
    EXPECT_TRUE(waitFor([&] { return recent(2) == firstFolder + "/start.png"; }));
    EXPECT_EQ(recent(1), secondFolder + "/" + name);

    // Nothing else ends the first instance, so it is killed here.
    first.kill();
    first.waitForFinished();
}
