/*
 * Builds the maintenance centre: a header with the connection line, columns of task tiles from
 * maintColumns(), status and warning rows, the recent maintenance log and a button row. redraw()
 * runs on printer, profile and settings changes and rebuilds the warning and log rows each time. A
 * timer started on first show forces a printer refresh every kTickMs. openTask() keeps at most one
 * task page open through m_page, and m_task holds that page's task until the current page is
 * destroyed.
 */
#include "ui/printer/MaintenanceView.h"

#include "app/AppState.h"
#include "ui/shell/Actions.h"
#include "ui/controls/AlertBar.h"
#include "ui/controls/Box.h"
#include "ui/controls/ClassicButtonStyle.h"
#include "ui/printer/MaintTaskTile.h"
#include "ui/printer/MaintenanceTaskView.h"
#include "ui/printer/MaintenanceText.h"
#include "ui/controls/TextLabel.h"
#include "ui/shell/Windows.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using MT = MaintenanceText;

// New lines appear at once rather than with the next event round.
void showRows(QWidget* container)
{
    for (QWidget* w : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        w->show();
}

void clear(QLayout* layout)
{
    // Takes items from the front until none remain and deletes each widget together with its item;
    // delete on the null widget() of a spacer item does nothing.
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

} // namespace

MaintenanceView::MaintenanceView(AppState& state, QWidget* parent)
    : QWidget(parent), m_state(state), m_timer(new QTimer(this))
{
    m_timer->setInterval(kTickMs);
    // Each tick asks AppState for a forced refresh; the view itself redraws only on AppState's
    // signals.
    connect(m_timer, &QTimer::timeout, this, [this] { m_state.refreshPrinter(true); });

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(18, 18, 18, 18);
    root->setSpacing(10);

    auto* head = new QHBoxLayout;
    m_header = textLabel(QString(), 15);
    m_connection = textLabel(QString(), 11);
    head->addWidget(m_header);
    head->addStretch(1);
    head->addWidget(m_connection);
    root->addLayout(head);

    m_makerNote = new AlertBar(QString(), T::warnBg, T::warnText);
    root->addWidget(m_makerNote);
    root->addWidget(textLabel(
        QStringLiteral("Her kutu kendi bakım sayfasını açar. Desteklenen komutların kuyruğa kabulü ve cihazın canlı "
                       "uyarıları ayrı gösterilir; kuyruğa kabul, bakımın başarıyla bittiğini kanıtlamaz."),
        11, T::Weight::regular, T::text, true));

    auto* columns = new QHBoxLayout;
    columns->setSpacing(12);
    for (const MaintColumn& column : maintColumns()) {
        auto* col = new QVBoxLayout;
        col->setSpacing(8);
        col->addWidget(textLabel(column.title, 13, T::Weight::semibold));
        for (const MaintTask& task : column.tasks) {
            auto* tile = new MaintTaskTile(task);
            // The task is captured by value, so each tile's slot opens its own task after this
            // loop's reference is gone.
            connect(tile, &QAbstractButton::clicked, this, [this, task] { openTask(task); });
            m_tiles.append(tile);
            col->addWidget(tile);
        }
        col->addStretch(1);
        columns->addLayout(col, 1);
    }
    root->addLayout(columns);

    m_bar = new AlertBar(QString(), MT::barColor, Qt::white);
    root->addWidget(m_bar);
    m_warnings = new QWidget;
    m_warningLayout = new QVBoxLayout(m_warnings);
    m_warningLayout->setContentsMargins(0, 0, 0, 0);
    m_warningLayout->setSpacing(3);
    root->addWidget(m_warnings);

    auto* log = new QWidget;
    m_logLayout = new QVBoxLayout(log);
    m_logLayout->setContentsMargins(0, 0, 0, 0);
    m_logLayout->setSpacing(3);
    root->addWidget(new Box(QStringLiteral("Son bakım işlemleri"), log));
    root->addStretch(1);

    auto* buttons = new QHBoxLayout;
    QPushButton* refresh = ClassicButtonStyle::button(QStringLiteral("Durumu yenile"));
    connect(refresh, &QPushButton::clicked, this, [this] { m_state.refreshPrinter(true); });
    QPushButton* tool = ClassicButtonStyle::button(QStringLiteral("Epson SL Printer Maintenance Tool'u aç"));
    connect(tool, &QPushButton::clicked, this, [] { Actions::openMaintenanceTool(); });
    QPushButton* queue = ClassicButtonStyle::button(QStringLiteral("CUPS yazdırma kuyruğu"));
    connect(queue, &QPushButton::clicked, this, [this] { Actions::openPrintQueue(m_state); });
    QPushButton* close = ClassicButtonStyle::button(QStringLiteral("Close"));
    connect(close, &QPushButton::clicked, this, [] { Windows::close(QStringLiteral("maintenance")); });
    buttons->addWidget(refresh);
    buttons->addWidget(tool);
    buttons->addStretch(1);
    buttons->addWidget(queue);
    buttons->addWidget(close);
    root->addLayout(buttons);

    for (auto signal : {&AppState::printerChanged, &AppState::profileChanged, &AppState::settingsChanged})
        connect(&m_state, signal, this, &MaintenanceView::redraw);
    // Fills every line once so the centre is complete before any signal arrives.
    redraw();
}

// The timer starts only on the first show. Calling start() on a running timer restarts its
// interval, which would delay the next tick each time the centre is shown again. No refresh is
// made here.
void MaintenanceView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The centre shows the state it has until the first tick.
    if (!m_timer->isActive())
        m_timer->start();
}

void MaintenanceView::openTask(const MaintTask& task)
{
    // With WA_DeleteOnClose, close() schedules the old page for deletion, so the page is destroyed
    // after m_page already points at the new one. That is why the destroyed slot compares pages.
    if (m_page)
        m_page->close();
    m_task = task;
    // Parented to the top-level window, so the window-modal page blocks the whole window and not
    // just this view.
    auto* page = new MaintenanceTaskView(m_state, task, window());
    m_page = page;
    // Trace: task A is open and tile B is clicked. A is closed and m_page becomes B. When A is
    // destroyed, m_page is B, so m_task stays B. The null test covers a QPointer that is already
    // cleared when the current page goes.
    connect(page, &QObject::destroyed, this, [this, page] {
        // Only the page that is current ends the task; a replaced one does not.
        if (m_page == page || !m_page)
            m_task.reset();
    });
    page->open();
}

void MaintenanceView::redraw()
{
    const PrinterSnapshot& p = m_state.printer();
    m_header->setText(MT::header(m_state.profile()));
    m_connection->setText(MT::connection(p));
    setTextColor(m_connection, MT::connectionColor(p));
    const std::optional<QString> note = MT::makerNote(m_state.profile());
    m_makerNote->setText(note.value_or(QString()));
    m_makerNote->setVisible(note.has_value());
    const std::optional<QString> bar = MT::statusBar(p);
    m_bar->setText(bar.value_or(QString()));
    m_bar->setVisible(bar.has_value());

    // Warning and log rows are rebuilt from scratch on every redraw.
    clear(m_warningLayout);
    const QStringList warnings = MT::warnings(p);
    for (const QString& w : warnings)
        m_warningLayout->addWidget(textLabel(w, 11.5, T::Weight::regular, colorFromHex(0x7A4E00)));
    // The container hides when there are no warnings, so no empty gap is left.
    m_warnings->setVisible(!warnings.isEmpty());
    showRows(m_warnings);

    clear(m_logLayout);
    for (const QString& line : MT::recentLog(m_state.settings().maintenanceLog))
        m_logLayout->addWidget(textLabel(line, 11.5));
    showRows(m_logLayout->parentWidget());
}
