// The settings window: its working copy, Save, Close, export and import.
#include "UiFixture.h"

#include "ModalAnswer.h"
#include "Screenshot.h"
#include "app/AppVersion.h"
#include "ui/settings/BasicSettingsView.h"
#include "ui/settings/PapersView.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// Adds a second, sheet-type queue before launch, so the queue list below shows it after the
// automatic entry and EPSON_SL_D700.
class BasicSettingsViewTest : public UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        cups->addQueue(QStringLiteral("Ofis_Lazer"), PrinterKind::sheet, QStringLiteral("socket://10.0.0.9"));
        launched();
    }

    BasicSettingsView* open()
    {
        Actions::basicSettings(appState());
        QWidget* w = Windows::find(QStringLiteral("basic"));
        EXPECT_NE(w, nullptr);
        // Waits until the work started by opening has finished in appState. A failed EXPECT_NE
        // still lets nullptr come back to the caller.
        settle(appState());
        return w ? w->findChild<BasicSettingsView*>() : nullptr;
    }

    QPushButton* button(QWidget* in, const QString& text)
    {
        for (QPushButton* b : in->findChildren<QPushButton*>())
            if (b->text() == text)
                return b;
        ADD_FAILURE() << "no button " << text.toStdString();
        return nullptr;
    }

    QCheckBox* check(QWidget* in, const QString& text)
    {
        for (QCheckBox* b : in->findChildren<QCheckBox*>())
            if (b->text() == text)
                return b;
        ADD_FAILURE() << "no check box " << text.toStdString();
        return nullptr;
    }

    // Line edits are addressed by position among all descendants: 0 is the shop name, 1 the phone
    // and 2 the currency in these tests; value gives nullptr past the end.
    QLineEdit* field(QWidget* in, int index) { return in->findChildren<QLineEdit*>().value(index); }

    // Reads settings.json from disk rather than the live settings, so tests can tell saved values
    // from values held only in memory.
    std::optional<AppSettings> stored() { return appState().storage().load<AppSettings>("settings.json"); }

    void changeLive(const std::function<void(AppSettings&)>& change)
    {
        AppSettings s = appState().settings();
        change(s);
        appState().setSettings(s);
    }
};

TEST_F(BasicSettingsViewTest, SaveKeepsWhatOthersChangedMeanwhile)
{
    BasicSettingsView* view = open();
    ASSERT_TRUE(view);
    // Edits go into the view's working copy; the close test shows they reach appState only through
    // Save.
    check(view, "Yazıcıya göndermeden baskı sayfalarını PDF olarak kaydet")->click();
    view->setTab(1);
    QLineEdit* shop = field(view, 0);
    typeText(shop, "Işıl Fotoğraf");

    // Meanwhile, elsewhere: a log line, a custom paper, inks, the backup
    // folder, and the queue chosen in the printers window.
    appState().logMaintenance("Kafa temizliği");
    changeLive([&](AppSettings& s) {
        s.customPapers = {PaperSize{"Custom.130x180mm", "13x18", 130, 180, 3, 3, 3, 3, false, true}};
        s.lastInks = {InkLevel{"Yellow", 41, "#FFFF00"}};
        s.backupFolder = dir.filePath("harici/Kirimat Yedek");
    });
    Actions::papers(appState());
    Windows::find("papers")->findChild<PapersView*>()->select("Ofis_Lazer");
    settle(appState());

    // Save puts only this window's own edits, PDF mode and shop name, over the current settings.
    // The log, paper, inks, folder and queue changed elsewhere all survive.
    QTest::mouseClick(button(view, "Save"), Qt::LeftButton);
    settle(appState());
    EXPECT_EQ(view->message(), "Ayarlar kaydedildi; yeni açılan pencerelerde geçerli.");
    const std::optional<AppSettings> s = stored();
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->pdfMode);
    EXPECT_EQ(s->shopName, "Işıl Fotoğraf");
    EXPECT_EQ(s->maintenanceLog.size(), 1);
    EXPECT_EQ(s->customPapers.size(), 1);
    EXPECT_EQ(s->lastInks.value(0).level, 41);
    EXPECT_EQ(s->backupFolder, dir.filePath("harici/Kirimat Yedek"));
    EXPECT_EQ(s->printerQueue, "Ofis_Lazer");
    // After Save, memory and disk hold the same settings.
    EXPECT_EQ(appState().settings(), *s);
}

TEST_F(BasicSettingsViewTest, SaveWritesWhatThePickedAgainShowsOverOtherWindows)
{
    // A settings package that brings grid 1 and no sorting, imported below
    // through the preset window while the settings window is open.
    const QString package = dir.filePath("paket.json");
    changeLive([](AppSettings& s) {
        s.verifyGrid = 1;
        s.sortByName = false;
    });
    appState().exportSettings(package);
    // The window will open on grid 4, sorting on and the automatic queue, while the package on
    // disk holds grid 1 and no sorting.
    changeLive([](AppSettings& s) {
        s.verifyGrid = 4;
        s.sortByName = true;
        s.printerQueue = "";
    });

    BasicSettingsView* view = open();
    ASSERT_TRUE(view);
    view->setTab(1);
    QList<QComboBox*> combos = view->findChildren<QComboBox*>();
    // Two combo boxes on tab 1, grid first and queue second, in the order findChildren returns
    // them.
    ASSERT_EQ(combos.size(), 2);
    QComboBox* grid = combos[0];
    QComboBox* queue = combos[1];
    ASSERT_EQ(queue->currentText(), "Otomatik (USB Epson SL-D700'ü bul)");
    ASSERT_EQ(grid->currentText(), "4");

    // Elsewhere: the printers window takes Ofis_Lazer, the preset window imports the package.
    Actions::papers(appState());
    Windows::find("papers")->findChild<PapersView*>()->select("Ofis_Lazer");
    Actions::presets(appState());
    // The Import file dialog is answered with the package path.
    chosen = {package};
    QTest::mouseClick(button(Windows::find("presets"), "Import"), Qt::LeftButton);
    settle(appState());
    // Both outside changes have reached the live settings, while the window still shows its own
    // copy.
    ASSERT_EQ(appState().settings().printerQueue, "Ofis_Lazer");
    ASSERT_EQ(appState().settings().verifyGrid, 1);
    ASSERT_FALSE(appState().settings().sortByName);

    // The operator picks again what the window shows: the entry in each
    // opened list, the sort box ticked off and on.
    for (QComboBox* combo : {queue, grid}) {
        // Confirming the highlighted entry counts as a pick of what the window shows, so Save
        // writes the automatic queue and grid 4 back over the imported values.
        combo->showPopup();
        QTest::keyClick(combo->view(), Qt::Key_Return);
    }
    QCheckBox* sort = check(view, "İçe alınan fotoğrafları dosya adına göre sırala");
    const QPoint onBox(8, sort->height() / 2); // the box's centre may lie past its text
    QTest::mouseClick(sort, Qt::LeftButton, {}, onBox);
    EXPECT_FALSE(sort->isChecked());
    // Two clicks leave the box ticked, but sorting now counts as chosen in the window.
    QTest::mouseClick(sort, Qt::LeftButton, {}, onBox);
    EXPECT_EQ(queue->currentText(), "Otomatik (USB Epson SL-D700'ü bul)");
    EXPECT_EQ(grid->currentText(), "4");
    EXPECT_TRUE(sort->isChecked());

    QTest::mouseClick(button(view, "Save"), Qt::LeftButton);
    settle(appState());
    EXPECT_EQ(view->message(), "Ayarlar kaydedildi; yeni açılan pencerelerde geçerli.");
    const std::optional<AppSettings> s = stored();
    ASSERT_TRUE(s);
    // An empty string is how the automatic queue is stored.
    EXPECT_EQ(s->printerQueue, "");
    EXPECT_EQ(s->verifyGrid, 4);
    EXPECT_TRUE(s->sortByName);
    EXPECT_EQ(appState().settings(), *s);
}

TEST_F(BasicSettingsViewTest, CloseDropsEditsAndASecondRequestKeepsThem)
{
    BasicSettingsView* view = open();
    ASSERT_TRUE(view);
    const bool before = appState().settings().sortByName;
    view->setTab(1);
    check(view, "İçe alınan fotoğrafları dosya adına göre sırala")->click();
    // The click changes only the working copy, not appState's settings.
    EXPECT_EQ(view->workingCopy().sortByName, !before);

    EXPECT_EQ(open(), view); // brought forward, edits intact
    EXPECT_EQ(view->workingCopy().sortByName, !before);
    Windows::find("basic")->hide();
    Windows::find("basic")->show(); // shown again: still the same copy
    EXPECT_EQ(view->workingCopy().sortByName, !before);

    QTest::mouseClick(button(view, "Close"), Qt::LeftButton);
    // Flushing DeferredDelete destroys the closed window, so the next open builds a fresh view
    // from appState's unchanged settings.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(appState().settings().sortByName, before);
    BasicSettingsView* again = open();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->workingCopy().sortByName, before);
    again->setTab(1);
    EXPECT_EQ(check(again, "İçe alınan fotoğrafları dosya adına göre sırala")->isChecked(), before);
}

TEST_F(BasicSettingsViewTest, FailedWriteIsReportedAndKeptInMemory)
{
    BasicSettingsView* view = open();
    ASSERT_TRUE(view);
    view->setTab(1);
    typeText(field(view, 1), "0212 555 01 01");
    // A folder where the file belongs cannot be replaced, not even by root.
    const QString file = QDir(appState().storage().root()).filePath("settings.json");
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QDir().mkpath(file));
    QTest::mouseClick(button(view, "Save"), Qt::LeftButton);
    // The write failure shows exactly one dialog with a reason and leaves no success message. The
    // phone still reaches appState's settings, so only the disk write is lost.
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0].title, "Kaydedilemedi");
    EXPECT_FALSE(dialogs[0].text.isEmpty());
    EXPECT_EQ(view->message(), "");
    EXPECT_EQ(appState().settings().shopPhone, "0212 555 01 01");
}

TEST_F(BasicSettingsViewTest, UnlistedChoicesShowNoEntryAndStay)
{
    changeLive([](AppSettings& s) {
        s.verifyGrid = 9;
        // Neither value is among the entries the combos offer.
        s.printerQueue = "Eski_Kuyruk";
    });
    BasicSettingsView* view = open();
    ASSERT_TRUE(view);
    view->setTab(1);
    QList<QComboBox*> combos = view->findChildren<QComboBox*>();
    ASSERT_EQ(combos.size(), 2);
    QComboBox* grid = combos[0];
    QComboBox* queue = combos[1];
    // Index -1 means the combo shows no entry, while the working copy keeps the unlisted value.
    EXPECT_EQ(grid->currentIndex(), -1);
    EXPECT_EQ(queue->currentIndex(), -1);
    QStringList entries;
    for (int i = 0; i < queue->count(); ++i)
        entries << queue->itemText(i);
    // The first queue's entry carries a kind after two spaces and a dot; the sheet queue shows its
    // bare name.
    EXPECT_EQ(entries, (QStringList{"Otomatik (USB Epson SL-D700'ü bul)", "EPSON_SL_D700  · D700", "Ofis_Lazer"}));

    // The list is published again by every refresh: an unchanged one is kept.
    QSignalSpy removed(queue->model(), &QAbstractItemModel::rowsRemoved);
    appState().refreshPrinter(true);
    settle(appState());
    // No removed rows means the model was not cleared and refilled for an unchanged list.
    EXPECT_EQ(removed.count(), 0);

    QTest::mouseClick(button(view, "Save"), Qt::LeftButton);
    // Saving without a new pick keeps both unlisted values.
    EXPECT_EQ(stored()->verifyGrid, 9);
    EXPECT_EQ(stored()->printerQueue, "Eski_Kuyruk");

    // Choosing writes the copy; "Otomatik" stores an empty queue.
    queue->setCurrentIndex(0);
    // setCurrentIndex alone emits no activated signal, so it is emitted by hand to stand for a
    // user pick, which is what writes the copy.
    Q_EMIT queue->activated(0);
    grid->setCurrentIndex(2);
    Q_EMIT grid->activated(2);
    QTest::mouseClick(button(view, "Save"), Qt::LeftButton);
    // Entry 2 of the grid list is 6, and the automatic queue is stored as an empty string.
    EXPECT_EQ(stored()->verifyGrid, 6);
    EXPECT_EQ(stored()->printerQueue, "");
}

TEST_F(BasicSettingsViewTest, PricingRowAndUserApp)
{
    BasicSettingsView* view = open();
    ASSERT_TRUE(view);
    view->setTab(1);
    QLineEdit* currency = field(view, 2);
    // Showing the window first matters, because isVisible is false for any widget whose window is
    // hidden.
    Windows::find("basic")->show();
    EXPECT_EQ(currency->isVisible(), appState().settings().pricing);
    check(view, "Müşteri fiyatı ve tarifeleri göster")->click();
    EXPECT_TRUE(currency->isVisible());
    check(view, "Müşteri fiyatı ve tarifeleri göster")->click();
    EXPECT_FALSE(currency->isVisible());

    const QString program = dir.filePath("bin/gimp-2.10");
    QDir().mkpath(dir.filePath("bin"));
    QFile f(program);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n");
    f.close();
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    chosen = {program};
    QTest::mouseClick(button(view, "Uygulama seç…"), Qt::LeftButton);
    ASSERT_EQ(panels.size(), 1);
    // The chooser opened once, and the recorded entry at index 1 is /usr/bin.
    EXPECT_EQ(panels[0][1], "/usr/bin");
    EXPECT_EQ(view->workingCopy().userAppPath, program);
    bool shown = false;
    for (QLabel* l : view->findChildren<QLabel*>())
        shown = shown || l->text() == "gimp-2";
    EXPECT_TRUE(shown);
    chosen = {};
    // An empty `chosen` acts as a cancel and leaves the path unchanged.
    QTest::mouseClick(button(view, "Uygulama seç…"), Qt::LeftButton);
    EXPECT_EQ(view->workingCopy().userAppPath, program);
}

TEST_F(BasicSettingsViewTest, UserAppTakesALauncherAndSaysWhyADocumentCannotServe)
{
    BasicSettingsView* view = open();
    ASSERT_TRUE(view);
    view->setTab(1);
    auto shows = [&](const QString& name) {
        for (QLabel* l : view->findChildren<QLabel*>())
            if (l->text() == name)
                return true;
        return false;
    };
    const QString launcher = dir.filePath("uygulamalar/darktable.desktop");
    QDir().mkpath(dir.filePath("uygulamalar"));
    QFile f(launcher);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A minimal launcher file is enough to be accepted, and it is shown by its name without
    // .desktop.
    f.write("[Desktop Entry]\nType=Application\nExec=sh -c \"exit 0\" %F\n");
    f.close();
    chosen = {launcher};
    QTest::mouseClick(button(view, "Uygulama seç…"), Qt::LeftButton);
    EXPECT_TRUE(dialogs.isEmpty());
    EXPECT_EQ(view->workingCopy().userAppPath, launcher);
    EXPECT_TRUE(shows("darktable"));

    // A JPEG is refused with a dialog naming the file, and the earlier launcher stays in the copy
    // and on screen.
    chosen = {writeJpeg(dir.filePath("Müşteri listesi.jpg"))};
    QTest::mouseClick(button(view, "Uygulama seç…"), Qt::LeftButton);
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0].title, Actions::userAppRefused());
    EXPECT_EQ(dialogs[0].text, "\"Müşteri listesi.jpg\" bir program değil. Bir program ya da bir uygulama "
                               "başlatıcısı (.desktop dosyası) seçin.");
    EXPECT_EQ(view->workingCopy().userAppPath, launcher);
    EXPECT_TRUE(shows("darktable"));

    QTest::mouseClick(button(view, "Save"), Qt::LeftButton);
    EXPECT_EQ(stored()->userAppPath, launcher);
}

TEST_F(BasicSettingsViewTest, ExportWithoutSuffixImportsBack)
{
    BasicSettingsView* view = open();
    ASSERT_TRUE(view);
    changeLive([](AppSettings& s) { s.verifyGrid = 1; });
    const QString typed = dir.filePath("dışa/Dükkan ayarları");
    QDir().mkpath(dir.filePath("dışa"));
    chooseInDialog(typed);
    // The typed name lacks a suffix, so export writes the file with .json added.
    view->exportAll();
    EXPECT_TRUE(QFileInfo::exists(typed + ".json"));
    EXPECT_EQ(view->message(), "Genel ayarlar, renk ayarları ve kâğıt presetleri dışa aktarıldı.");

    // Unsaved edits go when the import succeeds; the file's grid comes in.
    changeLive([](AppSettings& s) { s.verifyGrid = 4; });
    view->setTab(1);
    // This unsaved tick must be dropped by the import, as the last check against the live settings
    // shows.
    check(view, "Düzeltme ekranında Epson ICC Proof ile başla")->click();
    chooseInDialog(typed + ".json");
    view->importAll();
    EXPECT_TRUE(dialogs.isEmpty());
    EXPECT_EQ(view->message(), "0 preset, 0 renk ayarı eklendi. Mevcut siparişlerin ayarları korundu.");
    // The working copy now holds the file's grid 1 rather than the 4 set live just before.
    EXPECT_EQ(view->workingCopy().verifyGrid, 1);
    EXPECT_EQ(view->workingCopy().startWithICCProof, appState().settings().startWithICCProof);
}

TEST_F(BasicSettingsViewTest, FailedImportKeepsEdits)
{
    BasicSettingsView* view = open();
    ASSERT_TRUE(view);
    view->setTab(1);
    typeText(field(view, 0), "Çınar Foto");
    const QString other = dir.filePath("liste.json");
    QFile f(other);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Valid JSON without the expected structure is refused with a dialog, and the shop name typed
    // earlier stays.
    f.write(R"({"ad": "bir şey"})");
    f.close();
    chooseInDialog(other);
    view->importAll();
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0].title, "İçe aktarılamadı");
    EXPECT_EQ(dialogs[0].text, "Dosya bir Kirimat ayar dosyası değil.");
    EXPECT_EQ(view->workingCopy().shopName, "Çınar Foto");
    EXPECT_EQ(view->message(), "");

    // A cancelled chooser adds no dialog and keeps the edits.
    cancelDialog();
    view->importAll();
    EXPECT_EQ(dialogs.size(), 1);
    EXPECT_EQ(view->workingCopy().shopName, "Çınar Foto");
}

TEST_F(BasicSettingsViewTest, Screenshots)
{
    changeLive([&](AppSettings& s) {
        s.shopName = "Işıklar Fotoğrafçılık";
        s.shopPhone = "0232 444 18 18";
        s.pricing = true;
        // A long, deep folder path with non-ASCII names goes into the screenshots.
        s.pdfFolder = dir.filePath("Belgeler/Kirimat/PDF/Çıktılar/2024 Mayıs/Düğün albümleri ve vesikalıklar");
        s.userAppPath = "/usr/bin/gimp";
    });
    BasicSettingsView* view = open();
    ASSERT_TRUE(view);
    QWidget* window = Windows::find("basic");
    view->setTab(0);
    saveScreenshot(window, "basic.png");
    view->setTab(1);
    saveScreenshot(window, "basic-app.png");
    view->setTab(2);
    bool version = false;
    for (QLabel* l : view->findChildren<QLabel*>())
        version = version || l->text().startsWith("Kirimat " + appVersion() + " · ");
    EXPECT_TRUE(version);
    saveScreenshot(window, "basic-about.png");
}

} // namespace
