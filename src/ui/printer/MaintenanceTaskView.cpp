/*
 * Builds a fixed-width, window-modal dialog for one maintenance task and chooses its controls by
 * the task's code: nozzle, diag, clean, history, paper, or a single tool button for any other
 * code. build() runs once and keeps pointers to the widgets that redraw() later updates. redraw()
 * recomputes texts, visibility and enabled states from AppState through a MaintenanceTaskState
 * value, and it runs on every printer, settings and sending change. A printer command goes through
 * send(), which asks for confirmation, stores the title in m_pending and calls
 * AppState::sendMaintenance; the maintenanceSent handler then turns the result for that title into
 * the message line.
 */
#include "ui/printer/MaintenanceTaskView.h"

#include "app/AppState.h"
#include "model/AppError.h"
#include "ui/shell/Actions.h"
#include "ui/shell/Dialogs.h"
#include "ui/controls/AlertBar.h"
#include "ui/controls/Box.h"
#include "ui/controls/ClassicButtonStyle.h"
#include "ui/printer/MaintenanceTaskState.h"
#include "ui/printer/MaintenanceText.h"
#include "ui/controls/TextLabel.h"
#include "ui/shell/Windows.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

using MT = MaintenanceText;

// Titles given to send(). Each one is also the key that the maintenanceSent handler compares with
// m_pending, so the result line appears only for the title this page sent.
const QString kPattern = QStringLiteral("Kontrol deseni yazdırıldı");
const QString kDiag = QStringLiteral("Teşhis amaçlı temizleme");
const QString kNormal = QStringLiteral("Zorunlu temizleme (Normal)");

} // namespace

MaintenanceTaskView::MaintenanceTaskView(AppState& state, const MaintTask& task, QWidget* parent)
    : QDialog(parent), m_state(state), m_task(task)
{
    // Closing the dialog deletes it, and MaintenanceView watches the destroyed signal to forget
    // the open task.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    setWindowTitle(task.title);
    setFixedWidth(600);
    Windows::paintBackground(this);
    build();
    for (auto signal : {&AppState::printerChanged, &AppState::settingsChanged, &AppState::sendingMaintenanceChanged})
        connect(&m_state, signal, this, &MaintenanceTaskView::redraw);
    // A result counts only while a send is pending and only for that send's title. Clearing
    // m_pending first makes a repeated signal for the same title a no-op.
    connect(&m_state, &AppState::maintenanceSent, this, [this](const QString& title, AppState::MaintenanceResult r) {
        if (m_pending.isEmpty() || title != m_pending)
            return;
        m_pending.clear();
        m_msg = MT::sendMessage(title, r);
        redraw();
    });
    // Fills the bar, the message and the enabled states before the first signal arrives.
    redraw();
}

void MaintenanceTaskView::build()
{
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(18, 18, 18, 18);
    root->setSpacing(12);
    // With a fixed-size constraint the dialog follows its contents' size hint, so showing or
    // hiding the bar, the lock note or the message grows or shrinks it.
    root->setSizeConstraint(QLayout::SetFixedSize);
    root->addWidget(textLabel(m_task.title, 15, T::Weight::semibold));
    QLabel* detail = textLabel(m_task.detail, 12, T::Weight::regular, T::text, true);
    // 564 px is the 600 px dialog width less the 18 px margin on each side; the control box below
    // uses the same value.
    detail->setFixedWidth(600 - 36);
    root->addWidget(detail);
    m_bar = new AlertBar(QString(), MT::barColor, Qt::white);
    root->addWidget(m_bar);

    auto* controls = new QVBoxLayout;
    controls->setSpacing(8);
    // The same code chain appears in redraw(). m_command is set only for nozzle, diag and clean,
    // and redraw() touches it only for those codes, so the two chains must stay in step.
    const QString code = m_task.code;
    if (code == QLatin1String("nozzle")) {
        auto* row = new QHBoxLayout;
        QPushButton* auto_ = ClassicButtonStyle::button(QStringLiteral("Otomatik denetim (Epson aracı)"));
        connect(auto_, &QPushButton::clicked, this, &MaintenanceTaskView::epson);
        m_command = ClassicButtonStyle::button(QStringLiteral("Kontrol deseni yazdır"), ButtonLook::classicBlue);
        connect(m_command, &QPushButton::clicked, this,
                [this] { send(QStringLiteral("PrintSelfTestPage"), kPattern); });
        row->addWidget(auto_);
        row->addWidget(m_command);
        row->addStretch(1);
        controls->addLayout(row);
    } else if (code == QLatin1String("diag")) {
        m_command = ClassicButtonStyle::button(QStringLiteral("Teşhis amaçlı temizlemeyi başlat"), ButtonLook::classicBlue);
        connect(m_command, &QPushButton::clicked, this, [this] { send(QStringLiteral("Clean all"), kDiag); });
        controls->addWidget(m_command, 0, Qt::AlignLeft);
    } else if (code == QLatin1String("clean")) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        row->addWidget(textLabel(QStringLiteral("Temizleme seviyesi"), 12));
        auto* segments = new QWidget;
        segments->setFixedWidth(260);
        auto* seg = new QHBoxLayout(segments);
        seg->setContentsMargins(0, 0, 0, 0);
        seg->setSpacing(0);
        auto* group = new QButtonGroup(this);
        for (const QString& name : {QStringLiteral("Normal"), QStringLiteral("Güç")}) {
            QPushButton* b = ClassicButtonStyle::button(name);
            b->setCheckable(true);
            b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            // The id is the list size before the append, so Normal gets 0 and Güç gets 1, the same
            // values that m_level and setLevel() use.
            group->addButton(b, int(m_levels.size()));
            m_levels.append(b);
            seg->addWidget(b);
        }
        connect(group, &QButtonGroup::idClicked, this, &MaintenanceTaskView::setLevel);
        row->addWidget(segments);
        row->addStretch(1);
        controls->addLayout(row);
        // Built visible here; redraw() decides from st.lockNote() whether it shows.
        m_lock = textLabel(MaintenanceTaskState::lockNoteText(), 11.5, T::Weight::regular, T::stop, true);
        controls->addWidget(m_lock);
        // Left without text, because redraw() sets the label from the chosen level.
        m_command = ClassicButtonStyle::button(QString(), ButtonLook::classicBlue);
        connect(m_command, &QPushButton::clicked, this, [this] {
            // Level 0 sends a cleaning command to the printer. Level 1 sends nothing and hands
            // over to the maker's tool through power().
            if (m_level == 0)
                send(QStringLiteral("Clean all"), kNormal);
            else
                power();
        });
        controls->addWidget(m_command, 0, Qt::AlignLeft);
    } else if (code == QLatin1String("history")) {
        // Shown only while the log is empty; redraw() rebuilds the rows inside m_history.
        m_empty = textLabel(QStringLiteral("Kayıt yok."), 12);
        controls->addWidget(m_empty);
        auto* area = new QScrollArea;
        area->setFixedHeight(160);
        area->setWidgetResizable(true);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        area->setFrameShape(QFrame::NoFrame);
        m_history = new QWidget;
        area->setWidget(m_history);
        // On the box's own fill (setWidget switches the widget's fill on).
        m_history->setAutoFillBackground(false);
        area->viewport()->setAutoFillBackground(false);
        controls->addWidget(area);
        QPushButton* open = ClassicButtonStyle::button(QStringLiteral("Epson bakım geçmişini aç"));
        connect(open, &QPushButton::clicked, this, &MaintenanceTaskView::epson);
        controls->addWidget(open, 0, Qt::AlignLeft);
    } else if (code == QLatin1String("paper")) {
        // Read once at build time from the roll width in settings, and redraw() does not touch
        // this label.
        controls->addWidget(textLabel(MT::paperLine(m_state.settings().rollWidth), 12));
        QPushButton* open = ClassicButtonStyle::button(QStringLiteral("Kâğıt ayarlarını Epson aracında aç"));
        connect(open, &QPushButton::clicked, this, &MaintenanceTaskView::epson);
        controls->addWidget(open, 0, Qt::AlignLeft);
    } else {
        QPushButton* open = ClassicButtonStyle::button(MT::toolButton(m_task.title));
        connect(open, &QPushButton::clicked, this, &MaintenanceTaskView::epson);
        controls->addWidget(open, 0, Qt::AlignLeft);
    }
    m_message = textLabel(QString(), 12, T::Weight::regular, T::text, true);
    controls->addWidget(m_message);
    auto* box = new Box(std::nullopt, controls);
    box->setFixedWidth(600 - 36);
    root->addWidget(box);

    auto* bottom = new QHBoxLayout;
    m_commands = textLabel(QString(), 10.5, T::Weight::regular, T::sub, true);
    bottom->addWidget(m_commands, 1);
    QPushButton* close = ClassicButtonStyle::button(QStringLiteral("Close"));
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    bottom->addWidget(close, 0, Qt::AlignBottom);
    root->addLayout(bottom);
}

void MaintenanceTaskView::setLevel(int level)
{
    // Any value other than 1 falls back to 0, so setLevel(2) or setLevel(-1) selects Normal.
    m_level = level == 1 ? 1 : 0;
    redraw();
}

void MaintenanceTaskView::redraw()
{
    const PrinterSnapshot& p = m_state.printer();
    const std::optional<QString> bar = MT::notReadyBar(p);
    m_bar->setText(bar.value_or(QString()));
    m_bar->setVisible(bar.has_value());
    m_commands->setText(MT::commandsLine(m_state.printerCommands()));
    m_message->setText(m_msg);
    m_message->setVisible(!m_msg.isEmpty());

    // The enabled flags and the start label all come from this one value. It is built from
    // readiness, the supported commands, the maintenance-full check, the chosen level and whether
    // a send is running.
    const MaintenanceTaskState st{p.ready(), m_state.printerCommands(), MT::maintFull(p), m_level,
                                  m_state.sendingMaintenance()};
    const QString code = m_task.code;
    if (code == QLatin1String("nozzle")) {
        m_command->setEnabled(st.patternEnabled());
    } else if (code == QLatin1String("diag")) {
        m_command->setEnabled(st.cleanEnabled());
    } else if (code == QLatin1String("clean")) {
        for (int i = 0; i < m_levels.size(); ++i) {
            // setChecked keeps the exclusive group in step when the level changed without a click,
            // and setSelected gives the chosen segment its look.
            m_levels[i]->setChecked(i == m_level);
            ClassicButtonStyle::setSelected(m_levels[i], i == m_level);
        }
        m_lock->setVisible(st.lockNote());
        m_command->setText(st.startLabel());
        m_command->setEnabled(st.startEnabled());
    } else if (code == QLatin1String("history")) {
        const QStringList& log = m_state.settings().maintenanceLog;
        m_empty->setVisible(log.isEmpty());
        // A widget holds only one layout, so the old one is deleted before a new one is set.
        // Deleting a layout leaves its widgets alive, which is why the next line deletes the row
        // labels.
        delete m_history->layout();
        qDeleteAll(m_history->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
        auto* lines = new QVBoxLayout(m_history);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(3);
        for (const QString& line : log)
            lines->addWidget(textLabel(line, 11.5));
        lines->addStretch(1);
        // Labels added to an already visible widget stay hidden until they are shown.
        for (QWidget* w : m_history->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            w->show();
    }
}

void MaintenanceTaskView::send(const QString& command, const QString& title)
{
    // The printer the operator is shown now is the one the question is about.
    const QString queue = m_state.printer().queue;
    // Declining leaves m_pending and the message untouched.
    if (!Dialogs::confirm(MT::question(title), MT::questionText(), QStringLiteral("Başlat")))
        return;
    // Set first: a refusal is signalled before sendMaintenance returns.
    m_pending = title;
    try {
        m_state.sendMaintenance(queue, command, title);
    } catch (const std::exception& e) {
        // If the call throws, no result signal is expected. m_pending is cleared so that a later
        // signal for the same title is ignored, and the error text takes the message line.
        m_pending.clear();
        m_msg = errorText(e);
        redraw();
    }
}

void MaintenanceTaskView::power()
{
    // The hand-over is logged only when openMaintenanceTool() returns true; a false return leaves
    // the log unchanged.
    if (!Actions::openMaintenanceTool())
        return;
    try {
        m_state.logMaintenance(QStringLiteral("Zorunlu temizleme (Güç) — Epson aracına yönlendirildi"));
    } catch (const std::exception&) {
        // The line stays in memory; the next settings save writes it.
    }
}

// Used by every page button that leads to the maker's tool; unlike power(), it ignores the return
// value.
void MaintenanceTaskView::epson() { Actions::openMaintenanceTool(); }
