#pragma once

// The top row of the main window: three groups of tool tiles, the three
// pop-up menus and the START/STOP button of the print queue.

#include <QWidget>

class AppState;
class PopMenu;
class RoundButton;
class ToolTile;

class MainToolbar : public QWidget {
    Q_OBJECT
public:
    explicit MainToolbar(AppState& state, QWidget* parent = nullptr);

    // The edit tiles act on draft, ready, failed and uncertain orders.
    static bool editable(const AppState& state);

    ToolTile* tile(const QString& title) const;
    RoundButton* startStop() const { return m_startStop; }
    // The menu of "Printer Control", "Settings" or "Help", while it is open.
    PopMenu* openMenu() const;

private:
    QWidget* group(const QList<ToolTile*>& tiles);
    ToolTile* addTile(const QString& title, const QString& icon, std::function<void()> action);
    void popMenu(ToolTile* tile, const QList<QPair<QString, std::function<void()>>>& items);
    void refreshEdit();
    void refreshRunning();

    AppState& m_state;
    QList<ToolTile*> m_tiles;
    RoundButton* m_startStop = nullptr;
    PopMenu* m_menu = nullptr;
};
