/*
 * Builds the main view's column of toolbar, notice bars, order table, info panel with job
 * controls, status bar, hint and live-printer bar, and keeps the bars and the toast in step with
 * AppState signals. Each notice bar is driven by one MainNotices function through showBar, so a
 * bar shows only while its function returns text. The toast is a floating label outside the
 * layout; it is centred near the bottom and placed again on every resize, and a Clock timer clears
 * it. Dropped local files are passed to takeFiles after the drop returns, and takeFiles asks
 * AppState for a draft and opens it in the editor.
 */
#include "ui/main/MainView.h"

#include "app/AppState.h"
#include "ui/shell/Actions.h"
#include "ui/shell/Dialogs.h"
#include "ui/controls/AlertBar.h"
#include "ui/main/JobControls.h"
#include "ui/main/MainNotices.h"
#include "ui/main/MainStatusBar.h"
#include "ui/main/MainToolbar.h"
#include "ui/main/OrderInfoPanel.h"
#include "ui/main/OrderTable.h"
#include "ui/controls/T.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Only local-file URLs count, so a drag that carries web links alone gives an empty list, and
// dragEnterEvent refuses it.
QStringList localFiles(const QMimeData* mime)
{
    QStringList files;
    if (!mime || !mime->hasUrls())
        return files;
    for (const QUrl& url : mime->urls())
        if (url.isLocalFile())
            files << url.toLocalFile();
    return files;
}

// An empty optional hides the bar and leaves its old text in place; any value shows the bar with
// that text.
void showBar(AlertBar* bar, const std::optional<QString>& text)
{
    if (text)
        bar->setText(*text);
    bar->setVisible(text.has_value());
}

} // namespace

QString MainView::hintText() { return QStringLiteral("New Order → Verify → Confirm → START"); }

MainView::MainView(AppState& state, QWidget* parent)
    : QWidget(parent), m_state(state), m_toolbar(new MainToolbar(state, this)),
      m_banner(new AlertBar(QString(), T::alert, Qt::white, this)),
      m_pdf(new AlertBar(QString(), T::warnBg, T::warnText, this)),
      m_update(new AlertBar(QString(), T::accent, Qt::white, this)), m_table(new OrderTable(state, this)),
      m_info(new OrderInfoPanel(state, this)), m_jobs(new JobControls(state, this)),
      m_status(new MainStatusBar(state, this)), m_live(new AlertBar(QString(), T::alert, Qt::white, this)),
      m_toast(new QLabel(this))
{
    // The bar actions hold a reference to this AppState, so it must outlive the bars that keep
    // them.
    AppState& s = state;
    setAcceptDrops(true);
    m_banner->setAction([&s] { Actions::printer(s); });
    m_pdf->setAction([&s] { Actions::basicSettings(s); }, QStringLiteral("Ayarlar →"));
    m_live->setAction([&s] { Actions::printer(s); }, QStringLiteral("Kontrol et →"));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(8);
    column->addWidget(m_toolbar);
    column->addWidget(m_banner);
    column->addWidget(m_pdf);
    column->addWidget(m_update);
    column->addWidget(m_table, 1);
    auto* lower = new QHBoxLayout;
    lower->setSpacing(8);
    lower->addWidget(m_info, 1, Qt::AlignTop);
    lower->addWidget(m_jobs, 0, Qt::AlignTop);
    column->addLayout(lower);
    column->addWidget(m_status);
    auto* hint = new QLabel(hintText(), this);
    hint->setFont(T::font(11));
    column->addWidget(hint, 0, Qt::AlignRight);
    column->addWidget(m_live);

    m_toast->setFont(T::font(13, T::Weight::medium));
    m_toast->setStyleSheet(QStringLiteral("QLabel { color: white; background: #2B3138; border-radius: 6px;"
                                          " padding: 8px 14px; }"));
    m_toast->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_toast->hide();

    connect(&state, &AppState::bannerChanged, this, &MainView::refreshBanner);
    // Settings affect both the banner pair and the live-printer bar, so both refreshes run.
    connect(&state, &AppState::settingsChanged, this, [this] {
        refreshBanner();
        refreshLive();
    });
    connect(&state, &AppState::updateChanged, this, &MainView::refreshUpdate);
    connect(&state, &AppState::updateStatusChanged, this, &MainView::refreshUpdate);
    connect(&state, &AppState::installingChanged, this, &MainView::refreshUpdate);
    connect(&state, &AppState::printerChanged, this, &MainView::refreshLive);
    connect(&state, &AppState::toastChanged, this, &MainView::refreshToast);
    // Each refresh also runs once here, so the bars and the toast match the state before any
    // signal fires.
    refreshBanner();
    refreshUpdate();
    refreshLive();
    refreshToast();
}

MainView::~MainView()
{
    // A pending clear is cancelled so the clock does not call back for a destroyed view.
    if (m_toastClear)
        m_state.clock().cancel(m_toastClear);
}

void MainView::refreshBanner()
{
    showBar(m_banner, MainNotices::banner(m_state));
    showBar(m_pdf, MainNotices::pdfMode(m_state));
}

void MainView::refreshUpdate()
{
    showBar(m_update, MainNotices::update(m_state));
    // The click action exists only while MainNotices offers an update link; otherwise an empty
    // function removes it.
    if (MainNotices::updateLink(m_state)) {
        AppState& s = m_state;
        m_update->setAction(
            [&s] {
                // A click that lands while an install already runs starts nothing.
                if (!s.installing())
                    Dialogs::guarded(QStringLiteral("İşlem yapılamadı"), [&s] { s.installUpdate(); });
            },
            QStringLiteral("Şimdi güncelle →"));
    } else {
        m_update->setAction({});
    }
}

void MainView::refreshLive() { showBar(m_live, MainNotices::livePrinter(m_state)); }

void MainView::refreshToast()
{
    const std::optional<QString>& text = m_state.toast();
    if (!text) {
        m_toast->hide();
        return;
    }
    m_toast->setText(*text);
    // The label is resized to the new text before it is placed, because placeToast centres it by
    // its width.
    m_toast->adjustSize();
    placeToast();
    if (m_toast->isVisible())
        return;
    m_toast->show();
    m_toast->raise();
    // One clearing per appearance; a new text while shown changes nothing.
    QPointer<MainView> self(this);
    // The QPointer makes a timer that outlives the view do nothing. m_toastClear is zeroed before
    // the clear, so the destructor never cancels a timer that has already fired.
    m_toastClear = m_state.clock().schedule(kToastSeconds, [self] {
        if (!self)
            return;
        self->m_toastClear = 0;
        self->m_state.clearToast();
    });
}

void MainView::placeToast()
{
    // Centred across the view and kToastLift pixels above its bottom edge: in a 1320×880 view a
    // 200×36 toast lands at (560, 754).
    m_toast->move((width() - m_toast->width()) / 2, height() - kToastLift - m_toast->height());
}

void MainView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The toast sits outside the layout, so it has to be moved by hand when the view changes size.
    placeToast();
}

void MainView::dragEnterEvent(QDragEnterEvent* event)
{
    // Returning without accepting refuses a drag that carries no local file, so no move or drop
    // events follow for it.
    if (localFiles(event->mimeData()).isEmpty())
        return;
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void MainView::dragMoveEvent(QDragMoveEvent* event)
{
    // Move events only come after dragEnterEvent has accepted, so each one keeps the copy action.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void MainView::dropEvent(QDropEvent* event)
{
    // A copy: a move would let the file manager delete the originals.
    const QStringList files = localFiles(event->mimeData());
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // Runs from the event loop, so the drop returns to its source before the draft is made and the
    // editor or an alert opens. The list is captured by value for that later call.
    QTimer::singleShot(0, this, [this, files] { takeFiles(files); });
}

void MainView::takeFiles(const QStringList& files)
{
    // An empty list, such as a drop with no local files, does nothing.
    if (files.isEmpty())
        return;
    AppState& s = m_state;
    // AppState picks the files that become the draft. On success the draft opens in the editor; on
    // failure its message is shown in an alert.
    s.makeDraftOfImages(
        files, this, [&s](const Order& draft) { Actions::editor(s, draft, false); },
        [](const QString& error) { Dialogs::alert(QStringLiteral("Sipariş oluşturulamadı"), error); });
}
