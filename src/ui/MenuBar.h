#pragma once

#include <QMenuBar>
#include <functional>

class AppState;
class QMenu;

// The menus of the program, built once at start. Their shortcuts work from
// every Kirimat window; "Düzen" acts on the field that has the focus.
class MenuBar : public QMenuBar {
    Q_OBJECT

public:
    // `showMain` brings the main window back ("Ana Pencere").
    MenuBar(AppState& state, std::function<void()> showMain, QWidget* parent = nullptr);

private:
    QAction* item(QMenu* menu, const QString& title, const QKeySequence& key, std::function<void()> fn);
    void addApplicationMenu();
    void addOrderMenu();
    void addPrinterMenu();
    void addEditMenu();
    void addWindowMenu();
    void addSimulatorMenu();
    void addHelpMenu();
    void listWindows(QMenu* menu);

    AppState& m_state;
    std::function<void()> m_showMain;
    QList<QAction*> m_windowItems;
};
