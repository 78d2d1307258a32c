#pragma once

// The maintenance centre: the printer from the point of view of maintenance,
// the nine task tiles, the newest lines of the program's maintenance log and
// the buttons for the maker's tool and the print queue. A tile opens its task
// page over the window. While shown it forces a printer refresh every 5 s.

#include "ui/printer/MaintTask.h"
#include "ui/printer/MaintenanceTaskView.h"

#include <QPointer>
#include <QWidget>
#include <optional>

class AppState;
class AlertBar;
class MaintTaskTile;
class QLabel;
class QTimer;
class QVBoxLayout;

class MaintenanceView : public QWidget {
    Q_OBJECT
public:
    explicit MaintenanceView(AppState& state, QWidget* parent = nullptr);

    static constexpr int kTickMs = 5000;

    QTimer* timer() const { return m_timer; }
    // The task whose page is open, if any.
    const std::optional<MaintTask>& task() const { return m_task; }
    MaintenanceTaskView* page() const { return m_page; }
    QList<MaintTaskTile*> tiles() const { return m_tiles; }
    void openTask(const MaintTask& task);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void redraw();

    AppState& m_state;
    QTimer* m_timer;
    std::optional<MaintTask> m_task;
    QPointer<MaintenanceTaskView> m_page;
    QList<MaintTaskTile*> m_tiles;

    QLabel* m_header;
    QLabel* m_connection;
    AlertBar* m_makerNote;
    AlertBar* m_bar;
    QWidget* m_warnings;
    QVBoxLayout* m_warningLayout;
    QVBoxLayout* m_logLayout;
};
