// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Configuration.h"
#include "platform/Defaults.h"
#include "platform/InMemoryCredentialStore.h"
#include "platform/SignalWait.h"
#include "services/GitHubAuth.h"
#include "services/GitHubAuthClock.h"

#include <QCoroTask>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>
#include <QUrlQuery>

#include "TestSupport.h"

using namespace std::chrono_literals;
using State = GitHubAuthState;
using Reply = FakeHttpServer::Reply;

namespace {

const QByteArray deviceCodeRoute = "POST /login/device/code";
const QByteArray tokenRoute = "POST /login/oauth/access_token";
const QByteArray userRoute = "GET /user";
const QString clientId = QStringLiteral("Iv1.testclient");
const QString unreadable = QStringLiteral("The data couldn’t be read because it isn’t in the correct format.");
const QString codeExpired = QStringLiteral("The code expired. Try again.");
const QString signInExpired = QStringLiteral("Your GitHub sign-in expired. Sign in again.");
const QString unexpectedReply = QStringLiteral("GitHub sent an unexpected reply.");
const QString noSignInCode = QStringLiteral("GitHub didn’t return a sign-in code.");

Reply json(const QByteArray &body, int status = 200)
{
    Reply reply;
    reply.status = status;
    reply.body = body;
    return reply;
}

Reply fixture(const QString &name)
{
    return json(TestSupport::fixture(QStringLiteral("services/") + name));
}

Reply pollError(const QByteArray &error)
{
    return json(R"({"error":")" + error + R"("})");
}

QString formField(const FakeHttpServer::Request &request, const QString &name)
{
    return QUrlQuery(QString::fromUtf8(request.body)).queryItemValue(name, QUrl::FullyDecoded);
}

} // namespace

Q_DECLARE_METATYPE(FakeHttpServer::Reply)

// The wall clock and sleeps of the sign-in, run fast: a sleep moves the clock on at once, unless
// sleeps are held, when it waits for release().
class FakeClock : public QObject, public GitHubAuthClock
{
    Q_OBJECT
public:
    QDateTime current = QDateTime(QDate(2025, 3, 1), QTime(12, 0), QTimeZone::utc());
    QList<std::chrono::seconds> sleeps;
    bool holdSleeps = false;

    QDateTime now() const override { return current; }
    QCoro::Task<> sleep(std::chrono::milliseconds duration) override
    {
        sleeps.append(std::chrono::duration_cast<std::chrono::seconds>(duration));
        if (holdSleeps) {
            auto released = nextSignal(this, &FakeClock::released);
            Q_EMIT sleepStarted();
            co_await std::move(released);
        }
        current = current.addMSecs(duration.count());
    }
    void release() { Q_EMIT released(); }

Q_SIGNALS:
    void sleepStarted();
    void released();
};

class TestGitHubAuth : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void restoresStateFromStore_data();
    void restoresStateFromStore();
    void slowStoreNeverOverridesLaterState();
    void signInWithoutClientID();
    void pendingThenSuccess();
    void slowDownGrowsInterval();
    void defaultIntervalAndLifetime();
    void codeLifetimeEnds_data();
    void codeLifetimeEnds();
    void pollFailures_data();
    void pollFailures();
    void codeReplyFailures_data();
    void codeReplyFailures();
    void userWithoutLogin();
    void userReplyUnreadable();
    void tokenThatCannotBeKeptFailsTheSignIn();
    void redirectElsewhereCarriesNoCredential();
    void serverUnreachable();
    void serverStopsAnswering();
    void cancelDuringPollSleep();
    void cancelWhileReplyPending();
    void newSignInStopsRunningFlow();
    void signOutDuringFlow();
    void destroyedDuringFlow();
    void equalStateNotifiesNobody();
    void accessTokenExpiry_data();
    void accessTokenExpiry();
    void refreshKeepsLoginAndMayDropRefreshToken();
    void refreshImpossibleOrFailed_data();
    void refreshImpossibleOrFailed();

private:
    std::unique_ptr<GitHubAuth> makeAuth();
    void storeToken(const GitHubAuthToken &token);
    std::optional<GitHubAuthToken> storedToken() const;
    void serveSuccessfulFlow();

    std::unique_ptr<FakeHttpServer> m_server;
    std::shared_ptr<InMemoryCredentialStore> m_store;
    std::shared_ptr<FakeClock> m_clock;
    Configuration m_configuration;
};

void TestGitHubAuth::init()
{
    m_server = std::make_unique<FakeHttpServer>();
    const QString base = m_server->start();
    m_configuration.gitHubWeb = base;
    m_configuration.gitHubApi = base;
    m_store = std::make_shared<InMemoryCredentialStore>();
    m_clock = std::make_shared<FakeClock>();
    Defaults::setValue(QStringLiteral("githubClientID"), clientId);
}

void TestGitHubAuth::cleanup()
{
    Defaults::remove(QStringLiteral("githubClientID"));
    m_server.reset();
}

std::unique_ptr<GitHubAuth> TestGitHubAuth::makeAuth()
{
    return std::make_unique<GitHubAuth>(m_configuration, m_store, m_clock);
}

void TestGitHubAuth::storeToken(const GitHubAuthToken &token)
{
    QCoro::waitFor(m_store->add(GitHubAuth::storeService, GitHubAuth::storeAccount, token.toJson()));
}

std::optional<GitHubAuthToken> TestGitHubAuth::storedToken() const
{
    if (!m_store->contains(GitHubAuth::storeService, GitHubAuth::storeAccount))
        return std::nullopt;
    return GitHubAuthToken::fromJson(m_store->secret(GitHubAuth::storeService, GitHubAuth::storeAccount));
}

void TestGitHubAuth::serveSuccessfulFlow()
{
    m_server->setReply(deviceCodeRoute, fixture(QStringLiteral("device-code.json")));
    m_server->setReply(tokenRoute, fixture(QStringLiteral("access-token.json")));
    m_server->setReply(userRoute, fixture(QStringLiteral("user.json")));
}

void TestGitHubAuth::restoresStateFromStore_data()
{
    QTest::addColumn<QByteArray>("stored"); // empty: nothing stored
    QTest::addColumn<bool>("reachable");
    QTest::addColumn<State>("expected");

    QTest::newRow("nothing stored") << QByteArray() << true << State::signedOut();
    QTest::newRow("token with login") << QByteArray(R"({"access":"gho_a","login":"octocat"})") << true
                                      << State::signedIn(QStringLiteral("octocat"));
    QTest::newRow("token without login") << QByteArray(R"({"access":"gho_a"})") << true << State::signedOut();
    QTest::newRow("not token JSON") << QByteArray(R"({"token":"gho_a","login":"octocat"})") << true
                                    << State::signedOut();
    QTest::newRow("store unreachable") << QByteArray(R"({"access":"gho_a","login":"octocat"})") << false
                                       << State::signedOut();
}

void TestGitHubAuth::restoresStateFromStore()
{
    QFETCH(QByteArray, stored);
    QFETCH(bool, reachable);
    QFETCH(State, expected);

    if (!stored.isEmpty())
        QCoro::waitFor(m_store->add(GitHubAuth::storeService, GitHubAuth::storeAccount, stored));
    m_store->setReachable(reachable);
    const auto auth = makeAuth();
    QCOMPARE(auth->state(), expected);
}

void TestGitHubAuth::slowStoreNeverOverridesLaterState()
{
    storeToken({QStringLiteral("gho_old"), {}, {}, QStringLiteral("octocat")});
    m_store->setAnswersLater(true);
    const auto waitForStore = [this] {
        QCoro::waitFor(m_store->read(GitHubAuth::storeService, GitHubAuth::storeAccount));
    };

    // Left alone, the stored sign-in shows once the store has answered.
    const auto restored = makeAuth();
    QCOMPARE(restored->state(), State::signedOut());
    waitForStore();
    QCOMPARE(restored->state(), State::signedIn(QStringLiteral("octocat")));

    // Signing out before the store has answered the start-up read wins.
    const auto auth = makeAuth();
    QCoro::waitFor(auth->signOut());
    waitForStore();
    QCOMPARE(auth->state(), State::signedOut());
    QVERIFY(!m_store->contains(GitHubAuth::storeService, GitHubAuth::storeAccount));
}

void TestGitHubAuth::signInWithoutClientID()
{
    Defaults::remove(QStringLiteral("githubClientID"));
    if (GitHubAuth::clientID())
        QSKIP("this build has a GitHub App client id compiled in");
    Defaults::setValue(QStringLiteral("githubClientID"), QString()); // empty counts as none
    QVERIFY(!GitHubAuth::clientID());

    const auto auth = makeAuth();
    QCoro::waitFor(auth->signIn());
    QCOMPARE(auth->state(), State::failed(QStringLiteral("Tessarine’s GitHub App isn’t set up in this build yet.")));
    QVERIFY(m_server->requests().isEmpty());
}

void TestGitHubAuth::pendingThenSuccess()
{
    serveSuccessfulFlow();
    m_server->setReplies(tokenRoute,
                         {pollError("authorization_pending"), fixture(QStringLiteral("access-token.json"))});
    const auto auth = makeAuth();
    QSignalSpy changes(auth.get(), &GitHubAuth::stateChanged);
    const QDateTime start = m_clock->current;

    QCoro::waitFor(auth->signIn());

    QCOMPARE(changes.size(), 2);
    QCOMPARE(changes[0][0].value<State>(),
             State::waiting(QStringLiteral("WDJB-MJHT"), QUrl(QStringLiteral("https://github.com/login/device"))));
    QCOMPARE(auth->state(), State::signedIn(QStringLiteral("octocat")));
    QCOMPARE(m_clock->sleeps, (QList<std::chrono::seconds>{5s, 5s}));

    const auto codeRequests = m_server->requestsTo(deviceCodeRoute);
    QCOMPARE(codeRequests.size(), 1);
    QCOMPARE(codeRequests[0].body, QByteArray("client_id=Iv1.testclient"));
    QCOMPARE(codeRequests[0].headers.value("accept"), QByteArray("application/json"));
    QCOMPARE(codeRequests[0].headers.value("content-type"), QByteArray("application/x-www-form-urlencoded"));

    const auto polls = m_server->requestsTo(tokenRoute);
    QCOMPARE(polls.size(), 2);
    QCOMPARE(formField(polls[1], QStringLiteral("client_id")), clientId);
    QCOMPARE(formField(polls[1], QStringLiteral("device_code")),
             QStringLiteral("3584d83530557fdd1f46af8289938c8ef79f9dc5"));
    QCOMPARE(formField(polls[1], QStringLiteral("grant_type")),
             QStringLiteral("urn:ietf:params:oauth:grant-type:device_code"));

    const auto users = m_server->requestsTo(userRoute);
    QCOMPARE(users.size(), 1);
    QCOMPARE(users[0].headers.value("authorization"), QByteArray("Bearer ghu_16C7e42F292c6912E7710c838347Ae178B4a"));
    QCOMPARE(users[0].headers.value("user-agent"), QByteArray("Tessarine"));

    const auto token = storedToken();
    QVERIFY(token);
    QCOMPARE(token->access, QStringLiteral("ghu_16C7e42F292c6912E7710c838347Ae178B4a"));
    QVERIFY(token->refresh && token->refresh->startsWith(QStringLiteral("ghr_")));
    QCOMPARE(token->login, std::optional(QStringLiteral("octocat")));
    QCOMPARE(token->expiresAt, std::optional(start.addSecs(10 + 28800)));
}

void TestGitHubAuth::slowDownGrowsInterval()
{
    serveSuccessfulFlow();
    m_server->setReplies(tokenRoute,
                         {pollError("slow_down"), pollError("slow_down"), pollError("authorization_pending"),
                          fixture(QStringLiteral("access-token.json"))});
    const auto auth = makeAuth();
    QCoro::waitFor(auth->signIn());
    QCOMPARE(auth->state(), State::signedIn(QStringLiteral("octocat")));
    // Each slow_down adds 5 seconds for the rest of the flow.
    QCOMPARE(m_clock->sleeps, (QList<std::chrono::seconds>{5s, 10s, 15s, 15s}));
}

void TestGitHubAuth::defaultIntervalAndLifetime()
{
    m_server->setReply(deviceCodeRoute, json(R"({"device_code":"d","user_code":"U-1",)"
                                             R"("verification_uri":"https://github.com/login/device"})"));
    m_server->setReply(tokenRoute, pollError("authorization_pending"));
    const auto auth = makeAuth();
    QCoro::waitFor(auth->signIn());
    // Every 5 seconds for 900 seconds, then the code has expired.
    QCOMPARE(m_server->requestsTo(tokenRoute).size(), 180);
    QVERIFY(std::all_of(m_clock->sleeps.begin(), m_clock->sleeps.end(), [](auto s) { return s == 5s; }));
    QCOMPARE(auth->state(), State::failed(codeExpired));
}

void TestGitHubAuth::codeLifetimeEnds_data()
{
    QTest::addColumn<QByteArray>("codeReply");
    QTest::addColumn<int>("polls");

    const QByteArray head =
        R"({"device_code":"d","user_code":"U-1","verification_uri":"https://github.com/login/device",)";
    QTest::newRow("12 seconds at 5") << head + R"("interval":5,"expires_in":12})" << 3;
    QTest::newRow("already expired") << head + R"("interval":5,"expires_in":0})" << 0;
    // A zero interval would poll without pause; it falls back to 5 seconds.
    QTest::newRow("zero interval") << head + R"("interval":0,"expires_in":10})" << 2;
    QTest::newRow("fractional interval") << head + R"("interval":2.5,"expires_in":10})" << 2;
}

void TestGitHubAuth::codeLifetimeEnds()
{
    QFETCH(QByteArray, codeReply);
    QFETCH(int, polls);

    m_server->setReply(deviceCodeRoute, json(codeReply));
    m_server->setReply(tokenRoute, pollError("authorization_pending"));
    const auto auth = makeAuth();
    QCoro::waitFor(auth->signIn());
    QCOMPARE(m_server->requestsTo(tokenRoute).size(), polls);
    QCOMPARE(auth->state(), State::failed(codeExpired));
}

void TestGitHubAuth::pollFailures_data()
{
    QTest::addColumn<Reply>("pollReply");
    QTest::addColumn<QString>("message");

    QTest::newRow("access_denied") << pollError("access_denied") << QStringLiteral("Sign-in was cancelled on GitHub.");
    QTest::newRow("expired_token") << pollError("expired_token") << codeExpired;
    QTest::newRow("unknown error") << pollError("unsupported_grant_type")
                                   << QStringLiteral("GitHub said: unsupported_grant_type");
    QTest::newRow("neither token nor error") << json(R"({"token_type":"bearer"})") << unexpectedReply;
    QTest::newRow("error not a string") << json(R"({"error":42})") << unexpectedReply;
    QTest::newRow("array") << json(R"(["access_token"])") << unexpectedReply;
    QTest::newRow("number") << json("42") << unexpectedReply;
    QTest::newRow("string") << json(R"("authorization_pending")") << unexpectedReply;
    QTest::newRow("not JSON") << json("<html>Service unavailable</html>", 503) << unreadable;
    QTest::newRow("empty body") << json(QByteArray()) << unreadable;
    // The HTTP status is not looked at: GitHub's error replies are read from the body.
    QTest::newRow("error with HTTP 400") << json(R"({"error":"access_denied"})", 400)
                                         << QStringLiteral("Sign-in was cancelled on GitHub.");
}

void TestGitHubAuth::pollFailures()
{
    QFETCH(Reply, pollReply);
    QFETCH(QString, message);

    serveSuccessfulFlow();
    m_server->setReply(tokenRoute, pollReply);
    const auto auth = makeAuth();
    QCoro::waitFor(auth->signIn());
    QCOMPARE(auth->state(), State::failed(message));
    QCOMPARE(m_server->requestsTo(tokenRoute).size(), 1);
    QVERIFY(m_server->requestsTo(userRoute).isEmpty());
    QVERIFY(!m_store->contains(GitHubAuth::storeService, GitHubAuth::storeAccount));
}

void TestGitHubAuth::codeReplyFailures_data()
{
    QTest::addColumn<Reply>("codeReply");
    QTest::addColumn<QString>("message");

    QTest::newRow("no verification_uri") << json(R"({"device_code":"d","user_code":"U-1","interval":5})")
                                         << noSignInCode;
    QTest::newRow("user_code a number")
        << json(R"({"device_code":"d","user_code":7,"verification_uri":"https://github.com/login/device"})")
        << noSignInCode;
    QTest::newRow("no device_code")
        << json(R"({"user_code":"U-1","verification_uri":"https://github.com/login/device"})") << noSignInCode;
    QTest::newRow("uri not a URL") << json(R"({"device_code":"d","user_code":"U-1","verification_uri":"not a url"})")
                                   << noSignInCode;
    QTest::newRow("uri not a web page")
        << json(R"({"device_code":"d","user_code":"U-1","verification_uri":"file:///etc/passwd"})") << noSignInCode;
    QTest::newRow("error reply") << json(R"({"error":"unauthorized_client"})", 401) << noSignInCode;
    QTest::newRow("array") << json("[]") << noSignInCode;
    QTest::newRow("not JSON") << json("Not Found", 404) << unreadable;
}

void TestGitHubAuth::codeReplyFailures()
{
    QFETCH(Reply, codeReply);
    QFETCH(QString, message);

    serveSuccessfulFlow();
    m_server->setReply(deviceCodeRoute, codeReply);
    const auto auth = makeAuth();
    QSignalSpy changes(auth.get(), &GitHubAuth::stateChanged);
    QCoro::waitFor(auth->signIn());
    QCOMPARE(auth->state(), State::failed(message));
    QCOMPARE(changes.size(), 1); // never waiting
    QVERIFY(m_server->requestsTo(tokenRoute).isEmpty());
}

void TestGitHubAuth::userWithoutLogin()
{
    serveSuccessfulFlow();
    m_server->setReply(userRoute, json(R"({"id":1})"));
    const auto auth = makeAuth();
    QCoro::waitFor(auth->signIn());
    QCOMPARE(auth->state(), State::signedIn(QStringLiteral("GitHub")));
    const auto token = storedToken();
    QVERIFY(token);
    QVERIFY(!token->login);

    // After a restart the token has no login to show, yet it is still handed out.
    const auto restarted = makeAuth();
    QCOMPARE(restarted->state(), State::signedOut());
    QCOMPARE(QCoro::waitFor(restarted->accessToken()), std::optional(token->access));
}

void TestGitHubAuth::userReplyUnreadable()
{
    serveSuccessfulFlow();
    m_server->setReply(userRoute, json("<html>", 502));
    const auto auth = makeAuth();
    QCoro::waitFor(auth->signIn());
    QCOMPARE(auth->state(), State::failed(unreadable));
    QVERIFY(!m_store->contains(GitHubAuth::storeService, GitHubAuth::storeAccount));
}

void TestGitHubAuth::tokenThatCannotBeKeptFailsTheSignIn()
{
    // No keyring: GitHub approved the sign-in, but the token cannot be kept, so saying "signed in"
    // would be contradicted by the next refresh.
    serveSuccessfulFlow();
    const auto auth = makeAuth();
    m_store->setReachable(false);
    QCoro::waitFor(auth->signIn());
    QCOMPARE(auth->state(),
             State::failed(QStringLiteral(
                 "Tessarine couldn’t keep your GitHub sign-in: no keyring is available on this desktop.")));
    m_store->setReachable(true);
    QVERIFY(!m_store->contains(GitHubAuth::storeService, GitHubAuth::storeAccount));
    QCOMPARE(QCoro::waitFor(auth->accessToken()), std::nullopt);
}

void TestGitHubAuth::redirectElsewhereCarriesNoCredential()
{
    // Another port is another origin: neither the access token (GET /user) nor the device code
    // (the polls) may follow a redirect there.
    FakeHttpServer elsewhere;
    elsewhere.start();
    elsewhere.setReply(userRoute, fixture(QStringLiteral("user.json")));
    elsewhere.setReply(tokenRoute, fixture(QStringLiteral("access-token.json")));
    Reply away = json("{}", 307);
    away.headers = {{"Location", elsewhere.baseUrl().toUtf8() + "user"}};
    serveSuccessfulFlow();
    m_server->setReply(userRoute, away);
    QCoro::waitFor(makeAuth()->signIn());
    QVERIFY(!m_store->contains(GitHubAuth::storeService, GitHubAuth::storeAccount));

    away.headers = {{"Location", elsewhere.baseUrl().toUtf8() + "login/oauth/access_token"}};
    m_server->setReply(tokenRoute, away);
    const auto auth = makeAuth();
    QCoro::waitFor(auth->signIn());
    QCOMPARE(auth->state().kind(), State::Kind::Failed);
    QVERIFY(elsewhere.requests().isEmpty());
}

void TestGitHubAuth::serverUnreachable()
{
    m_server->close(); // the host the configuration names
    const auto auth = makeAuth();
    QCoro::waitFor(auth->signIn());
    QCOMPARE(auth->state().kind(), State::Kind::Failed);
    QVERIFY(!auth->state().message().isEmpty());
}

void TestGitHubAuth::serverStopsAnswering()
{
    serveSuccessfulFlow();
    Reply silent = pollError("authorization_pending");
    silent.delayMs = 10'000;
    m_server->setReply(tokenRoute, silent);
    const auto auth = makeAuth();
    auth->setRequestTimeout(100ms);
    QCoro::waitFor(auth->signIn());
    QCOMPARE(auth->state(), State::failed(QStringLiteral("The request timed out.")));
}

void TestGitHubAuth::cancelDuringPollSleep()
{
    storeToken({QStringLiteral("gho_old"), {}, {}, QStringLiteral("old-login")});
    serveSuccessfulFlow();
    m_clock->holdSleeps = true;
    const auto auth = makeAuth();
    QSignalSpy sleeping(m_clock.get(), &FakeClock::sleepStarted);

    QCoro::Task<> flow = auth->signIn();
    QVERIFY(sleeping.wait());
    QCOMPARE(auth->state().kind(), State::Kind::Waiting);

    QCoro::waitFor(auth->cancel());
    QCOMPARE(auth->state(), State::signedIn(QStringLiteral("old-login")));

    // The flow wakes up later and must change nothing.
    QSignalSpy changes(auth.get(), &GitHubAuth::stateChanged);
    m_clock->release();
    QCoro::waitFor(flow);
    QVERIFY(m_server->requestsTo(tokenRoute).isEmpty());
    QCOMPARE(changes.size(), 0);
    QCOMPARE(storedToken()->access, QStringLiteral("gho_old"));
}

void TestGitHubAuth::cancelWhileReplyPending()
{
    serveSuccessfulFlow();
    Reply slow = fixture(QStringLiteral("device-code.json"));
    slow.delayMs = 100;
    m_server->setReply(deviceCodeRoute, slow);
    const auto auth = makeAuth();
    QSignalSpy changes(auth.get(), &GitHubAuth::stateChanged);

    QCoro::Task<> flow = auth->signIn();
    QCoro::waitFor(auth->cancel());
    QCoro::waitFor(flow); // ends when the late reply has come in

    QCOMPARE(m_server->requestsTo(deviceCodeRoute).size(), 1);
    QVERIFY(m_server->requestsTo(tokenRoute).isEmpty());
    QCOMPARE(changes.size(), 0);
    QCOMPARE(auth->state(), State::signedOut());
}

void TestGitHubAuth::newSignInStopsRunningFlow()
{
    serveSuccessfulFlow();
    m_server->setReplies(
        deviceCodeRoute,
        {json(R"({"device_code":"first","user_code":"ONE","verification_uri":"https://github.com/a"})"),
         json(R"({"device_code":"second","user_code":"TWO","verification_uri":"https://github.com/b"})")});
    m_clock->holdSleeps = true;
    const auto auth = makeAuth();
    QSignalSpy sleeping(m_clock.get(), &FakeClock::sleepStarted);

    QCoro::Task<> first = auth->signIn();
    QVERIFY(sleeping.wait());
    QCoro::Task<> second = auth->signIn();
    QVERIFY(sleeping.wait());
    QCOMPARE(auth->state().code(), QStringLiteral("TWO"));

    m_clock->holdSleeps = false;
    m_clock->release(); // wakes both flows
    QCoro::waitFor(first);
    QCoro::waitFor(second);

    const auto polls = m_server->requestsTo(tokenRoute);
    QCOMPARE(polls.size(), 1);
    QCOMPARE(formField(polls[0], QStringLiteral("device_code")), QStringLiteral("second"));
    QCOMPARE(auth->state(), State::signedIn(QStringLiteral("octocat")));
}

void TestGitHubAuth::signOutDuringFlow()
{
    storeToken({QStringLiteral("gho_old"), {}, {}, QStringLiteral("old-login")});
    serveSuccessfulFlow();
    m_clock->holdSleeps = true;
    const auto auth = makeAuth();
    QSignalSpy sleeping(m_clock.get(), &FakeClock::sleepStarted);
    QCoro::Task<> flow = auth->signIn();
    QVERIFY(sleeping.wait());

    QCoro::waitFor(auth->signOut());
    QCOMPARE(auth->state(), State::signedOut());
    QVERIFY(!m_store->contains(GitHubAuth::storeService, GitHubAuth::storeAccount));

    m_clock->release();
    QCoro::waitFor(flow);
    QCOMPARE(auth->state(), State::signedOut());
    QVERIFY(m_server->requestsTo(tokenRoute).isEmpty());
    QCOMPARE(QCoro::waitFor(auth->accessToken()), std::nullopt);
}

void TestGitHubAuth::destroyedDuringFlow()
{
    serveSuccessfulFlow();
    m_clock->holdSleeps = true;
    auto auth = makeAuth();
    QSignalSpy sleeping(m_clock.get(), &FakeClock::sleepStarted);
    QCoro::Task<> flow = auth->signIn();
    QVERIFY(sleeping.wait());

    auth.reset();
    m_clock->release();
    QCoro::waitFor(flow);
    QVERIFY(m_server->requestsTo(tokenRoute).isEmpty());
    QVERIFY(!m_store->contains(GitHubAuth::storeService, GitHubAuth::storeAccount));
}

void TestGitHubAuth::equalStateNotifiesNobody()
{
    const auto auth = makeAuth();
    QSignalSpy changes(auth.get(), &GitHubAuth::stateChanged);
    QCoro::waitFor(auth->cancel());
    QCoro::waitFor(auth->signOut());
    QCOMPARE(changes.size(), 0);

    m_server->setReply(deviceCodeRoute, json("{}"));
    QCoro::waitFor(auth->signIn());
    QCoro::waitFor(auth->signIn());
    QCOMPARE(changes.size(), 1);
    QCOMPARE(auth->state(), State::failed(noSignInCode));
}

void TestGitHubAuth::accessTokenExpiry_data()
{
    QTest::addColumn<bool>("hasExpiry");
    QTest::addColumn<qint64>("expiresIn"); // seconds from now
    QTest::addColumn<bool>("refreshed");

    QTest::newRow("no expiry") << false << qint64(0) << false;
    QTest::newRow("61 seconds left") << true << qint64(61) << false;
    QTest::newRow("60 seconds left") << true << qint64(60) << false;
    QTest::newRow("59 seconds left") << true << qint64(59) << true;
    QTest::newRow("expired an hour ago") << true << qint64(-3600) << true;
}

void TestGitHubAuth::accessTokenExpiry()
{
    QFETCH(bool, hasExpiry);
    QFETCH(qint64, expiresIn);
    QFETCH(bool, refreshed);

    const auto expiresAt = hasExpiry ? std::optional(m_clock->current.addSecs(expiresIn)) : std::nullopt;
    storeToken({QStringLiteral("gho_old"), QStringLiteral("ghr_old"), expiresAt, QStringLiteral("octocat")});
    m_server->setReply(tokenRoute, json(R"({"access_token":"ghu_new","refresh_token":"ghr_new","expires_in":28800})"));
    const auto auth = makeAuth();

    const std::optional<QString> access = QCoro::waitFor(auth->accessToken());
    QCOMPARE(access, std::optional(refreshed ? QStringLiteral("ghu_new") : QStringLiteral("gho_old")));
    const auto requests = m_server->requestsTo(tokenRoute);
    QCOMPARE(requests.size(), refreshed ? 1 : 0);
    if (!refreshed)
        return;
    QCOMPARE(formField(requests[0], QStringLiteral("grant_type")), QStringLiteral("refresh_token"));
    QCOMPARE(formField(requests[0], QStringLiteral("refresh_token")), QStringLiteral("ghr_old"));
    QCOMPARE(formField(requests[0], QStringLiteral("client_id")), clientId);
    QCOMPARE(storedToken()->refresh, std::optional(QStringLiteral("ghr_new")));
    QCOMPARE(storedToken()->expiresAt, std::optional(m_clock->current.addSecs(28800)));
    QCOMPARE(auth->state(), State::signedIn(QStringLiteral("octocat"))); // untouched on success
}

void TestGitHubAuth::refreshKeepsLoginAndMayDropRefreshToken()
{
    storeToken({QStringLiteral("gho_old"), QStringLiteral("ghr_old"), m_clock->current.addSecs(30),
                QStringLiteral("octocat")});
    m_server->setReply(tokenRoute, json(R"({"access_token":"ghu_new","expires_in":120})"));
    const auto auth = makeAuth();

    QCOMPARE(QCoro::waitFor(auth->accessToken()), std::optional(QStringLiteral("ghu_new")));
    const auto renewed = storedToken();
    QCOMPARE(renewed->login, std::optional(QStringLiteral("octocat")));
    QVERIFY(!renewed->refresh);

    // Without a refresh token the next expiry ends the sign-in.
    m_clock->current = m_clock->current.addSecs(100);
    QSignalSpy changes(auth.get(), &GitHubAuth::stateChanged);
    QCOMPARE(QCoro::waitFor(auth->accessToken()), std::nullopt);
    QCOMPARE(auth->state(), State::failed(signInExpired));
    QCOMPARE(changes.size(), 1);
    QVERIFY(!m_store->contains(GitHubAuth::storeService, GitHubAuth::storeAccount));
    QCOMPARE(m_server->requestsTo(tokenRoute).size(), 1);
}

void TestGitHubAuth::refreshImpossibleOrFailed_data()
{
    QTest::addColumn<bool>("hasRefreshToken");
    QTest::addColumn<bool>("hasClientID");
    QTest::addColumn<Reply>("refreshReply");
    QTest::addColumn<int>("requests");

    const Reply good = json(R"({"access_token":"ghu_new"})");
    QTest::newRow("no refresh token") << false << true << good << 0;
    QTest::newRow("no client id") << true << false << good << 0;
    QTest::newRow("refresh refused") << true << true << json(R"({"error":"bad_refresh_token"})") << 1;
    QTest::newRow("refresh not JSON") << true << true << json("oops", 500) << 1;
    QTest::newRow("access_token not a string") << true << true << json(R"({"access_token":null})") << 1;
}

void TestGitHubAuth::refreshImpossibleOrFailed()
{
    QFETCH(bool, hasRefreshToken);
    QFETCH(bool, hasClientID);
    QFETCH(Reply, refreshReply);
    QFETCH(int, requests);

    if (!hasClientID) {
        Defaults::remove(QStringLiteral("githubClientID"));
        if (GitHubAuth::clientID())
            QSKIP("this build has a GitHub App client id compiled in");
    }
    storeToken({QStringLiteral("gho_old"), hasRefreshToken ? std::optional(QStringLiteral("ghr_old")) : std::nullopt,
                m_clock->current.addSecs(10), QStringLiteral("octocat")});
    m_server->setReply(tokenRoute, refreshReply);
    const auto auth = makeAuth();

    QCOMPARE(QCoro::waitFor(auth->accessToken()), std::nullopt);
    QCOMPARE(auth->state(), State::failed(signInExpired));
    QVERIFY(!m_store->contains(GitHubAuth::storeService, GitHubAuth::storeAccount));
    QCOMPARE(m_server->requestsTo(tokenRoute).size(), requests);
}

QTEST_GUILESS_MAIN(TestGitHubAuth)
#include "TestGitHubAuth.moc"
