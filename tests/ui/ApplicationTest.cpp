// The launch of the program on its archive, the photos handed over before
// and after it, the one-instance channel and the quit guard.
#include "UiFixture.h"
#include "Screenshot.h"

#include "app/InstanceLock.h"
#include "app/InstanceServer.h"

#include <QLocalSocket>
#include <QTimer>
#include <QtEndian>

namespace {

// Adds helpers to UiFixture that create incoming files under dir's gelen/ folder and send raw
// bytes to the single-instance socket.
class ApplicationTest : public UiFixture {
protected:
    // A .png name gets a 30×20 PNG written here, and any other name goes to writeJpeg; either way
    // the path comes back for use as a file to open.
    QString photo(const QString& name)
    {
        const QString path = dir.filePath(QStringLiteral("gelen/") + name);
        if (name.endsWith(QStringLiteral(".png"))) {
            QImage image(30, 20, QImage::Format_RGB32);
            image.fill(Qt::darkCyan);
            QDir().mkpath(QFileInfo(path).absolutePath());
            EXPECT_TRUE(image.save(path));
            return path;
        }
        return writeJpeg(path);
    }

    // A file with text content among the incoming photos, for checks that non-images are dropped.
    QString textFile(const QString& name)
    {
        const QString path = dir.filePath(QStringLiteral("gelen/") + name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a photo\n");
        return path;
    }

    // The one open draft's photo names.
    QStringList draftPhotos()
    {
        QStringList names;
        // Returns nothing unless exactly one draft is open, so a test that expects names also
        // fails when files split into two drafts.
        if (Actions::drafts().size() == 1)
            for (const PhotoItem& p : Actions::drafts().begin().value()->order().photos)
                names.append(p.originalName);
        return names;
    }

    // Sends raw bytes over the instance channel, as anything on the machine may.
    void sendRaw(const QByteArray& bytes)
    {
        QLocalSocket socket;
        socket.connectToServer(InstanceServer::socketName(appRoot()));
        // The test fails if the connection is not made within 3 seconds.
        ASSERT_TRUE(waitUntil([&] { return socket.state() == QLocalSocket::ConnectedState; }, 3000));
        socket.write(bytes);
        socket.flush();
        // Gives the server up to a second to drop the connection. The wait's result is not
        // checked, and abort ends the socket either way.
        waitUntil([&] { return socket.state() == QLocalSocket::UnconnectedState; }, 1000);
        socket.abort();
        // Runs queued events so that the message's effects can be seen by the checks after this
        // call.
        flush();
    }
};

TEST_F(ApplicationTest, LaunchShowsTheMainWindowOnTheArchive)
{
    Application& a = launched();
    MainWindow* main = a.mainWindow();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(main->windowTitle(), "Kirimat");
    EXPECT_EQ(main->centralWidget()->size(), QSize(1320, 880));
    // The content area opens at 1320×880; the minimum size is 1180×740 plus the menu bar's height.
    EXPECT_EQ(main->minimumSize(), QSize(1180, 740 + main->menuBar()->sizeHint().height()));
    // A launch leaves the lock file and settings.json under the app root and the readme in the
    // documents folder.
    EXPECT_TRUE(QFileInfo::exists(QDir(appRoot()).filePath(InstanceLock::fileName())));
    EXPECT_TRUE(QFileInfo::exists(QDir(docs).filePath(Storage::readmeFileName())));
    EXPECT_TRUE(QFileInfo::exists(QDir(appRoot()).filePath(QStringLiteral("settings.json"))));
    EXPECT_TRUE(dialogs.isEmpty());
    saveScreenshot(main, QStringLiteral("shell.png"));
    // The menus with their keys, for a look at the texts.
    for (const char* title : {"Kirimat", "Sipariş", "Yazıcı"}) {
        // Each menu is popped up and captured for a look at its texts and keys; these lines assert
        // nothing.
        QMenu* m = menu(QString::fromUtf8(title));
        m->popup(main->geometry().topLeft());
        saveScreenshot(m, QStringLiteral("shell-menu-%1.png").arg(QString::fromUtf8(title)));
        m->hide();
    }
}

TEST_F(ApplicationTest, TheMainWindowFrameIsKeptBetweenRuns)
{
    launched();
    MainWindow* main = app->mainWindow();
    // Moved to (23, 31) and grown by 40×24, so the remembered frame differs from any default.
    main->setGeometry(QRect(QPoint(23, 31), main->size() + QSize(40, 24)));
    const QRect frame = main->geometry();
    main->close();
    EXPECT_FALSE(main->isVisible());
    // Destroying the application ends the run; the next launch must restore the same frame.
    app.reset();

    launched();
    EXPECT_EQ(app->mainWindow()->geometry(), frame);
}

TEST_F(ApplicationTest, AnArchiveThatCannotBeMadeEndsTheLaunch)
{
    // A file where the documents folder should be: no folder can be made
    // there, whoever runs the test.
    const QString blocker = dir.filePath(QStringLiteral("engel"));
    // An empty file named engel makes any folder beneath it impossible to create, including the
    // documents home set below.
    QFile f(blocker);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    Application::Options o = options();
    o.documentsHome = blocker + QStringLiteral("/Kirimat");
    make(std::move(o));
    // launch returns 1 when it cannot go on, and leaves no state and no window behind; mayQuit
    // then agrees without asking.
    EXPECT_EQ(app->launch(), std::optional<int>(1));
    EXPECT_EQ(app->state(), nullptr);
    EXPECT_EQ(app->mainWindow(), nullptr);
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0].title, "Arşiv açılamadı");
    EXPECT_TRUE(app->mayQuit());
}

TEST_F(ApplicationTest, ALockThatCannotBeMadeEndsTheLaunch)
{
    // A folder where the lock file belongs: no lock, and no holder to ask.
    ASSERT_TRUE(QDir().mkpath(QDir(appRoot()).filePath(InstanceLock::fileName())));
    // A folder occupies the lock file's path, so the lock file cannot be created.
    make(options());
    EXPECT_EQ(app->launch(), std::optional<int>(1));
    EXPECT_EQ(app->state(), nullptr);
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0].title, "Arşiv açılamadı");
    // No database file appears, so a failed lock stops the launch before the archive is opened.
    EXPECT_FALSE(QFileInfo::exists(QDir(appRoot()).filePath(QStringLiteral("arsiv.sqlite"))));
}

TEST_F(ApplicationTest, AStartBesideAnUnansweringHolderEnds)
{
    // The lock is held by a live process (this one) that does not listen.
    QDir().mkpath(appRoot());
    // The test process itself holds the lock and runs no InstanceServer, so the new launch finds a
    // live holder that never answers.
    InstanceLock other(appRoot());
    ASSERT_TRUE(other.tryLock());
    make(options());
    EXPECT_EQ(app->launch(), std::optional<int>(1));
    EXPECT_EQ(app->state(), nullptr);
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0].title, "Kirimat zaten çalışıyor");
    // The dialog names the holder's process id, which here is this test's own pid.
    EXPECT_TRUE(dialogs[0].text.contains(QString::number(QCoreApplication::applicationPid())));
    EXPECT_FALSE(QFileInfo::exists(QDir(appRoot()).filePath(QStringLiteral("arsiv.sqlite"))));
}

TEST_F(ApplicationTest, FilesBeforeLaunchBecomeOneDraftHalfASecondAfterTheWindow)
{
    Application::Options o = options();
    // Files given at startup, one of which is not an image.
    o.files = {photo(QStringLiteral("a.jpg")), textFile(QStringLiteral("notlar.txt"))};
    make(std::move(o));
    // Before launch, openFiles only queues the files; pendingOpen holds one request after this
    // call, and yok.jpg does not exist.
    app->openFiles({photo(QStringLiteral("b.png")), dir.filePath(QStringLiteral("yok.jpg"))});
    EXPECT_EQ(app->pendingOpen().size(), 1);
    launched();

    flush();
    EXPECT_TRUE(Actions::drafts().isEmpty());
    // 0.4 s on the test clock is too early. The draft appears only once the total reaches 0.5 s.
    clock->advance(0.4);
    flush();
    EXPECT_TRUE(Actions::drafts().isEmpty());
    clock->advance(0.1);
    flush();
    // Both requests in one draft (sorted by name, the default).
    EXPECT_EQ(draftPhotos(), (QStringList{"a.jpg", "b.png"}));
    // The startup files and the later request end up in one draft, and the text file and the
    // missing file are not in it.
    const QString key = Actions::drafts().begin().key();
    QWidget* editor = Windows::find(key);
    ASSERT_NE(editor, nullptr);
    // key.mid(7) drops the seven-character "editor-" prefix, leaving the order id in the title.
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("New Order / Verify — ") + key.mid(7));
    // A draft made from handed-over files opens for editing, not in verify mode.
    EXPECT_FALSE(Actions::drafts().begin().value()->verify());
    EXPECT_TRUE(dialogs.isEmpty());
}

TEST_F(ApplicationTest, FilesAfterLaunchOpenAtOnceAndNonImagesAreDropped)
{
    launched();
    // A request that holds only a non-image opens nothing.
    app->openFiles({textFile(QStringLiteral("notlar.txt"))});
    flush();
    EXPECT_TRUE(Actions::drafts().isEmpty());
    app->openFiles({photo(QStringLiteral("a.jpg")), textFile(QStringLiteral("notlar.txt")), photo(QStringLiteral("b.png"))});
    flush();
    EXPECT_EQ(draftPhotos(), (QStringList{"a.jpg", "b.png"}));
    // Not stored until the editor saves it.
    EXPECT_FALSE(archived(Actions::drafts().begin().value()->order().id).has_value());
}

TEST_F(ApplicationTest, TheWindowsCloseBeforeTheStateGoes)
{
    launched();
    // The about window plus the editor opened below make the two tracked windows.
    Actions::about(appState());
    app->openFiles({photo(QStringLiteral("a.jpg"))});
    flush();
    ASSERT_EQ(Windows::openKeys().size(), 2);
    settle(appState());
    // Destroying the application must close every tracked window and drop the drafts together with
    // the state.
    app.reset();
    EXPECT_TRUE(Windows::openKeys().isEmpty());
    EXPECT_TRUE(Actions::drafts().isEmpty());
}

TEST_F(ApplicationTest, ForgedMessagesOpenNothing)
{
    launched();
    // Hidden first: a message wrongly read as an empty request would show the window again, and
    // the checks would catch it.
    app->mainWindow()->hide();
    const QString text = textFile(QStringLiteral("notlar.txt"));
    const QString jpeg = photo(QStringLiteral("a.jpg"));
    QByteArray oversized(4, '\0');
    // A four-byte big-endian length one above maxMessage, placed ahead of a valid path: the length
    // alone must get the message rejected.
    qToBigEndian<quint32>(quint32(InstanceServer::maxMessage + 1), oversized.data());
    // Each message must be ignored. They are a correct five-byte length over a non-frame body, an
    // empty frame's header over {}, a relative path, a folder, a text file, the oversized length,
    // and a header cut short at two bytes.
    const QList<QByteArray> messages{
        QByteArray("\0\0\0\x05hello", 9),
        InstanceServer::frame({}).left(4) + QByteArray("{}"),
        InstanceServer::frame({QStringLiteral("gelen/a.jpg")}),
        InstanceServer::frame({dir.filePath(QStringLiteral("gelen"))}),
        InstanceServer::frame({text}),
        oversized + jpeg.toUtf8(),
        QByteArray("\0\0", 2),
    };
    for (const QByteArray& m : messages) {
        sendRaw(m);
        EXPECT_TRUE(Actions::drafts().isEmpty()) << m.toStdString();
        EXPECT_FALSE(app->mainWindow()->isVisible()) << m.toStdString();
    }
    EXPECT_TRUE(dialogs.isEmpty());

    // The channel still works afterwards.
    sendRaw(InstanceServer::frame({jpeg}));
    // A proper frame afterwards still opens a draft, so the rejected messages left the server
    // working.
    EXPECT_EQ(draftPhotos(), QStringList{"a.jpg"});
}

TEST_F(ApplicationTest, AMessageWithoutFilesBringsTheMainWindowBack)
{
    launched();
    // Closing the main window hides it but keeps the application running.
    app->mainWindow()->close();
    ASSERT_FALSE(app->mainWindow()->isVisible());
    // A frame with an empty file list asks only that the main window be shown.
    sendRaw(InstanceServer::frame({}));
    EXPECT_TRUE(app->mainWindow()->isVisible());
}

TEST_F(ApplicationTest, QuittingAsksOnlyWhileAnOrderRenders)
{
    launched();
    EXPECT_TRUE(app->mayQuit());
    EXPECT_TRUE(dialogs.isEmpty());

    // The gate holds the next render back, so the order stays in rendering until the gate opens.
    renderGate = std::make_shared<Gate>();
    render->holdNextRender(renderGate);
    const Order order = confirmedOrder(QStringLiteral("0000000001"));
    appState().tick();
    ASSERT_EQ(appState().orders().first().state, OrderState::rendering);

    // answer is what the fixture's confirm stub returns; false means the operator chose to stay.
    answer = false;
    EXPECT_FALSE(app->mayQuit());
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0].title, "Bir baskı hazırlanıyor");
    EXPECT_EQ(dialogs[0].text, "Çıkarsanız bu sipariş gönderilmez ve tekrar açıldığında sırada bekler.");
    EXPECT_EQ(dialogs[0].ok, "Çık");
    // Every way of quitting goes through the application's quit event.
    QEvent quit(QEvent::Quit);
    // A Quit event sent straight to the application asks the same question again, giving the
    // second dialog, and the refusal keeps the window open.
    QCoreApplication::sendEvent(qApp, &quit);
    EXPECT_EQ(dialogs.size(), 2);
    EXPECT_TRUE(app->mainWindow()->isVisible());

    answer = true;
    // With answer true, mayQuit agrees even though the render is still running.
    EXPECT_TRUE(app->mayQuit());

    // "Kirimat'nden Çık" from the running event loop: refused once, then let go.
    answer = false;
    dialogs.clear();
    // The menu item is triggered inside the event loop, and its refused quit leaves exec running.
    // Then answer becomes true and QCoreApplication::quit asks once more and is allowed, so exec
    // returns 0 with two dialogs recorded.
    QTimer::singleShot(0, [this] {
        item(QStringLiteral("Kirimat"), QStringLiteral("Kirimat'nden Çık"))->trigger();
        EXPECT_TRUE(app->mainWindow()->isVisible());
        answer = true;
        QCoreApplication::quit();
    });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_EQ(dialogs.size(), 2);

    // Submitted orders never hold quitting up. ("Çık" left the render
    // unsent: the next start sends it.)
    renderGate->open();
    // Opening the gate lets the render finish. After the reset, the next launch's tick sends the
    // order that the earlier "Çık" left unsent.
    ASSERT_TRUE(settle(appState()));
    app.reset();
    launched();
    appState().tick();
    ASSERT_TRUE(settle(appState()));
    ASSERT_EQ(appState().orders().first().state, OrderState::submitted);
    dialogs.clear();
    answer = false;
    // With only a submitted order, mayQuit asks nothing, even with answer false.
    EXPECT_TRUE(app->mayQuit());
    EXPECT_TRUE(dialogs.isEmpty());
}

// A render that ends while the quit question is open waits for the answer:
// "Çık" leaves it unsent, as the question says, and the next start finds
// the order ready; "Vazgeç" sends it.
TEST_F(ApplicationTest, ARenderEndingDuringTheQuitQuestionWaitsForTheAnswer)
{
    for (const bool quit : {false, true}) {
        SCOPED_TRACE(quit ? "Çık" : "Vazgeç");
        // Each round starts from a fresh launch, so a refused or accepted quit in one round leaves
        // no open application for the next.
        app.reset();
        launched();
        renderGate = std::make_shared<Gate>();
        render->holdNextRender(renderGate);
        // Each round uses its own id: the "Vazgeç" round cancels its order at the end, and the
        // "Çık" round must find its own order ready on the next start.
        const QString id = quit ? QStringLiteral("0000000002") : QStringLiteral("0000000001");
        confirmedOrder(id);
        const auto stateOf = [&] { return appState().storage().db().order(id)->state; };
        appState().tick();
        ASSERT_EQ(stateOf(), OrderState::rendering);
        // Baseline number of submit calls, against which each round counts new ones.
        const int submitted = cups->calls(QStringLiteral("submit"));

        // Stands in for the quit question. The render finishes and settles while the question is
        // open, yet the order must stay in rendering with no new submit until the answer is
        // returned.
        Actions::hooks().confirm = [&](const QString& title, const QString&, const QString&) {
            dialogs.append(Dialog{title, {}, {}});
            renderGate->open(); // the render ends while the operator reads
            EXPECT_TRUE(settle(appState()));
            EXPECT_EQ(stateOf(), OrderState::rendering);
            EXPECT_EQ(cups->calls(QStringLiteral("submit")), submitted);
            return quit;
        };
        dialogs.clear();
        // mayQuit returns exactly the operator's answer.
        EXPECT_EQ(app->mayQuit(), quit);
        ASSERT_EQ(dialogs.size(), 1);
        EXPECT_EQ(dialogs[0].title, "Bir baskı hazırlanıyor");
        ASSERT_TRUE(settle(appState()));
        if (!quit) {
            // After "Vazgeç", the held-back render goes on to exactly one submit.
            EXPECT_EQ(stateOf(), OrderState::submitted);
            EXPECT_EQ(cups->calls(QStringLiteral("submit")), submitted + 1);
            // The order is cancelled so it does not sit in the queue during the "Çık" round.
            appState().cancel(id); // out of the next round's way
            continue;
        }
        EXPECT_EQ(stateOf(), OrderState::rendering);
        EXPECT_EQ(cups->calls(QStringLiteral("submit")), submitted);

        // The next start.
        app.reset();
        launched();
        // On the next start the rendered order is found ready. No tick runs here, so nothing is
        // submitted yet.
        EXPECT_EQ(stateOf(), OrderState::ready);
        EXPECT_EQ(cups->calls(QStringLiteral("submit")), submitted);
    }
}

} // namespace
