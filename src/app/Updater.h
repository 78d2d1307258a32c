#pragma once

#include "app/UpdateInfo.h"
#include "model/AppError.h"
#include "store/ZipReader.h"

#include <QException>
#include <QFuture>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

// The self-updater: finds and verifies the maker's signed update manifest and
// installs a newer application folder in place of the running one.
namespace Updater {

// Build settings of the deployment.
QString publicKey();  // standard base64 of the raw 32-byte Ed25519 key
QUrl defaultFeed();   // https://<host>/kirimat/surum.json

// The manifest address in force: the user default "updateURL" when present
// (any text, so it may not be a valid address), else defaultFeed(). Read anew
// on every call.
QUrl feed();

// True when version `a` is strictly newer than `b`: dot-separated decimal
// parts compared in order, empty parts dropped, anything else and missing
// parts counting as 0.
bool isNewer(const QString& a, const QString& than);

// True when the key is standard base64 of 32 bytes, `sig` base64url (padding
// optional) of 64 bytes, `sha256` 64 lower-case hex digits, `url` an https
// address (or http(s) on the host 127.0.0.1) and the signature valid for
// info.signedMessage() under the key. Pure; safe on any thread.
bool verify(const UpdateInfo& info, const QString& publicKey = Updater::publicKey());

// What a check found. A check that could not tell (unreachable server, not
// HTTP 200, unreadable or badly signed manifest) is a failure, never "up to date".
struct CheckResult {
    enum class Outcome { Newer, Current, Failed };
    Outcome outcome = Outcome::Failed;
    std::optional<UpdateInfo> update;  // the verified newer release, with Newer
    QString failure;                   // why it failed, with Failed: "Güncelleme denetlenemedi: …"

    bool operator==(const CheckResult&) const = default;
};

// Fetches `feed` (8 s time-out, never from a cache, User-Agent
// "Kirimat/<currentVersion>"), reads and verifies the manifest and compares
// it with `currentVersion`. Blocks the calling thread (any thread) and never throws.
CheckResult checkNow(const QUrl& feed, const QString& currentVersion,
                     const QString& publicKey = Updater::publicKey());
// checkNow on a worker thread.
QFuture<CheckResult> check(const QUrl& feed = Updater::feed(),
                           const QString& currentVersion = QStringLiteral(KIRIMAT_VERSION),
                           const QString& publicKey = Updater::publicKey());

// The refusal while an order is rendering or submitted: an alert with its own
// title, after which the queue keeps running.
class PrintingRefusal : public AppError {
public:
    PrintingRefusal();
    static QString title() { return QStringLiteral("Şu an baskı sürüyor"); }
};

// Throws PrintingRefusal when `printing`.
void refuseWhilePrinting(bool printing);

// Where and how an installation replaces the running program.
struct InstallOptions {
    QString installation;       // the running application folder ("…/Kirimat.app")
    QString executable;         // program to start after the swap, relative to installation
    QString publicKey = Updater::publicKey();
    qint64 maxDownload = qint64(1) << 30;  // bytes
    // What the downloaded archive may unpack to.
    ZipReader::Limits unpackLimits{.maxTotal = qint64(4) << 30, .maxEntry = qint64(1) << 30,
                                   .maxEntries = 100'000};
    qint64 waitPid = 0;         // the replacement waits until this process is gone
    // Asks the application to quit once the replacement is under way.
    std::function<void()> quit;
    // Shows the new application folder in the file manager (installation
    // folder not writable: the operator drags it into place).
    std::function<void(const QString& newFolder)> reveal;

    // The running program: the nearest folder above the executable whose name
    // ends in ".app" (empty installation when there is none), this process,
    // the application's quit slot and the desktop's file manager.
    static InstallOptions runningProgram();
};

// Texts the installation reports as it goes ("İndiriliyor…", …), on the
// installing thread.
using Progress = std::function<void(const QString&)>;

// Downloads, verifies and unpacks the release of `info`, checks that it is
// this program at the announced version and that its signed file list holds,
// then starts a detached /bin/sh that waits for options.waitPid to end, swaps
// the folders by renaming (the old one stays in the staging folder as
// "eski-surum.app", and is put back when the swap fails) and starts the
// program; finally calls options.quit. Blocks the calling thread; each
// failure throws AppError (PrintingRefusal when `printing`), leaves the
// installation untouched and removes the staging folder, except the unpacked
// new version that waits there when the installation's folder is not writable.
void installNow(const UpdateInfo& info, bool printing, const InstallOptions& options,
                const Progress& progress = {});

// installNow on a worker thread; a failure reaches the future as InstallFailure.
class InstallFailure : public QException {
public:
    InstallFailure(QString title, QString message, bool refused)
        : m_title(std::move(title)), m_message(std::move(message)), m_refused(refused) {}
    const QString& title() const { return m_title; }      // the alert's title
    const QString& message() const { return m_message; }  // the alert's text
    bool refused() const { return m_refused; }            // printing: the queue keeps running
    void raise() const override { throw *this; }
    InstallFailure* clone() const override { return new InstallFailure(*this); }

private:
    QString m_title;
    QString m_message;
    bool m_refused;
};
QFuture<void> install(const UpdateInfo& info, bool printing, const InstallOptions& options,
                      const Progress& progress = {});

// The replacement script, run as `/bin/sh -c <script> <name> PID CUR OLD NEW EXE`;
// every path reaches it as an argument, never as part of its text.
QString replaceScript();

} // namespace Updater
