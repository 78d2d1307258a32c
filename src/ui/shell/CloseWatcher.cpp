/*
 * Calls a stored function once, from inside its window's close event, and always lets the event go
 * on.
 */
#include "ui/shell/CloseWatcher.h"

#include <QDebug>
#include <QEvent>
#include <QWidget>
#include <exception>

CloseWatcher::CloseWatcher(QWidget* window, std::function<void()> onClose)
    : QObject(window), m_onClose(std::move(onClose))
{
    window->installEventFilter(this);
}

bool CloseWatcher::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Close && watched == parent() && m_onClose) {
        // The function is cleared before the call, so a later close event, even one raised inside
        // fn, runs nothing.
        std::function<void()> fn = std::exchange(m_onClose, nullptr);
        try {
            fn();
        } catch (const std::exception& e) {
            qWarning() << "close handler failed:" << e.what();
        }
    }
    return false;
}
