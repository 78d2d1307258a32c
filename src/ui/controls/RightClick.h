#pragma once

// Catches right clicks on a widget: each right-button press runs the
// action once and goes no further (no context menu either); every other
// event reaches the widget as if the filter were not there.

#include <QObject>
#include <functional>

class QWidget;

class RightClick : public QObject {
    Q_OBJECT
public:
    // Installs itself on `target`, which owns it.
    RightClick(QWidget* target, std::function<void()> action);

    void setAction(std::function<void()> action) { m_action = std::move(action); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> m_action;
};
