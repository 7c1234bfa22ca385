/*
 * Tests the update check against a local HTTP server started for each case, so no outside network
 * is used. TinyServer listens on a free loopback port, gathers each connection's bytes until the
 * end of the headers, records the request line and, unless silent, answers with one fixed body and
 * closes. runCheck drives one UpdateCheck to its finished signal through the event loop. The
 * UpdateCheck tests cover reply parsing, the query sent, failures and the time-out. The
 * UpdateWindow tests cover what the window shows, and check that the update page opens only after
 * the user confirms and only for https addresses.
 */
#include "app/UpdateCheck.h"
#include "app/UpdateWindow.h"
#include "core/Version.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {
// A one-page HTTP server: answers every request with the same body, or
// never answers when silent. Keeps the request lines it saw.
class TinyServer : public QObject
{
public:
    // listen takes any free port on the loopback address and page() reads it back, so no test
    // hard-codes a port. Each accepted socket is parented to the server object, so it is deleted
    // with it, and its readyRead is routed to answer.
    explicit TinyServer(QByteArray body, bool silent = false) : m_body(std::move(body)), m_silent(silent)
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // nextPendingConnection returns null once the queue is empty, so the loop takes every
            // connection that arrived before this signal.
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                socket->setParent(this);
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
            }
        });
    }

    QUrl page() const
    {
        // Only the port varies; the path is the one the request-line test expects to see.
        return QUrl(QStringLiteral("http://127.0.0.1:%1/mosarq/checkversion.asp").arg(m_server.serverPort()));
    }

    // First line of each complete request, in arrival order; the tests use its size to check that
    // exactly one request was sent.
    QStringList requests;

private:
    void answer(QTcpSocket* socket)
    {
        // A request may arrive over several readyRead calls, so its bytes pile up per socket until
        // the blank line that ends the headers, and only then is the request counted.
        QByteArray& seen = m_pending[socket];
        seen += socket->readAll();
        if (!seen.contains("\r\n\r\n"))
            return;
        // The request line is everything before the first CRLF, such as "GET
        // /path?Maj=1&Min=2&Rev=3 HTTP/1.1".
        requests << QString::fromLatin1(seen.left(seen.indexOf("\r\n")));
        // A silent server still records the request but never writes, which lets the time-out test
        // confirm that the check did ask before giving up.
        if (m_silent)
            return;
        // Content-Length is the body size in bytes, so an empty body sends 0 and the client sees
        // an empty reply instead of waiting; Connection: close together with disconnectFromHost
        // ends the exchange.
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nConnection: close\r\n"
                      "Content-Length: " + QByteArray::number(m_body.size()) + "\r\n\r\n" + m_body);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QByteArray m_body;
    bool m_silent;
    // Partial request bytes, keyed by socket pointer.
    QHash<QTcpSocket*, QByteArray> m_pending;
};

// Runs one check against page and waits for its result.
std::optional<UpdateCheck::Result> runCheck(const QUrl& page, int timeoutMs = UpdateCheck::DefaultTimeoutMs,
                                            qint64* elapsedMs = nullptr)
{
    // The check and the result live on this stack frame and the lambda captures result by
    // reference, so the wait below must end before the function returns.
    UpdateCheck check;
    check.setTimeout(timeoutMs);
    std::optional<UpdateCheck::Result> result;
    QObject::connect(&check, &UpdateCheck::finished, [&](const UpdateCheck::Result& r) { result = r; });
    QElapsedTimer clock;
    clock.start();
    check.start(page);
    // start() must never emit finished synchronously, not even for an address it cannot use.
    EXPECT_TRUE(result == std::nullopt) << "the result comes from the event loop, not from start()";
    // qWaitFor runs the event loop until the result arrives or 15 s pass; on a time-out result
    // stays empty and the callers assert on has_value.
    QTest::qWaitFor([&] { return result.has_value(); }, 15000);
    if (elapsedMs)
        *elapsedMs = clock.elapsed();
    return result;
}

// The single message that every kind of failure is expected to carry.
const QString failure = QStringLiteral("Mosarq was unable to connect to the update server.\nPlease try again later.");
}

TEST(UpdateCheck, RepliesFromTheServer)
{
    using Outcome = UpdateCheck::Outcome;
    struct Case {
        const char* name;
        QByteArray body;
        Outcome outcome;
        QString message;
        QString updatePath;
    };
    // Each case gets its own server. The newer case shows VBCRLF in either letter case turning
    // into a newline in the message. The failing cases show that the flag text must be exactly
    // True or False, that an opening tag must come before its closing tag, and that an empty or
    // tagless page fails.
    const Case cases[] = {
        {"current", "<html><body><IsCurrent>True</IsCurrent><msg>All fine.</msg></body></html>", Outcome::UpToDate,
         "All fine.", ""},
        {"newer", "<IsCurrent>False</IsCurrent><msg>Version 2.0 is out.VBCRLFNew: rulers in cm.vbcrlfEnjoy</msg>"
                  "<updatepath>https://example.org/mosarq/download</updatepath>",
         Outcome::NewerAvailable, "Version 2.0 is out.\nNew: rulers in cm.\nEnjoy",
         "https://example.org/mosarq/download"},
        // Tags are found in any case; the text between them keeps its own.
        {"lower-case tag", "<iscurrent>False</iscurrent><MSG>Get It</MSG><UpdatePath>https://x.org/a</UpdatePath>",
         Outcome::NewerAvailable, "Get It", "https://x.org/a"},
        // The flag itself is compared exactly.
        {"flag in lower case", "<IsCurrent>true</IsCurrent><msg>x</msg>", Outcome::Failed, failure, ""},
        {"flag with blanks", "<IsCurrent> True </IsCurrent>", Outcome::Failed, failure, ""},
        {"closing tag missing", "<IsCurrent>True", Outcome::Failed, failure, ""},
        {"closing tag before opening", "</IsCurrent>True<IsCurrent>", Outcome::Failed, failure, ""},
        {"empty reply", "", Outcome::Failed, failure, ""},
        {"a page without tags", "<html><body>404 Not here</body></html>", Outcome::Failed, failure, ""},
    };
    for (const Case& c : cases) {
        TinyServer server(c.body);
        const auto result = runCheck(server.page());
        ASSERT_TRUE(result.has_value()) << c.name;
        EXPECT_EQ(result->outcome, c.outcome) << c.name;
        EXPECT_EQ(result->message, c.message) << c.name;
        EXPECT_EQ(result->updatePath, c.updatePath) << c.name;
        // One request per check, even when parsing the reply fails.
        ASSERT_EQ(server.requests.size(), 1) << c.name;
    }
}

TEST(UpdateCheck, RequestCarriesTheBuildsVersion)
{
    TinyServer server("<IsCurrent>True</IsCurrent>");
    ASSERT_TRUE(runCheck(server.page()).has_value());
    ASSERT_EQ(server.requests.size(), 1);
    // The build's version numbers go into the query as Maj, Min and Rev. The requestUrl case shows
    // them added after any query the page already has: lang=de, then Maj=2&Min=10&Rev=7.
    EXPECT_EQ(server.requests[0], QStringLiteral("GET /mosarq/checkversion.asp?Maj=%1&Min=%2&Rev=%3 HTTP/1.1")
                                      .arg(Version::Major)
                                      .arg(Version::Minor)
                                      .arg(Version::Patch));
    // A page address that has a query of its own keeps it.
    EXPECT_EQ(UpdateCheck::requestUrl(QUrl("https://u.org/check?lang=de"), 2, 10, 7).toString(),
              "https://u.org/check?lang=de&Maj=2&Min=10&Rev=7");
}

TEST(UpdateCheck, NoServerFails)
{
    // Listening and then closing leaves a port that was free a moment ago and now refuses
    // connections.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const QUrl page(QStringLiteral("http://127.0.0.1:%1/check").arg(probe.serverPort()));
    probe.close(); // nobody listens on that port now

    const auto result = runCheck(page);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->outcome, UpdateCheck::Outcome::Failed);
    EXPECT_EQ(result->message, failure);

    // Empty, unparsable, non-HTTP and relative addresses must also end in Failed, and that result
    // must also come through the signal.
    for (const char* address : {"", "not an address", "ftp://127.0.0.1/check", "/mosarq/checkversion.asp"}) {
        const auto bad = runCheck(QUrl(QString::fromLatin1(address)));
        ASSERT_TRUE(bad.has_value()) << address;
        EXPECT_EQ(bad->outcome, UpdateCheck::Outcome::Failed) << address;
    }
}

TEST(UpdateCheck, SilentServerTimesOut)
{
    TinyServer server("", /*silent=*/true);
    qint64 elapsed = 0;
    // With a 400 ms time-out the result must take at least 350 ms, which allows for timer slack.
    // It must also arrive well before the 10000 ms default checked below.
    const auto result = runCheck(server.page(), 400, &elapsed);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->outcome, UpdateCheck::Outcome::Failed);
    EXPECT_EQ(result->message, failure);
    EXPECT_GE(elapsed, 350);
    EXPECT_LT(elapsed, 5000);
    EXPECT_EQ(server.requests.size(), 1); // it did ask
    EXPECT_EQ(UpdateCheck().timeout(), 10000);
}

TEST(UpdateCheck, OnlyHttpsPagesAreOpenedForAnUpdate)
{
    struct Case {
        QString path;
        bool accepted;
    };
    // updatePageUrl trims blanks and accepts the scheme in any letter case. For everything else it
    // returns an empty URL and a reason, and that includes an https address with no host. Each
    // reason must quote the trimmed path.
    const Case cases[] = {
        {"https://example.org/mosarq/download", true},
        {"  https://example.org/get?v=2  ", true},
        {"http://example.org/mosarq/download", false},
        {"HTTPS://example.org/x", true}, // schemes are case-insensitive
        {"file:///usr/bin/xterm", false},
        {"/tmp/setup.sh", false},
        {"mosarq-2.0-setup.exe", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"ftp://example.org/mosarq.tar.gz", false},
        {"", false},
    };
    for (const Case& c : cases) {
        QString why;
        const QUrl url = UpdateCheck::updatePageUrl(c.path, &why);
        EXPECT_EQ(!url.isEmpty(), c.accepted) << c.path.toStdString();
        EXPECT_EQ(why.isEmpty(), c.accepted) << c.path.toStdString();
        if (!c.accepted && !c.path.isEmpty())
            EXPECT_TRUE(why.contains(c.path.trimmed())) << why.toStdString();
    }
}

TEST(UpdateWindow, NewerVersionOpensTheHttpsPageAfterAsking)
{
    TinyServer server("<IsCurrent>False</IsCurrent><msg>2.0 is out</msg>"
                      "<updatepath>https://example.org/mosarq/download</updatepath>");
    UpdateWindow window(server.page());
    QStringList asked;
    QList<QUrl> opened;
    // The confirmation and the URL opener are injected, so the test answers the question and
    // records the URL without showing a dialog or starting a browser.
    window.setConfirm([&](const QString& q) {
        asked << q;
        return true;
    });
    window.setUrlOpener([&](const QUrl& u) {
        opened << u;
        return true;
    });
    // newerVersionAvailable marks the point where the reply has been shown; the widgets are then
    // looked up by object name.
    QSignalSpy newer(&window, &UpdateWindow::newerVersionAvailable);
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return newer.count() == 1; }, 15000));
    EXPECT_EQ(window.findChild<QLabel*>("caption")->text(), "There is a newer version of Mosarq available!");
    EXPECT_EQ(window.findChild<QPlainTextEdit*>("message")->toPlainText(), "2.0 is out");
    QPushButton* update = window.findChild<QPushButton*>("update");
    ASSERT_TRUE(update->isVisible());
    // One click asks once, opens the https page and closes the window.
    update->click();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(opened, QList<QUrl>{QUrl("https://example.org/mosarq/download")});
    EXPECT_FALSE(window.isVisible()); // done
}

TEST(UpdateWindow, RefusesAnUpdatePathThatIsNotHttps)
{
    TinyServer server("<IsCurrent>False</IsCurrent><msg>get it</msg><updatepath>http://evil.example/setup.run</updatepath>");
    UpdateWindow window(server.page());
    QStringList errors;
    bool opened = false;
    window.setConfirm([](const QString&) { return true; });
    // opened = true assigns and also yields true, so the opener reports success if it is ever
    // called.
    window.setUrlOpener([&](const QUrl&) { return opened = true; });
    window.setErrorReporter([&](const QString& e) { errors << e; });
    QSignalSpy newer(&window, &UpdateWindow::newerVersionAvailable);
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return newer.count() == 1; }, 15000));
    window.findChild<QPushButton*>("update")->click();
    EXPECT_FALSE(opened);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("http://evil.example/setup.run"));
    // A refused path is reported with the address quoted, nothing is opened, and the window stays
    // open.
    EXPECT_TRUE(window.isVisible()); // the user can still read the message
}

TEST(UpdateWindow, UpToDateAndFailure)
{
    {
        TinyServer server("<IsCurrent>True</IsCurrent><msg>Nothing new.</msg>");
        UpdateWindow window(server.page());
        window.show();
        QLabel* caption = window.findChild<QLabel*>("caption");
        // When the version is up to date there is no update button, and the cancel button reads
        // Close, with & marking its shortcut key.
        ASSERT_TRUE(QTest::qWaitFor([&] { return caption->text().startsWith("Your version"); }, 15000));
        EXPECT_EQ(caption->text(), "Your version of Mosarq is up to date.");
        EXPECT_FALSE(window.findChild<QPushButton*>("update")->isVisible());
        EXPECT_EQ(window.findChild<QPushButton*>("cancel")->text(), "&Close");
    }
    {
        // A flag that is neither True nor False counts as a failure: the reporter receives the
        // common message once and the window closes itself.
        TinyServer server("<IsCurrent>maybe</IsCurrent>");
        UpdateWindow window(server.page());
        QStringList errors;
        window.setErrorReporter([&](const QString& e) { errors << e; });
        window.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !errors.isEmpty(); }, 15000));
        EXPECT_EQ(errors, QStringList{failure});
        EXPECT_FALSE(window.isVisible()); // closes itself after the message
    }
}
