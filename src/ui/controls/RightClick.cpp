/*
 * Filters one widget's events. Each right-button press or double click runs the stored action and
 * is consumed. Context-menu requests caused by the mouse are swallowed, while those from the
 * keyboard pass through.
 */
#include "ui/controls/RightClick.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QWidget>

RightClick::RightClick(QWidget* target, std::function<void()> action)
    : QObject(target), m_action(std::move(action))
{
    target->installEventFilter(this);
}

bool RightClick::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: // a quick second right click is a click too
        if (static_cast<QMouseEvent*>(event)->button() != Qt::RightButton)
            break;
        if (m_action)
            m_action();
        return true;
    case QEvent::ContextMenu:
        // Only mouse-triggered context menus are blocked; the menu key still reaches the widget.
        if (static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Mouse) {
            event->accept();
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
