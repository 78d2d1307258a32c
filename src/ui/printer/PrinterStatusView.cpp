/*
 * Builds the printer status window in two parts. The first is a scrolling block with the header,
 * status bar, connection line, ink tiles, check dates, printer-state reasons and this program's
 * jobs. The second is a fixed panel below it with the maintenance and paper columns, followed by
 * the button row. redraw() runs on five AppState signals, sets the labels and calls fillInks(),
 * fillReasons() and fillJobs(), which each clear their layout and build fresh rows. The first show
 * forces a printer refresh and starts the timer that repeats it every kTickMs.
 */
#include "ui/printer/PrinterStatusView.h"

#include "app/AppState.h"
#include "ui/shell/Actions.h"
#include "ui/controls/AlertBar.h"
#include "ui/controls/Box.h"
#include "ui/controls/ClassicButtonStyle.h"
#include "ui/controls/InkBar.h"
#include "ui/printer/PrinterStatusText.h"
#include "ui/controls/StateBadge.h"
#include "ui/controls/TagLabel.h"
#include "ui/controls/TextLabel.h"
#include "ui/shell/Windows.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using PS = PrinterStatusText;

// New rows appear at once rather than with the next event round, so a
// refresh never shows a frame without them.
void showRows(QWidget* container)
{
    for (QWidget* w : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        w->show();
}

void clear(QLayout* layout)
{
    // For a nested layout the item is the layout itself, so its contents are cleared first and
    // delete item then removes it; spacer items are simply deleted.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget())
            delete w;
        else if (QLayout* inner = item->layout())
            clear(inner);
        delete item;
    }
}

// The scrolling blocks ask for their whole height, so that with little to
// show the panel below follows them and the free space gathers at the bottom.
class BlockScroll : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    // Height is the content's height for the current viewport width when it supports
    // height-for-width, else its preferred height, plus the frame on both sides. With NoFrame as
    // set below, frameWidth() is 0, so content wanting 420 px at width 560 gives a hint of 420.
    // Before the viewport has a width, w is 0 and the preferred height is used.
    QSize sizeHint() const override
    {
        const QSize hint = QScrollArea::sizeHint();
        const QWidget* content = widget();
        // Before setWidget() there is nothing to measure, so the plain hint stands.
        if (!content)
            return hint;
        const int w = viewport()->width();
        const int h = content->hasHeightForWidth() && w > 0 ? content->heightForWidth(w) : content->sizeHint().height();
        return {hint.width(), h + 2 * frameWidth()};
    }

protected:
    // Rows come and go inside: the hint above follows them.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == widget() && event->type() == QEvent::LayoutRequest)
            updateGeometry();
        // Passing the event on to the base keeps QScrollArea's own handling of its content widget.
        return QScrollArea::eventFilter(watched, event);
    }
};

// A rectangle of the group colour under the maintenance and paper columns.
class Panel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Paints the whole rectangle on every paint event, and the children draw over it.
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), T::group); }
};

// Builds one ink column: bar, name, level text and an optional badge. A tile for data that is not
// live keeps its values but is drawn at 45% opacity. The object names "ink:" plus the ink name and
// "level" make each tile and its level label findable by name.
QWidget* inkTile(const InkLevel& ink, bool live)
{
    auto* tile = new QWidget;
    tile->setObjectName(QStringLiteral("ink:") + ink.name);
    auto* col = new QVBoxLayout(tile);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(3);
    auto* bar = new InkBar(ink, 90);
    // The bar is fixed at InkBar::kWidth by 90 px, so every bar has one size.
    bar->setFixedSize(InkBar::kWidth, 90);
    if (!live) {
        auto* dim = new QGraphicsOpacityEffect(bar);
        dim->setOpacity(0.45);
        bar->setGraphicsEffect(dim);
    }
    col->addWidget(bar, 0, Qt::AlignHCenter);
    QLabel* name = textLabel(ink.name, 10.5, T::Weight::regular, T::text, true);
    name->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // A fixed name box gives each tile the same width and height whatever the length of the ink's
    // name.
    name->setFixedSize(70, 28);
    col->addWidget(name, 0, Qt::AlignHCenter);
    QLabel* level = textLabel(PS::levelText(ink.level), 12, T::Weight::semibold);
    level->setObjectName(QStringLiteral("level"));
    col->addWidget(level, 0, Qt::AlignHCenter);
    const QString badge = PS::levelBadge(ink.level);
    if (!badge.isEmpty())
        col->addWidget(new TagLabel(badge, T::stop, 10, 5), 0, Qt::AlignHCenter);
    col->addStretch(1);
    return tile;
}

} // namespace

PrinterStatusView::PrinterStatusView(AppState& state, QWidget* parent)
    : QWidget(parent), m_state(state), m_timer(new QTimer(this))
{
    m_timer->setInterval(kTickMs);
    connect(m_timer, &QTimer::timeout, this, [this] { m_state.refreshPrinter(true); });

    // Many inks, reasons and jobs at once need more than the window's
    // height: those blocks scroll, while the panel with the queue's
    // re-enable button and the button row below it stay in view.
    auto* outer = new QVBoxLayout(this);
    // Only the bottom margin is set here. The side margins live on each part (root, fixed,
    // bottom), so the scroll area itself reaches the window's sides.
    outer->setContentsMargins(0, 0, 0, 18);
    outer->setSpacing(10);
    auto* scroll = new BlockScroll;
    scroll->setFrameShape(QFrame::NoFrame);
    // Resizable content takes the viewport's width, which is the width BlockScroll::sizeHint
    // measures height for. The horizontal bar stays off, so rows must fit that width.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    scroll->setWidget(content);
    // setWidget() turns the content's fill on, so both the content and the viewport are set
    // unfilled after the call and the background behind them shows through.
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    outer->addWidget(scroll);
    auto* root = new QVBoxLayout(content);
    root->setContentsMargins(18, 18, 18, 0);
    root->setSpacing(10);

    auto* head = new QHBoxLayout;
    m_header = textLabel(QString(), 15);
    head->addWidget(m_header);
    head->addStretch(1);
    QPushButton* refresh = ClassicButtonStyle::button(QStringLiteral("Güncelle"));
    connect(refresh, &QPushButton::clicked, this, [this] { m_state.refreshPrinter(true); });
    head->addWidget(refresh);
    root->addLayout(head);

    m_bar = new AlertBar(QString());
    root->addWidget(m_bar);
    m_usb = textLabel(QString(), 12, T::Weight::regular, T::text, true);
    root->addWidget(m_usb);
    m_inkCaption = textLabel(QString(), 12);
    root->addWidget(m_inkCaption);

    m_inkRow = new QWidget;
    m_inkLayout = new QHBoxLayout(m_inkRow);
    m_inkLayout->setContentsMargins(0, 0, 0, 0);
    m_inkLayout->setSpacing(14);
    root->addWidget(m_inkRow);

    auto* dates = new QHBoxLayout;
    dates->setSpacing(14);
    m_checked = textLabel(QString(), 11);
    m_inkDate = textLabel(QString(), 11);
    dates->addWidget(m_checked);
    dates->addWidget(m_inkDate);
    dates->addStretch(1);
    root->addLayout(dates);

    m_reasons = new QWidget;
    m_reasonLayout = new QVBoxLayout(m_reasons);
    m_reasonLayout->setContentsMargins(0, 0, 0, 0);
    m_reasonLayout->setSpacing(3);
    root->addWidget(m_reasons);

    auto* jobs = new QWidget;
    m_jobLayout = new QVBoxLayout(jobs);
    m_jobLayout->setContentsMargins(0, 0, 0, 0);
    m_jobLayout->setSpacing(4);
    root->addWidget(new Box(QStringLiteral("Kuyruktaki işler"), jobs));

    auto* panel = new Panel;
    auto* columns = new QHBoxLayout(panel);
    columns->setContentsMargins(10, 10, 10, 10);
    columns->setSpacing(16);
    auto* maint = new QVBoxLayout;
    maint->setSpacing(6);
    maint->addWidget(textLabel(QStringLiteral("Bakım kartuşu / cihaz hata kodları"), 12, T::Weight::semibold));
    maint->addWidget(textLabel(
        QStringLiteral("Bakım kartuşu (T5820 / ICMT1) kapasitesi ve Epson'a özgü I-/W-/E- kodları Epson aracından "
                       "okunur. CUPS kuyruğunda uyarı olmaması, cihazda hiç hata olmadığı anlamına gelmez."),
        11, T::Weight::regular, T::text, true));
    QPushButton* tool = ClassicButtonStyle::button(QStringLiteral("Epson Printer Window / Bakım"));
    connect(tool, &QPushButton::clicked, this, [] { Actions::openMaintenanceTool(); });
    maint->addWidget(tool, 0, Qt::AlignLeft);
    maint->addStretch(1);
    auto* paper = new QVBoxLayout;
    paper->setSpacing(6);
    paper->addWidget(textLabel(QStringLiteral("Kâğıt ayarları"), 12, T::Weight::semibold));
    m_paper = textLabel(QString(), 11, T::Weight::regular, T::text, true);
    paper->addWidget(m_paper);
    paper->addWidget(textLabel(QStringLiteral("Takılı kâğıt türü ve kalan metre: Epson bakım aracından kontrol edin."),
                               11, T::Weight::regular, T::text, true));
    m_queue = textLabel(QString(), 11, T::Weight::regular, T::text, true);
    paper->addWidget(m_queue);
    m_enable = ClassicButtonStyle::button(QStringLiteral("CUPS kuyruğunu yeniden etkinleştir"));
    connect(m_enable, &QPushButton::clicked, this, [this] {
        // The queue as shown at the click; the refresh after it decides
        // whether the button stays.
        m_state.enableQueue(m_state.printer().queue);
    });
    paper->addWidget(m_enable, 0, Qt::AlignLeft);
    paper->addStretch(1);
    columns->addLayout(maint, 1);
    columns->addLayout(paper, 1);
    auto* fixed = new QHBoxLayout;
    fixed->setContentsMargins(18, 0, 18, 0);
    fixed->addWidget(panel);
    outer->addLayout(fixed);
    // This stretch receives the free space that BlockScroll's full-height hint leaves.
    outer->addStretch(1);

    auto* bottom = new QHBoxLayout;
    QPushButton* queue = ClassicButtonStyle::button(QStringLiteral("CUPS yazdırma işlerini görüntüle"));
    connect(queue, &QPushButton::clicked, this, [this] { Actions::openPrintQueue(m_state); });
    QPushButton* centre = ClassicButtonStyle::button(QStringLiteral("Bakım Merkezi"));
    connect(centre, &QPushButton::clicked, this, [this] { Actions::maintenance(m_state); });
    QPushButton* close = ClassicButtonStyle::button(QStringLiteral("Close"));
    connect(close, &QPushButton::clicked, this, [] { Windows::close(QStringLiteral("printer")); });
    bottom->addWidget(queue);
    bottom->addWidget(centre);
    bottom->addStretch(1);
    bottom->addWidget(close);
    bottom->setContentsMargins(18, 0, 18, 0);
    outer->addLayout(bottom);

    for (auto signal : {&AppState::printerChanged, &AppState::profileChanged, &AppState::settingsChanged,
                        &AppState::ordersChanged, &AppState::enablingQueueChanged})
        connect(&m_state, signal, this, &PrinterStatusView::redraw);
    // Initial fill, so every label has text before the first signal arrives.
    redraw();
}

void PrinterStatusView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the first show refreshes and starts the timer; later shows leave the running timer and
    // its interval as they are.
    if (m_shown)
        return;
    m_shown = true;
    m_state.refreshPrinter(true);
    m_timer->start();
}

void PrinterStatusView::redraw()
{
    const PrinterSnapshot& p = m_state.printer();
    const AppSettings& s = m_state.settings();
    m_header->setText(PS::header(m_state.profile()));
    // Unlike the maintenance bar, this bar takes its colours from the snapshot's look each time.
    if (const std::optional<BarLook> bar = PS::statusBar(p)) {
        m_bar->setText(bar->text);
        m_bar->setColors(bar->color, bar->textColor);
        m_bar->show();
    } else {
        m_bar->hide();
    }
    m_usb->setText(PS::usbLine(p));
    m_inkCaption->setText(PS::inkCaption(p, s));
    m_checked->setText(PS::checkedLine(p));
    const std::optional<QString> inkDate = PS::inkDateLine(s);
    m_inkDate->setText(inkDate.value_or(QString()));
    m_inkDate->setVisible(inkDate.has_value());
    m_paper->setText(PS::paperLine(m_state.profile(), s, m_state.allPapers().size()));
    m_queue->setText(PS::queueLine(p));
    // The re-enable button appears only for a paused queue. It is disabled while an enable request
    // is running, so a second click cannot start another.
    m_enable->setVisible(PS::paused(p));
    m_enable->setEnabled(!m_state.enablingQueue());
    fillInks();
    fillReasons();
    fillJobs();
}

void PrinterStatusView::fillInks()
{
    clear(m_inkLayout);
    const PrinterSnapshot& p = m_state.printer();
    const QList<InkLevel> inks = PS::inks(p, m_state.settings());
    for (const InkLevel& ink : inks)
        m_inkLayout->addWidget(inkTile(ink, PS::live(p)), 0, Qt::AlignTop);
    m_inkLayout->addStretch(1);
    // addStrut(150) keeps the horizontal row at least 150 px high whatever tiles it holds.
    m_inkLayout->addStrut(150);
    showRows(m_inkRow);
    // An empty ink list hides the whole row, strut included.
    m_inkRow->setVisible(!inks.isEmpty());
}

void PrinterStatusView::fillReasons()
{
    clear(m_reasonLayout);
    const PrinterSnapshot& p = m_state.printer();
    for (const QString& r : p.reasons) {
        auto* row = new QWidget;
        // The reason string names the row, so each row can be found by its reason.
        row->setObjectName(QStringLiteral("reason:") + r);
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(6);
        // The tag text and colour both depend on the whole snapshot as well as the reason.
        h->addWidget(new TagLabel(PS::reasonTag(p, r), PS::reasonTagColor(p, r), 9.5, 4), 0, Qt::AlignVCenter);
        h->addWidget(textLabel(PrinterSnapshot::reasonText(r), 12), 0, Qt::AlignVCenter);
        h->addStretch(1);
        m_reasonLayout->addWidget(row);
    }
    showRows(m_reasons);
    m_reasons->setVisible(!p.reasons.isEmpty());
}

void PrinterStatusView::fillJobs()
{
    clear(m_jobLayout);
    const QList<Order> jobs = PS::jobs(m_state.orders());
    // With no jobs, one placeholder line fills the box, and the next clear() removes it like any
    // other row.
    if (jobs.isEmpty())
        m_jobLayout->addWidget(
            textLabel(QStringLiteral("CUPS kuyruğunda bu programdan gönderilmiş etkin iş yok."), 11.5));
    for (const Order& o : jobs) {
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("job:") + o.id);
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(8);
        h->addWidget(new StateBadge(o.state), 0, Qt::AlignVCenter);
        QLabel* title = textLabel(PS::jobTitle(o), 12);
        // The Ignored horizontal policy lets a long title shrink instead of widening the window.
        // Stretch 1 gives it all the width that the number and sheet labels leave.
        title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        h->addWidget(title, 1);
        h->addWidget(textLabel(PS::jobNumber(o), 12));
        h->addWidget(textLabel(PS::jobSheets(o), 12));
        m_jobLayout->addWidget(row);
    }
    // The jobs container is reached through the layout's parent widget, since no member holds it.
    showRows(m_jobLayout->parentWidget());
}
