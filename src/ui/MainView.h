#pragma once

#include <QWidget>

class AppState;

// The contents of the main window: queue, printer and totals.
class MainView : public QWidget {
    Q_OBJECT

public:
    explicit MainView(AppState& state, QWidget* parent = nullptr);

private:
    AppState& m_state;
};
