#include "app/SingleInstance.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QStandardPaths>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
constexpr char Ack[] = "OK";
// "MQHO": tells a hand-over from stray bytes; the version allows a change of layout.
constexpr quint32 Magic = 0x4D51484F;
constexpr quint16 Version = 1;
// A hand-over is a few paths; anything far larger is not one.
constexpr qint64 MaxMessage = 1 << 20;

// A folder only this user can enter. A missing one is made with mode 0700;
// one of ours with wider rights is narrowed; a folder of another user, or a
// link, is refused.
// Magic, version and the paths. The count is checked against the bytes
// there are before anything is reserved for it.
bool readMessage(const QByteArray& body, QStringList* paths)
{
    QDataStream in(body);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0, count = 0;
    quint16 version = 0;
    in >> magic >> version >> count;
    if (in.status() != QDataStream::Ok || magic != Magic || version != Version || count > quint32(body.size()) / 4)
        return false;
    for (quint32 i = 0; i < count; ++i) {
        QString path;
        in >> path;
        if (in.status() != QDataStream::Ok)
            return false;
        paths->append(path);
    }
    return in.atEnd();
}

bool makePrivateFolder(const QString& path, bool mayNarrow)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0) {
        if (!QDir().mkpath(QFileInfo(path).path()))
            return false;
        if (::mkdir(name.constData(), 0700) != 0 || ::lstat(name.constData(), &st) != 0)
            return false;
    }
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    if ((st.st_mode & 077) != 0) {
        if (!mayNarrow || ::chmod(name.constData(), 0700) != 0)
            return false;
    }
    return true;
}
}

SingleInstance::SingleInstance(const QString& serverName, QObject* parent)
    : QObject(parent), m_name(serverName)
{
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::sessionDisplay()
{
    const QString wayland = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (!wayland.isEmpty())
        return wayland;
    return qEnvironmentVariable("DISPLAY");
}

QString SingleInstance::runtimeFolder()
{
    // The session's own folder; not narrowed when it is too open, since it
    // is not ours to change: then it is not used.
    const QString xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg) && makePrivateFolder(xdg, false))
        return QDir::cleanPath(xdg);
    // Never a guessable name in the shared /tmp: a folder in the user's home.
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty())
        return {};
    const QString own = QDir::cleanPath(cache + QStringLiteral("/mosarq/run"));
    return makePrivateFolder(own, true) ? own : QString();
}

QString SingleInstance::serverPathFor(const QString& runtimeFolder, const QString& display)
{
    if (runtimeFolder.isEmpty())
        return {};
    // ":0" and ":0.0" are one X display; only the screen differs.
    QString key = display;
    static const QRegularExpression screen(QStringLiteral("^(.*:\\d+)\\.\\d+$"));
    const QRegularExpressionMatch m = screen.match(key);
    if (m.hasMatch())
        key = m.captured(1);
    if (key.isEmpty())
        key = QStringLiteral("nodisplay");
    // A Wayland display may be a path; keep it one file name without clashes.
    key.replace(QLatin1Char('%'), QLatin1String("%25")).replace(QLatin1Char('/'), QLatin1String("%2F"));
    QString path = runtimeFolder + QStringLiteral("/mosarq-") + key + QStringLiteral(".socket");
    // A socket path must fit sockaddr_un; a long display name is hashed.
    const qsizetype room = qsizetype(sizeof(sockaddr_un::sun_path)) - 1;
    if (QFile::encodeName(path).size() > room) {
        const QByteArray hash = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
        path = runtimeFolder + QStringLiteral("/mosarq-") + QString::fromLatin1(hash) + QStringLiteral(".socket");
        if (QFile::encodeName(path).size() > room)
            return {};
    }
    return path;
}

QString SingleInstance::defaultServerName()
{
    return serverPathFor(runtimeFolder(), sessionDisplay());
}

bool SingleInstance::sendToRunning(const QStringList& absolutePaths, int timeoutMs) const
{
    if (m_name.isEmpty())
        return false;
    QLocalSocket s;
    s.connectToServer(m_name);
    if (!s.waitForConnected(timeoutMs))
        return false;
    QByteArray body;
    {
        QDataStream out(&body, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_0);
        out << Magic << Version << absolutePaths;
    }
    QByteArray frame;
    {
        QDataStream out(&frame, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_0);
        out << body;
    }
    s.write(frame);
    if (!s.waitForBytesWritten(timeoutMs))
        return false;
    // The running instance may be busy starting: wait for its answer, not forever.
    QByteArray reply;
    while (reply.size() < 2 && s.waitForReadyRead(timeoutMs))
        reply += s.readAll();
    return reply.startsWith(Ack);
}

bool SingleInstance::listen()
{
    if (m_server)
        return true;
    if (m_name.isEmpty())
        return false;
    // Another live instance keeps the name: leave it to that one. (Listening
    // with access options replaces an existing socket file, so ask first.)
    {
        QLocalSocket probe;
        probe.connectToServer(m_name);
        if (probe.waitForConnected(500)) {
            probe.abort();
            return false;
        }
    }
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_name)) {
        // Nobody answered: a stale socket file left by a crashed instance.
        QLocalServer::removeServer(m_name);
        if (!m_server->listen(m_name)) {
            delete m_server;
            m_server = nullptr;
            return false;
        }
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
    return true;
}

void SingleInstance::onNewConnection()
{
    while (QLocalSocket* s = m_server->nextPendingConnection()) {
        connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
        connect(s, &QLocalSocket::readyRead, this, [this, s]() {
            if (s->bytesAvailable() > MaxMessage) {
                s->abort();
                return;
            }
            QDataStream in(s);
            in.setVersion(QDataStream::Qt_6_0);
            in.startTransaction();
            QByteArray body;
            in >> body;
            if (!in.commitTransaction())
                return; // wait for the rest
            QStringList paths;
            if (!readMessage(body, &paths)) {
                s->abort(); // not a hand-over: no answer, the sender starts on its own
                return;
            }
            s->write(Ack);
            s->flush();
            s->disconnectFromServer();
            // Relative paths would be taken from this instance's folder, not the sender's.
            QStringList absolute;
            for (const QString& p : paths)
                if (QDir::isAbsolutePath(p))
                    absolute << p;
            // Opening may show a message box whose event loop deletes this
            // socket: open after its signal has returned.
            if (!absolute.isEmpty())
                QMetaObject::invokeMethod(
                    this, [this, absolute] { emit filesReceived(absolute); }, Qt::QueuedConnection);
        });
    }
}
