#pragma once

// The page of one maintenance task, a window-modal dialog over the
// maintenance centre. Its controls depend on the task's code; the check
// pattern and the cleanings go to the printer as CUPS maintenance commands,
// confirmed first and only to the queue shown when the button was pressed.

#include "ui/printer/MaintTask.h"

#include <QDialog>

class AppState;
class AlertBar;
class QAbstractButton;
class QLabel;
class QPushButton;

class MaintenanceTaskView : public QDialog {
    Q_OBJECT
public:
    MaintenanceTaskView(AppState& state, const MaintTask& task, QWidget* parent = nullptr);

    const MaintTask& task() const { return m_task; }
    int level() const { return m_level; }
    void setLevel(int level);
    QString message() const { return m_msg; }
    // The button of the page's command (check pattern, diagnostic cleaning or
    // the cleaning start button); null on the other pages.
    QPushButton* commandButton() const { return m_command; }

private:
    void build();
    void redraw();
    void send(const QString& command, const QString& title);
    void power();
    void epson();

    AppState& m_state;
    MaintTask m_task;
    int m_level = 0;
    QString m_msg;
    QString m_pending; // title of the send this page waits for

    AlertBar* m_bar = nullptr;
    QLabel* m_message = nullptr;
    QLabel* m_commands = nullptr;
    QPushButton* m_command = nullptr;
    QLabel* m_lock = nullptr;
    QList<QAbstractButton*> m_levels;
    QWidget* m_history = nullptr;
    QLabel* m_empty = nullptr;
};
