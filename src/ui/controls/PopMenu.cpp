/*
 * Builds a popup frame with one classic button per item, places it under an anchor while keeping
 * it inside the screen's usable width, and emits dismissed() on every hide. A chosen entry hides
 * the frame first and then queues its action on the application object. The action therefore runs
 * after the popup is gone, and it still runs if the menu is deleted in the meantime.
 */
#include "ui/controls/PopMenu.h"

#include "ui/controls/ClassicButtonStyle.h"
#include "ui/controls/T.h"
#include "ui/controls/Theme.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

PopMenu::PopMenu(const QList<Item>& items, QWidget* parent) : QFrame(parent, Qt::Popup)
{
    setPalette(Theme::palette()); // light whatever the desktop
    // Starts from the fixed light palette, then changes only the Window role to T::group, so the
    // frame stands out from ordinary windows.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, T::group);
    setPalette(pal);
    setAutoFillBackground(true);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(6);
    for (const auto& [title, action] : items) {
        auto* entry = ClassicButtonStyle::button(title, ButtonLook::classic, this);
        column->addWidget(entry, 0, Qt::AlignHCenter);
        m_entries << entry;
        // The action is copied into the slot, so it outlives the items list. An empty action still
        // hides the menu.
        connect(entry, &QPushButton::clicked, this, [this, action = action] {
            hide();
            if (action)
                QTimer::singleShot(0, qApp, action);
        });
    }
}

void PopMenu::popup(QWidget* anchor)
{
    adjustSize();
    // adjustSize runs first so width() is the laid-out width. For example, an anchor 100 wide and
    // a menu 60 wide give a local x of 20, and y is the anchor's bottom edge.
    QPoint pos = anchor->mapToGlobal(QPoint(anchor->width() / 2 - width() / 2, anchor->height()));
    if (const QScreen* screen = anchor->screen()) {
        const QRect area = screen->availableGeometry();
        // std::max keeps the upper bound no lower than the left edge when the menu is wider than
        // the screen, because std::clamp needs low ≤ high.
        pos.setX(std::clamp(pos.x(), area.left(), std::max(area.left(), area.right() - width())));
    }
    move(pos);
    show();
}

void PopMenu::hideEvent(QHideEvent* event)
{
    QFrame::hideEvent(event);
    Q_EMIT dismissed();
}
