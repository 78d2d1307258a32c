#include "UpdateFixtures.h"

#include "app/Updater.h"
#include "model/Json.h"
#include "model/Shell.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <unistd.h>

using namespace fixtures;
using Outcome = Updater::CheckResult::Outcome;

namespace {

// The padded base64 form of the update key, as checkNow, verify and InstallOptions take it.
const QString testKey = updateKey().publicText();
// This address only appears inside signed manifests for the parsing and check tests; the install
// tests publish their archives at the server's own address instead.
const QString archiveUrl = QStringLiteral("https://guncelleme.example/kirimat/Kirimat-1.2.2.zip");

// ---- versions ------------------------------------------------------------

TEST(UpdaterIsNewer, ComparesNumberByNumber)
{
    // Parts compare as numbers, so 1.10 beats 1.9 because 10 > 9. A missing part does not make a
    // version newer (1.2 and 1.2.0 tie), but an extra non-zero part does (1.2.1 beats 1.2). A
    // letter, an empty part or a 20-digit part is never newer, an empty older version is beaten by
    // 0.0.1, and "+2" counts as newer than 1.
    struct {
        const char* a;
        const char* b;
        bool newer;
    } cases[] = {
        {"1.10", "1.9", true},      {"1.9", "1.10", false},   {"1.2", "1.2.0", false},
        {"1.2.0", "1.2", false},    {"2.0", "1.9.9", true},   {"1.x", "1.0", false},
        {"1..2", "1.2", false},     {"1.2", "1..2", false},   {"1.10.0", "1.9.3", true},
        {"1.0.0", "1.0.0", false},  {"1.0.1", "1.0", true},   {"1.0", "1.0.1", false},
        {"1.2.1", "1.2", true},     {"", "0", false},         {"0.0.1", "", true},
        {"1.-1", "1.0", false},     {"1.+2", "1.1", true},    {"99999999999999999999", "1", false},
        {"10", "9", true},          {"1.2.3.4", "1.2.3", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Updater::isNewer(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.newer)
            << c.a << " vs " << c.b;
    }
}

// ---- manifests -------------------------------------------------------------

TEST(UpdateInfo, EveryKeyRequiredAsTextOthersIgnored)
{
    const UpdateInfo info = signedInfo(QStringLiteral("1.2.2"), archiveUrl, sha256("x"));
    const QJsonObject good = info.toJson();
    // toJson writes exactly these five keys; QJsonObject::keys comes back sorted, hence the
    // alphabetical order.
    EXPECT_EQ(good.keys(), (QStringList{"notes", "sha256", "sig", "url", "version"}));
    // Round trip through compact text must give back an equal record, signature included.
    EXPECT_EQ(UpdateInfo::fromJson(Json::parseObject(Json::compact(good))), info);

    QJsonObject extra = good;
    // Unknown keys are ignored both by parsing and by the signature check.
    extra[QStringLiteral("channel")] = QStringLiteral("beta");
    EXPECT_EQ(UpdateInfo::fromJson(extra), info);
    EXPECT_TRUE(Updater::verify(UpdateInfo::fromJson(extra), testKey));

    // Each of the five keys, notes and sig included, must be present and must be a string:
    // removing it or setting it to the number 1 throws JsonError.
    for (const QString& key : good.keys()) {
        QJsonObject missing = good;
        missing.remove(key);
        EXPECT_THROW(UpdateInfo::fromJson(missing), JsonError) << qPrintable(key);
        QJsonObject number = good;
        number[key] = 1;
        EXPECT_THROW(UpdateInfo::fromJson(number), JsonError) << qPrintable(key);
    }
}

TEST(UpdaterVerify, Table)
{
    const UpdateInfo good = signedInfo(QStringLiteral("1.2.2"), archiveUrl, sha256("x"));
    // Decodes the unpadded base64url signature back to its 64 raw bytes for the length and
    // bit-flip cases.
    const QByteArray sig = QByteArray::fromBase64(good.sig.toLatin1(), QByteArray::Base64UrlEncoding);
    ASSERT_EQ(sig.size(), 64);
    auto withSig = [&](const QString& s) {
        UpdateInfo u = good;
        u.sig = s;
        return u;
    };
    // The pointer to member lets one helper change any string field while keeping the old
    // signature.
    auto changed = [&](QString UpdateInfo::*field, const QString& value) {
        UpdateInfo u = good;
        u.*field = value;
        return u;
    };
    auto flippedSig = [&](int bit) {
        QByteArray s = sig;
        // Bit n is bit n%8 of byte n/8: 300 flips bit 4 of byte 37, and 511 flips the top bit of
        // byte 63.
        s[bit / 8] = char(s[bit / 8] ^ (1 << (bit % 8)));
        return withSig(b64url(s));
    };
    // Well-formed base64, but of only 31 key bytes, so the key length is wrong.
    const QString keyBytes31 = QString::fromLatin1(updateKey().publicRaw().left(31).toBase64());
    // Drops the single '=' of the 44-character key; the table expects verify to refuse the
    // unpadded form.
    const QString unpaddedKey = QString(testKey).remove(u'=');

    struct {
        const char* what;
        UpdateInfo info;
        QString key;
        bool ok;
    } cases[] = {
        {"signed https manifest", good, testKey, true},
        {"signature with its padding", withSig(b64url(sig, true)), testKey, true},
        {"http on 127.0.0.1", signedInfo("1.2.2", "http://127.0.0.1:8080/k.zip", sha256("x")), testKey, true},
        {"https on 127.0.0.1", signedInfo("1.2.2", "https://127.0.0.1/k.zip", sha256("x")), testKey, true},
        {"signature of 63 bytes", withSig(b64url(sig.left(63))), testKey, false},
        {"signature of 65 bytes", withSig(b64url(sig + 'x')), testKey, false},
        {"signature not base64url", withSig(good.sig.left(80) + "!*!*!*"), testKey, false},
        {"upper-case digest", signedInfo("1.2.2", archiveUrl, sha256("x").toUpper()), testKey, false},
        {"short digest", signedInfo("1.2.2", archiveUrl, sha256("x").left(63)), testKey, false},
        {"http on a public host", signedInfo("1.2.2", "http://guncelleme.example/k.zip", sha256("x")), testKey, false},
        {"ftp on 127.0.0.1", signedInfo("1.2.2", "ftp://127.0.0.1/k.zip", sha256("x")), testKey, false},
        {"file on 127.0.0.1", signedInfo("1.2.2", "file://127.0.0.1/tmp/k.zip", sha256("x")), testKey, false},
        {"http on localhost", signedInfo("1.2.2", "http://localhost/k.zip", sha256("x")), testKey, false},
        {"not an address", signedInfo("1.2.2", "https://bad host/k zip", sha256("x")), testKey, false},
        {"address changed", changed(&UpdateInfo::url, "https://baska.example/x.zip"), testKey, false},
        {"version changed", changed(&UpdateInfo::version, "1.2.3"), testKey, false},
        {"digest changed", changed(&UpdateInfo::sha256, sha256("y")), testKey, false},
        {"notes changed (not signed)", changed(&UpdateInfo::notes, "başka"), testKey, true},
        {"first signature bit", flippedSig(0), testKey, false},
        {"middle signature bit", flippedSig(300), testKey, false},
        {"last signature bit", flippedSig(511), testKey, false},
        {"signed with another key", signedInfo("1.2.2", archiveUrl, sha256("x"), otherKey()), testKey, false},
        {"checked with another key", good, otherKey().publicText(), false},
        {"key not base64", good, QStringLiteral("bu anahtar değil!"), false},
        {"key of 31 bytes", good, keyBytes31, false},
        {"key without its padding", good, unpaddedKey, false},
        {"empty key", good, QString(), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Updater::verify(c.info, c.key), c.ok) << c.what;
}

TEST(UpdaterVerify, BuildSettings)
{
    // Only the default feed's scheme and path are pinned; the host just has to be non-empty.
    EXPECT_EQ(Updater::defaultFeed().scheme(), QStringLiteral("https"));
    EXPECT_EQ(Updater::defaultFeed().path(), QStringLiteral("/kirimat/surum.json"));
    EXPECT_FALSE(Updater::defaultFeed().host().isEmpty());
    // Signed with a key that is not the deployment's.
    EXPECT_FALSE(Updater::verify(signedInfo("9.9.9", archiveUrl, sha256("x"), otherKey())));
}

// ---- checking ----------------------------------------------------------

QByteArray manifestBody(const UpdateInfo& u) { return Json::compact(u.toJson()); }

TEST(UpdaterCheck, OnlyAVerifiedNewerManifestIsAnUpdate)
{
    LoopbackServer server;
    const UpdateInfo newer = signedInfo("1.2.0", archiveUrl, sha256("x"));
    // The notes key is required like the others, so this body must read as unreadable, not as
    // unsigned.
    QJsonObject noNotes = newer.toJson();
    noNotes.remove(QStringLiteral("notes"));
    // The routes cover a newer, equal and older version, an error status carrying a valid body, a
    // non-JSON page, a body missing a key, a foreign signature, and an http archive on a public
    // host. /404 has no route and gets the server's default 404.
    server.route("/yeni", {200, manifestBody(newer)});
    server.route("/ayni", {200, manifestBody(signedInfo("1.0.0", archiveUrl, sha256("x")))});
    server.route("/eski", {200, manifestBody(signedInfo("0.9.9", archiveUrl, sha256("x")))});
    server.route("/500", {500, manifestBody(newer)});
    server.route("/bozuk", {200, "<html>bakımdayız</html>"});
    server.route("/notsuz", {200, Json::compact(noNotes)});
    server.route("/yabanci", {200, manifestBody(signedInfo("1.2.0", archiveUrl, sha256("x"), otherKey()))});
    // This one is signed with the right key, but its archive address breaks the URL rule, so it
    // fails with the same message as a bad signature.
    server.route("/http", {200, manifestBody(signedInfo("1.2.0", "http://guncelleme.example/k.zip", sha256("x")))});

    const QString unreadable = QStringLiteral("Güncelleme denetlenemedi: sürüm bilgisi okunamadı.");
    const QString unsigned_ = QStringLiteral("Güncelleme denetlenemedi: sürüm bilgisinin imzası doğrulanamadı.");
    struct {
        const char* path;
        Outcome outcome;
        QString failure;
    } cases[] = {
        {"/yeni", Outcome::Newer, {}},
        {"/ayni", Outcome::Current, {}},
        {"/eski", Outcome::Current, {}},
        {"/404", Outcome::Failed, QStringLiteral("Güncelleme denetlenemedi: sunucu HTTP 404 yanıtı verdi.")},
        {"/500", Outcome::Failed, QStringLiteral("Güncelleme denetlenemedi: sunucu HTTP 500 yanıtı verdi.")},
        {"/bozuk", Outcome::Failed, unreadable},
        {"/notsuz", Outcome::Failed, unreadable},
        {"/yabanci", Outcome::Failed, unsigned_},
        {"/http", Outcome::Failed, unsigned_},
    };
    for (const auto& c : cases) {
        // The running version is 1.0.0 in every case, so "1.2.0" is newer and both "1.0.0" and
        // "0.9.9" count as current.
        const auto r = Updater::checkNow(server.url(QString::fromUtf8(c.path)), "1.0.0", testKey);
        EXPECT_EQ(r.outcome, c.outcome) << c.path;
        EXPECT_EQ(r.failure, c.failure) << c.path;
        // An update is returned only when the outcome is Newer.
        EXPECT_EQ(r.update.has_value(), c.outcome == Outcome::Newer) << c.path;
    }
    EXPECT_EQ(Updater::checkNow(server.url("/yeni"), "1.0.0", testKey).update, newer);
    // A manifest of the version already running is Current, not Newer.
    EXPECT_EQ(Updater::checkNow(server.url("/yeni"), "1.2.0", testKey).outcome, Outcome::Current);

    // Every logged request, from all the checks above, must carry the program's User-Agent; either
    // case of the header name is accepted.
    const QList<QByteArray> requests = server.requests();
    ASSERT_FALSE(requests.isEmpty());
    for (const QByteArray& head : requests)
        EXPECT_TRUE(head.contains("\r\nUser-Agent: Kirimat/1.") || head.contains("\r\nuser-agent: Kirimat/1."))
            << head.constData();
}

TEST(UpdaterCheck, UnreachableServerIsAFailureNotUpToDate)
{
    quint16 port;
    {
        // The port was free a moment ago and nothing listens on it once the block closes the
        // probe, so connecting to it fails.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    const auto r = Updater::checkNow(QUrl(QStringLiteral("http://127.0.0.1:%1/surum.json").arg(port)),
                                     "1.0.0", testKey);
    EXPECT_EQ(r.outcome, Outcome::Failed);
    // An unreachable server must be Failed, never Current; only the start of the message is
    // pinned, and the detail in parentheses may vary.
    EXPECT_TRUE(r.failure.startsWith(QStringLiteral("Güncelleme denetlenemedi: sunucuya ulaşılamadı (")))
        << r.failure.toStdString();
}

TEST(UpdaterCheck, RunsOnAWorkerThread)
{
    LoopbackServer server;
    const UpdateInfo newer = signedInfo("2.0", archiveUrl, sha256("x"));
    server.route("/surum.json", {200, manifestBody(newer)});
    // check() runs on a worker thread; waiting here cannot deadlock because the server answers
    // from its own thread.
    QFuture<Updater::CheckResult> f = Updater::check(server.url("/surum.json"), "1.0.0", testKey);
    f.waitForFinished();
    EXPECT_EQ(f.result().update, newer);
}

TEST(UpdaterCheck, FeedComesFromTheUserDefaultWhenPresent)
{
    QTemporaryDir dir;
    // Points user-scope settings into a temporary folder so the test neither reads nor changes the
    // real user settings.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    QSettings settings(QStringLiteral("Kirimat"), QStringLiteral("Kirimat"));
    // With the key removed, feed() must fall back to the default.
    settings.remove(QStringLiteral("updateURL"));
    settings.sync();
    EXPECT_EQ(Updater::feed(), Updater::defaultFeed());

    settings.setValue(QStringLiteral("updateURL"), QStringLiteral("https://ayna.example/k/surum.json"));
    settings.sync();
    EXPECT_EQ(Updater::feed(), QUrl(QStringLiteral("https://ayna.example/k/surum.json")));

    // Text that is not an address is still returned by feed(); checkNow then fails with its
    // invalid-address message instead of trying a request.
    settings.setValue(QStringLiteral("updateURL"), QStringLiteral("bu bir adres değil"));
    settings.sync();
    const auto r = Updater::checkNow(Updater::feed(), "1.0.0", testKey);
    EXPECT_EQ(r.outcome, Outcome::Failed);
    EXPECT_TRUE(r.failure.startsWith(QStringLiteral("Güncelleme denetlenemedi: adres geçersiz"))) << r.failure.toStdString();
}

// ---- installing --------------------------------------------------------

const QString corrupt = QStringLiteral("İndirilen dosya bozuk (SHA-256 tutmuyor); kurulmadı.");
// Exact messages that installNow throws; notOurs and badFolder each cover several refusal cases
// below.
const QString notOurs = QStringLiteral("Güncelleme paketi bu programa ait değil; kurulmadı.");
const QString badFolder = QStringLiteral("Güncelleme paketinin imzası bozuk; kurulmadı.");
const QString notDownloaded = QStringLiteral("Güncelleme indirilemedi.");
const QString notVerified = QStringLiteral("Güncelleme imzası doğrulanamadı; kurulmadı.");

bool waitUntil(const std::function<bool()>& done)
{
    // Polls every 20 ms for up to 20 s and returns false on timeout; it is used to wait for the
    // swap that runs after installNow has returned.
    QDeadlineTimer deadline(20000);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}

// A temporary "apps" folder holding the running installation at 1.0.0, and a
// server publishing the release archive.
struct Bed {
    // Members are initialised in declaration order, so tmp must come first for apps and
    // installation to be derived from its path.
    QTemporaryDir tmp;
    QString apps = tmp.path() + "/apps";
    QString installation = apps + "/Kirimat.app";
    LoopbackServer server;
    // These are filled by the quit, reveal and progress callbacks, so the tests can tell what the
    // installer asked of the program.
    int quits = 0;
    QString revealed;
    QStringList progress;

    // The installation is built at 1.0.0 with the default identifier and signed with the update
    // key.
    Bed() { makeAppFolder(installation, "1.0.0"); }

    // The release folder, made fresh under src/<name>/Kirimat.app.
    QString release(const QString& version, const QString& identifier = QStringLiteral("tr.kirimat.app"),
                    const SigningKey& key = updateKey())
    {
        // A fresh random folder for each call keeps several releases in one Bed apart, while the
        // last path component stays the same.
        const QString folder = tmp.path() + "/src/" + QUuid::createUuid().toString(QUuid::Id128) + "/Kirimat.app";
        makeAppFolder(folder, version, identifier, key);
        return folder;
    }
    QByteArray zipOf(const QList<ZipEntry>& entries)
    {
        // Every call overwrites the same paket.zip and reads it back at once; the successful
        // install later compares its kept archive with the last zip written here.
        const QString path = tmp.path() + "/paket.zip";
        makeZip(path, entries);
        return readFile(path);
    }
    UpdateInfo publish(const QByteArray& zip, const QString& version = QStringLiteral("1.2.2"))
    {
        // The route path is the same for any version. The manifest is signed over the digest of
        // exactly these bytes, so changing the route afterwards makes the download differ from the
        // manifest.
        server.route("/Kirimat-1.2.2.zip", {200, zip});
        return signedInfo(version, server.url("/Kirimat-1.2.2.zip").toString(), sha256(zip));
    }
    Updater::InstallOptions options()
    {
        // quit and reveal only record into the Bed, so nothing is actually ended or opened;
        // waitPid keeps its default.
        Updater::InstallOptions o;
        o.installation = installation;
        o.executable = QStringLiteral("kirimat");
        o.publicKey = testKey;
        o.quit = [this] { ++quits; };
        o.reveal = [this](const QString& folder) { revealed = folder; };
        return o;
    }
    Updater::Progress recorder()
    {
        return [this](const QString& text) { progress.append(text); };
    }
    QString installedVersion() const
    {
        // Empty when the info file cannot be read or has no version.
        const auto info = AppFolder::readInfo(installation);
        return info && info->version ? *info->version : QString();
    }
    QStringList stagingFolders() const
    {
        // Staging folders are made beside the installation under this prefix; refusals must leave
        // none behind.
        return QDir(apps).entryList({QStringLiteral("krm-guncelleme-*")}, QDir::Dirs);
    }
};

QString installError(Bed& bed, const UpdateInfo& info, const Updater::InstallOptions& options,
                     bool printing = false)
{
    // Turns an AppError into its message, and returns a marker when nothing is thrown, so a
    // wrongly accepted package shows up as a mismatch.
    try {
        Updater::installNow(info, printing, options, bed.recorder());
    } catch (const AppError& e) {
        return e.message();
    }
    return QStringLiteral("(kuruldu)");
}

TEST(UpdaterInstall, RefusalsLeaveTheInstallationUntouched)
{
    struct Case {
        const char* what;
        std::function<UpdateInfo(Bed&, Updater::InstallOptions&)> prepare;
        QString error;
    };
    const Case cases[] = {
        {"manifest signature broken",
         [](Bed& b, Updater::InstallOptions&) {
             // The version is changed after signing, so the manifest check fails before any
             // download.
             UpdateInfo u = b.publish(b.zipOf(entriesOf(b.release("1.2.2"), "Kirimat.app")));
             u.version = QStringLiteral("1.2.3");
             return u;
         },
         notVerified},
        {"archive answered with 404",
         [](Bed& b, Updater::InstallOptions&) {
             UpdateInfo u = b.publish(b.zipOf(entriesOf(b.release("1.2.2"), "Kirimat.app")));
             // Replacing the route after publishing makes the archive download answer 404.
             b.server.route("/Kirimat-1.2.2.zip", {404, "yok"});
             return u;
         },
         notDownloaded},
        {"archive larger than the cap",
         [](Bed& b, Updater::InstallOptions& o) {
             // A 100-byte cap is smaller than any archive built here.
             o.maxDownload = 100;
             return b.publish(b.zipOf(entriesOf(b.release("1.2.2"), "Kirimat.app")));
         },
         notDownloaded},
        {"digest differs",
         [](Bed& b, Updater::InstallOptions&) {
             const QByteArray zip = b.zipOf(entriesOf(b.release("1.2.2"), "Kirimat.app"));
             b.publish(zip);
             // The manifest is properly signed, but over the digest of other bytes than those
             // served.
             return signedInfo("1.2.2", b.server.url("/Kirimat-1.2.2.zip").toString(), sha256(zip + "x"));
         },
         corrupt},
        {"not a zip",
         [](Bed& b, Updater::InstallOptions&) { return b.publish("PK\x03\x04 kesik"); },
         QStringLiteral("Güncelleme açılamadı: arşiv açılamadı: ")},
        {"entry climbing out with ..",
         [](Bed& b, Updater::InstallOptions&) {
             auto entries = entriesOf(b.release("1.2.2"), "Kirimat.app");
             // An entry that climbs out of the unpack folder; the loop below searches the whole
             // temporary tree for it.
             entries.append(ZipEntry{"Kirimat.app/../../../kaçak.txt", "x"});
             return b.publish(b.zipOf(entries));
         },
         QStringLiteral("Güncelleme açılamadı: \"Kirimat.app/../../../kaçak.txt\" üst klasöre çıkıyor")},
        {"symbolic link entry",
         [](Bed& b, Updater::InstallOptions&) {
             auto entries = entriesOf(b.release("1.2.2"), "Kirimat.app");
             // An entry marked by its mode bits as a symbolic link, whose target text points
             // outside the folder.
             entries.append(ZipEntry{"Kirimat.app/lib/libz.so", "/etc/passwd", S_IFLNK | 0777});
             return b.publish(b.zipOf(entries));
         },
         QStringLiteral("Güncelleme açılamadı: \"Kirimat.app/lib/libz.so\" bir bağlantı")},
        {"archive unpacking beyond the limit",
         [](Bed& b, Updater::InstallOptions& o) {
             // The total unpacked size is capped at 100 bytes, far below the release's size.
             o.unpackLimits.maxTotal = 100;
             return b.publish(b.zipOf(entriesOf(b.release("1.2.2"), "Kirimat.app")));
         },
         QStringLiteral("Güncelleme açılamadı: arşiv açılınca çok büyük ")},
        {"no application folder",
         [](Bed& b, Updater::InstallOptions&) {
             // The archive's top folder lacks the application-folder name, so no application
             // folder is found.
             return b.publish(b.zipOf(entriesOf(b.release("1.2.2"), "Kirimat")));
         },
         notOurs},
        {"another identifier",
         [](Bed& b, Updater::InstallOptions&) {
             return b.publish(b.zipOf(entriesOf(b.release("1.2.2", "com.example.baska"), "Kirimat.app")));
         },
         notOurs},
        {"no identifier",
         [](Bed& b, Updater::InstallOptions&) {
             return b.publish(b.zipOf(entriesOf(b.release("1.2.2", QString()), "Kirimat.app")));
         },
         notOurs},
        {"version 1.2.1 under a manifest of 1.2.2",
         [](Bed& b, Updater::InstallOptions&) {
             // A well-signed folder, but its version differs from the one the manifest promised.
             return b.publish(b.zipOf(entriesOf(b.release("1.2.1"), "Kirimat.app")));
         },
         notOurs},
        {"file changed after signing",
         [](Bed& b, Updater::InstallOptions&) {
             const QString folder = b.release("1.2.2");
             QByteArray lib = readFile(folder + "/lib/libkiri.so");
             // Changing one byte after signing must break the signed file list.
             lib[0] = 'e';
             writeFile(folder + "/lib/libkiri.so", lib);
             return b.publish(b.zipOf(entriesOf(folder, "Kirimat.app")));
         },
         badFolder},
        {"file added after signing",
         [](Bed& b, Updater::InstallOptions&) {
             const QString folder = b.release("1.2.2");
             // A hidden file added after the list was signed must also be caught.
             writeFile(folder + "/lib/.onload", "echo merhaba");
             return b.publish(b.zipOf(entriesOf(folder, "Kirimat.app")));
         },
         badFolder},
        {"file list signed by another key",
         [](Bed& b, Updater::InstallOptions&) {
             // The manifest is signed with the update key, but the folder's file list is signed
             // with the other key.
             return b.publish(b.zipOf(entriesOf(b.release("1.2.2", "tr.kirimat.app", otherKey()), "Kirimat.app")));
         },
         badFolder},
    };

    for (const Case& c : cases) {
        // Each case gets a fresh Bed, so no case can see files left by another.
        Bed bed;
        const QByteArray before = AppFolder::fileList(bed.installation);
        Updater::InstallOptions options = bed.options();
        const UpdateInfo info = c.prepare(bed, options);
        const QString error = installError(bed, info, options);
        // An expected message ending in a space has a detail from the archive reader after it, so
        // only its start is compared.
        if (c.error.endsWith(u' '))
            EXPECT_TRUE(error.startsWith(c.error)) << c.what << ": " << error.toStdString();
        else
            EXPECT_EQ(error, c.error) << c.what;
        // Whatever the refusal, the installation's file list is unchanged, the program is not
        // asked to quit and nothing is revealed.
        EXPECT_EQ(AppFolder::fileList(bed.installation), before) << c.what;
        EXPECT_EQ(bed.quits, 0) << c.what;
        EXPECT_TRUE(bed.revealed.isEmpty()) << c.what;
        // Searches the whole temporary tree for the escaped entry's file name.
        QDirIterator escaped(bed.tmp.path(), {QStringLiteral("kaçak*")}, QDir::Files, QDirIterator::Subdirectories);
        EXPECT_FALSE(escaped.hasNext()) << c.what;
        // The relaunch file would exist only if a swapped-in program had been started.
        EXPECT_FALSE(QFile::exists(bed.apps + "/relaunched.json")) << c.what;
        // Neither the download nor the unpacked tree stays beside the installation.
        EXPECT_TRUE(bed.stagingFolders().isEmpty()) << c.what;
    }
}

TEST(UpdaterInstall, RefusedWhilePrintingBeforeAnythingHappens)
{
    Bed bed;
    const UpdateInfo info = bed.publish(bed.zipOf(entriesOf(bed.release("1.2.2"), "Kirimat.app")));
    try {
        // printing=true must throw PrintingRefusal before any work is done.
        Updater::installNow(info, true, bed.options(), bed.recorder());
        FAIL() << "installed while printing";
    } catch (const Updater::PrintingRefusal& e) {
        EXPECT_EQ(Updater::PrintingRefusal::title(), QStringLiteral("Şu an baskı sürüyor"));
        EXPECT_EQ(e.message(), QStringLiteral("Güncellemeyi baskı bitince yapın; yarım kalan iş tekrar "
                                              "gönderilmez ama takip kesilir."));
    }
    // No progress, no request to the server and no staging folder: the refusal comes before the
    // download.
    EXPECT_TRUE(bed.progress.isEmpty());
    EXPECT_TRUE(bed.server.requests().isEmpty());
    EXPECT_TRUE(bed.stagingFolders().isEmpty());
}

TEST(UpdaterInstall, NeedsAnApplicationFolder)
{
    // Describes the test binary itself: waitPid is its own process, and both callbacks are set.
    const auto running = Updater::InstallOptions::runningProgram();
    EXPECT_EQ(running.waitPid, QCoreApplication::applicationPid());
    EXPECT_TRUE(running.quit && running.reveal);
    // The tests run from the build tree, which is no application folder.
    EXPECT_TRUE(running.installation.isEmpty()) << running.installation.toStdString();

    Bed bed;
    const UpdateInfo info = bed.publish(bed.zipOf(entriesOf(bed.release("1.2.2"), "Kirimat.app")));
    Updater::InstallOptions options = bed.options();
    // With no installation folder, the install is refused before anything is downloaded.
    options.installation.clear();
    EXPECT_EQ(installError(bed, info, options),
              QStringLiteral("Program bir uygulama klasöründen çalışmıyor; güncelleme kurulamaz."));
    EXPECT_TRUE(bed.server.requests().isEmpty());
}

TEST(UpdaterInstall, FailuresReachTheFutureWithTheirAlert)
{
    Bed bed;
    // A 1.2.1 folder under a 1.2.2 manifest, so the non-printing case fails with notOurs.
    const UpdateInfo info = bed.publish(bed.zipOf(entriesOf(bed.release("1.2.1"), "Kirimat.app")));
    struct {
        bool printing;
        QString title;
        QString message;
    } cases[] = {
        {true, QStringLiteral("Şu an baskı sürüyor"),
         QStringLiteral("Güncellemeyi baskı bitince yapın; yarım kalan iş tekrar gönderilmez ama takip kesilir.")},
        {false, QStringLiteral("Güncelleme kurulamadı"), notOurs},
    };
    for (const auto& c : cases) {
        // install() returns a future; waitForFinished rethrows the stored failure, carrying the
        // title and message an alert would show.
        QFuture<void> f = Updater::install(info, c.printing, bed.options());
        try {
            f.waitForFinished();
            ADD_FAILURE() << "no failure";
        } catch (const Updater::InstallFailure& e) {
            EXPECT_EQ(e.title(), c.title);
            EXPECT_EQ(e.message(), c.message);
            // refused() is true only for the printing refusal, not for a failed install.
            EXPECT_EQ(e.refused(), c.printing);
        }
    }
}

// Makes a folder unwritable for this process, root included (immutable
// attribute), and undoes it at the end.
class UnwritableFolder {
public:
    explicit UnwritableFolder(QString path) : m_path(std::move(path))
    {
        // As root, permission bits do not stop writes, so the immutable attribute is used; any
        // other user just loses the owner write bit.
        if (geteuid() == 0)
            m_ok = shell("/usr/bin/chattr", {"+i", m_path}).code == 0;
        else
            m_ok = QFile::setPermissions(m_path, QFile::ReadOwner | QFile::ExeOwner);
        // ok() is true only if the folder really turned unwritable, which lets the test skip where
        // neither method works.
        m_ok = m_ok && !QFileInfo(m_path).isWritable();
    }
    // Restores write access so that the temporary folder can be deleted afterwards.
    ~UnwritableFolder()
    {
        if (geteuid() == 0)
            shell("/usr/bin/chattr", {"-i", m_path});
        else
            QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    bool ok() const { return m_ok; }

private:
    QString m_path;
    bool m_ok = false;
};

TEST(UpdaterInstall, UnwritableFolderShowsTheNewVersionToMoveByHand)
{
    Bed bed;
    // TMPDIR points into the Bed, so the fallback copy lands where the test can inspect it and is
    // removed with the rest.
    const QString temp = bed.tmp.path() + "/gecici";
    QDir().mkpath(temp);
    const QByteArray oldTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temp));
    const UpdateInfo info = bed.publish(bed.zipOf(entriesOf(bed.release("1.2.2"), "Kirimat.app")));
    const QByteArray before = AppFolder::fileList(bed.installation);
    QString error;
    {
        // The lock is scoped to the install, so write access returns before the assertions and
        // before the temporary folder is deleted.
        UnwritableFolder locked(bed.apps);
        if (!locked.ok()) {
            // TMPDIR is restored before skipping, because the skip returns from the test.
            qputenv("TMPDIR", oldTemp);
            GTEST_SKIP() << "cannot make a folder unwritable here";
        }
        error = installError(bed, info, bed.options());
    }
    qputenv("TMPDIR", oldTemp);

    // The message names the unwritable parent folder and asks the user to drag the shown new
    // version in by hand.
    EXPECT_EQ(error, bed.apps + QStringLiteral(" klasörüne yazma izni yok. Açılan dosya yöneticisi "
                                               "penceresindeki yeni sürümü uygulama klasörüne sürükleyin."));
    // The verified new version waits in the temporary folder.
    EXPECT_TRUE(bed.revealed.startsWith(temp + "/krm-guncelleme-")) << bed.revealed.toStdString();
    // The verified new version sits under "acik" inside a staging folder in the temporary
    // directory.
    EXPECT_TRUE(bed.revealed.endsWith("/acik/Kirimat.app")) << bed.revealed.toStdString();
    EXPECT_TRUE(AppFolder::verify(bed.revealed, updateKey().publicRaw()));
    // Only the new version waits there; the download is gone.
    EXPECT_EQ(QDir(bed.revealed + "/../..").entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"acik"});
    // The installation is untouched and the program is never asked to quit.
    EXPECT_EQ(AppFolder::fileList(bed.installation), before);
    EXPECT_EQ(bed.quits, 0);
}

TEST(UpdaterInstall, GoodReleaseSwapsAfterTheProgramEndsAndKeepsTheOldOne)
{
    Bed bed;
    const QString fresh = bed.release("1.2.2");
    const QByteArray freshList = AppFolder::fileList(fresh);
    const QByteArray oldList = AppFolder::fileList(bed.installation);
    const UpdateInfo info = bed.publish(bed.zipOf(entriesOf(fresh, "Kirimat.app")));

    // Stands in for the running program: the swap waits until it has ended.
    QProcess running;
    // A long-lived process whose id is handed over as waitPid, so the swap is held back until the
    // process ends.
    running.start(QStringLiteral("/bin/sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(running.waitForStarted());
    Updater::InstallOptions options = bed.options();
    options.waitPid = running.processId();

    // installNow returns once the swap is arranged: the progress steps come in this order, quit is
    // asked for once, and the old version is still in place.
    Updater::installNow(info, false, options, bed.recorder());
    EXPECT_EQ(bed.progress, (QStringList{"İndiriliyor…", "Doğrulanıyor…", "Kuruluyor…"}));
    EXPECT_EQ(bed.quits, 1);
    EXPECT_TRUE(bed.revealed.isEmpty());
    EXPECT_EQ(bed.installedVersion(), QStringLiteral("1.0.0"));  // still running

    running.kill();
    running.waitForFinished();
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(bed.apps + "/relaunched.json"); }));

    EXPECT_EQ(bed.installedVersion(), QStringLiteral("1.2.2"));
    EXPECT_EQ(AppFolder::fileList(bed.installation), freshList);
    EXPECT_TRUE(AppFolder::verify(bed.installation, updateKey().publicRaw()));
    // The program file stays executable after the zip and unpack round trip.
    EXPECT_TRUE(QFileInfo(bed.installation + "/kirimat").isExecutable());
    // The program started after the swap is the new one.
    EXPECT_EQ(readFile(bed.apps + "/relaunched.json"), readFile(bed.installation + "/info.json"));

    // Exactly one staging folder is left, named by the prefix plus an upper-case UUID in
    // 8-4-4-4-12 groups.
    const QStringList staging = bed.stagingFolders();
    ASSERT_EQ(staging.size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^krm-guncelleme-[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$"))
                    .match(staging[0])
                    .hasMatch())
        << staging[0].toStdString();
    const QString stage = bed.apps + u'/' + staging[0];
    // The staging folder is not readable by group or others and not writable by others.
    EXPECT_EQ(QFile::permissions(stage) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther), 0);
    // The old version is kept inside the staging folder as eski-surum.app, with its file list
    // unchanged.
    EXPECT_EQ(AppFolder::fileList(stage + "/eski-surum.app"), oldList);
    // The downloaded archive is kept too, byte for byte the paket.zip that was published last.
    EXPECT_EQ(readFile(stage + "/guncelleme.zip"), readFile(bed.tmp.path() + "/paket.zip"));
}

// ---- the replacement script ---------------------------------------------

TEST(UpdaterReplaceScript, PathsAreNeverReadAsShellText)
{
    QTemporaryDir tmp;
    // Every path holds quotes, $1, $2, backticks, ';', '*' and $(...); if the script ran any path
    // as shell text, it would create a kaçak file or move the wrong folder.
    const QString base = tmp.path() + "/a \"b\" $1 `touch kaçak` ;'c' $(touch kaçak2)";
    const QString cur = base + "/Kirimat.app";
    const QString old = base + "/krm $2/eski-surum.app";
    const QString fresh = base + "/acik */Kirimat.app";
    makeAppFolder(cur, "1.0.0");
    makeAppFolder(fresh, "1.2.2");
    QDir().mkpath(QFileInfo(old).path());

    // With sh -c, the word after the script becomes $0 and the rest become positional parameters,
    // so the paths reach the script as arguments, never as script text.
    const ShellResult r = shell("/bin/sh", {"-c", Updater::replaceScript(), "kirimat-guncelleme", "0", cur,
                                            old, fresh, "kirimat"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    // The new version now sits at the current path, the old one at the keep path, and the new
    // folder has been moved away.
    EXPECT_EQ(AppFolder::readInfo(cur)->version, QStringLiteral("1.2.2"));
    EXPECT_EQ(AppFolder::readInfo(old)->version, QStringLiteral("1.0.0"));
    EXPECT_FALSE(QFile::exists(fresh));
    EXPECT_EQ(readFile(base + "/relaunched.json"), readFile(cur + "/info.json"));
    // No injected command may have created a file in any folder it could run in.
    for (const QString& folder : {QStringLiteral("/"), QDir::currentPath(), tmp.path(), base}) {
        EXPECT_FALSE(QFile::exists(folder + "/kaçak")) << folder.toStdString();
        EXPECT_FALSE(QFile::exists(folder + "/kaçak2")) << folder.toStdString();
    }
}

TEST(UpdaterReplaceScript, FailedSecondMovePutsTheOldOneBackAndStartsIt)
{
    QTemporaryDir tmp;
    const QString cur = tmp.path() + "/Kirimat.app";
    const QString old = tmp.path() + "/stage/eski-surum.app";
    makeAppFolder(cur, "1.0.0");
    QDir().mkpath(tmp.path() + "/stage");

    // The new folder does not exist, so the second move fails; the script must move the old
    // version back to its place, start it, and still exit with 0.
    const ShellResult r = shell("/bin/sh", {"-c", Updater::replaceScript(), "kirimat-guncelleme", "0", cur,
                                            old, tmp.path() + "/acik/yok.app", "kirimat"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(AppFolder::readInfo(cur)->version, QStringLiteral("1.0.0"));
    EXPECT_FALSE(QFile::exists(old));
    EXPECT_EQ(readFile(tmp.path() + "/relaunched.json"), readFile(cur + "/info.json"));
}

} // namespace
