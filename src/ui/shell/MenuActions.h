#pragma once

// The commands of the menus, made once at start. Every window's menu bar
// shows these same actions: a key is bound once for the whole program and
// works while any Kirimat window is in front, and a check mark reads the
// same in every bar.

#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class AppState;
class QAction;
class QKeySequence;
class QWidget;

class MenuActions : public QObject {
    Q_OBJECT

public:
    // One menu: its title and its items in order; a null item is a separator.
    struct Menu {
        QString title;
        QList<QAction*> items;
    };

    // `showMain` brings the main window back ("Ana Pencere").
    MenuActions(AppState& state, std::function<void()> showMain, QObject* parent = nullptr);

    const QList<Menu>& menus() const { return m_menus; }

    // "Pencere": the open windows are listed below its items.
    static QString windowMenuTitle();
    // The program's own visible or minimised windows, in the order they were made.
    static QList<QWidget*> programWindows();

private:
    QAction* item(Menu& menu, const QString& title, const QKeySequence& key, std::function<void()> fn);
    void addApplicationMenu();
    void addOrderMenu();
    void addPrinterMenu();
    void addEditMenu();
    void addWindowMenu();
    void addSimulatorMenu();
    void addHelpMenu();

    AppState& m_state;
    std::function<void()> m_showMain;
    QList<Menu> m_menus;
};
