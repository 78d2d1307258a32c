/*
 * Builds one window's menu bar by adding the shared MenuActions' QAction objects themselves, with
 * a null item turned into a separator. The window menu's tail is rebuilt each time it is about to
 * open.
 */
#include "ui/shell/MenuBar.h"

#include "ui/shell/MenuActions.h"
#include "ui/shell/Windows.h"

#include <QApplication>
#include <QMenu>
#include <QPointer>

MenuBar::MenuBar(const MenuActions& actions, QWidget* parent) : QMenuBar(parent)
{
    for (const MenuActions::Menu& m : actions.menus()) {
        QMenu* menu = addMenu(m.title);
        for (QAction* a : m.items) {
            if (a)
                menu->addAction(a);
            else
                menu->addSeparator();
        }
        if (m.title == MenuActions::windowMenuTitle())
            connect(menu, &QMenu::aboutToShow, this, [this, menu] { listWindows(menu); });
    }
}

void MenuBar::listWindows(QMenu* menu)
{
    // Deleting the actions added at the last opening takes them out of the menu, so the list never
    // piles up; the shared items above it are untouched.
    qDeleteAll(m_windowItems);
    m_windowItems.clear();
    const QList<QWidget*> windows = MenuActions::programWindows();
    if (windows.isEmpty())
        return;
    m_windowItems.append(menu->addSeparator());
    for (QWidget* w : windows) {
        QAction* a = menu->addAction(w->windowTitle());
        a->setCheckable(true);
        a->setChecked(w == QApplication::activeWindow());
        QPointer<QWidget> target(w);
        connect(a, &QAction::triggered, this, [target] {
            if (target)
                Windows::bringToFront(target);
        });
        m_windowItems.append(a);
    }
}
