/*
 * Keeps a process-wide map from key to window, holding QPointer so a destroyed window reads as
 * null, and an optional menu bar builder set through setMenuBar. make either raises the keyed
 * window already there or builds a new one, sizes it around its menu bar, centres it and hands a
 * close callback that frees the key. find, raise, close and closeAll all reach windows through the
 * same map.
 */
#include "ui/shell/Windows.h"

#include "ui/shell/CloseWatcher.h"
#include "ui/controls/T.h"

#include <QGuiApplication>
#include <QHash>
#include <QMenuBar>
#include <QPalette>
#include <QPointer>
#include <QScopedValueRollback>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

namespace {

QHash<QString, QPointer<QWidget>>& openWindows()
{
    static QHash<QString, QPointer<QWidget>> map;
    return map;
}

std::function<QMenuBar*(QWidget*)>& menuBarMaker()
{
    static std::function<QMenuBar*(QWidget*)> maker;
    return maker;
}

} // namespace

void Windows::bringToFront(QWidget* window)
{
    window->show();
    // Clears only the minimised flag, so a maximised or full-screen window keeps that state when
    // it comes back.
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->raise();
    window->activateWindow();
}

namespace {

void centre(QWidget* window)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // Uses the window's current size, so it has to follow the resize in make.
    window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
}

} // namespace

namespace Windows {

void paintBackground(QWidget* window)
{
    QPalette p = window->palette();
    p.setColor(QPalette::Window, T::bg);
    window->setPalette(p);
    window->setAutoFillBackground(true);
}

QWidget* make(const QString& title, QSize size, std::optional<QSize> min, const QString& key,
              std::function<void()> onClose, const std::function<QWidget*()>& content)
{
    // An existing window is raised and returned as it is; this call's content and onClose are then
    // never used.
    if (!key.isEmpty() && raise(key))
        return find(key);

    auto* window = new QWidget(nullptr, Qt::Window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(title);
    paintBackground(window);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (QWidget* view = content())
        layout->addWidget(view);
    // The sizes are those of the content; the menu bar comes on top.
    int bar = 0;
    if (menuBarMaker()) {
        QMenuBar* menus = menuBarMaker()(window);
        layout->setMenuBar(menus);
        // Example: size 800×600 and a bar 24 high give a window of 800×624, and a minimum of
        // 400×300 becomes 400×324, so the content keeps the sizes asked for.
        bar = menus->heightForWidth(size.width());
    }
    window->resize(size + QSize(0, bar));
    if (min)
        window->setMinimumSize(*min + QSize(0, bar));
    centre(window);

    if (!key.isEmpty()) {
        openWindows().insert(key, window);
        new CloseWatcher(window, [key, window, onClose = std::move(onClose)] {
            // Removes the entry only while it still points at this window, so a newer window
            // already registered under the same key stays findable.
            if (openWindows().value(key) == window)
                openWindows().remove(key);
            if (onClose)
                onClose();
        });
    } else if (onClose) {
        new CloseWatcher(window, std::move(onClose));
    }
    bringToFront(window);
    return window;
}

void setMenuBar(std::function<QMenuBar*(QWidget* window)> bar) { menuBarMaker() = std::move(bar); }

bool raise(const QString& key)
{
    QWidget* window = find(key);
    if (window)
        bringToFront(window);
    return window != nullptr;
}

void close(const QString& key)
{
    if (QWidget* window = find(key))
        window->close();
}

namespace {
bool g_closingAll = false;
}

void closeAll()
{
    const QScopedValueRollback<bool> ending(g_closingAll, true);
    // openKeys returns a fresh list, so closing a window, which drops its map entry, cannot
    // disturb the loop; the rollback restores the flag's earlier value when the function leaves,
    // even by exception.
    for (const QString& key : openKeys())
        close(key);
}

bool closingAll() { return g_closingAll; }

QWidget* find(const QString& key)
{
    const auto it = openWindows().constFind(key);
    return it != openWindows().cend() ? it->data() : nullptr;
}

QStringList openKeys()
{
    QStringList keys;
    for (auto it = openWindows().cbegin(); it != openWindows().cend(); ++it)
        if (it.value())
            keys.append(it.key());
    keys.sort();
    return keys;
}

} // namespace Windows
