// The window factory and the actions: one window per key, fresh windows
// after a close, the editors with their drafts, the outside programs and
// the photo panel.
#include "UiFixture.h"

#include "printer/CUPS.h"
#include "app/SimPrinter.h"

#include <QStandardPaths>

#include <QAbstractButton>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// One row of the window table: the action that opens the window, its registry key, the expected
// title and content size, and an optional expected minimum size.
struct FixedWindow {
    void (*open)(AppState&);
    const char* key;
    const char* title;
    QSize size;
    QSize min; // empty: none
};

// The basicSettings and settings rows share the key "basic", so the loop expects both actions to
// land on the same window. The rows stay independent only because each iteration closes its own
// window.
const FixedWindow kWindows[] = {
    {Actions::archive, "archive", "Arşiv / Taslaklar", {1100, 700}, {900, 560}},
    {Actions::presets, "presets", "Edit Preset List", {1240, 900}, {1180, 820}},
    {Actions::corrections, "corrections", "Edit Image Correction Values", {1000, 700}, {}},
    {Actions::basicSettings, "basic", "Basic Settings", {820, 640}, {}},
    {Actions::settings, "basic", "Basic Settings", {820, 640}, {}},
    {Actions::backup, "backup", "Arşiv / Yedekleme", {760, 560}, {}},
    {Actions::icc, "icc", "Epson SL-D700 — ICC Renk Profilleri", {640, 480}, {}},
    {Actions::printer, "printer", "EPSON SL-D700 — Printer Status", {760, 600}, {}},
    {Actions::maintenance, "maintenance", "EPSON SL-D700 — Bakım Merkezi", {820, 560}, {}},
    {Actions::papers, "papers", "Yazıcılar / Kâğıt Ölçüleri", {860, 640}, {}},
    {Actions::help, "help", "Kullanım Kılavuzu", {820, 720}, {}},
    {Actions::about, "about", "Hakkında", {540, 520}, {}},
};

// Every test starts from a launched app state, so the Actions calls have state to work on.
class WindowsTest : public UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        launched();
    }

    // Closes the window under this key, then flushes the pending deferred deletions. A window with
    // WA_DeleteOnClose is then really destroyed before the next check, so QPointer guards and
    // lookups see it gone.
    void closeAndForget(const QString& key)
    {
        Windows::close(key);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Writes `photos` JPEG files named 0.jpg, 1.jpg, … under the foto folder of the test directory
    // and builds a draft from their paths; for photos = 2 the draft gets foto/0.jpg and foto/1.jpg
    // in that order.
    Order draftWithPhotos(int photos)
    {
        QStringList files;
        for (int i = 0; i < photos; ++i)
            files.append(writeJpeg(dir.filePath(QStringLiteral("foto/%1.jpg").arg(i))));
        return appState().makeDraft(files);
    }
};

TEST_F(WindowsTest, EachKeyHasOneWindowAndAFreshOneAfterClosing)
{
    for (const FixedWindow& w : kWindows) {
        const QString key = QString::fromLatin1(w.key);
        SCOPED_TRACE(w.key);
        w.open(appState());
        // A QPointer clears itself when the widget is destroyed, which lets the later check prove
        // real deletion rather than hiding.
        QPointer<QWidget> first = Windows::find(key);
        ASSERT_TRUE(first);
        EXPECT_EQ(first->windowTitle(), QString::fromUtf8(w.title));
        EXPECT_EQ(contentSize(first), w.size);
        if (!w.min.isEmpty()) {
            EXPECT_EQ(contentMinimum(first), w.min);
        }
        // This attribute is what makes a close destroy the window, and the fresh-window part below
        // relies on that.
        EXPECT_TRUE(first->testAttribute(Qt::WA_DeleteOnClose));

        // Asked again: the same window, brought back.
        first->showMinimized();
        // Minimizing first gives the check teeth: the open action must restore the existing
        // window, not just find it.
        w.open(appState());
        EXPECT_EQ(Windows::find(key), first.data());
        EXPECT_FALSE(first->isMinimized());

        // Closed: the key is free at once, and the next request builds anew.
        first->close();
        // The lookup runs before deferred deletes are processed, so the key must be released by
        // the close itself, not by the widget's destruction.
        EXPECT_EQ(Windows::find(key), nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(first);
        w.open(appState());
        EXPECT_NE(Windows::find(key), nullptr);
        // Each iteration closes its own key, so the final empty check covers every row.
        closeAndForget(key);
    }
    EXPECT_TRUE(Windows::openKeys().isEmpty());
}

TEST_F(WindowsTest, TheKeyIsFreeBeforeTheCloseHandlerRuns)
{
    QStringList seen;
    // The close handler records the open keys at the moment it runs. A second keyed window is
    // opened so that the recorded list is not trivially empty.
    Windows::make(QStringLiteral("Deneme"), {300, 200}, std::nullopt, QStringLiteral("deneme"),
                  [&] { seen = Windows::openKeys(); }, [] { return new QWidget; });
    Windows::make(QStringLiteral("Diğer"), {300, 200}, std::nullopt, QStringLiteral("diger"), nullptr,
                  [] { return new QWidget; });
    Windows::close(QStringLiteral("deneme"));
    // Seeing only "diger" means "deneme" had already left the registry when its handler ran.
    EXPECT_EQ(seen, QStringList{"diger"});
    // Without a key every request makes a new window.
    QWidget* a = Windows::make(QStringLiteral("Serbest"), {200, 100}, std::nullopt, {}, nullptr,
                               [] { return new QWidget; });
    QWidget* b = Windows::make(QStringLiteral("Serbest"), {200, 100}, std::nullopt, {}, nullptr,
                               [] { return new QWidget; });
    EXPECT_NE(a, b);
    // These windows have no key for Windows::close, so they are closed directly.
    a->close();
    b->close();
}

TEST_F(WindowsTest, EditorsKeepOneDraftEachWhileOpen)
{
    const Order first = draftWithPhotos(2);
    const Order second = draftWithPhotos(1);
    ASSERT_NE(first.id, second.id);
    // The editor window and its draft share the key "editor-" plus the order id, so one string
    // finds both.
    const QString firstKey = QStringLiteral("editor-") + first.id;
    const QString secondKey = QStringLiteral("editor-") + second.id;

    Actions::editor(appState(), first, false);
    // The third argument becomes the draft's verify flag: false gives verify() false, true gives
    // true.
    Actions::editor(appState(), second, true);
    ASSERT_EQ(Actions::drafts().size(), 2);
    OrderDraft* draft = Actions::drafts().value(firstKey);
    ASSERT_NE(draft, nullptr);
    EXPECT_EQ(draft->order(), first);
    EXPECT_FALSE(draft->verify());
    EXPECT_TRUE(Actions::drafts().value(secondKey)->verify());
    QWidget* editor = Windows::find(firstKey);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("New Order / Verify — ") + first.id);
    EXPECT_EQ(contentSize(editor), QSize(1200, 820));
    EXPECT_EQ(contentMinimum(editor), QSize(1080, 720));

    // The open editor keeps its changes when asked for again.
    Order changed = draft->order();
    changed.customer = QStringLiteral("Gülşen Çağlar");
    draft->setOrder(changed);
    // Reopening with verify true shows that the open draft wins. The customer edit survives and
    // verify stays false, so the order and flag passed in are ignored while the editor is open.
    Actions::editor(appState(), first, true);
    EXPECT_EQ(Actions::drafts().value(firstKey), draft);
    EXPECT_EQ(draft->order().customer, "Gülşen Çağlar");
    EXPECT_FALSE(draft->verify());

    // Correction windows edit that draft; an index past the photos does nothing.
    Actions::correction(appState(), *draft, QUuid::createUuid());
    EXPECT_EQ(Windows::openKeys().size(), 2);
    // Index 1 is the second of the two photos the first draft was built from.
    const PhotoItem photo = draft->order().photos.at(1);
    Actions::correction(appState(), *draft, photo.id);
    // The key is "corr-", the order id, a dash, and the photo UUID without braces in upper case,
    // so it is distinct per draft and per photo.
    const QString corrKey = QStringLiteral("corr-") + first.id + QLatin1Char('-')
                            + photo.id.toString(QUuid::WithoutBraces).toUpper();
    QWidget* correction = Windows::find(corrKey);
    ASSERT_NE(correction, nullptr);
    EXPECT_EQ(correction->windowTitle(), QStringLiteral("Image Correction — ") + photo.originalName);
    EXPECT_EQ(contentSize(correction), QSize(1180, 780));

    // Closing the editor removes its draft and reaches the correction window opened for that
    // draft, while the other editor's draft is left alone.
    closeAndForget(firstKey);
    EXPECT_FALSE(Actions::drafts().contains(firstKey));
    // Its correction windows close with it.
    EXPECT_EQ(Windows::find(corrKey), nullptr);
    EXPECT_TRUE(Actions::drafts().contains(secondKey));
    // Nothing was stored by opening or closing.
    EXPECT_FALSE(archived(first.id).has_value());
}

TEST_F(WindowsTest, NewOrderOpensAnEmptyDraftEachTime)
{
    // Each call creates its own draft, so two calls give two entries instead of reusing one.
    Actions::newOrder(appState());
    Actions::newOrder(appState());
    ASSERT_EQ(Actions::drafts().size(), 2);
    for (OrderDraft* d : Actions::drafts()) {
        EXPECT_TRUE(d->order().photos.isEmpty());
        EXPECT_EQ(d->order().state, OrderState::draft);
    }
}

TEST_F(WindowsTest, PrintQueueOpensTheCupsPageOfTheQueueInUse)
{
    // The fixture's default setup supplies this queue, and the expected page is the CUPS web page
    // named after it.
    ASSERT_EQ(appState().effectiveQueue(), "EPSON_SL_D700");
    Actions::openPrintQueue(appState());
    EXPECT_EQ(opened, QStringList{"http://localhost:631/printers/EPSON_SL_D700"});
}

TEST_F(WindowsTest, WithoutAQueueThePrinterSettingsOpen)
{
    // Resetting the app and installing an empty FakeCups before launching again leaves no queue to
    // use.
    app.reset();
    cups = std::make_shared<FakeCups>();
    launched();
    ASSERT_TRUE(appState().effectiveQueue().isEmpty());
    Actions::openPrintQueue(appState());
    // The expectation depends on the machine. If the printer settings program is on PATH it is
    // started as a process; otherwise the CUPS printers page is recorded as opened.
    if (QStandardPaths::findExecutable(QStringLiteral("system-config-printer")).isEmpty()) {
        EXPECT_EQ(opened, QStringList{"http://localhost:631/printers/"});
    } else {
        ASSERT_EQ(started.size(), 1);
        EXPECT_TRUE(started[0][0].endsWith(QStringLiteral("system-config-printer")));
    }
}

TEST_F(WindowsTest, TheMaintenanceToolExplainsWhyItCannotOpen)
{
    // With simulateD700 on, a dialog explains what would open, including the tool path. With it
    // off, the second dialog tells how to install the tool. Neither case opens anything.
    setDefault(QStringLiteral("simulateD700"), true);
    Actions::openMaintenanceTool();
    setDefault(QStringLiteral("simulateD700"), false);
    Actions::openMaintenanceTool();
    ASSERT_EQ(dialogs.size(), 2);
    EXPECT_EQ(dialogs[0].title, "Simülasyon");
    EXPECT_EQ(dialogs[0].text, QStringLiteral("Gerçek D700 kurulu bilgisayarda burada Epson SL Printer Maintenance "
                                              "Tool açılır (")
                                   + CUPS::maintenanceTool + QStringLiteral(")."));
    EXPECT_EQ(dialogs[1].title, "Epson aracı bulunamadı");
    EXPECT_EQ(dialogs[1].text, "Epson SL-D700 Linux sürücüsünü ve SL Printer Maintenance Tool'u kurun.");
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(WindowsTest, ThePhotoPanelRemembersTheFolderWhileItExists)
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    const QString folder = dir.filePath(QStringLiteral("Çekimler"));
    chosen = {writeJpeg(folder + QStringLiteral("/1.jpg")), writeJpeg(folder + QStringLiteral("/2.jpg")),
              writeJpeg(folder + QStringLiteral("/3.jpg"))};
    EXPECT_EQ(Actions::photoPanel(QStringLiteral("Fotoğraf ekle")), chosen);
    // Each panel records its prompt and its start folder; the first panel starts in the pictures
    // location.
    EXPECT_EQ(panels.at(0), (QStringList{"Fotoğraf ekle", pictures}));

    chosen.clear();
    // An empty choice returns nothing, yet the folder of the previous choice is still used as the
    // start.
    EXPECT_TRUE(Actions::photoPanel(QStringLiteral("Fotoğraf ekle")).isEmpty());
    EXPECT_EQ(panels.at(1).at(1), folder);

    // Once the remembered folder is gone, the start falls back to the pictures location.
    QDir(folder).removeRecursively();
    EXPECT_EQ(Actions::photoPanelStart(), pictures);
}

TEST_F(WindowsTest, TheOperatorsProgramIsAskedForOnceAndStartedWithoutAShell)
{
    chosen = {QStringLiteral("/bin/true")};
    // With no stored program, the action asks once through a panel. It starts the chosen path as a
    // single argument-list entry and stores it in settings that reach settings.json.
    Actions::userApp(appState());
    ASSERT_EQ(panels.size(), 1);
    EXPECT_EQ(panels[0][0], "User App. düğmesiyle açılacak uygulamayı seçin (ör. Photoshop)");
    EXPECT_EQ(started, (QList<QStringList>{{"/bin/true"}}));
    EXPECT_EQ(appState().settings().userAppPath, "/bin/true");
    EXPECT_TRUE(readFile(QStringLiteral("../Belgeler/Kirimat/Arşiv.nosync/settings.json")).contains("/bin/true"));

    // The stored path is used directly: no new panel, just one more start.
    Actions::userApp(appState());
    EXPECT_EQ(panels.size(), 1);
    EXPECT_EQ(started.size(), 2);

    // A chosen file that is no program changes nothing.
    AppSettings s = appState().settings();
    // The stored path points at a missing file, so the panel is shown again. The later check
    // proves that a refused choice leaves this path as it was.
    s.userAppPath = dir.filePath(QStringLiteral("gitti"));
    appState().setSettings(s);
    chosen = {writeJpeg(dir.filePath(QStringLiteral("foto.jpg")))};
    Actions::userApp(appState());
    EXPECT_EQ(panels.size(), 2);
    EXPECT_EQ(started.size(), 2);
    EXPECT_EQ(appState().settings().userAppPath, dir.filePath(QStringLiteral("gitti")));
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0].title, Actions::userAppRefused());
    EXPECT_EQ(dialogs[0].text, "\"foto.jpg\" bir program değil. Bir program ya da bir uygulama başlatıcısı "
                               "(.desktop dosyası) seçin.");
}

TEST_F(WindowsTest, AnApplicationLauncherIsStartedThroughItsCommand)
{
    const QString launcher = dir.filePath(QStringLiteral("uygulamalar/Fotoğraf Düzenle.desktop"));
    QDir().mkpath(QFileInfo(launcher).path());
    QFile f(launcher);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Exec holds a program, an argument and the %U field code; the expected start shows the field
    // code dropped and the rest split into program and arguments.
    f.write("[Desktop Entry]\nType=Application\nName=Fotoğraf Düzenle\nExec=/bin/true --yeni-pencere %U\n");
    f.close();
    chosen = {launcher};
    Actions::userApp(appState());
    EXPECT_TRUE(dialogs.isEmpty());
    EXPECT_EQ(started, (QList<QStringList>{{"/bin/true", "--yeni-pencere"}}));
    EXPECT_EQ(appState().settings().userAppPath, launcher);

    // Stored: the next press starts it without asking.
    Actions::userApp(appState());
    EXPECT_EQ(panels.size(), 1);
    EXPECT_EQ(started.size(), 2);
    EXPECT_EQ(started.last(), (QStringList{"/bin/true", "--yeni-pencere"}));
}

} // namespace

namespace {

// What answerDialog captured from a message box: title, main text, informative text, button texts
// in box order, and the default button's text, which is empty when there is none.
struct Shown {
    QString title;
    QString text;
    QString informative;
    QStringList buttons;
    QString defaultButton;
};

// Reads the modal dialog as soon as it shows and answers it with `key`.
void answerDialog(Shown* shown, Qt::Key key)
{
    // A zero-delay single shot runs once an event loop spins, here inside the modal box's own
    // loop, so the box is already the active modal widget. It must be armed before the blocking
    // dialog call.
    QTimer::singleShot(0, [shown, key] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shown->title = box->windowTitle();
        shown->text = box->text();
        shown->informative = box->informativeText();
        for (QAbstractButton* b : box->buttons())
            shown->buttons.append(b->text());
        shown->defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
        // The key click ends the modal loop: Return presses the default button and Escape the
        // escape button.
        QTest::keyClick(box, key);
    });
}

class DialogTest : public UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        // The real dialogs this time.
        Dialogs::hooks().alert = nullptr;
        Dialogs::hooks().confirm = nullptr;
    }
};

TEST_F(DialogTest, AlertHasOneButton)
{
    Shown shown;
    answerDialog(&shown, Qt::Key_Return);
    Dialogs::alert(QStringLiteral("Sipariş oluşturulamadı"), QStringLiteral("Fotoğraf kopyalanamadı."));
    EXPECT_EQ(shown.text, "Sipariş oluşturulamadı");
    EXPECT_EQ(shown.informative, "Fotoğraf kopyalanamadı.");
    EXPECT_EQ(shown.buttons, QStringList{"Tamam"});
}

TEST_F(DialogTest, ConfirmOffersTheCallersButtonFirstAndEscapeSaysNo)
{
    const struct {
        Qt::Key key;
        bool answer;
    } cases[] = {{Qt::Key_Return, true}, {Qt::Key_Escape, false}};
    for (const auto& c : cases) {
        Shown shown;
        answerDialog(&shown, c.key);
        EXPECT_EQ(Dialogs::confirm(QStringLiteral("Bir baskı hazırlanıyor"), QStringLiteral("Emin misiniz?"),
                                   QStringLiteral("Çık")),
                  c.answer);
        EXPECT_EQ(shown.text, "Bir baskı hazırlanıyor");
        // The caller's button comes first and is the default; the second is the fixed cancel
        // label.
        EXPECT_EQ(shown.buttons, (QStringList{"Çık", "Vazgeç"}));
        EXPECT_EQ(shown.defaultButton, "Çık");
    }
}

} // namespace
