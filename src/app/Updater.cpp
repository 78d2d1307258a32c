/*
 * Checks a signed update manifest from a feed address and installs the release it offers by
 * replacing the running program folder. A check fetches the manifest, verifies its Ed25519
 * signature, digest format and address, then compares versions. An install repeats the signature
 * check, downloads the archive into a staging folder, matches its SHA-256, unpacks it and checks
 * the new folder's identity and signature. It then hands the swap to a detached shell script and
 * asks the program to quit. check and install run the blocking checkNow and installNow on the Qt
 * thread pool and return futures.
 */
#include "app/Updater.h"

#include "app/AppFolder.h"
#include "app/Ed25519.h"
#include "store/Sha256.h"
#include "store/ZipReader.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>

#include <charconv>
#include <memory>

#ifndef KIRIMAT_UPDATE_HOST
#define KIRIMAT_UPDATE_HOST "kirimat.example"
#endif
#ifndef KIRIMAT_UPDATE_PUBLIC_KEY
#define KIRIMAT_UPDATE_PUBLIC_KEY ""
#endif

namespace Updater {
namespace {

const QString notVerified = QStringLiteral("Güncelleme imzası doğrulanamadı; kurulmadı.");
const QString notDownloaded = QStringLiteral("Güncelleme indirilemedi.");
const QString corrupt = QStringLiteral("İndirilen dosya bozuk (SHA-256 tutmuyor); kurulmadı.");
const QString notOurs = QStringLiteral("Güncelleme paketi bu programa ait değil; kurulmadı.");
const QString badFolderSignature = QStringLiteral("Güncelleme paketinin imzası bozuk; kurulmadı.");

// A whole number as text: optional sign, decimal digits only, no overflow.
qint64 versionPart(const QString& part)
{
    // from_chars rejects a plus sign, so one leading plus is stripped, but not before a minus:
    // "+7" gives 7 while "+-7" keeps its plus and fails.
    QByteArray text = part.toUtf8();
    if (text.startsWith('+') && !text.startsWith("+-"))
        text.remove(0, 1);
    qint64 value = 0;
    const auto [end, error] = std::from_chars(text.constData(), text.constData() + text.size(), value);
    // Out-of-range values and trailing text both count as 0: "3a" and a 20-digit part each give 0.
    if (error != std::errc() || end != text.constData() + text.size())
        return 0;
    return value;
}

QList<qint64> versionParts(const QString& version)
{
    QList<qint64> parts;
    // Empty parts are dropped, so "1..2" reads as [1, 2] and compares like "1.2".
    for (const QString& part : version.split(u'.', Qt::SkipEmptyParts))
        parts.append(versionPart(part));
    return parts;
}

std::optional<QByteArray> decodeKey(const QString& text)
{
    const QByteArray raw = text.toUtf8();
    // The key must be padded standard base64; 32 bytes take 44 characters, so a length that is not
    // a multiple of 4 is refused before decoding.
    if (raw.size() % 4 != 0)
        return std::nullopt;
    auto key = QByteArray::fromBase64Encoding(raw, QByteArray::AbortOnBase64DecodingErrors);
    if (!key || key.decoded.size() != 32)
        return std::nullopt;
    return *key;
}

std::optional<QByteArray> decodeSignature(const QString& text)
{
    QByteArray raw = text.toUtf8();
    // The signature arrives as base64url without padding. Mapping '-' and '_' back and padding to
    // a multiple of 4 gives standard base64: 64 bytes are 86 characters plus two '='.
    raw.replace('-', '+').replace('_', '/');
    while (raw.size() % 4 != 0)
        raw.append('=');
    auto sig = QByteArray::fromBase64Encoding(raw, QByteArray::AbortOnBase64DecodingErrors);
    if (!sig || sig.decoded.size() != 64)
        return std::nullopt;
    return *sig;
}

bool allowedUrl(const QString& text)
{
    // StrictMode makes an address with invalid characters invalid instead of letting Qt tolerate
    // it.
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme();
    if (scheme == QLatin1String("https"))
        return true;
    // Plain http only for a server on this machine (tests, local mirrors).
    return scheme == QLatin1String("http") && url.host() == QLatin1String("127.0.0.1");
}

// Runs a local event loop until the reply is done: usable on any thread.
void waitFor(QNetworkReply* reply)
{
    // A reply that is already finished has emitted finished, so a loop entered now would never be
    // told to quit.
    if (reply->isFinished())
        return;
    QEventLoop loop;
    // The manager and reply are created on this same thread, so the nested loop delivers their
    // events here.
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
}

CheckResult failedCheck(const QString& why)
{
    CheckResult r;
    r.outcome = CheckResult::Outcome::Failed;
    // The reason is wrapped between a fixed prefix and a closing full stop.
    r.failure = QStringLiteral("Güncelleme denetlenemedi: ") + why + u'.';
    return r;
}

// Downloads `url` into the new file `target`; refuses more than `cap` bytes.
void download(const QUrl& url, const QString& target, qint64 cap)
{
    QFile out(target);
    // NewOnly fails when the file already exists, so a download never writes over an earlier file.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw AppError(QStringLiteral("\"%1\" yazılamadı: %2").arg(target, out.errorString()));

    QNetworkAccessManager network;
    QNetworkRequest request(url);
    // Qt waits for ever by default; give up after a minute without data.
    request.setTransferTimeout(60000);
    std::unique_ptr<QNetworkReply> reply(network.get(request));
    bool tooLarge = false;
    bool writeFailed = false;
    // Sets its flag and aborts at most once; the abort finishes the reply, which ends the wait
    // below.
    auto abortIf = [&](bool& flag, bool condition) {
        if (condition && !flag) {
            flag = true;
            reply->abort();
        }
    };
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, [&] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        // A declared Content-Length above cap stops the transfer before any body arrives; without
        // the header the size is checked chunk by chunk instead.
        abortIf(tooLarge, length.isValid() && length.toLongLong() > cap);
    });
    QObject::connect(reply.get(), &QNetworkReply::readyRead, [&] {
        if (tooLarge || writeFailed)
            return;
        const QByteArray chunk = reply->readAll();
        // Counts bytes already written plus this chunk: with a cap of 100 and 90 written, a
        // 20-byte chunk aborts and is not written.
        abortIf(tooLarge, out.size() + chunk.size() > cap);
        if (!tooLarge)
            abortIf(writeFailed, out.write(chunk) != chunk.size());
    });
    waitFor(reply.get());

    // An abort from either flag also leaves a cancelled reply, so the flags are tested before the
    // status and error to give the matching message.
    if (tooLarge)
        throw AppError(notDownloaded);
    if (writeFailed || !out.flush())
        throw AppError(QStringLiteral("\"%1\" yazılamadı: %2").arg(target, out.errorString()));
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // No status means no HTTP response arrived at all, so the network error text is reported.
    if (!status.isValid())
        throw AppError(reply->errorString());
    if (status.toInt() != 200)
        throw AppError(notDownloaded);
    // A 200 reply can still break off after its headers, for example on the transfer timeout; that
    // failure surfaces here.
    if (reply->error() != QNetworkReply::NoError)
        throw AppError(reply->errorString());
}

// The staging folder of one installation, removed on the way out unless
// the replacement or the operator still needs what it holds.
class Staging {
public:
    explicit Staging(QString path)
        : m_path(std::move(path))
    {
    }
    // Any exception thrown before keep() unwinds through here and deletes the folder, with the
    // download and the unpacked copy in it.
    ~Staging()
    {
        if (!m_kept)
            QDir(m_path).removeRecursively();
    }
    Staging(const Staging&) = delete;
    Staging& operator=(const Staging&) = delete;

    QString filePath(const QString& name) const { return QDir(m_path).filePath(name); }
    // Called when the folder must outlive this object: for the operator's manual move, or for the
    // swap script that moves files out of it.
    void keep() { m_kept = true; }

private:
    QString m_path;
    bool m_kept = false;
};

QString stagingFolder(const QString& besides)
{
    // Beside the installation the swap is a rename within one file system;
    // when that folder is closed to us the new version waits in the
    // temporary folder for the operator to move it.
    const QString base = QFileInfo(besides).isWritable() ? besides : QDir::tempPath();
    // A random upper-case UUID makes each staging name new, and mkdir fails rather than reuse a
    // folder that already exists.
    const QString path = QDir(base).filePath(
        QStringLiteral("krm-guncelleme-")
        + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
    // Read, write and search rights go to the owner only.
    if (!QDir().mkdir(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        throw AppError(QStringLiteral("\"%1\" klasörü oluşturulamadı.").arg(path));
    return path;
}

// The first ".app" folder of the unpacked archive, when it is this program
// at `version`.
QString newProgram(const QString& unpacked, const QString& installation, const QString& version)
{
    // Sorted by name, with hidden and system entries included, so which .app comes first is fixed
    // for a given archive.
    const QFileInfoList entries = QDir(unpacked).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        if (entry.suffix() != QLatin1String("app"))
            continue;
        // The first .app entry decides: if it is a file or a symlink, the search ends with notOurs
        // and later entries are never tried.
        if (!entry.isDir() || entry.isSymLink())
            break;
        const auto info = AppFolder::readInfo(entry.filePath());
        const auto running = AppFolder::readInfo(installation);
        const std::optional<QString> runningId = running ? running->identifier : std::nullopt;
        // The version is compared as text with the manifest's, so "1.2" and "1.2.0" do not match
        // here even though isNewer treats them as equal.
        if (!info || info->identifier != runningId || info->version != version)
            break;
        return entry.filePath();
    }
    throw AppError(notOurs);
}

} // namespace

QString publicKey()
{
    return QStringLiteral(KIRIMAT_UPDATE_PUBLIC_KEY);
}

QUrl defaultFeed()
{
    // The host comes from a build definition; adjacent string literals join into one address.
    return QUrl(QStringLiteral("https://" KIRIMAT_UPDATE_HOST "/kirimat/surum.json"));
}

QUrl feed()
{
    // A stored updateURL replaces the default feed. It is returned even when it is invalid, and
    // checkNow then reports it.
    const QSettings settings(QStringLiteral("Kirimat"), QStringLiteral("Kirimat"));
    const QVariant custom = settings.value(QStringLiteral("updateURL"));
    if (!custom.isValid())
        return defaultFeed();
    return QUrl(custom.toString(), QUrl::StrictMode);
}

bool isNewer(const QString& a, const QString& than)
{
    const QList<qint64> x = versionParts(a);
    const QList<qint64> y = versionParts(than);
    // Missing parts count as 0 and the first difference decides: "1.10" against "1.9" is newer,
    // "1.2" against "1.2.0" is not.
    for (qsizetype i = 0; i < std::max(x.size(), y.size()); ++i) {
        const qint64 p = i < x.size() ? x[i] : 0;
        const qint64 q = i < y.size() ? y[i] : 0;
        if (p != q)
            return p > q;
    }
    return false;
}

bool verify(const UpdateInfo& info, const QString& publicKey)
{
    // Only 64 lower-case hex digits pass, because installNow compares the archive digest with this
    // text exactly.
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
    // Each format and address check runs before the signature itself, and any one failing rejects
    // the manifest.
    const auto key = decodeKey(publicKey);
    if (!key)
        return false;
    const auto sig = decodeSignature(info.sig);
    if (!sig)
        return false;
    if (!hex.match(info.sha256).hasMatch())
        return false;
    if (!allowedUrl(info.url))
        return false;
    return Ed25519::verify(*key, info.signedMessage(), *sig);
}

CheckResult checkNow(const QUrl& feed, const QString& currentVersion, const QString& publicKey)
{
    // A relative address has no server to fetch from, so it is refused before any request.
    if (!feed.isValid() || feed.isRelative())
        return failedCheck(QStringLiteral("adres geçersiz (%1)").arg(feed.toString()));

    QNetworkAccessManager network;
    QNetworkRequest request(feed);
    // An 8-second transfer timeout stops a silent server from blocking the check, and
    // AlwaysNetwork skips any cached copy of the manifest.
    request.setTransferTimeout(8000);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Kirimat/") + currentVersion);
    std::unique_ptr<QNetworkReply> reply(network.get(request));
    waitFor(reply.get());

    // Same order as in download: first no response at all, then a non-200 code, then a failure
    // after the headers.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return failedCheck(QStringLiteral("sunucuya ulaşılamadı (%1)").arg(reply->errorString()));
    if (status.toInt() != 200)
        return failedCheck(QStringLiteral("sunucu HTTP %1 yanıtı verdi").arg(status.toInt()));
    if (reply->error() != QNetworkReply::NoError)
        return failedCheck(QStringLiteral("sunucuya ulaşılamadı (%1)").arg(reply->errorString()));

    UpdateInfo info;
    try {
        const QJsonDocument doc = QJsonDocument::fromJson(reply->readAll());
        // Invalid JSON yields a null document, which is not an object, so it is reported the same
        // way as a missing key.
        if (!doc.isObject())
            return failedCheck(QStringLiteral("sürüm bilgisi okunamadı"));
        info = UpdateInfo::fromJson(doc.object());
    } catch (const JsonError&) {
        return failedCheck(QStringLiteral("sürüm bilgisi okunamadı"));
    }
    // Only a verified manifest is compared or returned, so an unsigned offer never reaches the
    // caller.
    if (!verify(info, publicKey))
        return failedCheck(QStringLiteral("sürüm bilgisinin imzası doğrulanamadı"));

    CheckResult r;
    // Equal or older versions are Current; only a strictly newer one carries the manifest in
    // update.
    if (isNewer(info.version, currentVersion)) {
        r.outcome = CheckResult::Outcome::Newer;
        r.update = info;
    } else {
        r.outcome = CheckResult::Outcome::Current;
    }
    return r;
}

QFuture<CheckResult> check(const QUrl& feed, const QString& currentVersion, const QString& publicKey)
{
    // Arguments are captured by value because the task runs on a pool thread after this function
    // returns.
    return QtConcurrent::run(
        [feed, currentVersion, publicKey] { return checkNow(feed, currentVersion, publicKey); });
}

PrintingRefusal::PrintingRefusal()
    : AppError(QStringLiteral("Güncellemeyi baskı bitince yapın; yarım kalan iş tekrar "
                              "gönderilmez ama takip kesilir."))
{
}

void refuseWhilePrinting(bool printing)
{
    if (printing)
        throw PrintingRefusal();
}

InstallOptions InstallOptions::runningProgram()
{
    InstallOptions o;
    // Walks up from the executable's folder to the first ancestor whose name ends in .app. If
    // there is none, installation stays empty and installNow refuses.
    QDir dir(QCoreApplication::applicationDirPath());
    do {
        if (dir.dirName().endsWith(QLatin1String(".app"))) {
            o.installation = dir.absolutePath();
            // Kept relative to the installation so the swap script can run it as $2/$5 once the
            // new folder is in place.
            o.executable = dir.relativeFilePath(QCoreApplication::applicationFilePath());
            break;
        }
    } while (dir.cdUp());
    // The swap script waits for this process to end before it moves any folder.
    o.waitPid = QCoreApplication::applicationPid();
    o.quit = [] {
        // Queued to qApp's thread because installNow runs on a pool thread.
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    };
    o.reveal = [](const QString& folder) {
        const QUrl parent = QUrl::fromLocalFile(QFileInfo(folder).absolutePath());
        // Opens the folder holding the new version, also queued to the main thread.
        QMetaObject::invokeMethod(qApp, [parent] { QDesktopServices::openUrl(parent); },
                                  Qt::QueuedConnection);
    };
    return o;
}

// kill -0 only tests that the process exists, and a pid of 0 or less skips the wait. mv -T keeps a
// move from landing inside an existing folder of the same name. A failed move of the new version
// puts the old one back, and the last line starts whatever is then at the installation.
QString replaceScript()
{
    // $1 process to outlive, $2 installation, $3 where the old one goes,
    // $4 the new one, $5 program inside the installation.
    return QStringLiteral(
        "while [ \"$1\" -gt 0 ] && kill -0 \"$1\" 2>/dev/null; do sleep 0.3; done\n"
        "if mv -T -- \"$2\" \"$3\"; then\n"
        "  mv -T -- \"$4\" \"$2\" || mv -T -- \"$3\" \"$2\"\n"
        "fi\n"
        "exec \"$2/$5\"\n");
}

void installNow(const UpdateInfo& info, bool printing, const InstallOptions& options,
                const Progress& progress)
{
    // The refusal comes first, so nothing is downloaded or staged while a job prints.
    refuseWhilePrinting(printing);
    auto report = [&](const QString& text) {
        if (progress)
            progress(text);
    };
    // installNow accepts any UpdateInfo, so the manifest is verified here as well, not only in
    // checkNow.
    if (!verify(info, options.publicKey))
        throw AppError(notVerified);
    if (options.installation.isEmpty())
        throw AppError(QStringLiteral("Program bir uygulama klasöründen çalışmıyor; güncelleme kurulamaz."));

    // holder is the folder containing the installation; when it is writable, both the staging
    // folder and the swap's renames happen inside it.
    const QString current = QFileInfo(options.installation).absoluteFilePath();
    const QString holder = QFileInfo(current).absolutePath();

    report(QStringLiteral("İndiriliyor…"));
    Staging staging(stagingFolder(holder));
    const QString archive = staging.filePath(QStringLiteral("guncelleme.zip"));
    // maxDownload caps the archive; any byte past it aborts the transfer.
    download(QUrl(info.url, QUrl::StrictMode), archive, options.maxDownload);

    report(QStringLiteral("Doğrulanıyor…"));
    const auto digest = sha256File(archive);
    // A missing digest, as for a file that cannot be read, counts as a mismatch.
    if (!digest || *digest != info.sha256)
        throw AppError(corrupt);

    const QString unpacked = staging.filePath(QStringLiteral("acik"));
    try {
        // unpackLimits bound what extraction may produce; any extraction error is rethrown with a
        // common prefix.
        ZipReader::extract(archive, unpacked, options.unpackLimits);
    } catch (const AppError& e) {
        throw AppError(QStringLiteral("Güncelleme açılamadı: ") + e.message());
    }
    const QString fresh = newProgram(unpacked, current, info.version);
    // The dereference holds because verify above has already decoded this same key and would have
    // failed otherwise.
    if (!AppFolder::verify(fresh, *decodeKey(options.publicKey)))
        throw AppError(badFolderSignature);
    // Linux keeps no quarantine mark on downloads: nothing to clear.

    if (!QFileInfo(holder).isWritable()) {
        // The verified new version stays for the operator to move; the
        // download is of no further use.
        QFile::remove(archive);
        // Keeping the folder leaves the verified program for the operator; without it the throw
        // below would delete it.
        staging.keep();
        if (options.reveal)
            options.reveal(fresh);
        throw AppError(holder + QStringLiteral(" klasörüne yazma izni yok. Açılan dosya yöneticisi "
                                               "penceresindeki yeni sürümü uygulama klasörüne sürükleyin."));
    }

    report(QStringLiteral("Kuruluyor…"));
    QProcess script;
    script.setProgram(QStringLiteral("/bin/sh"));
    // With sh -c the word after the script becomes $0, so the pid, installation, old-version
    // target, new folder and executable arrive as $1 to $5.
    script.setArguments({QStringLiteral("-c"), replaceScript(), QStringLiteral("kirimat-guncelleme"),
                         QString::number(options.waitPid), current,
                         staging.filePath(QStringLiteral("eski-surum.app")), fresh,
                         options.executable});
    // A root working directory and null standard streams leave the detached shell tied to neither
    // this process's streams nor the folders it moves.
    script.setWorkingDirectory(QStringLiteral("/"));
    script.setStandardInputFile(QProcess::nullDevice());
    script.setStandardOutputFile(QProcess::nullDevice());
    script.setStandardErrorFile(QProcess::nullDevice());
    // startDetached lets the script outlive this process, which it must, since it waits for this
    // pid to end.
    if (!script.startDetached())
        throw AppError(QStringLiteral("/bin/sh başlatılamadı: ") + script.errorString());
    // The replacement moves the new version out of it and the old one in.
    staging.keep();

    // Quitting ends the script's wait; without a quit callback the swap waits until the program
    // exits some other way.
    if (options.quit)
        options.quit();
}

QFuture<void> install(const UpdateInfo& info, bool printing, const InstallOptions& options,
                      const Progress& progress)
{
    // Failures are turned into InstallFailure, so the future carries a title, a message and a
    // flag.
    return QtConcurrent::run([info, printing, options, progress] {
        try {
            installNow(info, printing, options, progress);
        } catch (const PrintingRefusal& e) {
            // PrintingRefusal is caught before std::exception, so it keeps its own title and is
            // the only case with the flag set.
            throw InstallFailure(PrintingRefusal::title(), e.message(), true);
        } catch (const std::exception& e) {
            // Every other failure, including network, file and signature errors, gets one general
            // title and the exception's errorText.
            throw InstallFailure(QStringLiteral("Güncelleme kurulamadı"), errorText(e), false);
        }
    });
}

} // namespace Updater
