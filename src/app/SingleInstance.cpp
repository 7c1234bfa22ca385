#include "SingleInstance.h"

#include <QDataStream>
#include <QLocalServer>
#include <QLocalSocket>
#include <unistd.h>

namespace {
constexpr char Ack[] = "OK";
}

SingleInstance::SingleInstance(const QString& serverName, QObject* parent)
    : QObject(parent), name_(serverName)
{
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::DefaultServerName()
{
    // Per user: another user's instance never receives our files.
    return QStringLiteral("mosarq-%1-LoadFile").arg(getuid());
}

bool SingleInstance::SendToRunning(const QString& commandText, int timeoutMs) const
{
    QLocalSocket s;
    s.connectToServer(name_);
    if (!s.waitForConnected(timeoutMs))
        return false;
    const QByteArray payload = commandText.toUtf8();
    QByteArray frame;
    {
        QDataStream out(&frame, QIODevice::WriteOnly);
        out << payload;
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

bool SingleInstance::Listen()
{
    if (server_)
        return true;
    // Another live instance keeps the name: leave it to that one. (Listening
    // with access options replaces an existing socket file, so ask first.)
    {
        QLocalSocket probe;
        probe.connectToServer(name_);
        if (probe.waitForConnected(500)) {
            probe.abort();
            return false;
        }
    }
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(name_)) {
        // Nobody answered: a stale socket file left by a crashed instance.
        QLocalServer::removeServer(name_);
        if (!server_->listen(name_)) {
            delete server_;
            server_ = nullptr;
            return false;
        }
    }
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::OnNewConnection);
    return true;
}

void SingleInstance::OnNewConnection()
{
    while (QLocalSocket* s = server_->nextPendingConnection()) {
        connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
        connect(s, &QLocalSocket::readyRead, this, [this, s]() {
            QDataStream in(s);
            in.startTransaction();
            QByteArray payload;
            in >> payload;
            if (!in.commitTransaction())
                return; // wait for the rest
            s->write(Ack);
            s->flush();
            emit commandReceived(QString::fromUtf8(payload));
        });
    }
}
