/*
 * Lays out the archive window and ties its search field, list, preview and buttons to AppState.
 * Each query or order change runs load, which searches the database for up to kLimit rows, fills
 * the list model, updates the count, rereads the selected order and calls refresh. Clicking a row
 * stores its id and reads the full order, and refresh then passes that order and the photo index
 * to the preview and sets which buttons are enabled. The details sheet, the editor and reprint all
 * work on the order read last, and closing the sheet runs load again.
 */
#include "ui/archive/ArchiveView.h"

#include "app/AppState.h"
#include "model/AppError.h"
#include "store/Storage.h"
#include "ui/shell/Actions.h"
#include "ui/shell/Dialogs.h"
#include "ui/archive/ArchiveInfoEditor.h"
#include "ui/archive/ArchiveListModel.h"
#include "ui/archive/ArchivePreview.h"
#include "ui/archive/ArchiveRowDelegate.h"
#include "ui/archive/ArchiveTexts.h"
#include "ui/controls/Box.h"
#include "ui/controls/ClassicButtonStyle.h"
#include "ui/controls/T.h"
#include "ui/archive/ThumbnailLoader.h"
#include "ui/shell/Windows.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kReprintFailed = QStringLiteral("Tekrar baskı oluşturulamadı");

// The list with its hairline outline drawn over the frame, not scrolled.
class OutlinedList : public QListView {
public:
    using QListView::QListView;

protected:
    // The base class paints the rows first, and the outline is then drawn in viewport coordinates,
    // so it stays in place while the rows scroll under it.
    void paintEvent(QPaintEvent* event) override
    {
        QListView::paintEvent(event);
        QPainter p(viewport());
        p.setPen(QPen(T::line, 0.5));
        // Inset by a quarter pixel so the half-pixel pen lies inside the viewport.
        p.drawRect(QRectF(viewport()->rect()).adjusted(0.25, 0.25, -0.25, -0.25));
    }
};

} // namespace

ArchiveView::ArchiveView(AppState& state, QWidget* parent) : QWidget(parent), m_state(state)
{
    // Made before the model and the preview, because both take it by reference and share its
    // pending and missing sets.
    m_thumbnails = new ThumbnailLoader(this);
    m_model = new ArchiveListModel(state.storage(), *m_thumbnails, this);
    m_model->setPricing(state.pricing(), state.currency());

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(8);

    auto* header = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("Arşiv / Taslaklar"), this);
    title->setFont(T::font(15));
    m_count = new QLabel(this);
    m_count->setFont(T::font(12));
    header->addWidget(title);
    header->addStretch(1);
    header->addWidget(m_count);
    column->addLayout(header);

    m_search = new QLineEdit(this);
    m_search->setPlaceholderText(
        QStringLiteral("Firma, kişi adı soyadı, telefon, sipariş no veya dosya adı ile ara"));
    m_search->setClearButtonEnabled(false);
    column->addWidget(m_search);

    auto* main = new QHBoxLayout;
    main->setSpacing(8);
    m_list = new OutlinedList(this);
    m_list->setModel(m_model);
    m_list->setItemDelegate(new ArchiveRowDelegate(m_list));
    // Qt's own selection is off; the chosen row is tracked by id in m_selected and passed to the
    // model with setSelected.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setUniformItemSizes(true);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setMouseTracking(false);
    QPalette lp = m_list->palette();
    lp.setColor(QPalette::Base, T::field);
    m_list->setPalette(lp);
    main->addWidget(m_list, 1);

    m_preview = new ArchivePreview(state.storage(), *m_thumbnails, this);
    // std::nullopt gives the box no title; the preview keeps 360 pixels and the list takes the
    // rest of the width.
    auto* box = new Box(std::nullopt, m_preview, T::panel, this);
    box->setFixedWidth(360);
    main->addWidget(box, 0, Qt::AlignVCenter);
    column->addLayout(main, 1);

    auto* bar = new QHBoxLayout;
    bar->setSpacing(6);
    m_previewButton = ClassicButtonStyle::button(QStringLiteral("Önizleme"), ButtonLook::classic, this);
    m_detailsButton = ClassicButtonStyle::button(ArchiveTexts::detailsButton(state.pricing()), ButtonLook::classic, this);
    m_editButton = ClassicButtonStyle::button(QStringLiteral("Düzenle"), ButtonLook::classic, this);
    m_reprintButton = ClassicButtonStyle::button(QStringLiteral("Tekrar baskı oluştur"), ButtonLook::classic, this);
    m_closeButton = ClassicButtonStyle::button(QStringLiteral("Close"), ButtonLook::classic, this);
    auto* note = new QLabel(QStringLiteral("İlk 200 eşleşme gösterilir; eski kayıtlar korunur, aramayı daraltın."), this);
    note->setFont(T::font(11));
    for (QPushButton* b : {m_previewButton, m_detailsButton, m_editButton, m_reprintButton})
        bar->addWidget(b);
    bar->addStretch(1);
    bar->addWidget(note);
    bar->addWidget(m_closeButton);
    column->addLayout(bar);

    // Every change to the text runs a full search at once, with no delay.
    connect(m_search, &QLineEdit::textChanged, this, &ArchiveView::load);
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) {
        select(index.data(ArchiveListModel::IdRole).toString());
    });
    // Previous stops at photo 0.
    connect(m_preview, &ArchivePreview::previousClicked, this, [this] { showPhoto(std::max(m_photoIndex - 1, 0)); });
    connect(m_preview, &ArchivePreview::nextClicked, this, [this] {
        // Next stops at the last photo, and at 0 for an order without photos: with 3 photos, index
        // 2 stays 2; with none, min gives -1 and max lifts it to 0.
        if (m_order)
            showPhoto(std::max(0, std::min(m_photoIndex + 1, int(m_order->photos.size()) - 1)));
    });
    connect(m_previewButton, &QPushButton::clicked, this, [this] { openEditor(true); });
    connect(m_detailsButton, &QPushButton::clicked, this, &ArchiveView::openSheet);
    connect(m_editButton, &QPushButton::clicked, this, [this] { openEditor(false); });
    connect(m_reprintButton, &QPushButton::clicked, this, &ArchiveView::reprint);
    connect(m_closeButton, &QPushButton::clicked, this, [] { Windows::close(QStringLiteral("archive")); });

    connect(&state, &AppState::ordersChanged, this, &ArchiveView::load);
    // A pricing or currency change redoes the model's texts and the preview without searching
    // again.
    connect(&state, &AppState::settingsChanged, this, [this] {
        m_model->setPricing(m_state.pricing(), m_state.currency());
        refresh();
    });

    load();
}

void ArchiveView::load()
{
    QList<ArchiveRow> found;
    std::optional<QString> failure;
    try {
        // A failed search leaves found empty, so the list is cleared and the count label shows the
        // reason instead of the numbers.
        found = m_state.storage().db().searchRows(m_search->text(), kLimit);
    } catch (const std::exception& e) {
        failure = errorText(e);
    }
    const qint64 total = m_state.storage().db().count();
    m_model->setRows(found);
    m_count->setText(failure ? ArchiveTexts::searchFailed(*failure) : ArchiveTexts::countText(found.size(), total));
    // The selected id is kept across searches; readSelected drops the order when the new rows no
    // longer contain it.
    readSelected();
    refresh();
}

void ArchiveView::readSelected()
{
    // Cleared first, so a selection that is gone, or whose read throws, leaves no old order
    // behind.
    m_order.reset();
    // A negative rowOf means the current rows do not contain the id, so the order is not read even
    // if the database still holds it.
    if (!m_selected || m_model->rowOf(*m_selected) < 0)
        return;
    try {
        m_order = m_state.storage().db().order(*m_selected);
    } catch (const std::exception&) {
        // shown as not found; the next load reads it again
    }
}

void ArchiveView::select(const QString& id)
{
    // Clicking the selected row again does nothing, so the photo index is not reset to 0.
    if (m_selected == id)
        return;
    m_selected = id;
    m_photoIndex = 0;
    m_model->setSelected(m_selected);
    readSelected();
    refresh();
}

void ArchiveView::showPhoto(int index)
{
    m_photoIndex = index;
    refresh();
}

void ArchiveView::refresh()
{
    // With no order read, the preview, details, edit and reprint buttons are all disabled; edit
    // also needs an editable state.
    const std::optional<Order> o = selectedOrder();
    m_preview->showOrder(o, m_photoIndex, m_state.pricing(), m_state.currency());
    // The label is set again here because the pricing setting can change after construction.
    m_detailsButton->setText(ArchiveTexts::detailsButton(m_state.pricing()));
    m_previewButton->setEnabled(o.has_value());
    m_detailsButton->setEnabled(o.has_value());
    m_editButton->setEnabled(o && ArchiveTexts::editable(*o));
    m_reprintButton->setEnabled(o.has_value());
}

void ArchiveView::openEditor(bool verify)
{
    // verify is true from the preview button and false from the edit button, and is passed on
    // unchanged.
    if (const std::optional<Order> o = selectedOrder())
        Actions::editor(m_state, *o, verify);
}

void ArchiveView::openSheet()
{
    const std::optional<Order> o = selectedOrder();
    // One sheet at a time; m_sheet is a QPointer, so it reads null once the sheet is deleted.
    if (!o || m_sheet)
        return;
    m_sheet = new ArchiveInfoEditor(m_state, *o, window());
    // The sheet deletes itself on close; finished clears the pointer and reloads, so the list
    // shows what was changed in the sheet.
    m_sheet->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_sheet, &QDialog::finished, this, [this] {
        m_sheet = nullptr;
        load();
    });
    // open() shows the sheet window-modal and returns at once; the rest happens in the finished
    // handler.
    m_sheet->open();
}

void ArchiveView::reprint()
{
    const std::optional<Order> o = selectedOrder();
    if (!o)
        return;
    // Checked before any draft is made, so a reprint with missing files stores nothing and the
    // alert names them, for example "a.jpg, b.jpg".
    const QStringList missing = ArchiveTexts::missingPhotos(*o, m_state.storage());
    if (!missing.isEmpty()) {
        Dialogs::alert(kReprintFailed, QStringLiteral("Arşivde eksik fotoğraf: ") + missing.join(QStringLiteral(", ")));
        return;
    }
    Order draft;
    try {
        // The draft is saved before the editor opens; if reprint or saveDraft throws, the error is
        // shown and no editor opens.
        draft = m_state.reprint(*o);
        m_state.saveDraft(draft);
    } catch (const std::exception& e) {
        Dialogs::alert(kReprintFailed, errorText(e));
        return;
    }
    Actions::editor(m_state, draft, true);
}
