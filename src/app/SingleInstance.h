#pragma once
#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;

// The hand-over between instances of one desktop session. The socket lives
// in the user's private runtime folder and is named after the display, so a
// file started on another display or login session opens there, and no other
// user can take the name first. A second instance sends the absolute paths
// of its files in one framed message and ends.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString& serverName = defaultServerName(), QObject* parent = nullptr);
    ~SingleInstance() override;

    // The socket path of this session; empty when no private folder can be had.
    static QString defaultServerName();

    // The socket path for a runtime folder and a display ("" when none).
    static QString serverPathFor(const QString& runtimeFolder, const QString& display);
    // The display this session draws on: WAYLAND_DISPLAY, else DISPLAY.
    static QString sessionDisplay();
    // XDG_RUNTIME_DIR when it is the user's own private folder (made when it
    // is missing); else a private folder in the user's cache folder. Empty
    // when neither can be had.
    static QString runtimeFolder();

    // Sends the paths to a running instance. Returns true only when that
    // instance acknowledged them; false when none answered in time.
    bool sendToRunning(const QStringList& absolutePaths, int timeoutMs = 3000) const;

    // Starts answering hand-overs; a stale socket of a crashed instance is
    // removed first. Returns false when listening failed.
    bool listen();

signals:
    // Only absolute paths arrive; anything else in a message is dropped.
    void filesReceived(const QStringList& absolutePaths);

private:
    void onNewConnection();
    QString m_name;
    QLocalServer* m_server = nullptr;
};
