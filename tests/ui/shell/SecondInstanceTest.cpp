// A second start of the built program beside the one running in this test:
// it hands its files over and ends, leaving the archive to the first.
#include "UiFixture.h"

#include <QProcess>
#include <QProcessEnvironment>

namespace {

class SecondInstanceTest : public UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        // The child finds its documents folder through HOME, like any run.
        home = dir.filePath(QStringLiteral("ev"));
        docs = home + QStringLiteral("/Documents/Kirimat");
        work = dir.filePath(QStringLiteral("masaustu"));
        QDir().mkpath(work);
    }

    // Runs `kirimat args…` in the desktop folder; its exit status.
    int runSecond(const QStringList& args)
    {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(env);
        child.setWorkingDirectory(work);
        child.start(QStringLiteral(KIRIMAT_EXE), args);
        EXPECT_TRUE(child.waitForStarted(10000));
        // This process answers the child: keep its events flowing.
        EXPECT_TRUE(waitUntil([&] { return child.state() == QProcess::NotRunning; }, 30000));
        if (child.state() != QProcess::NotRunning) {
            child.kill();
            child.waitForFinished();
            return -1;
        }
        return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    }

    QString home;
    QString work;
};

TEST_F(SecondInstanceTest, FilesOfASecondStartBecomeOneDraftHere)
{
    launched();
    writeJpeg(work + QStringLiteral("/a.jpg"));
    QImage png(30, 20, QImage::Format_RGB32);
    png.fill(Qt::darkCyan);
    ASSERT_TRUE(png.save(work + QStringLiteral("/b.png")));
    QFile notes(work + QStringLiteral("/notes.txt"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("siparişle ilgili notlar\n");
    notes.close();

    EXPECT_EQ(runSecond({QStringLiteral("a.jpg"), QStringLiteral("notes.txt"), QStringLiteral("b.png")}), 0);
    ASSERT_TRUE(waitUntil([] { return Actions::drafts().size() == 1; }, 5000));
    QStringList names;
    for (const PhotoItem& p : Actions::drafts().begin().value()->order().photos)
        names.append(p.originalName);
    EXPECT_EQ(names, (QStringList{"a.jpg", "b.png"}));
    EXPECT_TRUE(dialogs.isEmpty());
    // The second start left the archive alone.
    EXPECT_EQ(QDir(home).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"Documents"});
}

TEST_F(SecondInstanceTest, ASecondStartWithoutFilesBringsTheMainWindowBack)
{
    launched();
    app->mainWindow()->close();
    ASSERT_FALSE(app->mainWindow()->isVisible());
    EXPECT_EQ(runSecond({}), 0);
    EXPECT_TRUE(waitUntil([&] { return app->mainWindow()->isVisible(); }, 5000));
    EXPECT_TRUE(Actions::drafts().isEmpty());
}

} // namespace
