/*
 * Builds the program's menu bar once, at construction, and routes every item it makes through
 * item(). item() gives each one an application-wide shortcut and wraps its action in
 * Actions::guarded under one shared failure title. Most commands forward to Actions or to
 * AppState. Edit commands are sent by slot name to whichever widget has the focus. The Window menu
 * rebuilds its list of open windows each time it opens. A simulator menu, added only when the
 * simulated printer is enabled, toggles fault switches and the model on the shared SimPrinter,
 * then forces a printer refresh so the change shows at once.
 */
#include "ui/MenuBar.h"

#include "app/AppState.h"
#include "app/SimPrinter.h"
#include "ui/Actions.h"

#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QUrl>

namespace {

// The one failure title that Actions::guarded uses for every menu command.
const QString kFailed = QStringLiteral("İşlem yapılamadı");

// The standard edit commands go to the field with the focus, whatever its kind.
void editFocused(const char* slot)
{
    // With no focused widget nothing happens. If the focused widget has no slot of that name,
    // invokeMethod returns false and the command does nothing.
    if (QWidget* w = QApplication::focusWidget())
        QMetaObject::invokeMethod(w, slot);
}

// Returns whatever window is active, of any kind.
QWidget* activeKirimatWindow() { return QApplication::activeWindow(); }

// The program's own visible windows, in the order they were made.
QList<QWidget*> openWindows()
{
    QList<QWidget*> out;
    // Requires the plain Window type, visibility or a minimized state, and a non-empty title. This
    // excludes dialogs, popups and untitled helper windows.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowType() == Qt::Window && (w->isVisible() || w->isMinimized()) && !w->windowTitle().isEmpty())
            out.append(w);
    return out;
}

} // namespace

MenuBar::MenuBar(AppState& state, std::function<void()> showMain, QWidget* parent)
    : QMenuBar(parent), m_state(state), m_showMain(std::move(showMain))
{
    // The call order sets the menu order on the bar. The simulator menu sits just before Help, and
    // only when the simulator is enabled.
    addApplicationMenu();
    addOrderMenu();
    addPrinterMenu();
    addEditMenu();
    addWindowMenu();
    if (SimPrinter::enabled())
        addSimulatorMenu();
    addHelpMenu();
}

QAction* MenuBar::item(QMenu* menu, const QString& title, const QKeySequence& key, std::function<void()> fn)
{
    QAction* action = menu->addAction(title);
    // An empty key sequence leaves the item with no shortcut.
    if (!key.isEmpty())
        action->setShortcut(key);
    // The menu bar lives in the main window; its keys serve every window.
    action->setShortcutContext(Qt::ApplicationShortcut);
    // The function is moved into the lambda, and any exception or failure it raises is handled by
    // guarded under kFailed.
    connect(action, &QAction::triggered, this, [fn = std::move(fn)] { Actions::guarded(kFailed, fn); });
    return action;
}

void MenuBar::addApplicationMenu()
{
    QMenu* menu = addMenu(QStringLiteral("Kirimat"));
    item(menu, QStringLiteral("Kirimat Hakkında"), {}, [this] { Actions::about(m_state); });
    item(menu, QStringLiteral("Güncellemeleri Denetle…"), {}, [this] { m_state.checkUpdates(true); });
    menu->addSeparator();
    item(menu, QStringLiteral("Ayarlar…"), QKeySequence(Qt::CTRL | Qt::Key_Comma),
         [this] { Actions::basicSettings(m_state); });
    menu->addSeparator();
    // Instead of hiding the application, every listed window is minimized.
    item(menu, QStringLiteral("Gizle"), QKeySequence(Qt::CTRL | Qt::Key_H), [] {
        for (QWidget* w : openWindows())
            w->showMinimized();
    });
    item(menu, QStringLiteral("Kirimat'nden Çık"), QKeySequence(Qt::CTRL | Qt::Key_Q),
         [] { QCoreApplication::quit(); });
}

void MenuBar::addOrderMenu()
{
    QMenu* menu = addMenu(QStringLiteral("Sipariş"));
    item(menu, QStringLiteral("Yeni Sipariş…"), QKeySequence(Qt::CTRL | Qt::Key_N), [this] { Actions::newOrder(m_state); });
    item(menu, QStringLiteral("Arşiv / Tekrar Baskı"), QKeySequence(Qt::CTRL | Qt::Key_R),
         [this] { Actions::archive(m_state); });
    menu->addSeparator();
    item(menu, QStringLiteral("Pencereyi Kapat"), QKeySequence(Qt::CTRL | Qt::Key_W), [] {
        // Acts only on the active window; with none active, the shortcut does nothing.
        if (QWidget* w = activeKirimatWindow())
            w->close();
    });
}

void MenuBar::addPrinterMenu()
{
    QMenu* menu = addMenu(QStringLiteral("Yazıcı"));
    item(menu, QStringLiteral("Printer Status / Uyarılar"), QKeySequence(Qt::CTRL | Qt::Key_P),
         [this] { Actions::printer(m_state); });
    item(menu, QStringLiteral("D700 Bakım Merkezi"), {}, [this] { Actions::maintenance(m_state); });
    item(menu, QStringLiteral("Yazıcılar / Kâğıt Ölçüleri"), {}, [this] { Actions::papers(m_state); });
    item(menu, QStringLiteral("CUPS Print Queue"), {}, [this] { Actions::openPrintQueue(m_state); });
    item(menu, QStringLiteral("ICC Renk Profilleri"), {}, [this] { Actions::icc(m_state); });
}

void MenuBar::addEditMenu()
{
    QMenu* menu = addMenu(QStringLiteral("Düzen"));
    // Each edit item only names a slot, so it works with any focused widget that provides that
    // slot.
    item(menu, QStringLiteral("Geri Al"), QKeySequence(Qt::CTRL | Qt::Key_Z), [] { editFocused("undo"); });
    item(menu, QStringLiteral("Kes"), QKeySequence(Qt::CTRL | Qt::Key_X), [] { editFocused("cut"); });
    item(menu, QStringLiteral("Kopyala"), QKeySequence(Qt::CTRL | Qt::Key_C), [] { editFocused("copy"); });
    item(menu, QStringLiteral("Yapıştır"), QKeySequence(Qt::CTRL | Qt::Key_V), [] { editFocused("paste"); });
    item(menu, QStringLiteral("Tümünü Seç"), QKeySequence(Qt::CTRL | Qt::Key_A), [] { editFocused("selectAll"); });
}

void MenuBar::addWindowMenu()
{
    QMenu* menu = addMenu(QStringLiteral("Pencere"));
    item(menu, QStringLiteral("Küçült"), QKeySequence(Qt::CTRL | Qt::Key_M), [] {
        if (QWidget* w = activeKirimatWindow())
            w->showMinimized();
    });
    // Delegates to the callback given at construction; this menu does not know the main window
    // itself.
    item(menu, QStringLiteral("Ana Pencere"), QKeySequence(Qt::CTRL | Qt::Key_1), [this] { m_showMain(); });
    // The open windows follow, listed afresh each time the menu opens.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { listWindows(menu); });
}

void MenuBar::listWindows(QMenu* menu)
{
    // Deletes the items from the previous opening, separator included, so repeated openings do not
    // pile up duplicates. Deleting a QAction removes it from the menu.
    qDeleteAll(m_windowItems);
    m_windowItems.clear();
    const QList<QWidget*> windows = openWindows();
    // With no open windows, no separator is added and only the fixed items remain.
    if (windows.isEmpty())
        return;
    m_windowItems.append(menu->addSeparator());
    for (QWidget* w : windows) {
        QAction* a = menu->addAction(w->windowTitle());
        a->setCheckable(true);
        // The check mark marks the window that is active when the menu opens.
        a->setChecked(w == QApplication::activeWindow());
        // A guarded pointer lets a window that is destroyed after the menu was built be skipped
        // silently when its item is chosen.
        QPointer<QWidget> target(w);
        connect(a, &QAction::triggered, this, [target] {
            if (target) {
                target->show();
                // Clears only the minimized flag and keeps any maximized or full-screen state,
                // then raises and activates so the window comes to the front with focus.
                target->setWindowState(target->windowState() & ~Qt::WindowMinimized);
                target->raise();
                target->activateWindow();
            }
        });
        m_windowItems.append(a);
    }
}

void MenuBar::addSimulatorMenu()
{
    QMenu* menu = addMenu(QStringLiteral("Geliştirici (D700 simülasyonu)"));
    // Each pair holds a menu title and the simulator switch key that the item stores in its data.
    static const std::pair<const char*, const char*> switches[] = {
        {"USB bağlı", "usb"},
        {"Kâğıt yok / rulo bitti", "media"},
        {"Kapak açık", "cover"},
        {"Kâğıt sıkıştı", "jam"},
        {"Mürekkep az (Yellow)", "inkLow"},
        {"Mürekkep bitti (Yellow)", "inkEmpty"},
        {"Bakım kartuşu dolmak üzere", "maint"},
        {"CUPS kuyruğu duraklatıldı", "paused"},
    };
    SimPrinter& sim = SimPrinter::shared();
    for (const auto& [title, key] : switches) {
        const QString name = QString::fromLatin1(key);
        QAction* a = menu->addAction(QString::fromUtf8(title));
        a->setCheckable(true);
        // Each check starts from the simulator's current value for that key.
        a->setChecked(sim.get(name));
        a->setData(name);
        connect(a, &QAction::triggered, this, [this, a] {
            const QString name = a->data().toString();
            if (name.isEmpty())
                return;
            SimPrinter& sim = SimPrinter::shared();
            // The new value comes from the simulator rather than the action's own check state, and
            // the check is then set to match. The item and the simulator therefore stay in step
            // even if they had drifted apart.
            const bool value = !sim.get(name);
            sim.set(name, value);
            a->setChecked(value);
            // The forced refresh makes the printer views pick up the simulated change at once.
            Actions::guarded(kFailed, [this] { m_state.refreshPrinter(true); });
        });
    }
    menu->addSeparator();
    // The group is owned by the menu, and exclusivity lets only one model be checked at a time.
    auto* group = new QActionGroup(menu);
    group->setExclusive(true);
    const QString current = sim.model();
    for (const auto& [code, makeModel] : SimPrinter::models()) {
        QAction* a = menu->addAction(QStringLiteral("Model: ") + makeModel);
        a->setCheckable(true);
        a->setChecked(code == current);
        a->setData(code);
        group->addAction(a);
        connect(a, &QAction::triggered, this, [this, a, group] {
            const QString code = a->data().toString();
            if (code.isEmpty())
                return;
            SimPrinter::shared().setModel(code);
            // Re-derives every check from the stored codes so the marks match the model just set.
            for (QAction* other : group->actions())
                other->setChecked(other->data().toString() == code);
            Actions::guarded(kFailed, [this] { m_state.refreshPrinter(true); });
        });
    }
    menu->addSeparator();
    QAction* folder = menu->addAction(QStringLiteral("Simüle baskı klasörünü aç"));
    connect(folder, &QAction::triggered, this, [] {
        const QString path = SimPrinter::shared().outFolder();
        // The folder is created first, so opening it does not fail when no simulated print has
        // been made yet.
        QDir().mkpath(path);
        Actions::openUrl(QUrl::fromLocalFile(path));
    });
}

void MenuBar::addHelpMenu()
{
    QMenu* menu = addMenu(QStringLiteral("Yardım"));
    QAction* guide = item(menu, QStringLiteral("Kullanım Kılavuzu"), QKeySequence(Qt::CTRL | Qt::Key_Question),
                          [this] { Actions::help(m_state); });
    // Replaces the single shortcut that item() set with two, Ctrl+? and F1. Both keep the
    // application-wide context.
    guide->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Question), QKeySequence(Qt::Key_F1)});
}
