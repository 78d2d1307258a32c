// What "User App." starts for a chosen file: a program, a launcher's
// command split without a shell, or the Turkish reason it cannot.
#include "app/UserProgram.h"

#include "model/AppError.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// Fixture that gives each test a fresh temporary directory; files written there are removed with
// the fixture.
class UserProgramTest : public ::testing::Test {
protected:
    // Writes content under the temporary directory, creating any subfolders in the name first
    // ("bin/gimp-2.10" makes "bin"), and returns the full path. With executable set, it adds only
    // the owner's execute bit to the permissions the file already has.
    QString write(const QString& name, const QByteArray& content, bool executable = false)
    {
        const QString path = dir.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        if (executable)
            f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        return path;
    }

    // Returns the message of the AppError that UserProgram::of throws for the path. It returns an
    // empty string when the path resolves, so a case that unexpectedly succeeds fails the
    // comparison.
    QString reason(const QString& path)
    {
        try {
            UserProgram::of(path);
        } catch (const AppError& e) {
            return e.message();
        }
        return QString();
    }

    QTemporaryDir dir;
};

// Field codes such as %U, %f, %F, %i, %c and %k are dropped, even inside a word ("--dosya=%f"
// gives "--dosya="), and "%%" becomes one "%". Double quotes keep spaces and unescape only \", \$,
// \` and \\. Runs of spaces and tabs separate words, while an explicit "" stays an empty argument.
TEST(UserProgramExec, SplitsLikeTheLauncherRulesWithoutPlaceholders)
{
    struct Case {
        QString exec;
        QStringList args;
    };
    const Case cases[] = {
        {"gimp-2.10 %U", {"gimp-2.10"}},
        {"\"/opt/Foto Düzenle/bin/foto\" --yeni-pencere %f", {"/opt/Foto Düzenle/bin/foto", "--yeni-pencere"}},
        {"darktable --conf %F %i %c %k", {"darktable", "--conf"}},
        {"prog --oran=100%%", {"prog", "--oran=100%"}},
        {"prog \"a \\\"b\\\" \\$c \\` \\\\ d\"", {"prog", "a \"b\" $c ` \\ d"}},
        {"prog \"\"  \t son", {"prog", "", "son"}},
        {"prog --dosya=%f", {"prog", "--dosya="}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exec.toStdString());
        EXPECT_EQ(UserProgram::splitExec(c.exec), c.args);
    }
    // A quote that never closes is an error, not a word running to the end of the line.
    EXPECT_THROW(UserProgram::splitExec("prog \"açık kaldı"), AppError);
}

TEST_F(UserProgramTest, ProgramFileStartsAsItIs)
{
    const QString program = write("bin/gimp-2.10", "#!/bin/sh\n", true);
    // An executable file is taken as the program itself, with no arguments.
    const UserProgram p = UserProgram::of(program);
    EXPECT_EQ(p.program, program);
    EXPECT_TRUE(p.arguments.isEmpty());
}

TEST_F(UserProgramTest, LauncherStartsItsCommand)
{
    // The folder name holds a space and non-ASCII letters, so the quoted Exec path must come
    // through splitting whole.
    const QString program = write("Foto Araçları/bin/düzenle", "#!/bin/sh\n", true);
    // Only the Exec of the [Desktop Entry] group counts, not the one in the action group. "\s"
    // becomes a space inside and outside quotes, so the quoted word stays whole while
    // --tek\spencere splits into "--tek" and "pencere".
    const QString launcher = write("düzenle.desktop",
                                   "[Desktop Entry]\n"
                                   "# yorum\n"
                                   "Name=Fotoğraf Düzenleyici\n"
                                   "Type=Application\n"
                                   "Exec=\"" + program.toUtf8() + "\" \"--başlık=Foto\\sDüzen\" --tek\\spencere %U\n"
                                   "\n"
                                   "[Desktop Action yeni]\n"
                                   "Exec=başka-program\n");
    UserProgram p = UserProgram::of(launcher);
    EXPECT_EQ(p.program, program);
    EXPECT_EQ(p.arguments, (QStringList{"--başlık=Foto Düzen", "--tek", "pencere"}));

    // A bare name is looked up in the PATH, as the desktop does.
    const QString sh = QStandardPaths::findExecutable("sh");
    ASSERT_FALSE(sh.isEmpty());
    // Spaces around "=" are accepted, and the bare name "sh" becomes the absolute path found on
    // PATH.
    p = UserProgram::of(write("kabuk.desktop", "[Desktop Entry]\nType = Application\nExec = sh -c \"exit 0\" %f\n"));
    EXPECT_EQ(p.program, QFileInfo(sh).absoluteFilePath());
    EXPECT_EQ(p.arguments, (QStringList{"-c", "exit 0"}));
}

TEST_F(UserProgramTest, FilesThatCannotBeStartedSayWhy)
{
    struct Case {
        QString path;
        QString reason;
    };
    // The path in each reason is reduced to its file name, and non-programs, missing files,
    // launchers without a usable command, missing target programs and unclosed quotes each get
    // their own message.
    const Case cases[] = {
        {write("fiyat listesi.pdf", "%PDF-1.4\n"),
         "\"fiyat listesi.pdf\" bir program değil. Bir program ya da bir uygulama başlatıcısı (.desktop dosyası) seçin."},
        {dir.path(), "\"" + QFileInfo(dir.path()).fileName()
                         + "\" bir program değil. Bir program ya da bir uygulama başlatıcısı (.desktop dosyası) seçin."},
        {dir.filePath("silindi"), "\"silindi\" bulunamadı."},
        {write("site.desktop", "[Desktop Entry]\nType=Link\nURL=https://ornek.com\n"),
         "\"site.desktop\" bir uygulama başlatmıyor: çalıştırılacak komutu yok."},
        {write("boş.desktop", "[Desktop Entry]\nType=Application\nExec=%U\n"),
         "\"boş.desktop\" bir uygulama başlatmıyor: çalıştırılacak komutu yok."},
        {write("eski.desktop", "[Desktop Entry]\nType=Application\nExec=kirimat-kurulu-olmayan-program %F\n"),
         "\"eski.desktop\" başlatıcısının açtığı program bulunamadı: kirimat-kurulu-olmayan-program"},
        {write("bozuk.desktop", "[Desktop Entry]\nType=Application\nExec=\"sh -c\n"),
         "\"bozuk.desktop\" okunamadı. Komut satırında kapanmamış bir tırnak var."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(reason(c.path), c.reason);
    }
}

} // namespace
