#pragma once

// The printer status window: the queue in use, its stopping alerts, the
// connection, the inks, this program's jobs on their way, and the buttons to
// re-enable a paused queue and reach the maintenance tools. Everything shown
// comes from AppState; while shown it forces a printer refresh every 4 s.

#include <QWidget>

class AppState;
class AlertBar;
class QLabel;
class QPushButton;
class QTimer;
class QVBoxLayout;
class QHBoxLayout;

class PrinterStatusView : public QWidget {
    Q_OBJECT
public:
    explicit PrinterStatusView(AppState& state, QWidget* parent = nullptr);

    static constexpr int kTickMs = 4000;

    QTimer* timer() const { return m_timer; }
    AlertBar* statusBar() const { return m_bar; }
    QPushButton* enableButton() const { return m_enable; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void redraw();
    void fillInks();
    void fillReasons();
    void fillJobs();

    AppState& m_state;
    QTimer* m_timer;
    bool m_shown = false;

    QLabel* m_header;
    AlertBar* m_bar;
    QLabel* m_usb;
    QLabel* m_inkCaption;
    QWidget* m_inkRow;
    QHBoxLayout* m_inkLayout;
    QLabel* m_checked;
    QLabel* m_inkDate;
    QWidget* m_reasons;
    QVBoxLayout* m_reasonLayout;
    QVBoxLayout* m_jobLayout;
    QLabel* m_paper;
    QLabel* m_queue;
    QPushButton* m_enable;
};
