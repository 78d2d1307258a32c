#pragma once

// The main window. Closing it only hides it; its frame is kept in the user
// defaults under "AnaPencere" and restored at the next start. A drag or a
// resize writes the frame once, when it has come to rest, and a close at once.

#include "app/Clock.h"

#include <QMainWindow>

class AppState;

class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    static constexpr QSize contentSize{1320, 880};
    static constexpr QSize minimumContent{1180, 740};
    static QString frameKey(); // "AnaPencere"
    // How long the frame must rest after a move or resize before it is written.
    static constexpr double kFrameRestSeconds = 0.5;

    explicit MainWindow(AppState& state, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Centres the window with its initial size, then takes the saved frame
    // when there is one; from then on moves and resizes are saved.
    void place();

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void frameChanged();
    void saveFrame();

    AppState& m_state;
    Clock::Id m_frameSave = 0;
    bool m_placed = false;
};
