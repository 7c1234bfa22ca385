#pragma once
#include <QObject>
#include <QString>

class QLocalServer;

// The hand-over between instances: a per-user local socket. A second
// instance started with a path sends the raw command text to the running
// one and ends.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString& serverName = DefaultServerName(), QObject* parent = nullptr);
    ~SingleInstance() override;

    static QString DefaultServerName();

    // Sends the command text to a running instance. Returns true only when
    // that instance acknowledged it; false when none answered in time.
    bool SendToRunning(const QString& commandText, int timeoutMs = 3000) const;

    // Starts answering hand-overs; a stale socket of a crashed instance is
    // removed first. Returns false when listening failed.
    bool Listen();

signals:
    void commandReceived(const QString& commandText);

private:
    void OnNewConnection();
    QString name_;
    QLocalServer* server_ = nullptr;
};
