/*
 * Runs ZipReader::extract on archives that the libzip fixtures build entry by entry. A normal
 * archive must unpack with its contents, folders, names and permission bits. Absolute or climbing
 * paths, links, devices and other special entries must each be refused with a ZipReader::Error,
 * and so must names that clash once normalised, and archives over their size or count limits. Each
 * test checks the error's message, its kind and the entry it names, and checks that no output
 * folder appears. Damaged files and content that fails its checksum must fail with open or read
 * errors.
 */
#include "store/ZipFixtures.h"
#include "store/ZipReader.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace fixtures;

namespace {

// At 1 GiB total, 1 GiB per entry and 1000 entries, these limits are far above any fixture here,
// so only the rule under test can refuse an archive.
const ZipReader::Limits roomy{.maxTotal = qint64(1) << 30, .maxEntry = qint64(1) << 30, .maxEntries = 1000};

// Returns the error text of a refused extraction, or an empty string when extract returns
// normally; exceptions of other types are not caught here.
QString extractError(const QString& archive, const QString& folder, const ZipReader::Limits& limits = roomy)
{
    try {
        ZipReader::extract(archive, folder, limits);
    } catch (const ZipReader::Error& e) {
        return e.message();
    }
    return {};
}

TEST(ZipReader, UnpacksFilesFoldersAndExecutableBits)
{
    QTemporaryDir tmp;
    const QString zip = tmp.path() + "/a.zip";
    // The entries cover a folder listed on its own and a set-user-id executable. They also cover a
    // large owner-only file, a folder with a space and non-ASCII letters, a name with a leading ./
    // and a doubled slash, and a mode of 0, which records no unix type.
    makeZip(zip, {
        {"Kirimat.app/", {}, S_IFDIR | 0755},
        {"Kirimat.app/kirimat", "#!/bin/sh\n", S_IFREG | 04755},
        {"Kirimat.app/lib/libkiri.so", QByteArray(200000, 'k'), S_IFREG | 0600},
        {"Kirimat.app/share/boş klasör/", {}, S_IFDIR | 0700},
        {"./Kirimat.app//share/ğüşİ.txt", "Türkçe", S_IFREG | 0644},
        {"eski-arac.txt", "dos", 0},  // no unix type recorded
    });
    const QString out = tmp.path() + "/acik";
    ZipReader::extract(zip, out, roomy);

    EXPECT_EQ(readFile(out + "/Kirimat.app/lib/libkiri.so"), QByteArray(200000, 'k'));
    // The leading ./ and the doubled slash are dropped, so the file lands at the plain path.
    EXPECT_EQ(readFile(out + "/Kirimat.app/share/ğüşİ.txt"), QByteArray("Türkçe"));
    // A mode of 0 is unpacked as an ordinary file.
    EXPECT_EQ(readFile(out + "/eski-arac.txt"), QByteArray("dos"));
    EXPECT_TRUE(QFileInfo(out + "/Kirimat.app/share/boş klasör").isDir());
    const auto exe = QFile::permissions(out + "/Kirimat.app/kirimat");
    EXPECT_TRUE(exe & QFile::ExeOwner);
    EXPECT_TRUE(exe & QFile::ExeOther);
    EXPECT_FALSE(QFileInfo(out + "/Kirimat.app/lib/libkiri.so").isExecutable());
    // The archive stored 0600, yet others may read the file, so stored modes are not copied bit
    // for bit.
    EXPECT_TRUE(QFile::permissions(out + "/Kirimat.app/lib/libkiri.so") & QFile::ReadOther);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(out + "/Kirimat.app/kirimat").constData(), &st), 0);
    // The 07000 mask covers set-user-id, set-group-id and sticky, so the 04755 in the archive must
    // come out without its top bit.
    EXPECT_EQ(st.st_mode & 07000, 0u);  // no set-user-id from an archive
}

TEST(ZipReader, RefusesTheWholeArchiveBeforeWritingAnything)
{
    using Kind = ZipReader::Error::Kind;
    // A valid first entry in every case, so a refusal must come before even this entry is written,
    // as the check that the output folder is absent shows.
    const ZipEntry good{"Kirimat.app/kirimat", "x", S_IFREG | 0755};
    // A megabyte of zeros packs into a few hundred bytes.
    const ZipEntry bomb{"Kirimat.app/sıfır", QByteArray(1 << 20, '\0')};
    // With these limits, the second case stops at 1 + 6 + 6 = 13 bytes, which is over maxTotal 10.
    // The third case has four entries against maxEntries 3.
    const ZipReader::Limits small{.maxTotal = 10, .maxEntry = 6, .maxEntries = 3};
    // Each case gives the expected message and its kind, which is unsafe unless stated. For
    // tooLarge cases it gives the entry the error must carry, and each case gives the limits to
    // use. A folder entry appears in messages with its trailing slash.
    struct {
        QList<ZipEntry> entries;
        QString error;
        Kind kind = Kind::unsafe;
        QString entry = QString(); // as a caller may name it; empty: only the text names it
        ZipReader::Limits limits = roomy;
    } cases[] = {
        {{good, {"/etc/kirimat.conf", "x"}}, "\"/etc/kirimat.conf\" mutlak bir yol"},
        {{good, {"../kaçak", "x"}}, "\"../kaçak\" üst klasöre çıkıyor"},
        {{good, {"Kirimat.app/../../kaçak", "x"}}, "\"Kirimat.app/../../kaçak\" üst klasöre çıkıyor"},
        {{good, {"Kirimat.app/lib/..", {}, S_IFDIR | 0755}}, "\"Kirimat.app/lib/../\" üst klasöre çıkıyor"},
        {{good, {"Kirimat.app/lib", "/usr/lib", S_IFLNK | 0777}}, "\"Kirimat.app/lib\" bir bağlantı"},
        {{good, {"Kirimat.app/tty", {}, S_IFCHR | 0666}}, "\"Kirimat.app/tty\" bir aygıt ya da özel dosya"},
        {{good, {"Kirimat.app/disk", {}, S_IFBLK | 0660}}, "\"Kirimat.app/disk\" bir aygıt ya da özel dosya"},
        {{good, {"Kirimat.app/boru", {}, S_IFIFO | 0644}}, "\"Kirimat.app/boru\" bir aygıt ya da özel dosya"},
        {{good, {"Kirimat.app/soket", {}, S_IFSOCK | 0644}}, "\"Kirimat.app/soket\" bir aygıt ya da özel dosya"},
        {{good, {"./Kirimat.app/kirimat", "y", S_IFREG | 0755}}, "\"Kirimat.app/kirimat\" arşivde iki kez var"},
        {{good, {"Kirimat.app//kirimat", "y", S_IFREG | 0755}}, "\"Kirimat.app/kirimat\" arşivde iki kez var"},
        {{good, {"Kirimat.app/kirimat/", {}, S_IFDIR | 0755}}, "\"Kirimat.app/kirimat\" arşivde iki kez var"},
        {{good, bomb}, "\"Kirimat.app/sıfır\" açılınca çok büyük (1048576 bayt; en çok 65536)", Kind::tooLarge,
         "Kirimat.app/sıfır", {.maxTotal = qint64(1) << 30, .maxEntry = 1 << 16}},
        {{good, {"a", "123456"}, {"b", "123456"}}, "arşiv açılınca çok büyük (en az 13 bayt; en çok 10)",
         Kind::tooLarge, {}, small},
        {{good, {"a", "1"}, {"b", "2"}, {"c", "3"}}, "arşivde çok fazla öğe var (4; en çok 3)", Kind::tooLarge, {},
         small},
    };
    for (const auto& c : cases) {
        // Each case gets its own temporary folder, so files from one case cannot affect the next.
        QTemporaryDir tmp;
        const QString zip = tmp.path() + "/a.zip";
        makeZip(zip, c.entries);
        const QString out = tmp.path() + "/acik";
        try {
            ZipReader::extract(zip, out, c.limits);
            ADD_FAILURE() << "unpacked: " << c.error.toStdString();
        } catch (const ZipReader::Error& e) {
            EXPECT_EQ(e.message(), c.error);
            EXPECT_EQ(e.kind(), c.kind) << c.error.toStdString();
            // For unsafe errors, entry() in quotes must equal the message's first word, so the
            // text and the field name the same normalised path.
            if (c.kind == Kind::unsafe)
                EXPECT_EQ(u'"' + e.entry() + u'"', c.error.section(u' ', 0, 0)) << c.error.toStdString();
            else
                EXPECT_EQ(e.entry(), c.entry) << c.error.toStdString();
        }
        // Nothing may be written: neither the output folder nor tmp/kaçak, where ../kaçak resolves
        // relative to tmp/acik.
        EXPECT_FALSE(QFileInfo::exists(out)) << c.error.toStdString();
        EXPECT_FALSE(QFileInfo::exists(tmp.path() + "/kaçak")) << c.error.toStdString();
    }
}

// Folders take no room; sizes exactly at the limits pass.
TEST(ZipReader, AnArchiveAtItsLimitsUnpacks)
{
    QTemporaryDir tmp;
    const QString zip = tmp.path() + "/a.zip";
    // This archive sits exactly at each limit. Its files add up to 6 + 4 = 10 bytes, its largest
    // entry is 6 bytes, and it has three entries, since the folder counts toward maxEntries but
    // adds no bytes.
    makeZip(zip, {{"klasör/", {}, S_IFDIR | 0755}, {"klasör/a", "123456"}, {"b", "1234"}});
    ZipReader::extract(zip, tmp.path() + "/acik", {.maxTotal = 10, .maxEntry = 6, .maxEntries = 3});
    EXPECT_EQ(readFile(tmp.path() + "/acik/klasör/a"), QByteArray("123456"));
    EXPECT_EQ(readFile(tmp.path() + "/acik/b"), QByteArray("1234"));
}

TEST(ZipReader, ExactDuplicateNamesAreRefused)
{
    QTemporaryDir tmp;
    const QString zip = tmp.path() + "/a.zip";
    // The two names have the same length, so a byte replace renames the second entry in both its
    // local header and the central directory while every offset stays valid.
    makeZip(zip, {{"dup/a.txt", "1"}, {"dup/b.txt", "2"}});
    // Give the second entry the first one's name in every header.
    writeFile(zip, readFile(zip).replace("dup/b.txt", "dup/a.txt"));
    EXPECT_FALSE(extractError(zip, tmp.path() + "/acik").isEmpty());
    // Not even the first copy of the duplicated name may be written.
    EXPECT_FALSE(QFileInfo::exists(tmp.path() + "/acik/dup/a.txt"));
}

TEST(ZipReader, DamagedArchivesFail)
{
    QTemporaryDir tmp;
    const QString zip = tmp.path() + "/a.zip";
    // A zip local-header signature followed by text: the file starts like an archive but has no
    // central directory.
    writeFile(zip, "PK\x03\x04 bu bir arşiv değil");
    EXPECT_TRUE(extractError(zip, tmp.path() + "/x").startsWith("arşiv açılamadı: "));
    // A path with no file behind it reports the same open failure.
    EXPECT_TRUE(extractError(tmp.path() + "/yok.zip", tmp.path() + "/y").startsWith("arşiv açılamadı: "));

    // Content that no longer matches its checksum.
    int code = 0;
    // ZIP_TRUNCATE replaces the damaged file at the same path with a new archive.
    zip_t* za = zip_open(QFile::encodeName(zip).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(za, nullptr);
    static const char text[] = "MERHABA-MERHABA-MERHABA";
    const zip_int64_t i = zip_file_add(za, "metin.txt", zip_source_buffer(za, text, sizeof text - 1, 0), 0);
    ASSERT_GE(i, 0);
    // Stored without compression, the text appears as plain bytes in the file, so the replace
    // below can reach it.
    zip_set_file_compression(za, zip_uint64_t(i), ZIP_CM_STORE, 0);
    ASSERT_EQ(zip_close(za), 0);
    // A single letter is changed and the length stays the same. Offsets remain valid, and only the
    // CRC recorded when the entry was added can reveal the change.
    writeFile(zip, readFile(zip).replace("MERHABA-MERHABA", "MERHABA-MERHABZ"));
    // The second extraction into another folder only supplies the actual text for the failure
    // output.
    EXPECT_TRUE(extractError(zip, tmp.path() + "/z").startsWith("\"metin.txt\" okunamadı: "))
        << extractError(zip, tmp.path() + "/z2").toStdString();
}

} // namespace
