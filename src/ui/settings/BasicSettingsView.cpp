/*
 * Builds the settings window with three tabs (print, application and about), stacked inside a
 * scroll area. It edits a private copy of the settings, m_st, instead of the state's live
 * settings. Each control writes its field into m_st through edit(), which also sets that field's
 * bit in m_touched. save() merges m_st with the touched marks into the state's current settings,
 * and syncControls() pushes m_st back into every control. The copy is taken from the state when
 * the window is first shown and again after an import; the printer list, printer line and update
 * status follow AppState signals.
 */
#include "ui/settings/BasicSettingsView.h"

#include "app/AppState.h"
#include "app/AppVersion.h"
#include "app/SettingsEdits.h"
#include "app/UserProgram.h"
#include "model/AppError.h"
#include "store/Storage.h"
#include "ui/shell/Actions.h"
#include "ui/shell/Dialogs.h"
#include "ui/controls/ClassicButtonStyle.h"
#include "ui/controls/ElidedLabel.h"
#include "ui/controls/FieldLabel.h"
#include "ui/shell/FolderActions.h"
#include "ui/settings/SettingsPage.h"
#include "ui/controls/WindowText.h"
#include "ui/shell/Windows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QSysInfo>
#include <QVBoxLayout>

namespace {

using F = SettingsEdits::Field;

// Grid sizes offered under Verified Frames, in combo order: the combo index is the list index, so
// index 2 means a grid of 6.
const QList<qint64> kGrids{1, 4, 6};

QCheckBox* checkBox(const QString& text)
{
    auto* box = new QCheckBox(text);
    box->setFont(T::font(12));
    return box;
}

// A fixed text that wraps onto as many lines as it needs.
QLabel* wrapped(const QString& text, double size = 12)
{
    return windowText(text, size, T::text, T::Weight::regular, true);
}

// Adds each line as its own wrapping label, in the order given.
void addLines(QVBoxLayout* into, std::initializer_list<QString> lines)
{
    for (const QString& line : lines)
        into->addWidget(wrapped(line));
}

// With stretchAtEnd the widgets stay packed to the left and the free space goes to the right.
QHBoxLayout* row(std::initializer_list<QWidget*> widgets, bool stretchAtEnd = true)
{
    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    for (QWidget* w : widgets)
        layout->addWidget(w);
    if (stretchAtEnd)
        layout->addStretch(1);
    return layout;
}

// Built as its own widget, not a layout, so the whole row, label included, can be hidden at once,
// as the currency row is.
QWidget* fieldRow(const QString& label, QWidget* control, QWidget* extra = nullptr)
{
    auto* w = new QWidget;
    auto* layout = new QHBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(new FieldLabel(label));
    layout->addWidget(control);
    if (extra)
        layout->addWidget(extra);
    layout->addStretch(1);
    return w;
}

// completeBaseName drops only the last suffix, so foo.desktop shows as foo and a.b.c shows as a.b.
// An empty path shows "Seçilmedi".
QString programName(const QString& path)
{
    return path.isEmpty() ? QStringLiteral("Seçilmedi") : QFileInfo(path).completeBaseName();
}

} // namespace

// Writes one field of the private copy through a member pointer and marks that field as touched;
// the state stays untouched until save(). Callers whose change affects what other controls show
// call syncControls() afterwards.
template <typename V>
void BasicSettingsView::edit(V AppSettings::*field, SettingsEdits::Field which, const V& value)
{
    m_st.*field = value;
    m_touched |= which;
}

BasicSettingsView::BasicSettingsView(AppState& state, QWidget* parent) : QWidget(parent), m_s(state)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(10);

    auto* selector = new QWidget;
    selector->setFixedWidth(420);
    auto* selectorRow = new QHBoxLayout(selector);
    selectorRow->setContentsMargins(0, 0, 0, 0);
    selectorRow->setSpacing(0);
    const QStringList titles{QStringLiteral("Print Settings"), QStringLiteral("Application Settings"),
                             QStringLiteral("About")};
    // Each button's index is also its tab number, and the object names tab-0 to tab-2 tell the
    // buttons apart.
    for (int i = 0; i < titles.size(); ++i) {
        QPushButton* b = ClassicButtonStyle::button(titles[i]);
        b->setObjectName(QStringLiteral("tab-%1").arg(i));
        connect(b, &QPushButton::clicked, this, [this, i] { setTab(i); });
        selectorRow->addWidget(b, 1);
        m_tabs.append(b);
    }
    layout->addWidget(selector);

    // Pages must be added in tab order, because setTab uses the tab number as the page index.
    m_pages = new QStackedWidget;
    m_pages->addWidget(printPage());
    m_pages->addWidget(appPage());
    m_pages->addWidget(aboutPage());
    m_scroll = new QScrollArea;
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // A scrollbar that is always on keeps the viewport width fixed, so the layout does not reflow
    // when a switched page crosses the scrolling height.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setWidget(m_pages);
    m_pages->setAutoFillBackground(false);
    layout->addWidget(m_scroll, 1);

    QPushButton* exportButton = ClassicButtonStyle::button(QStringLiteral("Export (Settings + Presets)"));
    QPushButton* importButton = ClassicButtonStyle::button(QStringLiteral("Import (Settings + Presets)"));
    QPushButton* saveButton = ClassicButtonStyle::button(QStringLiteral("Save"));
    QPushButton* closeButton = ClassicButtonStyle::button(QStringLiteral("Close"));
    m_msg = windowText(QString(), 12, T::go);
    m_msg->setWordWrap(true);
    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(8);
    bottom->addWidget(exportButton);
    bottom->addWidget(importButton);
    bottom->addWidget(m_msg, 1);
    bottom->addWidget(saveButton);
    bottom->addWidget(closeButton);
    layout->addLayout(bottom);
    connect(exportButton, &QPushButton::clicked, this, &BasicSettingsView::exportAll);
    connect(importButton, &QPushButton::clicked, this, &BasicSettingsView::importAll);
    connect(saveButton, &QPushButton::clicked, this, &BasicSettingsView::save);
    connect(closeButton, &QPushButton::clicked, this, [] { Windows::close(QStringLiteral("basic")); });

    // Printer and update signals update only their own controls, leaving the unsaved edits in m_st
    // untouched.
    connect(&m_s, &AppState::printersChanged, this, &BasicSettingsView::rebuildQueues);
    connect(&m_s, &AppState::printerChanged, this, &BasicSettingsView::showPrinterLine);
    connect(&m_s, &AppState::updateStatusChanged, this,
            [this] { m_updateStatus->setText(m_s.updateStatus()); });
    // Fills the queue list first, so syncControls can select the stored queue. At this point m_st
    // is shown as constructed; the real values are loaded on first show.
    rebuildQueues();
    showPrinterLine();
    syncControls();
    setTab(0);
}

QString BasicSettingsView::message() const { return m_msg->text(); }

void BasicSettingsView::setMessage(const QString& text) { m_msg->setText(text); }

void BasicSettingsView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_taken)
        return;
    // Once per window: showing it again (raised, restored) keeps the edits.
    m_taken = true;
    // load replaces the copy and clears every touched mark, and then the printer reading is asked
    // for again.
    load(m_s.settings());
    m_s.refreshPrinter(true);
}

void BasicSettingsView::load(const AppSettings& settings)
{
    // After this reset no field counts as edited until a control is used again.
    m_st = settings;
    m_touched = {};
    syncControls();
}

void BasicSettingsView::setTab(int tab)
{
    m_tab = tab;
    // Any tab number other than 0 or 1 shows the about page, while m_tab keeps the number as
    // given.
    const int page = tab == 0 || tab == 1 ? tab : 2;
    // Only the page shown takes room, so the scroll range fits it.
    for (int i = 0; i < m_pages->count(); ++i)
        m_pages->widget(i)->setSizePolicy(i == page ? QSizePolicy::Preferred : QSizePolicy::Ignored,
                                          i == page ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    m_pages->setCurrentIndex(page);
    // Resizes the stack to the new hint now, so switching from a long page to a short one shrinks
    // the scroll range at once.
    m_pages->adjustSize();
    for (int i = 0; i < m_tabs.size(); ++i)
        ClassicButtonStyle::setSelected(m_tabs[i], i == page);
}

// ---- pages ------------------------------------------------------------------

QWidget* BasicSettingsView::printPage()
{
    // Each addBox returns the layout inside a new box on the page; a null title, as on the about
    // page, gives a box without a heading.
    auto* page = new SettingsPage;

    QVBoxLayout* order = page->addBox(QStringLiteral("Order Settings"));
    order->addWidget(windowText(QStringLiteral("Order Priority: Onay sırası (FIFO)")));
    order->addWidget(windowText(QStringLiteral("Initial Order Status: Taslak → Verify / Confirm → Baskı kuyruğu")));
    order->addWidget(wrapped(QStringLiteral("Sipariş, kaynak fotoğraf, kişi / firma ve baskı ayarları süresiz "
                                            "saklanır. Otomatik arşiv silme uygulanmaz.")));
    // The save location is read once when the page is built.
    order->addWidget(wrapped(QStringLiteral("Order Save Location: ") + m_s.storage().root()));
    QPushButton* backup = ClassicButtonStyle::button(QStringLiteral("Arşiv / Tam Yedek / Geri Al"));
    connect(backup, &QPushButton::clicked, this, [this] { Actions::backup(m_s); });
    order->addLayout(row({backup}));

    QVBoxLayout* color = page->addBox(QStringLiteral("Color Management"));
    addLines(color, {QStringLiteral("Input Profile: Fotoğraftaki gömülü ICC profili; işleme alanı sRGB."),
                     QStringLiteral("Output Profile: Seçilen Epson kâğıt profili. ICC dönüşümü uygulamada bir kez "
                                    "yapılır; sürücü renk düzeltmesi kapalıdır."),
                     QStringLiteral("Epson ICC profili kurulu değilse sRGB ile basılır (sipariş yine kaydedilir).")});
    QPushButton* icc = ClassicButtonStyle::button(QStringLiteral("ICC Renk Profilleri"));
    QPushButton* corrections = ClassicButtonStyle::button(QStringLiteral("Edit Image Correction Values"));
    connect(icc, &QPushButton::clicked, this, [this] { Actions::icc(m_s); });
    connect(corrections, &QPushButton::clicked, this, [this] { Actions::corrections(m_s); });
    color->addLayout(row({icc, corrections}));

    QVBoxLayout* pdf = page->addBox(QStringLiteral("PDF modu"));
    m_pdfMode = checkBox(QStringLiteral("Yazıcıya göndermeden baskı sayfalarını PDF olarak kaydet"));
    // clicked fires only on a user press, so setChecked in syncControls never marks pdfMode as
    // touched.
    connect(m_pdfMode, &QCheckBox::clicked, this, [this](bool on) { edit(&AppSettings::pdfMode, F::pdfMode, on); });
    pdf->addWidget(m_pdfMode);
    m_pdfFolder = new ElidedLabel;
    m_pdfFolder->setFont(T::font(12));
    QPushButton* choose = ClassicButtonStyle::button(QStringLiteral("Seç…"));
    QPushButton* open = ClassicButtonStyle::button(QStringLiteral("Aç"));
    connect(choose, &QPushButton::clicked, this, [this] {
        if (const std::optional<QString> folder = pickFolder(window())) {
            edit(&AppSettings::pdfFolder, F::pdfFolder, *folder);
            // Redraws the controls so the elided label shows the newly chosen folder before Save.
            syncControls();
        }
    });
    // Opens the folder held in the unsaved copy, so a folder chosen a moment ago can be opened
    // before saving.
    connect(open, &QPushButton::clicked, this, [this] { openFolder(m_st.pdfFolder); });
    auto* folderRow = new QHBoxLayout;
    folderRow->setSpacing(8);
    folderRow->addWidget(m_pdfFolder, 1);
    folderRow->addWidget(choose);
    folderRow->addWidget(open);
    pdf->addLayout(folderRow);
    return page;
}

QWidget* BasicSettingsView::appPage()
{
    auto* page = new SettingsPage;

    QVBoxLayout* verify = page->addBox(QStringLiteral("Verification Methods"));
    m_grid = new QComboBox;
    m_grid->setFixedWidth(60);
    for (qint64 g : kGrids)
        m_grid->addItem(QString::number(g), g);
    connect(m_grid, &QComboBox::activated, this,
            [this](int index) { edit(&AppSettings::verifyGrid, F::verifyGrid, kGrids.value(index, 4)); });
    verify->addLayout(row({windowText(QStringLiteral("Verified Frames")), m_grid}));
    m_iccProof = checkBox(QStringLiteral("Düzeltme ekranında Epson ICC Proof ile başla"));
    connect(m_iccProof, &QCheckBox::clicked, this,
            [this](bool on) { edit(&AppSettings::startWithICCProof, F::startWithICCProof, on); });
    verify->addWidget(m_iccProof);
    m_sortByName = checkBox(QStringLiteral("İçe alınan fotoğrafları dosya adına göre sırala"));
    connect(m_sortByName, &QCheckBox::clicked, this,
            [this](bool on) { edit(&AppSettings::sortByName, F::sortByName, on); });
    verify->addWidget(m_sortByName);
    verify->addWidget(windowText(QStringLiteral("Paper Size Units: mm • Önizlemeler küçültülmüş görüntüden hazırlanır.")));

    QVBoxLayout* printers = page->addBox(QStringLiteral("Available Printers"));
    m_queue = new QComboBox;
    m_queue->setMinimumWidth(320);
    connect(m_queue, &QComboBox::activated, this, [this](int index) {
        // The item data is the queue name; the first, automatic entry carries an empty string.
        edit(&AppSettings::printerQueue, F::printerQueue, m_queue->itemData(index).toString());
    });
    printers->addLayout(row({windowText(QStringLiteral("Yazıcı kuyruğu")), m_queue}));
    m_printerLine = wrapped(QString());
    printers->addWidget(m_printerLine);
    QPushButton* update = ClassicButtonStyle::button(QStringLiteral("Update"));
    QPushButton* status = ClassicButtonStyle::button(QStringLiteral("Printer Status / Warnings"));
    connect(update, &QPushButton::clicked, this, [this] { m_s.refreshPrinter(true); });
    connect(status, &QPushButton::clicked, this, [this] { Actions::printer(m_s); });
    printers->addLayout(row({update, status}));
    printers->addWidget(wrapped(QStringLiteral("Bakım kartuşu ve cihaz kodları için Epson Printer Window "
                                               "kullanılır; kuyruk hazır bilgisi cihazın hatasız olduğunu garanti "
                                               "etmez."),
                                11));

    QVBoxLayout* shop = page->addBox(QStringLiteral("İşletme ve User App."));
    m_shopName = new QLineEdit;
    m_shopName->setPlaceholderText(QStringLiteral("Stüdyonuzun adı"));
    m_shopName->setMinimumWidth(280);
    // textEdited is not emitted by setText, so syncControls filling the field does not mark it as
    // touched.
    connect(m_shopName, &QLineEdit::textEdited, this,
            [this](const QString& t) { edit(&AppSettings::shopName, F::shopName, t); });
    shop->addWidget(fieldRow(QStringLiteral("İşletme adı"), m_shopName));
    m_shopPhone = new QLineEdit;
    m_shopPhone->setMinimumWidth(200);
    connect(m_shopPhone, &QLineEdit::textEdited, this,
            [this](const QString& t) { edit(&AppSettings::shopPhone, F::shopPhone, t); });
    shop->addWidget(fieldRow(QStringLiteral("Telefon"), m_shopPhone));
    m_pricing = checkBox(QStringLiteral("Müşteri fiyatı ve tarifeleri göster"));
    connect(m_pricing, &QCheckBox::clicked, this, [this](bool on) {
        edit(&AppSettings::pricing, F::pricing, on);
        // Redraws at once so the currency row appears or hides with the checkbox.
        syncControls();
    });
    shop->addWidget(fieldRow(QStringLiteral("Fiyat takibi"), m_pricing));
    m_currency = new QLineEdit;
    m_currency->setFixedWidth(60);
    connect(m_currency, &QLineEdit::textEdited, this,
            [this](const QString& t) { edit(&AppSettings::currency, F::currency, t); });
    m_currencyRow = fieldRow(QStringLiteral("Para birimi"), m_currency);
    shop->addWidget(m_currencyRow);
    m_userApp = windowText(QString());
    QPushButton* chooseApp = ClassicButtonStyle::button(QStringLiteral("Uygulama seç…"));
    connect(chooseApp, &QPushButton::clicked, this, &BasicSettingsView::chooseUserApp);
    shop->addWidget(fieldRow(QStringLiteral("User App."), m_userApp, chooseApp));
    return page;
}

QWidget* BasicSettingsView::aboutPage()
{
    auto* page = new SettingsPage;
    QVBoxLayout* about = page->addBox(std::nullopt);
    about->addWidget(windowText(QStringLiteral("Kirimat ") + appVersion() + QStringLiteral(" · ")
                                    + QSysInfo::buildCpuArchitecture(),
                                13, T::text, T::Weight::semibold));
    about->addWidget(windowText(QStringLiteral("Linux · Epson SureLab SL-D700")));
    addLines(about, {QStringLiteral("Fotoğraf dükkânları için bağımsız sipariş ve baskı uygulamasıdır. Otomatik "
                                    "renk / ışık düzeltmesini programın kendi motoru yapar."),
                     QStringLiteral("Desteklenmeyen işlevler: index / ön-arka yazı baskısı, CD/DVD, scanner / DPOF.")});
    QPushButton* check = ClassicButtonStyle::button(QStringLiteral("Güncellemeleri denetle"));
    connect(check, &QPushButton::clicked, this, [this] { m_s.checkUpdates(true); });
    // Shows the status as it is now; later changes arrive through updateStatusChanged, connected
    // in the constructor.
    m_updateStatus = windowText(m_s.updateStatus());
    about->addLayout(row({check, m_updateStatus}));
    return page;
}

// ---- state to controls ------------------------------------------------------

void BasicSettingsView::syncControls()
{
    m_pdfMode->setChecked(m_st.pdfMode);
    m_pdfFolder->setFullText(QStringLiteral("PDF klasörü: ") + m_st.pdfFolder);
    // A grid size that is not offered shows no entry and stays as it is.
    m_grid->setCurrentIndex(int(kGrids.indexOf(m_st.verifyGrid)));
    m_iccProof->setChecked(m_st.startWithICCProof);
    m_sortByName->setChecked(m_st.sortByName);
    m_queue->setCurrentIndex(m_queue->findData(m_st.printerQueue));
    // Texts are set only when they differ, so a field the operator is typing in keeps its cursor
    // when syncControls runs after another edit.
    if (m_shopName->text() != m_st.shopName)
        m_shopName->setText(m_st.shopName);
    if (m_shopPhone->text() != m_st.shopPhone)
        m_shopPhone->setText(m_st.shopPhone);
    m_pricing->setChecked(m_st.pricing);
    if (m_currency->text() != m_st.currency)
        m_currency->setText(m_st.currency);
    // The currency row follows the unsaved pricing choice, not the saved one.
    m_currencyRow->setVisible(m_st.pricing);
    m_userApp->setText(programName(m_st.userAppPath));
}

void BasicSettingsView::rebuildQueues()
{
    // The list is published with every refresh; rebuilding an unchanged one
    // would close the choice the operator has open.
    if (m_queue->count() > 0 && m_s.printers() == m_listed)
        return;
    // count() is zero only before the first build, so even an empty printer list gets the
    // automatic entry once.
    m_listed = m_s.printers();
    m_queue->clear();
    // An empty stored queue matches this entry's empty data, so "automatic" is selected by
    // default.
    m_queue->addItem(QStringLiteral("Otomatik (USB Epson SL-D700'ü bul)"), QString());
    for (const PrinterInfo& p : m_listed)
        m_queue->addItem(p.isD700() ? p.name + QStringLiteral("  · D700") : p.name, p.name);
    // A stored queue that no longer exists gives index -1: no entry is shown, and m_st keeps the
    // old name.
    m_queue->setCurrentIndex(m_queue->findData(m_st.printerQueue));
}

void BasicSettingsView::showPrinterLine()
{
    const PrinterSnapshot& p = m_s.printer();
    // Without a found printer the line says that no USB SL-D700 was found, whatever the snapshot's
    // other fields hold.
    m_printerLine->setText(p.found ? p.queue + QStringLiteral(": ") + p.summary()
                                   : QStringLiteral("USB Epson SL-D700 bulunamadı."));
}

// ---- buttons ----------------------------------------------------------------

void BasicSettingsView::chooseUserApp()
{
    QStringList chosen;
    // An installed chooseFiles hook replaces the file dialog; both start in /usr/bin and yield at
    // most the one path used here.
    if (Dialogs::hooks().chooseFiles) {
        chosen = Dialogs::hooks().chooseFiles(QString(), QStringLiteral("/usr/bin"), QString(), false);
    } else {
        QFileDialog dialog(window(), QString(), QStringLiteral("/usr/bin"));
        dialog.setFileMode(QFileDialog::ExistingFile);
        if (const std::optional<QString> path = runFileDialog(dialog))
            chosen << *path;
    }
    if (chosen.isEmpty())
        return;
    // Only a program or an application launcher can be started from the toolbar.
    try {
        // The returned value is discarded; only whether this call throws matters.
        UserProgram::of(chosen.first());
    } catch (const std::exception& e) {
        Dialogs::alert(Actions::userAppRefused(), errorText(e));
        return;
    }
    // Stores the absolute path, so a path picked relative to the dialog's folder stays valid
    // wherever the program later runs.
    edit(&AppSettings::userAppPath, F::userAppPath, QFileInfo(chosen.first()).absoluteFilePath());
    syncControls();
}

void BasicSettingsView::save()
{
    // The merge reads the state's current settings, so fields changed elsewhere since the window
    // opened are passed to it together with the edited copy and the touched marks. m_touched is
    // not cleared, so a later save passes the same marks again.
    m_s.setSettings(SettingsEdits::merge(m_s.settings(), m_st, m_touched));
    try {
        m_s.saveSettings();
    } catch (const std::exception& e) {
        // The values stay in memory; the next successful save writes them.
        Dialogs::alert(QStringLiteral("Kaydedilemedi"), errorText(e));
        return;
    }
    // Reads the printer again so a newly saved queue choice shows at once.
    m_s.refreshPrinter(true);
    setMessage(QStringLiteral("Ayarlar kaydedildi; yeni açılan pencerelerde geçerli."));
}

void BasicSettingsView::exportAll()
{
    // No name filter is set, but the default suffix is, so a name typed without an ending still
    // gets .json.
    QFileDialog dialog(window());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // So that the import, which offers JSON files only, finds it again.
    dialog.setDefaultSuffix(QStringLiteral("json"));
    dialog.selectFile(QStringLiteral("Kirimat-Ayarlar.json"));
    const std::optional<QString> path = runFileDialog(dialog);
    if (!path)
        return;
    try {
        m_s.exportSettings(*path);
    } catch (const std::exception& e) {
        Dialogs::alert(QStringLiteral("Kaydedilemedi"), errorText(e));
        return;
    }
    setMessage(QStringLiteral("Genel ayarlar, renk ayarları ve kâğıt presetleri dışa aktarıldı."));
}

void BasicSettingsView::importAll()
{
    QFileDialog dialog(window());
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(QStringLiteral("JSON (*.json)"));
    const std::optional<QString> path = runFileDialog(dialog);
    if (!path)
        return;
    SettingsPackage::Counts added;
    try {
        // Counts starts default-constructed and is shown only when the import returns without
        // throwing.
        added = m_s.importSettings(*path);
    } catch (const std::exception& e) {
        Dialogs::alert(QStringLiteral("İçe aktarılamadı"), errorText(e));
        return;
    }
    // The import may change the state's settings, so the copy is reloaded from them; any unsaved
    // edits in this window are dropped.
    load(m_s.settings());
    // For example, 3 presets and 1 correction give "3 preset, 1 renk ayarı eklendi." followed by
    // the note that existing orders keep their settings.
    setMessage(QString::number(added.presets) + QStringLiteral(" preset, ") + QString::number(added.corrections)
               + QStringLiteral(" renk ayarı eklendi. Mevcut siparişlerin ayarları korundu."));
}
