/*
 * Runs the order editor window: it builds the header, a stack holding the settings page and the
 * verify grid, the information strip and the bottom bar, and wires their clicks to the draft and
 * to AppState. refresh rewrites every label and bar state from the draft whenever the order or
 * verify mode changes or the paging moves. Photo adds go through importOrdered, which counts the
 * batches in flight; save, confirm and the verify page ask deferred first, and while imports run
 * the request is kept in m_after and carried out by addFinished once the count falls to zero.
 * Closing is checked by an event filter on the top-level window that calls mayClose.
 */
#include "ui/editor/OrderEditorView.h"

#include "app/Background.h"
#include "app/AppState.h"
#include "app/DroppedImage.h"
#include "app/EditorText.h"
#include "app/OrderDraft.h"
#include "model/AppError.h"
#include "render/Renderer.h"
#include "store/ArchiveDB.h"
#include "store/Storage.h"
#include "ui/shell/Actions.h"
#include "ui/shell/Dialogs.h"
#include "ui/editor/CorrInfo.h"
#include "ui/editor/EditorBottomBar.h"
#include "ui/editor/OrderSettingsPage.h"
#include "ui/editor/PhotoListSection.h"
#include "ui/controls/RoundButton.h"
#include "ui/controls/T.h"
#include "ui/editor/VerifyGrid.h"
#include "ui/shell/Windows.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QThreadPool>
#include <QVBoxLayout>

namespace {

const QString kAddFailed = QStringLiteral("Fotoğraf eklenemedi");
const QString kOrder = QStringLiteral("Order");

// Whether the archive holds the order; an unreadable archive counts as not.
bool inArchive(AppState& state, const QString& id)
{
    try {
        return state.storage().db().order(id).has_value();
    } catch (const std::exception&) {
        return false;
    }
}

// Plain text, so ids and summaries are shown literally and never read as rich text.
QLabel* text(double size, QWidget* parent, T::Weight weight = T::Weight::regular)
{
    auto* l = new QLabel(parent);
    l->setFont(T::font(size, weight));
    l->setTextFormat(Qt::PlainText);
    return l;
}

} // namespace

OrderEditorView::OrderEditorView(AppState& state, OrderDraft& draft, std::function<void()> close, QWidget* parent)
    : QWidget(parent), m_state(state), m_draft(draft), m_close(std::move(close)), m_opened(draft.order())
{
    // Taken once, at construction; unsaved uses it so that a new order holding photos counts as
    // unsaved even before any edit.
    m_openedStored = inArchive(state, m_opened.id);
    setAcceptDrops(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(8);

    auto* header = new QWidget(this);
    header->setFixedHeight(28);
    header->setAutoFillBackground(true);
    QPalette hp = header->palette();
    hp.setColor(QPalette::Window, T::group);
    header->setPalette(hp);
    auto* hrow = new QHBoxLayout(header);
    hrow->setContentsMargins(8, 0, 8, 0);
    m_title = text(13, header);
    m_id = text(12, header);
    m_summary = text(12, header);
    hrow->addWidget(m_title);
    hrow->addStretch(1);
    hrow->addWidget(m_id);
    hrow->addStretch(1);
    hrow->addWidget(m_summary);
    column->addWidget(header);

    m_pages = new QStackedWidget(this);
    m_settings = new OrderSettingsPage(state, draft, m_pages);
    m_verify = new VerifyGrid(state, draft, m_pages);
    m_pages->addWidget(m_settings);
    m_pages->addWidget(m_verify);
    column->addWidget(m_pages, 1);
    // Text fields would take a dropped file's name as text.
    for (QLineEdit* field : m_settings->findChildren<QLineEdit*>())
        field->setAcceptDrops(false);

    auto* strip = new QHBoxLayout;
    strip->setSpacing(10);
    m_info = new CorrInfo(state, draft, this);
    strip->addWidget(m_info, 1);
    auto* side = new QVBoxLayout;
    side->setSpacing(4);
    m_counter = text(12, this, T::Weight::medium);
    m_counter->setFixedSize(58, 18);
    m_counter->setAlignment(Qt::AlignCenter);
    m_counter->setAutoFillBackground(true);
    QPalette cp = m_counter->palette();
    cp.setColor(QPalette::Window, T::navy);
    cp.setColor(QPalette::WindowText, Qt::white);
    m_counter->setPalette(cp);
    m_confirm = new RoundButton(QStringLiteral("Confirm"), T::navy, 70, this);
    side->addWidget(m_counter, 0, Qt::AlignHCenter);
    side->addWidget(m_confirm, 0, Qt::AlignHCenter);
    strip->addLayout(side);
    column->addLayout(strip);

    m_bar = new EditorBottomBar(this);
    column->addWidget(m_bar);

    connect(m_confirm, &RoundButton::clicked, this, &OrderEditorView::confirm);
    // These call the close callback without setting m_leaving, which leave sets so that mayClose
    // skips its question.
    connect(m_bar->closeButton(), &QPushButton::clicked, this, [this] { m_close(); });
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // A window-wide context lets Escape work while focus is in any child of the window.
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, [this] { m_close(); });
    connect(m_bar->helpButton(), &QPushButton::clicked, this, [this] { Actions::help(m_state); });
    connect(m_bar->saveButton(), &QPushButton::clicked, this, &OrderEditorView::saveDraft);
    // Only leaves verify mode; the draft's verifyChanged signal then drives refresh.
    connect(m_bar->settingsButton(), &QPushButton::clicked, this, [this] { m_draft.setVerify(false); });
    connect(m_bar->verifyButton(), &QPushButton::clicked, this, [this] {
        if (!deferred(After::verify))
            showVerify();
    });
    connect(m_bar->registerButton(), &QPushButton::clicked, this, &OrderEditorView::registerPhotos);
    connect(m_bar, &EditorBottomBar::perPageChosen, this, &OrderEditorView::setPerPage);
    // Previous clamps at 0 and next at the last page; the bar also disables each one at its end.
    connect(m_bar->previousButton(), &QPushButton::clicked, this, [this] { setPage(std::max<qint64>(m_page - 1, 0)); });
    connect(m_bar->nextButton(), &QPushButton::clicked, this,
            [this] { setPage(std::min(m_page + 1, pageCount() - 1)); });
    connect(m_bar->autoOnButton(), &QPushButton::clicked, this, [this] { m_draft.setAutoForAll(true); });
    connect(m_bar->autoOffButton(), &QPushButton::clicked, this, [this] { m_draft.setAutoForAll(false); });
    connect(m_bar->applyAllButton(), &QPushButton::clicked, this, [this] { m_draft.applyFirstColorToAll(); });
    connect(m_settings->photos(), &PhotoListSection::registerRequested, this, &OrderEditorView::registerPhotos);

    // Saving may give a new draft the next free number (a restore took its
    // own): the draft keeps it and shows it.
    connect(&state, &AppState::orderRenumbered, this, [this](const QString& from, const QString& to) {
        // Compared against the draft's current id, so a renumbering of any other order leaves this
        // one alone.
        if (m_draft.order().id == from)
            m_draft.edit([&](Order& o) { o.id = to; });
    });
    connect(&draft, &OrderDraft::orderChanged, this, &OrderEditorView::refresh);
    connect(&draft, &OrderDraft::verifyChanged, this, &OrderEditorView::refresh);
    // The first refresh uses the default page size of 6; showEvent replaces it with the settings
    // value.
    refresh();
}

bool OrderEditorView::editable() const { return EditorText::editable(m_draft.order().state); }

// Computed on every call from the current photo count and page size, so it follows adds and
// removals without being stored.
qint64 OrderEditorView::pageCount() const { return EditorText::pageCount(m_draft.order().photos.size(), m_perPage); }

void OrderEditorView::setPage(qint64 page)
{
    // The page is taken as given; the paging buttons clamp before calling, and showEvent clamps on
    // opening.
    m_page = page;
    refresh();
}

void OrderEditorView::setPerPage(qint64 perPage)
{
    m_perPage = perPage;
    // The old index can lie past the new last page: page 5 with 6 photos at 1 per page has no page
    // 5 at 6 per page.
    m_page = 0;
    refresh();
}

void OrderEditorView::refresh()
{
    const Order& o = m_draft.order();
    const bool verify = m_draft.verify();
    const bool canEdit = editable();
    m_title->setText(verify ? QStringLiteral("Verify Image") : QStringLiteral("New Order / Edit Order"));
    m_id->setText(o.id);
    m_summary->setText(EditorText::summary(o));
    m_pages->setCurrentWidget(verify ? static_cast<QWidget*>(m_verify) : static_cast<QWidget*>(m_settings));
    // The grid is told the page even while hidden, so it is current when verify mode is switched
    // on.
    m_verify->showPage(m_page, m_perPage);
    m_settings->setEnabled(canEdit);
    m_counter->setText(EditorText::pageCounter(m_page, pageCount()));
    // Confirm needs an order that may be edited and holds at least one photo.
    m_confirm->setEnabled(canEdit && !o.photos.isEmpty());
    m_bar->setView(EditorBottomBar::View{.verify = verify,
                                      .editable = canEdit,
                                      .hasPhotos = !o.photos.isEmpty(),
                                      .page = m_page,
                                      .pageCount = pageCount(),
                                      .perPage = m_perPage});
}

void OrderEditorView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only when the window first opens: one coming back from being minimised
    // keeps the page size and page the operator chose.
    if (m_shown)
        return;
    m_shown = true;
    // The page size comes from the settings' verifyGrid value, and any page set before the first
    // show is pulled within 0..pageCount-1.
    m_perPage = m_state.settings().verifyGrid;
    m_page = std::clamp<qint64>(m_page, 0, pageCount() - 1);
    // Installed after the window's own close watcher, so it is asked first.
    if (QWidget* w = window(); w != this)
        w->installEventFilter(this);
    refresh();
}

void OrderEditorView::showVerify()
{
    // Verify always opens on its first page.
    m_draft.setVerify(true);
    setPage(0);
}

bool OrderEditorView::deferred(After action)
{
    // With nothing importing, the caller carries on at once. Otherwise only the latest request is
    // kept: asking for save and then confirm during one import runs only confirm.
    if (m_importing == 0)
        return false;
    m_after = action;
    showProgress();
    return true;
}

void OrderEditorView::showProgress()
{
    if (m_importing == 0) {
        m_bar->setProgress({});
        return;
    }
    m_bar->setProgress(EditorText::adding(m_addDone, m_addTotal, m_after));
}

void OrderEditorView::addStarted(qint64 files)
{
    // m_importing counts batches, while m_addTotal sums files across them. A drop starts with 0
    // files and its importOrdered later adds the real count, raising the batch count to 2 before
    // the drop's own addFinished lowers it, so it never touches zero between the two.
    ++m_importing;
    m_addTotal += files;
    showProgress();
}

void OrderEditorView::addFinished()
{
    --m_importing;
    // The counters reset only when the last batch ends, so progress such as 12 / 40 spans
    // overlapping batches.
    if (m_importing > 0) {
        showProgress();
        return;
    }
    m_addTotal = 0;
    m_addDone = 0;
    // Cleared before the action runs, so showProgress drops the waiting text and the action starts
    // with nothing queued.
    const After action = std::exchange(m_after, After::nothing);
    showProgress();
    switch (action) {
    case After::nothing:
        break;
    case After::save:
        saveDraft();
        break;
    case After::confirm:
        confirm();
        break;
    case After::verify:
        showVerify();
        break;
    }
}

bool OrderEditorView::unsaved() const
{
    // Nothing of an order that may not be edited can be stored from here.
    if (!editable())
        return false;
    // Photos still being copied are not in the draft yet, so they count as unsaved.
    if (m_importing > 0)
        return true;
    const Order& o = m_draft.order();
    // An order opened with photos but absent from the archive is unsaved even when nothing was
    // changed.
    return o != m_opened || (!m_openedStored && !o.photos.isEmpty());
}

void OrderEditorView::confirm()
{
    if (deferred(After::confirm))
        return;
    try {
        // On success leave closes without asking; on failure the alert shows and the window stays
        // open with its edits.
        m_state.confirm(m_draft.order());
    } catch (const std::exception& e) {
        Dialogs::alert(kOrder, errorText(e));
        return;
    }
    leave();
}

bool OrderEditorView::store()
{
    try {
        m_state.saveDraft(m_draft.order());
    } catch (const std::exception& e) {
        Dialogs::alert(kOrder, errorText(e));
        return false;
    }
    return true;
}

void OrderEditorView::saveDraft()
{
    if (deferred(After::save))
        return;
    if (store())
        leave();
}

void OrderEditorView::leave()
{
    // m_leaving lets mayClose allow the coming close without a question.
    m_leaving = true;
    m_close();
}

bool OrderEditorView::mayClose()
{
    // As the program ends the window goes without a question.
    if (m_leaving || Windows::closingAll() || !unsaved())
        return true;
    // Discard and a successful save both set m_leaving, so a repeated close event is not asked
    // about again.
    switch (Dialogs::askUnsaved(kOrder, window())) {
    case Dialogs::UnsavedAnswer::discard:
        m_leaving = true;
        return true;
    case Dialogs::UnsavedAnswer::keep:
        return false;
    case Dialogs::UnsavedAnswer::save:
        // Photos still coming: the window closes once they are in and stored.
        if (deferred(After::save) || !store())
            return false;
        m_leaving = true;
        return true;
    }
    // Any answer not handled above keeps the window open.
    return false;
}

bool OrderEditorView::eventFilter(QObject* watched, QEvent* event)
{
    // Acts only on the top-level window's own close events, never on this widget's.
    if (event->type() == QEvent::Close && watched != this && watched == window()) {
        bool close = false;
        try {
            // An exception from asking or storing shows an alert and keeps the window open,
            // because close stays false.
            close = mayClose();
        } catch (const std::exception& e) {
            Dialogs::alert(kOrder, errorText(e));
        }
        if (!close) {
            // Ignoring the event and returning true stops both the close and the window's own
            // handling of it.
            event->ignore();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void OrderEditorView::registerPhotos()
{
    const QStringList files = Actions::photoPanel(QStringLiteral("Siparişe eklenecek fotoğrafları seçin (Register Image)"));
    if (!files.isEmpty())
        add(files);
}

void OrderEditorView::add(const QStringList& files)
{
    importOrdered(m_state.draftOrder(files));
}

void OrderEditorView::importOrdered(const QStringList& ordered, bool nameCustomer)
{
    // Returns before addStarted, so the counters never take a batch that would not finish.
    if (ordered.isEmpty())
        return;
    addStarted(ordered.size());
    // The worker lambda captures the storage pointer and a QPointer instead of this, because it
    // runs off the GUI thread while the view may be destroyed.
    const Storage* storage = &m_state.storage();
    const QPointer<OrderEditorView> guard(this);
    inBackground<OrderDraft::Incoming>(
        QThreadPool::globalInstance(), this,
        [ordered, storage, guard] {
            // The per-file callback runs on the worker; the queued invokeMethod moves the count
            // onto the application object's thread, and the guard is checked there.
            return OrderDraft::importFiles(ordered, *storage, [guard] {
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [guard] {
                        if (guard) {
                            ++guard->m_addDone;
                            guard->showProgress();
                        }
                    },
                    Qt::QueuedConnection);
            });
        },
        [this, nameCustomer](const OrderDraft::Incoming& incoming) {
            // A copy, so firstFile can be cleared: when nameCustomer is false, append receives no
            // file name.
            OrderDraft::Incoming in = incoming;
            if (!nameCustomer)
                in.firstFile.clear();
            // Checked before addFinished because the view may be gone once append or the alert
            // returns.
            const QPointer<OrderEditorView> self(this);
            try {
                m_draft.append(in, m_state);
            } catch (const std::exception& e) {
                // What waited for these photos is not done with some missing.
                m_after = After::nothing;
                Dialogs::alert(kAddFailed, errorText(e));
            }
            if (self)
                addFinished();
        });
}

QString OrderEditorView::dropFolder() { return QDir::temp().filePath(QStringLiteral("krm-surukle")); }

bool OrderEditorView::takesDrop(const QMimeData* mime) const
{
    // Refused when the order may not be edited or there is no data; accepted for image data or for
    // at least one local file URL, while remote URLs alone are refused.
    if (!editable() || !mime)
        return false;
    if (DroppedImage::carries(*mime))
        return true;
    for (const QUrl& url : mime->urls())
        if (url.isLocalFile())
            return true;
    return false;
}

void OrderEditorView::dragEnterEvent(QDragEnterEvent* event)
{
    if (takesDrop(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void OrderEditorView::dragMoveEvent(QDragMoveEvent* event)
{
    if (takesDrop(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void OrderEditorView::dropEvent(QDropEvent* event)
{
    const QMimeData* mime = event->mimeData();
    if (!takesDrop(mime)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    QStringList files;
    for (const QUrl& url : mime->urls())
        if (url.isLocalFile())
            files.append(url.toLocalFile());
    std::optional<DroppedImage> image;
    if (files.isEmpty())
        image = DroppedImage::from(*mime);
    // A picture the drag does not name gets the order's next invented name,
    // and such a name never becomes the customer.
    int number = 0;
    // Scans the order for the highest invented number so far, so with invented names 1 to 3
    // present the next drop gets 4. m_dropNumber never goes down, so two drops in flight get
    // different numbers.
    if (image && image->ownName.isEmpty()) {
        for (const PhotoItem& p : m_draft.order().photos)
            m_dropNumber = std::max(m_dropNumber, DroppedImage::inventedNumber(p.originalName));
        number = ++m_dropNumber;
    }
    // Only file drops and images that carry their own name may name the customer.
    const bool nameCustomer = number == 0;
    // A batch of 0 files holds back deferred actions during the readability check without changing
    // the total.
    addStarted(0);
    inBackground<QStringList>(
        QThreadPool::globalInstance(), this,
        [files, image, number] {
            QStringList readable;
            if (image)
                if (const std::optional<QString> path = image->save(dropFolder(), number);
                    path && Renderer::imageSize(*path))
                    readable.append(*path);
            // Folders, texts and other files are left out without a word.
            for (const QString& f : files)
                if (Renderer::imageSize(f))
                    readable.append(f);
            return readable;
        },
        [this, nameCustomer](const QStringList& readable) {
            // Editability is checked again because the order may have changed during the
            // background check; addFinished always runs to balance addStarted(0).
            if (editable())
                importOrdered(m_state.draftOrder(readable), nameCustomer);
            addFinished();
        });
}
