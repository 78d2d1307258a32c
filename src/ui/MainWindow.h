#pragma once

#include <QMainWindow>

class AppState;

// The main window. Closing it only hides it; its frame is kept in the user
// defaults under "AnaPencere" and restored at the next start.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    static constexpr QSize contentSize{1320, 880};
    static constexpr QSize minimumContent{1180, 740};
    static QString frameKey(); // "AnaPencere"

    explicit MainWindow(AppState& state, QWidget* parent = nullptr);

    // Centres the window with its initial size, then takes the saved frame
    // when there is one; from then on moves and resizes are saved.
    void place();

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void saveFrame();

    bool m_placed = false;
};
