#pragma once

// The column of job buttons beside the order information panel: pause or
// resume, move to the front, cancel; each acts on the selected order.

#include <QWidget>

class AppState;
class JobButton;

class JobControls : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 176;

    explicit JobControls(AppState& state, QWidget* parent = nullptr);

    JobButton* pauseButton() const { return m_pause; }
    JobButton* frontButton() const { return m_front; }
    JobButton* cancelButton() const { return m_cancel; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void refresh();

    AppState& m_state;
    JobButton* m_pause;
    JobButton* m_front;
    JobButton* m_cancel;
};
