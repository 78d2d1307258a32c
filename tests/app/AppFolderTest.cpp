/*
 * Tests AppFolder on folders built by makeAppFolder and signed with updateKey: reading the
 * identifier and version, the sorted text form of the file list, and verify, which must turn down
 * any change to the listed files or their signature. Each case starts from a fresh temporary
 * folder, so one spoilt case cannot affect the next.
 */
#include "UpdateFixtures.h"

#include "app/AppFolder.h"
#include "model/AppError.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <unistd.h>

using namespace fixtures;

namespace {

// The raw public half of the key the fixture folders are signed with; verify checks against it.
const QByteArray key = updateKey().publicRaw();

TEST(AppFolder, ReadsIdentifierAndVersion)
{
    QTemporaryDir tmp;
    const QString app = tmp.path() + "/Kirimat.app";
    makeAppFolder(app, "1.2.2");
    auto info = AppFolder::readInfo(app);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->identifier, QStringLiteral("tr.kirimat.app"));
    EXPECT_EQ(info->version, QStringLiteral("1.2.2"));

    // Fields of the wrong type leave the info present with both values empty, while an array at
    // the top level or a missing folder gives no info at all.
    writeFile(app + "/info.json", R"({"version": 3, "identifier": null})");
    info = AppFolder::readInfo(app);
    ASSERT_TRUE(info);
    EXPECT_FALSE(info->identifier);
    EXPECT_FALSE(info->version);

    writeFile(app + "/info.json", "[]");
    EXPECT_FALSE(AppFolder::readInfo(app));
    EXPECT_FALSE(AppFolder::readInfo(tmp.path() + "/yok.app"));
}

TEST(AppFolder, ListIsSortedDigestSizePath)
{
    QTemporaryDir tmp;
    writeFile(tmp.path() + "/b", "bb");
    writeFile(tmp.path() + "/a b/Ç", "");
    writeFile(tmp.path() + "/files.txt", "önceki liste");
    writeFile(tmp.path() + "/alt/files.sig", "z");
    // Each line is digest, size and path relative to the folder, sorted by path, so "a b/…" comes
    // before "alt/…" as a space sorts before "l". The top-level files.txt is left out, while a
    // files.sig in a subfolder is listed.
    EXPECT_EQ(AppFolder::fileList(tmp.path()),
              sha256("") + " 0 a b/\xc3\x87\n" + sha256("z") + " 1 alt/files.sig\n" + sha256("bb") + " 2 b\n");
}

TEST(AppFolder, VerifiesOnlyTheExactSignedContent)
{
    struct Case {
        const char* what;
        std::function<void(const QString&)> spoil;
        bool ok;
    };
    // An empty folder adds no line to the list, so it is the only change that passes; every other
    // one must fail.
    const Case cases[] = {
        {"as signed", [](const QString&) {}, true},
        {"an empty folder added", [](const QString& a) { QDir().mkpath(a + "/share/bos"); }, true},
        {"same-size change",
         [](const QString& a) {
             QByteArray lib = readFile(a + "/lib/libkiri.so");
             // Flips the low bit of the second byte: the size stays the same, so only the digest
             // can catch it.
             lib[1] = char(lib[1] ^ 1);
             writeFile(a + "/lib/libkiri.so", lib);
         },
         false},
        {"file added", [](const QString& a) { writeFile(a + "/eklenti.so", "x"); }, false},
        {"hidden file added", [](const QString& a) { writeFile(a + "/lib/.gizli", ""); }, false},
        {"listed file removed", [](const QString& a) { QFile::remove(a + "/share/kirimat/presets.json"); }, false},
        {"link added",
         [](const QString& a) { QFile::link(a + "/lib/libkiri.so", a + "/lib/libkiri.so.1"); },
         false},
        {"link replacing a listed file",
         [](const QString& a) {
             // The copy sits outside the app folder, so the link points out of it while the bytes
             // read through it stay the same.
             writeFile(a + "/../kopya", readFile(a + "/lib/libkiri.so"));
             QFile::remove(a + "/lib/libkiri.so");
             QFile::link(a + "/../kopya", a + "/lib/libkiri.so");
         },
         false},
        {"fifo added",
         [](const QString& a) { ::mkfifo(QFile::encodeName(a + "/boru").constData(), 0644); },
         false},
        {"line removed from the list",
         [](const QString& a) {
             QList<QByteArray> lines = readFile(a + "/files.txt").split('\n');
             lines.removeAt(1);
             writeFile(a + "/files.txt", lines.join('\n'));
         },
         false},
        {"list re-signed by another key",
         [](const QString& a) {
             // The other key signs the correctly framed message, so only the key differs.
             writeFile(a + "/files.sig",
                       otherKey().sign(AppFolder::signedMessage(readFile(a + "/files.txt"))).toBase64());
         },
         false},
        {"signature over the bare list",
         [](const QString& a) { writeFile(a + "/files.sig", updateKey().sign(readFile(a + "/files.txt")).toBase64()); },
         false},
        {"signature missing", [](const QString& a) { QFile::remove(a + "/files.sig"); }, false},
        {"signature not base64", [](const QString& a) { writeFile(a + "/files.sig", "imza?"); }, false},
    };
    for (const Case& c : cases) {
        QTemporaryDir tmp;
        const QString app = tmp.path() + "/Kirimat.app";
        makeAppFolder(app, "1.2.2");
        c.spoil(app);
        EXPECT_EQ(AppFolder::verify(app, key), c.ok) << c.what;
    }
}

TEST(AppFolder, ManifestAndFileListSignaturesNeverStandInForEachOther)
{
    // A manifest message is the UTF-8 of its texts; a file list message opens
    // with a byte UTF-8 never holds, whatever the texts are.
    const QByteArray listMessage = AppFolder::signedMessage("");
    const UpdateInfo spoof{QString::fromLatin1(listMessage), {}, {}, {}, {}};
    EXPECT_FALSE(spoof.signedMessage().startsWith(listMessage.left(1)));

    QTemporaryDir tmp;
    const QString app = tmp.path() + "/Kirimat.app";
    makeAppFolder(app, "1.2.2");
    // A valid manifest signature placed where the list's belongs.
    const UpdateInfo manifest = signedInfo("1.2.2", "https://guncelleme.example/k.zip", sha256("x"));
    // The manifest signature is kept in base64url; it is decoded and written in the standard
    // base64 files.sig uses, so only the signed message differs.
    writeFile(app + "/files.sig", QByteArray::fromBase64(manifest.sig.toLatin1(), QByteArray::Base64UrlEncoding).toBase64());
    EXPECT_FALSE(AppFolder::verify(app, key));
}

TEST(AppFolder, ListRefusesWhatCannotBeListed)
{
    QTemporaryDir tmp;
    writeFile(tmp.path() + "/a", "x");
    QFile::link(tmp.path() + "/a", tmp.path() + "/b");
    // A symbolic link cannot be listed; once it is gone, a newline in a file name, which would
    // split its line in the list, is refused as well.
    EXPECT_THROW(AppFolder::fileList(tmp.path()), AppError);
    QFile::remove(tmp.path() + "/b");
    writeFile(tmp.path() + "/satır\nsonu", "x");
    EXPECT_THROW(AppFolder::fileList(tmp.path()), AppError);
}

} // namespace
