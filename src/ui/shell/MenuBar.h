#pragma once

// The menus of one window, built from the program's shared commands, so
// every window reaches all of them with the mouse as well as by key.
// "Pencere" lists the open windows afresh each time it opens.

#include <QMenuBar>

class MenuActions;
class QMenu;

class MenuBar : public QMenuBar {
    Q_OBJECT

public:
    explicit MenuBar(const MenuActions& actions, QWidget* parent = nullptr);

private:
    void listWindows(QMenu* menu);

    QList<QAction*> m_windowItems;
};
