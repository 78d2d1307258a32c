#pragma once

// Watches one window for its close and calls `onClose` once, from the close
// event itself (so before the window is gone). Owned by its window.

#include <QObject>
#include <functional>

class CloseWatcher : public QObject {
    Q_OBJECT

public:
    CloseWatcher(QWidget* window, std::function<void()> onClose);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> m_onClose;
};
