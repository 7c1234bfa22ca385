/*
 * Runs one non-blocking GET against the update page with the version appended and turns the reply
 * into a Result. start creates the reply and arms the deadline timer; the reply's finished handler
 * stops the timer, clears m_reply and emits either a failure or the parsed reply. A time-out
 * aborts the reply, which ends in that same handler as a network error. The static helpers work
 * without any running check.
 */
#include "app/UpdateCheck.h"

#include "core/Version.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QUrlQuery>

UpdateCheck::UpdateCheck(QObject* parent) : QObject(parent), m_network(new QNetworkAccessManager(this))
{
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, [this] {
        if (m_reply)
            m_reply->abort(); // ends in the reply's finished(), as a failure
    });
}

UpdateCheck::~UpdateCheck()
{
    if (m_reply) {
        // Disconnecting first keeps the abort from running the finished handler on an object being
        // destroyed.
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

QUrl UpdateCheck::requestUrl(const QUrl& page, int major, int minor, int revision)
{
    QUrl url = page;
    // Query items already on the page are kept: a page with ?a=1 and version 2.3.4 gives
    // ?a=1&Maj=2&Min=3&Rev=4.
    QUrlQuery query(url);
    query.addQueryItem(QStringLiteral("Maj"), QString::number(major));
    query.addQueryItem(QStringLiteral("Min"), QString::number(minor));
    query.addQueryItem(QStringLiteral("Rev"), QString::number(revision));
    url.setQuery(query);
    return url;
}

QString UpdateCheck::cutTag(const QString& reply, const QString& tag)
{
    const QString upper = reply.toUpper();
    const QString open = '<' + tag.toUpper() + '>';
    const QString close = "</" + tag.toUpper() + '>';
    // Positions found in the upper-cased copy are used to cut the original, so the text keeps its
    // case: for "<msg>Hi</MSG>" the open tag is at 0 and the close tag at 7, giving mid(5, 2) =
    // "Hi".
    const int start = upper.indexOf(open);
    if (start < 0)
        return QString();
    const int end = upper.indexOf(close, start);
    if (end < 0)
        return QString();
    return reply.mid(start + open.size(), end - start - open.size());
}

UpdateCheck::Result UpdateCheck::parseReply(const QString& reply)
{
    Result r;
    // The flag is compared exactly: "true" is not "True".
    const QString flag = cutTag(reply, QStringLiteral("IsCurrent"));
    // The flag is not trimmed, so " True" with a leading space counts as a failure.
    if (flag == QLatin1String("True"))
        r.outcome = Outcome::UpToDate;
    else if (flag == QLatin1String("False"))
        r.outcome = Outcome::NewerAvailable;
    else {
        r.message = failureText();
        return r;
    }
    // The server writes its line breaks as the word VBCRLF.
    static const QRegularExpression lineBreak(QStringLiteral("VBCRLF"), QRegularExpression::CaseInsensitiveOption);
    r.message = cutTag(reply, QStringLiteral("msg")).replace(lineBreak, QStringLiteral("\n"));
    r.updatePath = cutTag(reply, QStringLiteral("updatepath")).trimmed();
    return r;
}

QString UpdateCheck::failureText()
{
    return QStringLiteral("Mosarq was unable to connect to the update server.\nPlease try again later.");
}

QUrl UpdateCheck::updatePageUrl(const QString& updatePath, QString* why)
{
    const QUrl url(updatePath.trimmed(), QUrl::StrictMode);
    if (url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty())
        return url;
    if (why) {
        *why = updatePath.trimmed().isEmpty()
            ? QStringLiteral("The update server did not name a download page.")
            : QStringLiteral("The update server named \"%1\" as the download page. Mosarq opens only secure "
                             "web pages (https://) for updates, so it was not opened.")
                  .arg(updatePath.trimmed());
    }
    return QUrl();
}

bool UpdateCheck::isRunning() const
{
    return !m_reply.isNull();
}

void UpdateCheck::start(const QUrl& page)
{
    // A second start while a check runs is ignored and produces no extra finished signal.
    if (m_reply)
        return;
    if (!page.isValid() || page.isRelative()
        || (page.scheme() != QLatin1String("http") && page.scheme() != QLatin1String("https"))) {
        // Reported like any other failure, from the event loop.
        QMetaObject::invokeMethod(this, [this] { finish(Result{Outcome::Failed, failureText(), {}}); },
                                  Qt::QueuedConnection);
        return;
    }
    QNetworkRequest request(requestUrl(page, Version::Major, Version::Minor, Version::Patch));
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Mosarq/%1").arg(Version::Text));
    m_reply = m_network->get(request);
    // The time-out in force at start applies, so setTimeout affects only later checks.
    m_deadline.start(m_timeoutMs);
    // The raw pointer is captured because m_reply is cleared before the body is read; deleteLater
    // keeps the reply alive until the handler returns.
    connect(m_reply, &QNetworkReply::finished, this, [this, reply = m_reply.data()] {
        m_deadline.stop();
        reply->deleteLater();
        // Cleared before finish, so handlers of finished see isRunning() false and may start a new
        // check.
        m_reply = nullptr;
        if (reply->error() != QNetworkReply::NoError) {
            finish(Result{Outcome::Failed, failureText(), {}});
            return;
        }
        finish(parseReply(QString::fromUtf8(reply->readAll())));
    });
}

void UpdateCheck::finish(const Result& result)
{
    emit finished(result);
}
