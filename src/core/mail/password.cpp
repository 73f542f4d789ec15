/*
 * Finds the password of a mail login by trying, in turn, KIWO_SMTP_PASSWORD, a cache kept for the
 * life of the process, the desktop keyring, and last the caller's question. A value from the
 * keyring or from the user is cached, and a typed one is also written to the keyring. Without
 * KIWO_HAVE_KEYCHAIN the keyring functions do nothing and report no password. forgetPassword
 * clears the cache and the keyring entry under the same key.
 */
#include "core/mail/password.h"

#include <QEventLoop>
#include <QHash>
#include <QTimer>

#ifdef KIWO_HAVE_KEYCHAIN
#include <qt6keychain/keychain.h>
#endif

namespace mail {

namespace {

// How long a keyring may take to answer before the program asks instead.
constexpr int kKeyringWaitMs = 5000;
const QString kService = QStringLiteral("kiwo");

QString accountKey(const ServerSettings& server) {
    return QStringLiteral("smtp:%1@%2").arg(server.user, server.host);
}

QHash<QString, QString>& passwordsOfThisRun() {
    // A function-local static, created on first use and shared by every call in this process.
    static QHash<QString, QString> passwords;
    return passwords;
}

#ifdef KIWO_HAVE_KEYCHAIN
// Runs a keyring job to its end; false when it failed or took too long (no keyring running).
bool finish(QKeychain::Job& job) {
    QEventLoop loop;
    // The timer belongs to the loop and goes away with it; when it fires first, done stays false.
    QTimer::singleShot(kKeyringWaitMs, &loop, &QEventLoop::quit);
    bool done = false;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        done = true;
        loop.quit();
    });
    // The job lives on the caller's stack, so it must not delete itself.
    job.setAutoDelete(false);
    job.start();
    // A job that already finished during start() needs no loop.
    if (!done) {
        loop.exec();
    }
    return done && job.error() == QKeychain::NoError;
}

std::optional<QString> fromKeyring(const QString& key) {
    QKeychain::ReadPasswordJob job(kService);
    job.setKey(key);
    if (!finish(job)) {
        return std::nullopt;
    }
    return job.textData();
}

void toKeyring(const QString& key, const QString& password) {
    QKeychain::WritePasswordJob job(kService);
    job.setKey(key);
    job.setTextData(password);
    finish(job);
}

void removeFromKeyring(const QString& key) {
    QKeychain::DeletePasswordJob job(kService);
    job.setKey(key);
    finish(job);
}
#else
std::optional<QString> fromKeyring(const QString&) {
    return std::nullopt;
}
void toKeyring(const QString&, const QString&) {
}
void removeFromKeyring(const QString&) {
}
#endif

} // namespace

std::optional<QString> password(const ServerSettings& server, const PasswordQuestion& ask) {
    // A variable that is set but empty still wins and yields an empty password.
    if (qEnvironmentVariableIsSet("KIWO_SMTP_PASSWORD")) {
        return qEnvironmentVariable("KIWO_SMTP_PASSWORD");
    }
    const QString key = accountKey(server);
    if (const auto known = passwordsOfThisRun().constFind(key);
        known != passwordsOfThisRun().cend()) {
        return *known;
    }
    if (std::optional<QString> stored = fromKeyring(key)) {
        passwordsOfThisRun().insert(key, *stored);
        return stored;
    }
    if (!ask) {
        return std::nullopt;
    }
    // When the question is cancelled, nothing is cached or stored, so the next call asks again.
    std::optional<QString> typed = ask(server.user, server.host);
    if (typed) {
        passwordsOfThisRun().insert(key, *typed);
        // The outcome of the keyring write is not checked; the run's cache already holds the
        // password.
        toKeyring(key, *typed);
    }
    return typed;
}

void forgetPassword(const ServerSettings& server) {
    const QString key = accountKey(server);
    passwordsOfThisRun().remove(key);
    removeFromKeyring(key);
}

bool hasKeyring() {
#ifdef KIWO_HAVE_KEYCHAIN
    return true;
#else
    return false;
#endif
}

} // namespace mail
