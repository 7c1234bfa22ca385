#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

// Asks the update server whether this version is current. The request is
// the configured page with ?Maj=&Min=&Rev= added; the reply carries the
// tags <IsCurrent>, <msg> and <updatepath>. Never blocks: finished() comes
// from the event loop, after the reply or the time-out.
class UpdateCheck : public QObject
{
    Q_OBJECT
public:
    enum class Outcome { UpToDate, NewerAvailable, Failed };
    struct Result {
        Outcome outcome = Outcome::Failed;
        QString message;    // the server's message (Failed: the failure text)
        QString updatePath; // as received; see updatePageUrl()
    };

    static constexpr int DefaultTimeoutMs = 10000;

    explicit UpdateCheck(QObject* parent = nullptr);
    ~UpdateCheck() override;

    void setTimeout(int milliseconds) { m_timeoutMs = milliseconds; }
    int timeout() const { return m_timeoutMs; }

    // Starts a check; an invalid page fails at once (still through finished()).
    void start(const QUrl& page);
    bool isRunning() const;

    static QUrl requestUrl(const QUrl& page, int major, int minor, int revision);
    // The text between <tag> and </tag>; tags match in any case, the text
    // keeps its own. Empty when either tag is missing.
    static QString cutTag(const QString& reply, const QString& tag);
    static Result parseReply(const QString& reply);
    static QString failureText();

    // The update path as a web page to open in the browser: only an
    // absolute https address is accepted; anything else gives an empty URL
    // and, in *why, the message for the user.
    static QUrl updatePageUrl(const QString& updatePath, QString* why = nullptr);

signals:
    void finished(const UpdateCheck::Result& result);

private:
    void finish(const Result& result);

    QNetworkAccessManager* m_network = nullptr;
    QPointer<QNetworkReply> m_reply;
    QTimer m_deadline;
    int m_timeoutMs = DefaultTimeoutMs;
};
