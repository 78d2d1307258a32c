/*
 * Builds the main toolbar: eight tool tiles on three plates, a start/stop button at the right, and
 * pop-up menus for the printer, settings and help tiles. Tiles with an action are connected to it
 * directly, while the menu tiles open a PopMenu, and only the latest one is tracked as open. The
 * edit and verify tiles are enabled only for an editable selected order. The round button's text,
 * colour and tooltip follow whether the state is running.
 */
#include "ui/main/MainToolbar.h"

#include "app/AppState.h"
#include "ui/shell/Actions.h"
#include "ui/shell/Dialogs.h"
#include "ui/controls/PopMenu.h"
#include "ui/controls/RoundButton.h"
#include "ui/controls/T.h"
#include "ui/controls/ToolTile.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace {

// A rounded T::group plate behind a row of tiles.
class TileGroup : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 4, 4);
        p.fillPath(path, T::group);
    }
};

// This is the shared message that Dialogs::guarded shows when a wrapped action fails.
const QString kFailed = QStringLiteral("İşlem yapılamadı");

} // namespace

// An order is editable when it is selected and is in the draft, ready, failed or uncertain state;
// no selection or any other state gives false.
bool MainToolbar::editable(const AppState& state)
{
    const std::optional<Order> o = state.selectedOrder();
    if (!o)
        return false;
    switch (o->state) {
    case OrderState::draft:
    case OrderState::ready:
    case OrderState::failed:
    case OrderState::uncertain:
        return true;
    default:
        return false;
    }
}

MainToolbar::MainToolbar(AppState& state, QWidget* parent) : QWidget(parent), m_state(state)
{
    AppState& s = state;
    // The edit tiles open the order selected at the click.
    auto editSelected = [this, &s](bool verify) {
        return [this, &s, verify] {
            if (!editable(s))
                return;
            if (const std::optional<Order> o = s.selectedOrder())
                Actions::editor(s, *o, verify);
        };
    };
    ToolTile* newOrder = addTile(QStringLiteral("New Order"), QStringLiteral("doc.badge.plus"),
                                 [&s] { Actions::newOrder(s); });
    ToolTile* edit = addTile(QStringLiteral("Edit Order"), QStringLiteral("square.and.pencil"), editSelected(false));
    ToolTile* verify = addTile(QStringLiteral("Verify"), QStringLiteral("photo.on.rectangle"), editSelected(true));
    ToolTile* archive = addTile(QStringLiteral("Reprint / Arşiv"), QStringLiteral("arrow.uturn.backward.circle"),
                                [&s] { Actions::archive(s); });
    // An empty action connects nothing in addTile; the menu tiles get their click handlers below.
    ToolTile* printer = addTile(QStringLiteral("Printer Control"), QStringLiteral("printer"), {});
    ToolTile* settings = addTile(QStringLiteral("Settings"), QStringLiteral("list.bullet.rectangle"), {});
    ToolTile* userApp = addTile(QStringLiteral("User App."), QStringLiteral("gearshape"), [&s] { Actions::userApp(s); });
    ToolTile* help = addTile(QStringLiteral("Help"), QStringLiteral("questionmark.circle.fill"), {});

    connect(printer, &ToolTile::clicked, this, [this, printer, &s] {
        popMenu(printer, {
            {QStringLiteral("Printer Status / Uyarılar"), [&s] { Actions::printer(s); }},
            {QStringLiteral("Bakım Merkezi"), [&s] { Actions::maintenance(s); }},
            {QStringLiteral("Yazıcı ekle / seç"), [&s] { Actions::papers(s); }},
            {QStringLiteral("CUPS Print Queue"), [&s] { Actions::openPrintQueue(s); }},
            {QStringLiteral("Refresh Status"), [&s] { Dialogs::guarded(kFailed, [&s] { s.refreshPrinter(true); }); }},
        });
    });
    connect(settings, &ToolTile::clicked, this, [this, settings, &s] {
        popMenu(settings, {
            {QStringLiteral("Basic Settings"), [&s] { Actions::basicSettings(s); }},
            {QStringLiteral("Yazıcılar / Kâğıt Ölçüleri"), [&s] { Actions::papers(s); }},
            {QStringLiteral("Edit Image Correction Values"), [&s] { Actions::corrections(s); }},
            {QStringLiteral("Edit Preset"), [&s] { Actions::presets(s); }},
            {QStringLiteral("Arşiv / Tam Yedek / Geri Al"), [&s] { Actions::backup(s); }},
            {QStringLiteral("ICC Renk Profilleri"), [&s] { Actions::icc(s); }},
        });
    });
    connect(help, &ToolTile::clicked, this, [this, help, &s] {
        popMenu(help, {
            {QStringLiteral("Kullanım Kılavuzu"), [&s] { Actions::help(s); }},
            {QStringLiteral("Güncellemeleri denetle"),
             [&s] { Dialogs::guarded(kFailed, [&s] { s.checkUpdates(true); }); }},
            {QStringLiteral("Hakkında"), [&s] { Actions::about(s); }},
        });
    });

    m_startStop = new RoundButton(QStringLiteral("START"), T::navy, 86, this);
    connect(m_startStop, &RoundButton::clicked, this, [&s] {
        // Start and stop both run inside Dialogs::guarded, so a failure in either shows the shared
        // message.
        Dialogs::guarded(kFailed, [&s] {
            if (s.running())
                s.stop();
            else
                s.start();
        });
    });

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(group({newOrder, edit, verify, archive}));
    row->addWidget(group({printer, settings, userApp}));
    row->addWidget(group({help}));
    row->addStretch(1);
    row->addWidget(m_startStop);

    connect(&state, &AppState::selectionChanged, this, &MainToolbar::refreshEdit);
    connect(&state, &AppState::ordersChanged, this, &MainToolbar::refreshEdit);
    connect(&state, &AppState::runningChanged, this, &MainToolbar::refreshRunning);
    refreshEdit();
    refreshRunning();
}

ToolTile* MainToolbar::addTile(const QString& title, const QString& icon, std::function<void()> action)
{
    auto* tile = new ToolTile(title, icon, T::accent, this);
    // An empty std::function means the tile gets no connection here.
    if (action)
        connect(tile, &ToolTile::clicked, this, std::move(action));
    // Every tile is recorded so tile() can find it by its title.
    m_tiles << tile;
    return tile;
}

QWidget* MainToolbar::group(const QList<ToolTile*>& tiles)
{
    auto* plate = new TileGroup(this);
    auto* row = new QHBoxLayout(plate);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(6);
    for (ToolTile* t : tiles)
        row->addWidget(t, 0, Qt::AlignVCenter);
    // Plates are fixed in size, so the stretch before the start button takes all the spare width.
    plate->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return plate;
}

void MainToolbar::popMenu(ToolTile* tile, const QList<QPair<QString, std::function<void()>>>& items)
{
    // Any open menu is scheduled for deletion before a new one takes its place.
    if (m_menu)
        m_menu->deleteLater();
    m_menu = new PopMenu(items, this);
    PopMenu* menu = m_menu;
    // The dismissed handler clears m_menu only if it still points at this menu, so a late
    // dismissal of an old menu cannot clear a newer one.
    connect(menu, &PopMenu::dismissed, this, [this, menu] {
        if (m_menu == menu)
            m_menu = nullptr;
        menu->deleteLater();
    });
    menu->popup(tile);
}

PopMenu* MainToolbar::openMenu() const { return m_menu; }

// A linear search by displayed text; returns null when no tile has that title.
ToolTile* MainToolbar::tile(const QString& title) const
{
    for (ToolTile* t : m_tiles)
        if (t->text() == title)
            return t;
    return nullptr;
}

void MainToolbar::refreshEdit()
{
    const bool on = editable(m_state);
    // The result is dereferenced directly, so these titles must match the ones given to addTile in
    // the constructor.
    tile(QStringLiteral("Edit Order"))->setEnabled(on);
    tile(QStringLiteral("Verify"))->setEnabled(on);
}

void MainToolbar::refreshRunning()
{
    const bool running = m_state.running();
    // While running, the button reads STOP in the stop colour; otherwise it reads START in navy,
    // with a tooltip for each state.
    m_startStop->setText(running ? QStringLiteral("STOP") : QStringLiteral("START"));
    m_startStop->setColor(running ? T::stop : T::navy);
    m_startStop->setToolTip(running ? QStringLiteral("Yeni gönderimleri durdurur, gönderilmiş işi duraklatmayı dener.")
                                    : QStringLiteral("Onaylanan siparişleri sırayla basar."));
}
