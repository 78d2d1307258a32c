/*
 * Builds the backup window and wires each button to AppState, which does the backup, export and
 * restore work; the view itself holds only labels, the checkbox and a busy dialog. Setting changes
 * copy the state's settings, change one field, set the copy back and save it. refresh() redraws
 * the folder, status and checkbox from the state after settingsChanged or backupStatusChanged. A
 * restore runs in two halves: restore() starts it and shows a busy dialog, and the later
 * restoreFinished signal reaches restoreEnded(), which closes that dialog and shows either a
 * summary line or an error alert.
 */
#include "ui/settings/BackupView.h"

#include "app/AppState.h"
#include "app/BackupTexts.h"
#include "store/Backup.h"
#include "store/Storage.h"
#include "ui/shell/Dialogs.h"
#include "ui/settings/BackupChooser.h"
#include "ui/controls/ClassicButtonStyle.h"
#include "ui/shell/FolderActions.h"
#include "ui/controls/WindowText.h"
#include "ui/shell/Windows.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QProgressDialog>
#include <QPushButton>
#include <QVBoxLayout>

BackupView::BackupView(AppState& state, QWidget* parent) : QWidget(parent), m_s(state)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 18, 18, 18);
    layout->setSpacing(12);

    layout->addWidget(windowText(QStringLiteral("Arşiv / Yedekleme"), 15));

    auto* info = new QVBoxLayout;
    info->setSpacing(3);
    // The archive root is read once here, so this label does not follow later changes to it.
    info->addWidget(windowText(QStringLiteral("Ana arşiv: ") + m_s.storage().root(), 12, T::text,
                               T::Weight::regular, true));
    info->addWidget(windowText(QStringLiteral("Fotoğraflar, firma ve kişi bilgileri, sipariş geçmişi, kâğıt ve renk "
                                              "ayarları birlikte saklanır."),
                               12, T::text, T::Weight::regular, true));
    m_folder = windowText(QString(), 12, T::text, T::Weight::regular, true);
    info->addWidget(m_folder);
    m_status = windowText(QString(), 12, T::text, T::Weight::regular, true);
    info->addWidget(m_status);
    layout->addLayout(info);

    QPushButton* choose = ClassicButtonStyle::button(QStringLiteral("Yedek konumu seç"));
    QPushButton* toDocuments = ClassicButtonStyle::button(QStringLiteral("Belgeler'e al"));
    QPushButton* backupNow = ClassicButtonStyle::button(QStringLiteral("Şimdi tam yedekle"));
    QPushButton* zip = ClassicButtonStyle::button(QStringLiteral("Arşiv dosyası (.zip)"));
    QPushButton* open = ClassicButtonStyle::button(QStringLiteral("Klasörü aç"));
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    for (QPushButton* b : {choose, toDocuments, backupNow, zip, open})
        buttons->addWidget(b);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    m_auto = new QCheckBox(QStringLiteral("Kayıt değişikliklerinden sonra otomatik yedekle"));
    m_auto->setFont(T::font(12));
    layout->addWidget(m_auto);
    layout->addWidget(windowText(QStringLiteral("Varsayılan yer Belgeler › Kirimat › Yedekler. Her yedek tarihli bir "
                                                "anlık görüntüdür; fotoğraf asılları SHA-256 ile doğrulanarak "
                                                "saklanır, önceki yedekler silinmez. Yedek konumu bağlı değilse ana "
                                                "arşiv bu bilgisayarda kalır."),
                                 11, T::text, T::Weight::regular, true));
    layout->addWidget(dividerLine());
    layout->addWidget(windowText(QStringLiteral("Diğer bilgisayara taşıma"), 13));
    layout->addWidget(windowText(QStringLiteral("Programı yeni bilgisayarın uygulama klasörüne kopyalayın. Yedeği geri "
                                                "al düğmesiyle yedek klasörünü veya .zip arşivini seçin. Fotoğraflar "
                                                "yeni bilgisayara kopyalanır; aynı sipariş iki kez eklenmez, eski "
                                                "baskılar otomatik başlamaz."),
                                 12, T::text, T::Weight::regular, true));
    QPushButton* restoreButton = ClassicButtonStyle::button(QStringLiteral("Yedeği geri al / birleştir"));
    auto* restoreRow = new QHBoxLayout;
    restoreRow->addWidget(restoreButton);
    restoreRow->addStretch(1);
    layout->addLayout(restoreRow);
    // Hidden until a restore succeeds, so the empty label takes no room.
    m_restoreMsg = windowText(QString(), 12, T::go, T::Weight::regular, true);
    m_restoreMsg->hide();
    layout->addWidget(m_restoreMsg);
    layout->addWidget(windowText(QStringLiteral("Yalnızca kâğıt/preset ayarlarını taşımak için Settings → Edit Preset "
                                                "→ Export / Import kullanın."),
                                 11, T::text, T::Weight::regular, true));
    layout->addStretch(1);
    QPushButton* close = ClassicButtonStyle::button(QStringLiteral("Close"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(close);
    bottom->addStretch(1);
    layout->addLayout(bottom);

    // Takes a fresh copy of the state's settings at each call, applies one change and sets the
    // whole copy back. Fields changed elsewhere since the window opened are therefore kept. The
    // new values are set in memory before the save, so they stay in effect even when writing them
    // fails.
    auto saveWith = [this](const std::function<void(AppSettings&)>& change) {
        AppSettings s = m_s.settings();
        change(s);
        m_s.setSettings(s);
        Dialogs::guarded(QStringLiteral("Kaydedilemedi"), [this] { m_s.saveSettings(); });
    };
    // Uses clicked rather than toggled, because setChecked in refresh() does not emit clicked and
    // so does not trigger a second save.
    connect(m_auto, &QCheckBox::clicked, this,
            [saveWith](bool on) { saveWith([on](AppSettings& s) { s.autoBackup = on; }); });
    connect(choose, &QPushButton::clicked, this, [this, saveWith] {
        // The picked folder is a parent: for example, picking /media/usb stores /media/usb/Kirimat
        // Yedek as the backup location. Nothing is saved when the dialog yields no folder.
        if (const std::optional<QString> folder = pickFolder(window()))
            saveWith([&](AppSettings& s) { s.backupFolder = QDir(*folder).filePath(QStringLiteral("Kirimat Yedek")); });
    });
    connect(toDocuments, &QPushButton::clicked, this, [this, saveWith] {
        // The default is read from the state at click time, not when the window was built.
        const QString folder = m_s.defaultBackupFolder();
        saveWith([&](AppSettings& s) { s.backupFolder = folder; });
    });
    connect(backupNow, &QPushButton::clicked, this, [this] { m_s.backupNow(false); });
    connect(zip, &QPushButton::clicked, this, &BackupView::exportZip);
    // Opens the folder as currently stored in the state's settings, so it follows the latest
    // choice from either button.
    connect(open, &QPushButton::clicked, this, [this] { openFolder(m_s.settings().backupFolder); });
    connect(restoreButton, &QPushButton::clicked, this, &BackupView::restore);
    connect(close, &QPushButton::clicked, this, [] { Windows::close(QStringLiteral("backup")); });

    connect(&m_s, &AppState::settingsChanged, this, &BackupView::refresh);
    connect(&m_s, &AppState::backupStatusChanged, this, &BackupView::refresh);
    // A result with a value is turned into a summary line. Without one the line is empty, which
    // restoreEnded treats as failure, and the error text is shown instead.
    connect(&m_s, &AppState::restoreFinished, this,
            [this](const std::optional<Backup::RestoreResult>& result, const QString& error) {
                restoreEnded(result ? BackupTexts::restoreLine(*result) : QString(), error);
            });
    refresh();
}

// Returns the text of the last successful restore; it stays empty until one succeeds.
QString BackupView::restoreMessage() const { return m_restoreMsg->text(); }

void BackupView::refresh()
{
    const AppSettings& s = m_s.settings();
    m_folder->setText(QStringLiteral("Yedek konumu: ") + s.backupFolder);
    // The status line combines the state's live backup status with the time of the last backup
    // stored in the settings.
    m_status->setText(BackupTexts::statusLine(m_s.backupStatus(), s.lastBackup));
    m_auto->setChecked(s.autoBackup);
}

// Offers a save dialog that opens in the default backup folder, with a file name stamped at the
// moment of the press; the export itself is handed to the state.
void BackupView::exportZip()
{
    // The name carries the moment the button was pressed.
    const QString name = QStringLiteral("Kirimat-Yedek-") + Backup::stamp() + QStringLiteral(".zip");
    const QString folder = m_s.defaultBackupFolder();
    // Creates the folder first so the dialog can start inside it; an existing folder is left as it
    // is.
    QDir().mkpath(folder);
    QFileDialog dialog(window(), QString(), folder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without ".zip" would be read back as a folder.
    dialog.setDefaultSuffix(QStringLiteral("zip"));
    dialog.selectFile(name);
    // Nothing is exported when the dialog yields no path.
    if (const std::optional<QString> path = runFileDialog(dialog))
        m_s.exportArchive(*path);
}

void BackupView::restore()
{
    BackupChooser chooser(window());
    // The base dialog can still accept a file that is neither a folder nor a .zip; chosen() is
    // empty in that case, and that is refused here along with a cancel.
    if (chooser.exec() != QDialog::Accepted || chooser.chosen().isEmpty())
        return;
    m_s.restoreBackup(chooser.chosen());
    // If the state is not restoring right after the call, no background work is running, so no
    // busy dialog is opened.
    if (!m_s.restoring())
        return;
    // The range 0 to 0 gives an indeterminate busy bar. With no cancel button, no show delay, and
    // no automatic reset or close, it stays up until restoreEnded closes it.
    m_busy = new QProgressDialog(QStringLiteral("Yedek geri alınıyor…"), QString(), 0, 0, window());
    m_busy->setWindowTitle(QStringLiteral("Arşiv / Yedekleme"));
    m_busy->setWindowModality(Qt::ApplicationModal);
    m_busy->setCancelButton(nullptr);
    m_busy->setMinimumDuration(0);
    m_busy->setAutoClose(false);
    m_busy->setAutoReset(false);
    m_busy->show();
}

void BackupView::restoreEnded(const QString& line, const QString& error)
{
    // Closes the busy dialog only once the state has left restoring. deleteLater frees it after
    // the current signal returns, and the QPointer then reads null, so a later call skips this
    // block.
    if (m_busy && !m_s.restoring()) {
        m_busy->close();
        m_busy->deleteLater();
    }
    // An empty line means there was no result. The error goes to an alert, and the message from
    // any earlier success stays as it was.
    if (line.isEmpty()) {
        Dialogs::alert(QStringLiteral("Geri yükleme tamamlanamadı"), error);
        return;
    }
    m_restoreMsg->setText(line);
    m_restoreMsg->show();
}
