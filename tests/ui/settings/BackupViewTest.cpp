// The backup window: status line, folder choice, zip export and restore.
#include "UiFixture.h"

#include "ModalAnswer.h"
#include "Screenshot.h"
#include "model/TextHelpers.h"
#include "ui/settings/BackupView.h"

#include <QCheckBox>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>

namespace {

// Every test starts with the app launched; the helpers open the backup window and look inside it.
class BackupViewTest : public UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        launched();
    }

    BackupView* open()
    {
        Actions::backup(appState());
        QWidget* w = Windows::find(QStringLiteral("backup"));
        // Gives nullptr when no backup window is registered, which the callers' ASSERT_TRUE then
        // catches.
        return w ? w->findChild<BackupView*>() : nullptr;
    }

    QPushButton* button(QWidget* in, const QString& text)
    {
        for (QPushButton* b : in->findChildren<QPushButton*>())
            if (b->text() == text)
                return b;
        // Unlike findButton in the about test, a missing button here records a non-fatal failure
        // before nullptr is returned.
        ADD_FAILURE() << "no button " << text.toStdString();
        return nullptr;
    }

    bool showsLine(QWidget* in, const QString& text)
    {
        for (QLabel* l : in->findChildren<QLabel*>())
            if (l->text() == text && !l->isHidden())
                return true;
        return false;
    }

    // A zip backup of another archive holding orders with Turkish names.
    QString foreignBackup()
    {
        const char* customers[] = {"Şule Çelik", "Ömer Güneş", "İlkay Doğan"};
        for (int i = 0; i < 3; ++i) {
            // arg(i + 1) completes the ids, giving 2000000001 to 2000000003; all three are stored
            // as completed.
            Order o = storedPhotoOrder(QStringLiteral("200000000%1").arg(i + 1), OrderState::completed);
            o.customer = QString::fromUtf8(customers[i]);
            // The orders are written through storage's db and exported from there; the restore
            // test expects all three to be new to the app's archive.
            storage->db().save(o);
        }
        const QString zip = dir.filePath("taşınan/Dükkan yedeği.zip");
        // The parent folder is created before exportZip writes the file, and both folder and file
        // names contain non-ASCII letters and a space.
        QDir().mkpath(dir.filePath("taşınan"));
        Backup::exportZip(*storage, zip, "1.0.0");
        return zip;
    }

    QStringList customers()
    {
        QStringList out;
        for (const Order& o : appState().orders())
            out << o.customer;
        return out;
    }
};

TEST_F(BackupViewTest, StatusLineAndSettings)
{
    BackupView* view = open();
    ASSERT_TRUE(view);
    // With no lastBackup set, the status line says that no backup has been taken yet.
    EXPECT_TRUE(showsLine(view, "Henüz yedek alınmadı."));
    AppSettings s = appState().settings();
    s.lastBackup = QDateTime(QDate(2024, 5, 3), QTime(18, 42));
    appState().setSettings(s);
    // The status line follows setSettings at once and formats lastBackup as day.month.year
    // hours:minutes.
    EXPECT_TRUE(showsLine(view, "Son yedek: 03.05.2024 18:42"));

    QCheckBox* autoBackup = view->findChild<QCheckBox*>();
    ASSERT_TRUE(autoBackup);
    // Auto backup starts switched on. One click turns it off and writes settings.json immediately,
    // as the load from storage shows.
    EXPECT_TRUE(autoBackup->isChecked());
    autoBackup->click();
    EXPECT_FALSE(appState().storage().load<AppSettings>("settings.json")->autoBackup);

    // The chosen folder gets "Kirimat Yedek" appended, every time.
    const QString x = dir.filePath("harici disk");
    // The suffixed folder already exists beforehand, yet choosing the parent still appends the
    // suffix.
    QDir().mkpath(x + "/Kirimat Yedek");
    chooseInDialog(x);
    QTest::mouseClick(button(view, "Yedek konumu seç"), Qt::LeftButton);
    EXPECT_EQ(appState().settings().backupFolder, QDir(x).filePath("Kirimat Yedek"));
    // Choosing the already-suffixed folder nests the suffix a second time, and both settings.json
    // and the location line reflect it.
    chooseInDialog(x + "/Kirimat Yedek");
    QTest::mouseClick(button(view, "Yedek konumu seç"), Qt::LeftButton);
    EXPECT_EQ(appState().storage().load<AppSettings>("settings.json")->backupFolder,
              QDir(x).filePath("Kirimat Yedek/Kirimat Yedek"));
    EXPECT_TRUE(showsLine(view, "Yedek konumu: " + QDir(x).filePath("Kirimat Yedek/Kirimat Yedek")));

    QTest::mouseClick(button(view, "Belgeler'e al"), Qt::LeftButton);
    // Switching to documents changes only the setting. The folder is created when the open-folder
    // button is pressed, and that same press passes its URL into `opened`.
    EXPECT_EQ(appState().settings().backupFolder, QDir(docs).filePath("Yedekler"));
    EXPECT_FALSE(QFileInfo::exists(QDir(docs).filePath("Yedekler")));
    QTest::mouseClick(button(view, "Klasörü aç"), Qt::LeftButton);
    EXPECT_TRUE(QFileInfo(QDir(docs).filePath("Yedekler")).isDir());
    EXPECT_EQ(opened.value(0), QUrl::fromLocalFile(QDir(docs).filePath("Yedekler")).toString());
}

TEST_F(BackupViewTest, ZipExportNamedWithoutSuffixOutlivesTheWindow)
{
    Order o = confirmedOrder("0000000101");
    o.customer = "Gökçe Ağaoğlu";
    BackupView* view = open();
    ASSERT_TRUE(view);
    const QString target = dir.filePath("Masaüstü");
    QDir().mkpath(target);
    QString proposed;
    // The handler records the path the dialog proposes, replaces it with a name lacking .zip, and
    // accepts through a queued call that runs once the dialog's own loop is spinning.
    whenModal([&](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        ASSERT_TRUE(d);
        proposed = d->selectedFiles().value(0);
        d->selectFile(target + "/Yedek");
        QMetaObject::invokeMethod(d, "accept", Qt::QueuedConnection);
    });
    QTest::mouseClick(button(view, "Arşiv dosyası (.zip)"), Qt::LeftButton);
    EXPECT_TRUE(QFileInfo(proposed).fileName().startsWith("Kirimat-Yedek-")) << proposed.toStdString();
    EXPECT_TRUE(proposed.endsWith(".zip"));
    // The proposed file sits in the documents backup folder, with a fixed prefix and a .zip
    // ending.
    EXPECT_EQ(QFileInfo(proposed).absolutePath(), QDir(docs).filePath("Yedekler"));
    EXPECT_EQ(appState().backupStatus(), "Arşiv dosyası hazırlanıyor…");
    EXPECT_TRUE(showsLine(view, "Arşiv dosyası hazırlanıyor…"));
    // Flushing DeferredDelete right after the close destroys the window and its view while the
    // export is still running; settle then waits for the export to end.
    Windows::close("backup"); // the export goes on
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(settle(appState()));
    // The missing suffix is added, so the typed name Yedek becomes Yedek.zip, and the containing
    // folder is handed to the opener afterwards.
    EXPECT_TRUE(QFileInfo(target + "/Yedek.zip").isFile());
    EXPECT_EQ(appState().backupStatus(), "Arşiv dosyası kaydedildi: Yedek.zip");
    EXPECT_EQ(opened, QStringList{QUrl::fromLocalFile(target).toString()});
    // The reopened window is a new view, and it takes the finished status from appState.
    view = open();
    EXPECT_TRUE(showsLine(view, "Arşiv dosyası kaydedildi: Yedek.zip"));

    // Restoring it into the same archive adds nothing.
    chooseInDialog(target + "/Yedek.zip");
    // The one order created above is already in the archive, so the merge reports 0 added and 1
    // already present.
    view->restore();
    ASSERT_TRUE(waitUntil([&] { return !view->restoreMessage().isEmpty(); }));
    EXPECT_EQ(view->restoreMessage(),
              "Yedek geri alındı: 0 sipariş eklendi, 1 zaten vardı; 0 preset, 0 renk ayarı eklendi.");
}

TEST_F(BackupViewTest, RestoreIntoAFreshArchiveWhileEventsFlow)
{
    const QString zip = foreignBackup();
    BackupView* view = open();
    ASSERT_TRUE(view);
    const qint64 presets = appState().presets().size();
    chooseInDialog(zip);
    // The busy dialog is modal and cannot be cancelled; timers still fire.
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(1);
    QTest::mouseClick(button(view, "Yedeği geri al / birleştir"), Qt::LeftButton);
    // The click returns with the busy dialog already up as the active modal widget, so it can be
    // inspected before the restore ends.
    auto* busy = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
    ASSERT_TRUE(busy);
    EXPECT_EQ(busy->labelText(), "Yedek geri alınıyor…");
    EXPECT_TRUE(busy->findChildren<QPushButton*>().isEmpty());
    EXPECT_EQ(busy->windowModality(), Qt::ApplicationModal);
    ASSERT_TRUE(waitUntil([&] { return !view->restoreMessage().isEmpty(); }));
    // A positive tick count shows that the event loop kept running while the busy dialog was up.
    EXPECT_GT(ticks, 0);
    EXPECT_TRUE(view->restoreMessage().startsWith("Yedek geri alındı: 3 sipariş eklendi, 0 zaten vardı; "))
        << view->restoreMessage().toStdString();
    EXPECT_TRUE(showsLine(view, view->restoreMessage()));
    EXPECT_TRUE(customers().contains("Ömer Güneş")) << customers().join(", ").toStdString();
    EXPECT_TRUE(customers().contains("İlkay Doğan"));
    // Presets are compared with GE: merging may add some but must not lose any.
    EXPECT_GE(appState().presets().size(), presets);
    // Once the message appears, the busy dialog is gone.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    chooseInDialog(zip);
    view->restore();
    // Restoring the same zip again finds all three orders present and adds none.
    ASSERT_TRUE(waitUntil([&] { return view->restoreMessage().contains("0 sipariş eklendi"); }));
    EXPECT_EQ(view->restoreMessage(),
              "Yedek geri alındı: 0 sipariş eklendi, 3 zaten vardı; 0 preset, 0 renk ayarı eklendi.");
    saveScreenshot(Windows::find("backup"), "backup.png");
}

TEST_F(BackupViewTest, NonBackupFolderAlertsAndKeepsTheLine)
{
    BackupView* view = open();
    ASSERT_TRUE(view);
    const QString folder = dir.filePath("Tatil Fotoğrafları");
    QDir().mkpath(folder);
    chooseInDialog(folder);
    view->restore();
    // A folder without the marker file produces an error dialog, captured in `dialogs`, and sets
    // no restore message.
    ASSERT_TRUE(waitUntil([&] { return !dialogs.isEmpty(); }));
    EXPECT_EQ(dialogs[0].title, "Geri yükleme tamamlanamadı");
    EXPECT_EQ(dialogs[0].text, "Seçilen klasör bir Kirimat yedeği değil (LATEST yok).");
    EXPECT_EQ(view->restoreMessage(), "");
    // Waits until the error's modal window has gone before the cancelled attempt.
    ASSERT_TRUE(waitUntil([] { return QApplication::activeModalWidget() == nullptr; }));

    // A cancelled chooser does nothing.
    cancelDialog();
    view->restore();
    // Still one dialog and restoring false, so the cancelled choice started nothing.
    EXPECT_EQ(dialogs.size(), 1);
    EXPECT_FALSE(appState().restoring());
}

} // namespace
