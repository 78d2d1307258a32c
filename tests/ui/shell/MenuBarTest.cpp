// The menus: their titles, items and keys, the developer menu of the
// printer simulator, and the keys reaching the program from any window.
#include "archive/ArchiveFixture.h"
#include "Screenshot.h"

#include "app/SimPrinter.h"
#include "ui/archive/ThumbnailLoader.h"

#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// One expected menu entry: its menu title, item text and shortcuts in portable text, joined with
// "; " when an item has more than one, as "Ctrl+?; F1".
struct Row {
    const char* menu;
    const char* item;
    const char* keys; // portable text, "" for none
};

// Each entry must exist, looked up by menu and item text, with exactly these shortcuts; items
// missing from this table are not checked, apart from the two menus whose full lists are compared
// in MenusItemsAndKeys.
const Row kMenus[] = {
    {"Kirimat", "Kirimat Hakkında", ""},
    {"Kirimat", "Güncellemeleri Denetle…", ""},
    {"Kirimat", "Ayarlar…", "Ctrl+,"},
    {"Kirimat", "Gizle", "Ctrl+H"},
    {"Kirimat", "Kirimat'nden Çık", "Ctrl+Q"},
    {"Sipariş", "Yeni Sipariş…", "Ctrl+N"},
    {"Sipariş", "Arşiv / Tekrar Baskı", "Ctrl+R"},
    {"Sipariş", "Pencereyi Kapat", "Ctrl+W"},
    {"Yazıcı", "Printer Status / Uyarılar", "Ctrl+P"},
    {"Yazıcı", "D700 Bakım Merkezi", ""},
    {"Yazıcı", "Yazıcılar / Kâğıt Ölçüleri", ""},
    {"Yazıcı", "CUPS Print Queue", ""},
    {"Yazıcı", "ICC Renk Profilleri", ""},
    {"Düzen", "Geri Al", "Ctrl+Z"},
    {"Düzen", "Kes", "Ctrl+X"},
    {"Düzen", "Kopyala", "Ctrl+C"},
    {"Düzen", "Yapıştır", "Ctrl+V"},
    {"Düzen", "Tümünü Seç", "Ctrl+A"},
    {"Pencere", "Küçült", "Ctrl+M"},
    {"Pencere", "Ana Pencere", "Ctrl+1"},
    {"Yardım", "Kullanım Kılavuzu", "Ctrl+?; F1"},
};

// Developer menu checks: item text and the SimPrinter key it toggles; their order here is also the
// order expected in the menu.
const char* const kSwitches[][2] = {
    {"USB bağlı", "usb"},
    {"Kâğıt yok / rulo bitti", "media"},
    {"Kapak açık", "cover"},
    {"Kâğıt sıkıştı", "jam"},
    {"Mürekkep az (Yellow)", "inkLow"},
    {"Mürekkep bitti (Yellow)", "inkEmpty"},
    {"Bakım kartuşu dolmak üzere", "maint"},
    {"CUPS kuyruğu duraklatıldı", "paused"},
};

// Title of the developer menu, compared exactly against menu bar titles.
const QString kDeveloper = QStringLiteral("Geliştirici (D700 simülasyonu)");

class MenuBarTest : public UiFixture {
protected:
    // Dereferences each menu bar action's menu, so every action on the bar is taken to carry a
    // menu.
    QStringList menuTitles() const
    {
        QStringList titles;
        for (QAction* a : app->mainWindow()->menuBar()->actions())
            titles.append(a->menu()->title());
        return titles;
    }

    // Separators become "—" so expected lists show where each one sits.
    QStringList itemTexts(const QString& title) const
    {
        QStringList out;
        for (QAction* a : menu(title)->actions())
            out.append(a->isSeparator() ? QStringLiteral("—") : a->text());
        return out;
    }
};

TEST_F(MenuBarTest, MenusItemsAndKeys)
{
    launched();
    EXPECT_EQ(menuTitles(), (QStringList{"Kirimat", "Sipariş", "Yazıcı", "Düzen", "Pencere", "Yardım"}));
    for (const Row& row : kMenus) {
        SCOPED_TRACE(row.item);
        QAction* a = item(QString::fromUtf8(row.menu), QString::fromUtf8(row.item));
        ASSERT_NE(a, nullptr);
        QStringList keys;
        for (const QKeySequence& k : a->shortcuts())
            keys.append(k.toString(QKeySequence::PortableText));
        EXPECT_EQ(keys.join(QStringLiteral("; ")), QString::fromUtf8(row.keys));
        // Every shortcut must be application-wide, so it fires whichever window of the program is
        // active.
        EXPECT_EQ(a->shortcutContext(), Qt::ApplicationShortcut);
    }
    EXPECT_EQ(itemTexts(QStringLiteral("Kirimat")),
              (QStringList{"Kirimat Hakkında", "Güncellemeleri Denetle…", "—", "Ayarlar…", "—", "Gizle",
                           "Kirimat'nden Çık"}));
    EXPECT_EQ(itemTexts(QStringLiteral("Sipariş")),
              (QStringList{"Yeni Sipariş…", "Arşiv / Tekrar Baskı", "—", "Pencereyi Kapat"}));
}

TEST_F(MenuBarTest, TheDeveloperMenuFollowsTheSimulatorSwitchAtLaunch)
{
    // The switch is read only at launch: turning it on afterwards adds no menu, and only a
    // relaunch after app.reset shows it, sixth on the bar and just before the last menu.
    setDefault(QStringLiteral("simulateD700"), false);
    launched();
    EXPECT_EQ(menu(kDeveloper), nullptr);
    // Switching on later shows nothing until the next start.
    setDefault(QStringLiteral("simulateD700"), true);
    EXPECT_EQ(menu(kDeveloper), nullptr);
    app.reset();
    launched();
    EXPECT_EQ(menuTitles().at(5), kDeveloper);
    EXPECT_EQ(menuTitles().last(), "Yardım");
    // Expected order: the switches of kSwitches, a separator, one "Model:" item per simulator
    // model, a separator, then the open-folder item.
    QStringList expected;
    for (const auto& s : kSwitches)
        expected.append(QString::fromUtf8(s[0]));
    expected.append(QStringLiteral("—"));
    for (const auto& [code, makeModel] : SimPrinter::models())
        expected.append(QStringLiteral("Model: ") + makeModel);
    expected << QStringLiteral("—") << QStringLiteral("Simüle baskı klasörünü aç");
    EXPECT_EQ(itemTexts(kDeveloper), expected);
    setDefault(QStringLiteral("simulateD700"), false);
}

TEST_F(MenuBarTest, SimulatorSwitchesAndModelsCarryTheirChecks)
{
    setDefault(QStringLiteral("simulateD700"), true);
    launched();
    // The simulator is one shared object, so every change made below is undone before the test
    // ends.
    SimPrinter& sim = SimPrinter::shared();
    // Each switch is triggered twice: after each trigger both the simulator's value and the item's
    // check mark must have flipped, and after the second both are back where they started.
    for (const auto& s : kSwitches) {
        const QString key = QString::fromLatin1(s[1]);
        SCOPED_TRACE(s[1]);
        QAction* a = item(kDeveloper, QString::fromUtf8(s[0]));
        ASSERT_NE(a, nullptr);
        const bool before = sim.get(key);
        EXPECT_EQ(a->isChecked(), before);
        a->trigger();
        EXPECT_EQ(sim.get(key), !before);
        EXPECT_EQ(a->isChecked(), !before);
        a->trigger();
        EXPECT_EQ(sim.get(key), before);
        EXPECT_EQ(a->isChecked(), before);
    }

    // No model chosen yet: the SL-D700.
    auto checkedModels = [&] {
        QStringList out;
        for (QAction* a : menu(kDeveloper)->actions())
            if (a->text().startsWith(QStringLiteral("Model: ")) && a->isChecked())
                out.append(a->text());
        return out;
    };
    // With no model chosen only the default model is checked; triggering another moves the single
    // check mark and sets the simulator's model code to match.
    EXPECT_EQ(checkedModels(), QStringList{"Model: EPSON SL-D700"});
    item(kDeveloper, QStringLiteral("Model: FUJIFILM Frontier DE100"))->trigger();
    EXPECT_EQ(checkedModels(), QStringList{"Model: FUJIFILM Frontier DE100"});
    EXPECT_EQ(sim.model(), "DE100");
    // Sets the shared simulator back to the "D700" code for later tests.
    sim.setModel(QStringLiteral("D700"));

    item(kDeveloper, QStringLiteral("Simüle baskı klasörünü aç"))->trigger();
    // The item opens the simulator's output folder as a local file URL and asks no question.
    EXPECT_EQ(opened, QStringList{QUrl::fromLocalFile(sim.outFolder()).toString()});
    EXPECT_TRUE(dialogs.isEmpty());
    setDefault(QStringLiteral("simulateD700"), false);
}

TEST_F(MenuBarTest, KeysReachTheProgramFromAnyWindow)
{
    launched();
    item(QStringLiteral("Yardım"), QStringLiteral("Kullanım Kılavuzu"))->trigger();
    QWidget* help = Windows::find(QStringLiteral("help"));
    ASSERT_NE(help, nullptr);
    QApplication::setActiveWindow(help);

    // A shortcut pressed in the help window still opens the printer window, since the action is
    // application-wide.
    QTest::keyClick(help, Qt::Key_P, Qt::ControlModifier);
    QWidget* printer = Windows::find(QStringLiteral("printer"));
    ASSERT_NE(printer, nullptr);

    // Ctrl+W closes the active window; the main window only hides.
    QApplication::setActiveWindow(printer);
    QTest::keyClick(printer, Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(Windows::find(QStringLiteral("printer")), nullptr);
    QApplication::setActiveWindow(app->mainWindow());
    item(QStringLiteral("Sipariş"), QStringLiteral("Pencereyi Kapat"))->trigger();
    EXPECT_FALSE(app->mainWindow()->isVisible());
    // "Ana Pencere" shows the hidden main window again.
    item(QStringLiteral("Pencere"), QStringLiteral("Ana Pencere"))->trigger();
    EXPECT_TRUE(app->mainWindow()->isVisible());

    // "Gizle" minimises every window.
    item(QStringLiteral("Kirimat"), QStringLiteral("Gizle"))->trigger();
    EXPECT_TRUE(app->mainWindow()->isMinimized());
    // The help window opened earlier is minimised too.
    EXPECT_TRUE(help->isMinimized());
}

TEST_F(MenuBarTest, EditCommandsActOnTheFocusedField)
{
    launched();
    item(QStringLiteral("Kirimat"), QStringLiteral("Ayarlar…"))->trigger();
    QWidget* settings = Windows::find(QStringLiteral("basic"));
    ASSERT_NE(settings, nullptr);
    // A line edit is added to the settings window and focused; the edit menu's actions act on the
    // focused widget: "Kes" leaves it empty, two pastes double the text, and "Geri Al" undoes only
    // the last paste.
    auto* field = new QLineEdit(QStringLiteral("Şükrü Öztürk"), settings);
    settings->layout()->addWidget(field);
    field->show();
    QApplication::setActiveWindow(settings);
    field->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), field);

    item(QStringLiteral("Düzen"), QStringLiteral("Tümünü Seç"))->trigger();
    EXPECT_EQ(field->selectedText(), "Şükrü Öztürk");
    item(QStringLiteral("Düzen"), QStringLiteral("Kes"))->trigger();
    EXPECT_EQ(field->text(), "");
    item(QStringLiteral("Düzen"), QStringLiteral("Yapıştır"))->trigger();
    item(QStringLiteral("Düzen"), QStringLiteral("Yapıştır"))->trigger();
    EXPECT_EQ(field->text(), "Şükrü ÖztürkŞükrü Öztürk");
    item(QStringLiteral("Düzen"), QStringLiteral("Geri Al"))->trigger();
    EXPECT_EQ(field->text(), "Şükrü Öztürk");
}

TEST_F(MenuBarTest, TheWindowMenuListsTheOpenWindows)
{
    launched();
    // Opening the profiles window leaves exactly two open windows, the main window and this one.
    item(QStringLiteral("Yazıcı"), QStringLiteral("ICC Renk Profilleri"))->trigger();
    QMenu* windows = menu(QStringLiteral("Pencere"));
    // The list is read after aboutToShow is emitted, as when the menu opens; every item after the
    // first separator counts as a listed window.
    Q_EMIT windows->aboutToShow();
    QStringList listed;
    bool afterFixed = false;
    for (QAction* a : windows->actions()) {
        if (a->isSeparator())
            afterFixed = true;
        else if (afterFixed)
            listed.append(a->text());
    }
    EXPECT_TRUE(listed.contains("Kirimat"));
    EXPECT_TRUE(listed.contains("Epson SL-D700 — ICC Renk Profilleri"));
    EXPECT_EQ(listed.size(), 2);
}

// The main window closed with Ctrl+W and the archive window in front, with
// a day's orders in it: the operator must still reach every menu.
class MainWindowClosedTest : public ArchiveFixture {
protected:
    // Stores three orders, two completed and one cancelled, each with photo names and a count; the
    // main window is then closed with Ctrl+W, which only hides it, and the archive is opened.
    void SetUp() override
    {
        ArchiveFixture::SetUp();
        store(QStringLiteral("0000000101"), OrderState::completed, QStringLiteral("Ayşe Yılmaz"),
              {QStringLiteral("düğün-01.jpg"), QStringLiteral("düğün-02.jpg")}, 150);
        store(QStringLiteral("0000000102"), OrderState::completed, QStringLiteral("Şükrü Öztürk"),
              {QStringLiteral("vesikalık.jpg")}, 95);
        store(QStringLiteral("0000000103"), OrderState::cancelled, QStringLiteral("Gülşen Çelik"),
              {QStringLiteral("mezuniyet.jpg")}, 20);
        main = app->mainWindow();
        QApplication::setActiveWindow(main);
        QTest::keyClick(main, Qt::Key_W, Qt::ControlModifier);
        ASSERT_FALSE(main->isVisible());
        ArchiveView& view = openArchive();
        // Asking each row for its decoration starts its thumbnail load; waiting until none is
        // pending and then processing events lets the thumbnails land before any test acts on the
        // window.
        for (int row = 0; row < view.model()->rowCount(); ++row)
            view.model()->data(view.model()->index(row), Qt::DecorationRole);
        ASSERT_TRUE(waitUntil([&] { return view.thumbnails()->pending() == 0; }));
        QCoreApplication::processEvents();
        archive = Windows::find(QStringLiteral("archive"));
        ASSERT_NE(archive, nullptr);
        QApplication::setActiveWindow(archive);
    }

    // The archive window's menu bar is the one set on its layout; null if there is none.
    QMenuBar* archiveBar() const { return qobject_cast<QMenuBar*>(archive->layout()->menuBar()); }

    // Returns the bar action whose menu has this title, skipping actions without a menu; null if
    // none matches.
    static QAction* menuOf(QMenuBar* bar, const QString& title)
    {
        for (QAction* a : bar->actions())
            if (a->menu() && a->menu()->title() == title)
                return a;
        return nullptr;
    }

    MainWindow* main = nullptr;
    QWidget* archive = nullptr;
};

// One key and the window it must open, matched against open window keys by prefix.
struct KeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* opens; // the key of the window it opens; "editor-" for a new order
};

TEST_F(MainWindowClosedTest, EveryKeyWorksFromTheArchiveWindow)
{
    const KeyCase cases[] = {
        {"Ctrl+P", Qt::Key_P, Qt::ControlModifier, "printer"},
        {"Ctrl+,", Qt::Key_Comma, Qt::ControlModifier, "basic"},
        {"F1", Qt::Key_F1, Qt::NoModifier, "help"},
        {"Ctrl+?", Qt::Key_Question, Qt::ControlModifier, "help"},
        {"Ctrl+N", Qt::Key_N, Qt::ControlModifier, "editor-"},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        QApplication::setActiveWindow(archive);
        QTest::keyClick(archive, c.key, c.modifiers);
        const QString wanted = QString::fromLatin1(c.opens);
        QString opened;
        // A new order window's key starts with "editor-", so matching goes by prefix, keeping the
        // last match.
        for (const QString& key : Windows::openKeys())
            if (key.startsWith(wanted))
                opened = key;
        ASSERT_FALSE(opened.isEmpty());
        // The opened window is closed and its deletion flushed before the next key, so F1 and
        // Ctrl+? each show on their own that help opens.
        Windows::close(opened);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // None of these keys brought back the hidden main window.
    EXPECT_FALSE(main->isVisible());

    QApplication::setActiveWindow(archive);
    // Ctrl+M minimises the active archive window; bringToFront restores it for the next key.
    QTest::keyClick(archive, Qt::Key_M, Qt::ControlModifier);
    EXPECT_TRUE(archive->isMinimized());
    Windows::bringToFront(archive);

    // Ctrl+1 brings the main window back.
    QApplication::setActiveWindow(archive);
    QTest::keyClick(archive, Qt::Key_1, Qt::ControlModifier);
    EXPECT_TRUE(main->isVisible());
    EXPECT_FALSE(main->isMinimized());
}

TEST_F(MainWindowClosedTest, TheArchiveWindowHasTheMenusOfTheMainWindow)
{
    QMenuBar* bar = archiveBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    // The archive bar must hold the same menus, in the same order, as the main window's bar, and
    // every non-separator action of a main menu must be the very same QAction object in the
    // archive menu.
    const QList<QAction*> mainMenus = main->menuBar()->actions();
    const QList<QAction*> ownMenus = bar->actions();
    ASSERT_EQ(ownMenus.size(), mainMenus.size());
    for (qsizetype i = 0; i < mainMenus.size(); ++i) {
        SCOPED_TRACE(mainMenus[i]->menu()->title().toStdString());
        EXPECT_EQ(ownMenus[i]->menu()->title(), mainMenus[i]->menu()->title());
        // The same commands, so a key is bound once for all windows.
        EXPECT_EQ(ownMenus[i]->menu()->actions().size(), mainMenus[i]->menu()->actions().size());
        for (QAction* a : mainMenus[i]->menu()->actions()) {
            if (!a->isSeparator()) {
                EXPECT_TRUE(ownMenus[i]->menu()->actions().contains(a)) << a->text().toStdString();
            }
        }
    }
    // The archive keeps its content size under its menu bar.
    EXPECT_EQ(contentSize(archive), QSize(1100, 700));

    // With the mouse: "Pencere", then "Ana Pencere".
    QAction* windowMenu = menuOf(bar, QStringLiteral("Pencere"));
    ASSERT_NE(windowMenu, nullptr);
    // The menu is opened with a real click on its title, and the test waits until its popup is on
    // screen before clicking an item.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(windowMenu).center());
    QMenu* menu = windowMenu->menu();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    QAction* showMain = nullptr;
    for (QAction* a : menu->actions())
        if (a->text() == QStringLiteral("Ana Pencere"))
            showMain = a;
    ASSERT_NE(showMain, nullptr);
    EXPECT_EQ(showMain->shortcut().toString(QKeySequence::PortableText), "Ctrl+1");
    if (screenshotsWanted()) {
        QPixmap shot = archive->grab();
        QPainter p(&shot);
        // The open menu is its own top-level popup, so archive->grab() lacks it; it is painted in
        // at the offset between the two windows' global positions.
        p.drawPixmap(menu->mapToGlobal(QPoint()) - archive->mapToGlobal(QPoint()), menu->grab());
        p.end();
        saveScreenshot(shot, QStringLiteral("main-closed-archive.png"));
    }
    // Clicking "Ana Pencere" in the popup shows the main window again.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(showMain).center());
    EXPECT_TRUE(main->isVisible());
}

TEST_F(MainWindowClosedTest, CtrlQFromTheArchiveWindowGoesThroughTheQuitGuard)
{
    // The gate holds the next render, so the confirmed order stays in rendering after the tick and
    // the quit guard has something to ask about.
    renderGate = std::make_shared<Gate>();
    render->holdNextRender(renderGate);
    confirmedOrder(QStringLiteral("0000000104"));
    appState().tick();
    ASSERT_EQ(appState().orders().first().state, OrderState::rendering);

    dialogs.clear();
    // Keys are sent from inside the event loop started below, so an accepted quit can end that
    // loop; answer sets how the next question is answered, and dialogs collects each one asked.
    QTimer::singleShot(0, [this] {
        // Refused while the order renders: the program stays.
        answer = false;
        QApplication::setActiveWindow(archive);
        QTest::keyClick(archive, Qt::Key_Q, Qt::ControlModifier);
        EXPECT_EQ(dialogs.size(), 1);
        EXPECT_TRUE(archive->isVisible());
        // Agreed: the program ends.
        answer = true;
        QTest::keyClick(archive, Qt::Key_Q, Qt::ControlModifier);
        // A key that never reached the guard must not leave the test waiting.
        if (dialogs.size() < 2)
            QCoreApplication::exit(1);
    });
    // exec returns 0 only if the program quit after the second question; exit(1) ends the loop
    // when the guard was not reached.
    EXPECT_EQ(QCoreApplication::exec(), 0);
    // Both the refused and the accepted Ctrl+Q asked the same question.
    ASSERT_EQ(dialogs.size(), 2);
    EXPECT_EQ(dialogs[0].title, "Bir baskı hazırlanıyor");
    EXPECT_EQ(dialogs[1].title, "Bir baskı hazırlanıyor");
}

} // namespace
