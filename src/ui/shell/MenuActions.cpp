/*
 * Builds the program's menus as data. Each add…Menu fills a Menu with a title and QActions, where
 * a null entry stands for a separator, and appends it to m_menus. The constructor runs them once
 * in a fixed order, adding the simulator menu only while SimPrinter is enabled. Items made through
 * item() get an application-wide shortcut and run their function under Dialogs::guarded, so a
 * thrown error becomes an alert titled kFailed. The actions are children of this object, and their
 * handlers reach the program through Actions, AppState and the shared SimPrinter.
 */
#include "ui/shell/MenuActions.h"

#include "app/AppState.h"
#include "app/SimPrinter.h"
#include "ui/shell/Actions.h"
#include "ui/shell/Dialogs.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QKeySequence>
#include <QUrl>
#include <QWidget>

namespace {

const QString kFailed = QStringLiteral("İşlem yapılamadı");

// The standard edit commands go to the field with the focus, whatever its kind.
void editFocused(const char* slot)
{
    // Called by slot name, so line edits and text edits answer the same command. A focused widget
    // that lacks the slot is left as it is, and nothing happens when no widget has focus.
    if (QWidget* w = QApplication::focusWidget())
        QMetaObject::invokeMethod(w, slot);
}

// Null when no window of the program is in front; the callers then do nothing.
QWidget* activeKirimatWindow() { return QApplication::activeWindow(); }

QAction* plain(MenuActions::Menu& menu, const QString& title, QObject* parent)
{
    // A bare action in the menu's list, with no shortcut or handler; item() and the simulator menu
    // build on it.
    auto* a = new QAction(title, parent);
    menu.items.append(a);
    return a;
}

} // namespace

QString MenuActions::windowMenuTitle() { return QStringLiteral("Pencere"); }

QList<QWidget*> MenuActions::programWindows()
{
    QList<QWidget*> out;
    // A top-level widget counts only if it is a plain window (dialogs and tool windows are
    // excluded), shown or minimized, with a title; Hide minimizes this list.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowType() == Qt::Window && (w->isVisible() || w->isMinimized()) && !w->windowTitle().isEmpty())
            out.append(w);
    return out;
}

MenuActions::MenuActions(AppState& state, std::function<void()> showMain, QObject* parent)
    : QObject(parent), m_state(state), m_showMain(std::move(showMain))
{
    addApplicationMenu();
    addOrderMenu();
    addPrinterMenu();
    addEditMenu();
    addWindowMenu();
    if (SimPrinter::enabled())
        addSimulatorMenu();
    addHelpMenu();
}

QAction* MenuActions::item(Menu& menu, const QString& title, const QKeySequence& key, std::function<void()> fn)
{
    QAction* action = plain(menu, title, this);
    // An empty sequence leaves the action without a shortcut.
    if (!key.isEmpty())
        action->setShortcut(key);
    // Bound once for the program: it fires while any window showing one of
    // the bars is in front.
    action->setShortcutContext(Qt::ApplicationShortcut);
    // Any std::exception thrown by fn becomes an alert titled kFailed instead of leaving the
    // handler.
    connect(action, &QAction::triggered, this, [fn = std::move(fn)] { Dialogs::guarded(kFailed, fn); });
    return action;
}

void MenuActions::addApplicationMenu()
{
    Menu menu{QStringLiteral("Kirimat"), {}};
    item(menu, QStringLiteral("Kirimat Hakkında"), {}, [this] { Actions::about(m_state); });
    item(menu, QStringLiteral("Güncellemeleri Denetle…"), {}, [this] { m_state.checkUpdates(true); });
    // A null entry is a separator.
    menu.items.append(nullptr);
    item(menu, QStringLiteral("Ayarlar…"), QKeySequence(Qt::CTRL | Qt::Key_Comma),
         [this] { Actions::basicSettings(m_state); });
    menu.items.append(nullptr);
    item(menu, QStringLiteral("Gizle"), QKeySequence(Qt::CTRL | Qt::Key_H), [] {
        for (QWidget* w : programWindows())
            w->showMinimized();
    });
    item(menu, QStringLiteral("Kirimat'nden Çık"), QKeySequence(Qt::CTRL | Qt::Key_Q),
         [] { QCoreApplication::quit(); });
    m_menus.append(menu);
}

void MenuActions::addOrderMenu()
{
    Menu menu{QStringLiteral("Sipariş"), {}};
    item(menu, QStringLiteral("Yeni Sipariş…"), QKeySequence(Qt::CTRL | Qt::Key_N), [this] { Actions::newOrder(m_state); });
    item(menu, QStringLiteral("Arşiv / Tekrar Baskı"), QKeySequence(Qt::CTRL | Qt::Key_R),
         [this] { Actions::archive(m_state); });
    menu.items.append(nullptr);
    item(menu, QStringLiteral("Pencereyi Kapat"), QKeySequence(Qt::CTRL | Qt::Key_W), [] {
        // close() sends the close event just as the title-bar button would, so the window's close
        // handlers still run.
        if (QWidget* w = activeKirimatWindow())
            w->close();
    });
    m_menus.append(menu);
}

void MenuActions::addPrinterMenu()
{
    Menu menu{QStringLiteral("Yazıcı"), {}};
    item(menu, QStringLiteral("Printer Status / Uyarılar"), QKeySequence(Qt::CTRL | Qt::Key_P),
         [this] { Actions::printer(m_state); });
    item(menu, QStringLiteral("D700 Bakım Merkezi"), {}, [this] { Actions::maintenance(m_state); });
    item(menu, QStringLiteral("Yazıcılar / Kâğıt Ölçüleri"), {}, [this] { Actions::papers(m_state); });
    item(menu, QStringLiteral("CUPS Print Queue"), {}, [this] { Actions::openPrintQueue(m_state); });
    item(menu, QStringLiteral("ICC Renk Profilleri"), {}, [this] { Actions::icc(m_state); });
    m_menus.append(menu);
}

void MenuActions::addEditMenu()
{
    Menu menu{QStringLiteral("Düzen"), {}};
    item(menu, QStringLiteral("Geri Al"), QKeySequence(Qt::CTRL | Qt::Key_Z), [] { editFocused("undo"); });
    item(menu, QStringLiteral("Kes"), QKeySequence(Qt::CTRL | Qt::Key_X), [] { editFocused("cut"); });
    item(menu, QStringLiteral("Kopyala"), QKeySequence(Qt::CTRL | Qt::Key_C), [] { editFocused("copy"); });
    item(menu, QStringLiteral("Yapıştır"), QKeySequence(Qt::CTRL | Qt::Key_V), [] { editFocused("paste"); });
    item(menu, QStringLiteral("Tümünü Seç"), QKeySequence(Qt::CTRL | Qt::Key_A), [] { editFocused("selectAll"); });
    m_menus.append(menu);
}

void MenuActions::addWindowMenu()
{
    Menu menu{windowMenuTitle(), {}};
    item(menu, QStringLiteral("Küçült"), QKeySequence(Qt::CTRL | Qt::Key_M), [] {
        if (QWidget* w = activeKirimatWindow())
            w->showMinimized();
    });
    // Runs the main-window function given to the constructor.
    item(menu, QStringLiteral("Ana Pencere"), QKeySequence(Qt::CTRL | Qt::Key_1), [this] { m_showMain(); });
    m_menus.append(menu);
}

void MenuActions::addSimulatorMenu()
{
    Menu menu{QStringLiteral("Geliştirici (D700 simülasyonu)"), {}};
    // Each pair holds the menu title in UTF-8 and the switch name that SimPrinter knows.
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
        QAction* a = plain(menu, QString::fromUtf8(title), this);
        a->setCheckable(true);
        // The tick starts from the simulator's value, so a switch that is already on shows ticked.
        a->setChecked(sim.get(name));
        a->setData(name);
        connect(a, &QAction::triggered, this, [this, a] {
            // The switch is read from data() and flipped in the simulator rather than taken from
            // the action's own toggle; the tick is then set to match.
            const QString name = a->data().toString();
            if (name.isEmpty())
                return;
            SimPrinter& sim = SimPrinter::shared();
            const bool value = !sim.get(name);
            sim.set(name, value);
            a->setChecked(value);
            // The printer is refreshed right after each change; an error becomes an alert titled
            // kFailed.
            Dialogs::guarded(kFailed, [this] { m_state.refreshPrinter(true); });
        });
    }
    menu.items.append(nullptr);
    // The group is exclusive, so one model is ticked at a time, and it is a child of this object
    // like the actions.
    auto* group = new QActionGroup(this);
    group->setExclusive(true);
    const QString current = sim.model();
    for (const auto& [code, makeModel] : SimPrinter::models()) {
        QAction* a = plain(menu, QStringLiteral("Model: ") + makeModel, this);
        a->setCheckable(true);
        // models() pairs each code with the make and model shown; the current one starts ticked.
        a->setChecked(code == current);
        a->setData(code);
        group->addAction(a);
        connect(a, &QAction::triggered, this, [this, a, group] {
            const QString code = a->data().toString();
            if (code.isEmpty())
                return;
            SimPrinter::shared().setModel(code);
            // Ticks are reset from the stored codes, so only the model just set stays ticked.
            for (QAction* other : group->actions())
                other->setChecked(other->data().toString() == code);
            Dialogs::guarded(kFailed, [this] { m_state.refreshPrinter(true); });
        });
    }
    menu.items.append(nullptr);
    // Made with plain(), not item(), so it has no shortcut and no guarded handler; the output
    // folder is created before it is opened.
    QAction* folder = plain(menu, QStringLiteral("Simüle baskı klasörünü aç"), this);
    connect(folder, &QAction::triggered, this, [] {
        const QString path = SimPrinter::shared().outFolder();
        QDir().mkpath(path);
        Dialogs::openUrl(QUrl::fromLocalFile(path));
    });
    m_menus.append(menu);
}

void MenuActions::addHelpMenu()
{
    Menu menu{QStringLiteral("Yardım"), {}};
    QAction* guide = item(menu, QStringLiteral("Kullanım Kılavuzu"), QKeySequence(Qt::CTRL | Qt::Key_Question),
                          [this] { Actions::help(m_state); });
    // This replaces the single shortcut that item() set, so both Ctrl+? and F1 open the guide.
    guide->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Question), QKeySequence(Qt::Key_F1)});
    m_menus.append(menu);
}
