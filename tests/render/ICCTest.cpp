// Finding the printer maker's ICC profile in driver folders laid out by the test.
#include "render/ICC.h"

#include "render/ColorSpace.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// lcms2's built-in sRGB profile.
QByteArray validProfile()
{
    return ColorSpace::sRGB().iccData();
}

class ICCTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The third Fujifilm folder lies inside the first, "color", so
        // FujifilmProfilesAreFoundByTokenInEveryFolder can check that a file reachable from two
        // folders is listed once.
        folders.epsonRoot = dir.filePath(QStringLiteral("EPSON/ICCProfiles"));
        folders.fujiFolders = {dir.filePath(QStringLiteral("color")), dir.filePath(QStringLiteral("home/icc")),
                               dir.filePath(QStringLiteral("color/FUJIFILM"))};
        // ICC::kind is one process-wide value that the tests assign. Saving it here and restoring
        // it in TearDown keeps one test's printer kind from leaking into the next.
        saved = ICC::kind.load();
    }
    void TearDown() override { ICC::kind.store(saved); }

    // Writes a file (and its folders) under the temporary root.
    QString put(const QString& relative, const QByteArray& data = validProfile())
    {
        // Paths are relative to the temporary root. mkpath creates every missing parent folder
        // first, so deep paths such as color/a/deep work.
        const QString path = dir.filePath(relative);
        EXPECT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        // The QFile closes when it goes out of scope at the return, so the bytes are on disk
        // before the caller uses the path.
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
        return path;
    }
    QString epson(const QString& bundle, const QString& name, const QByteArray& data = validProfile())
    {
        // The path is epsonRoot, then the bundle, then Contents/Resources, which is the same
        // layout that epsonDir is expected to return in BundleFolderOfTheEpsonModel.
        return put(QStringLiteral("EPSON/ICCProfiles/") + bundle + QStringLiteral("/Contents/Resources/") + name, data);
    }
    static QStringList names(const QStringList& paths)
    {
        // Reduces full paths to bare file names in the same order, so expectations do not depend
        // on where the temporary root lies.
        QStringList out;
        for (const QString& p : paths)
            out << QFileInfo(p).fileName();
        return out;
    }

    QTemporaryDir dir;
    ICC::Folders folders;
    PrinterKind saved;
};

TEST_F(ICCTest, DefaultsAreTheSystemFolders)
{
    // A default-constructed Folders points at the system locations; its home entry is built from
    // QDir::homePath().
    const ICC::Folders defaults;
    EXPECT_EQ(defaults.epsonRoot, QStringLiteral("/usr/share/color/icc/EPSON/InkjetPrinterC/ICCProfiles"));
    EXPECT_EQ(ICC::epsonRoot(), defaults.epsonRoot);
    EXPECT_EQ(defaults.fujiFolders,
              QStringList({QStringLiteral("/usr/share/color/icc"), QDir::homePath() + QStringLiteral("/.local/share/icc"),
                           QStringLiteral("/usr/share/color/icc/FUJIFILM")}));
}

TEST_F(ICCTest, ParenthesisedMediaWinsWhateverTheCase)
{
    ICC::kind = PrinterKind::epsonD700;
    const QString a = epson(QStringLiteral("SLD700.profiles"), QStringLiteral("A Glossy Lustre.icc"));
    // With only "A Glossy Lustre.icc" present, the media word is found in the plain name.
    EXPECT_EQ(ICC::profileURL(QStringLiteral("Glossy"), folders), a);

    // Once "B (Glossy).icc" exists, the parenthesised match is taken over A, even though A sorts
    // first.
    const QString b = epson(QStringLiteral("SLD700.profiles"), QStringLiteral("B (Glossy).icc"));
    epson(QStringLiteral("SLD700.profiles"), QStringLiteral("C (Fine Art).icm"));
    struct Row {
        QString media;
        std::optional<QString> file;
    };
    // "Lustre" has no parenthesised match, so it falls back to A's plain name. "Matte" matches
    // nothing. An empty media name finds no profile.
    const Row rows[] = {
        {QStringLiteral("Glossy"), QStringLiteral("B (Glossy).icc")},
        {QStringLiteral("glossy"), QStringLiteral("B (Glossy).icc")},
        {QStringLiteral("GLOSSY"), QStringLiteral("B (Glossy).icc")},
        {QStringLiteral("Lustre"), QStringLiteral("A Glossy Lustre.icc")},
        // English profile names match without Turkish casing rules (I ≠ ı).
        {QStringLiteral("FINE ART"), QStringLiteral("C (Fine Art).icm")},
        {QStringLiteral("Matte"), std::nullopt},
        {QString(), std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.media.toStdString());
        const std::optional<QString> found = ICC::profileURL(row.media, folders);
        // ASSERT stops the row when presence differs, so *row.file is never dereferenced when it
        // is nullopt.
        ASSERT_EQ(found.has_value(), row.file.has_value());
        if (found) {
            EXPECT_EQ(QFileInfo(*found).fileName(), *row.file);
        }
    }
    EXPECT_EQ(ICC::profileURL(QStringLiteral("Glossy"), folders), b);

    // colorSpace pairs the loaded space with the profile's file name minus its extension. The
    // space keeps the file's path, a non-null lcms profile, and the file's exact bytes.
    const auto space = ICC::colorSpace(QStringLiteral("Glossy"), folders);
    ASSERT_TRUE(space.has_value());
    EXPECT_EQ(space->second, QStringLiteral("B (Glossy)"));
    EXPECT_EQ(space->first.path(), b);
    EXPECT_NE(space->first.profile(), nullptr);
    EXPECT_EQ(space->first.iccData(), validProfile());

    // Every .icc or .icm file in the bundle is listed by file name; here they come in name order.
    EXPECT_EQ(ICC::installedProfiles(folders),
              QStringList({QStringLiteral("A Glossy Lustre.icc"), QStringLiteral("B (Glossy).icc"),
                           QStringLiteral("C (Fine Art).icm")}));
}

TEST_F(ICCTest, OnlyIccAndIcmFilesAreProfiles)
{
    ICC::kind = PrinterKind::epsonD700;
    // Extensions match without regard to case. "x.icc.txt", a bare "icc" and a folder named
    // folder.icc are not profiles.
    epson(QStringLiteral("SLD700.profiles"), QStringLiteral("x.ICM"));
    epson(QStringLiteral("SLD700.profiles"), QStringLiteral("y.Icc"));
    epson(QStringLiteral("SLD700.profiles"), QStringLiteral("x.icc.txt"));
    epson(QStringLiteral("SLD700.profiles"), QStringLiteral("icc"));
    QDir().mkpath(folders.epsonRoot + QStringLiteral("/SLD700.profiles/Contents/Resources/folder.icc"));
    EXPECT_EQ(names(ICC::candidates(folders)), QStringList({QStringLiteral("x.ICM"), QStringLiteral("y.Icc")}));
}

TEST_F(ICCTest, BundleFolderOfTheEpsonModel)
{
    struct Row {
        PrinterKind kind;
        QStringList bundles; // folders present in the root
        QString expected;    // bundle name taken
    };
    // A folder counts when its name before the dot equals the model's name, ignoring case, and its
    // real spelling is then used ("sld700.Profiles"). "SL-D700" and "SLD7000" differ, so the
    // default bundle name is returned even though that folder is missing. A matching folder with
    // another extension wins over the default.
    const Row rows[] = {
        {PrinterKind::epsonD800, {}, QStringLiteral("SLD800.profiles")},
        {PrinterKind::epsonD700, {QStringLiteral("sld700.Profiles")}, QStringLiteral("sld700.Profiles")},
        {PrinterKind::epsonD700, {QStringLiteral("SL-D700.profiles")}, QStringLiteral("SLD700.profiles")},
        {PrinterKind::epsonD700, {QStringLiteral("SLD7000.profiles")}, QStringLiteral("SLD700.profiles")},
        {PrinterKind::epsonD1000, {QStringLiteral("SLD1000.bundle"), QStringLiteral("SLD700.profiles")},
         QStringLiteral("SLD1000.bundle")},
        {PrinterKind::sheet, {QStringLiteral("SLD700.x")}, QStringLiteral("SLD700.x")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind.rawValue().toStdString());
        // The root is emptied between rows, so bundles from an earlier row cannot be picked.
        QDir(folders.epsonRoot).removeRecursively();
        for (const QString& b : row.bundles)
            QDir().mkpath(folders.epsonRoot + QLatin1Char('/') + b);
        ICC::kind = row.kind;
        EXPECT_EQ(ICC::epsonDir(folders),
                  folders.epsonRoot + QLatin1Char('/') + row.expected + QStringLiteral("/Contents/Resources"));
        // Each bundle here is an empty folder, so no row has candidates.
        EXPECT_TRUE(ICC::candidates(folders).isEmpty());
    }
}

TEST_F(ICCTest, SheetAndNoPrinterHaveNoProfiles)
{
    // Profiles exist in both the Epson and the Fujifilm locations, yet neither the sheet kind nor
    // none finds any.
    epson(QStringLiteral("SLD700.profiles"), QStringLiteral("SL-D700 (Glossy).icc"));
    put(QStringLiteral("color/Frontier_DE100_Glossy.icc"));
    for (PrinterKind k : {PrinterKind::sheet, PrinterKind::none}) {
        ICC::kind = k;
        EXPECT_TRUE(ICC::candidates(folders).isEmpty());
        EXPECT_FALSE(ICC::profileURL(QStringLiteral("Glossy"), folders).has_value());
        EXPECT_FALSE(ICC::colorSpace(QStringLiteral("Glossy"), folders).has_value());
        EXPECT_TRUE(ICC::installedProfiles(folders).isEmpty());
    }
}

TEST_F(ICCTest, FujifilmProfilesAreFoundByTokenInEveryFolder)
{
    // The files cover two Fujifilm models with the token in different cases, a file two folders
    // deep under "color", and a .txt file that holds the token but is no profile.
    put(QStringLiteral("home/icc/Frontier_dx100_Matte.icc"));
    put(QStringLiteral("home/icc/Frontier_DE100_Matte.icc"));
    put(QStringLiteral("color/a/deep/DX100 (Glossy).icm"));
    put(QStringLiteral("color/FUJIFILM/Frontier-S DX100 Luster.icc"));
    put(QStringLiteral("color/dx100.txt"));

    // DX100 matches "dx100" and "DX100" alike. The DE100 file and the .txt file are left out.
    ICC::kind = PrinterKind::fujiDX100;
    // The Fujifilm folder lies inside the colour folder: its file is listed once.
    EXPECT_EQ(names(ICC::candidates(folders)),
              QStringList({QStringLiteral("Frontier-S DX100 Luster.icc"), QStringLiteral("DX100 (Glossy).icm"),
                           QStringLiteral("Frontier_dx100_Matte.icc")}));
    // "matte" finds the DX100 file with "Matte" in its name, not the DE100 one.
    EXPECT_EQ(QFileInfo(*ICC::profileURL(QStringLiteral("matte"), folders)).fileName(),
              QStringLiteral("Frontier_dx100_Matte.icc"));

    ICC::kind = PrinterKind::fujiDE100;
    EXPECT_EQ(names(ICC::candidates(folders)), QStringList({QStringLiteral("Frontier_DE100_Matte.icc")}));

    // A missing folder is skipped.
    folders.fujiFolders.prepend(dir.filePath(QStringLiteral("nowhere")));
    EXPECT_EQ(ICC::candidates(folders).size(), 1);
}

TEST_F(ICCTest, AFileThatIsNoProfileGivesNoColourSpace)
{
    ICC::kind = PrinterKind::epsonD700;
    const QByteArray valid = validProfile();
    struct Row {
        const char* what;
        QByteArray data;
    };
    // An ICC header is 128 bytes, so "header only" has a header but no tag data.
    const Row rows[] = {
        {"text", "kein Profil, sadece metin"},
        {"empty", QByteArray()},
        {"truncated", valid.left(valid.size() / 2)},
        {"header only", valid.left(128)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Clears the previous row's file, so the only profile is this row's data.
        QDir(folders.epsonRoot).removeRecursively();
        epson(QStringLiteral("SLD700.profiles"), QStringLiteral("SL-D700 (Luster).icc"), row.data);
        // The lookup goes by file name alone, so a damaged file is still found. Only building the
        // colour space fails.
        EXPECT_TRUE(ICC::profileURL(QStringLiteral("Luster"), folders).has_value());
        EXPECT_FALSE(ICC::colorSpace(QStringLiteral("Luster"), folders).has_value());
    }
}

TEST_F(ICCTest, TheKindIsOneAtomicValue)
{
    // The kind must be a lock-free atomic, so reads and writes of it need no mutex.
    EXPECT_TRUE(std::atomic<PrinterKind>::is_always_lock_free);
    ICC::kind = PrinterKind::fujiDE100;
    EXPECT_EQ(ICC::kind.load(), PrinterKind::fujiDE100);
}

} // namespace
