#pragma once

// The small menu that opens under a toolbar tile: a column of classic
// buttons on T::group. Choosing an entry hides the menu first, then runs the
// entry's action once from the event loop, so a window it opens comes up
// after the menu is gone. A click outside hides it and runs nothing.

#include <QFrame>
#include <QList>
#include <QPair>
#include <functional>

class QPushButton;

class PopMenu : public QFrame {
    Q_OBJECT
public:
    using Item = QPair<QString, std::function<void()>>;

    explicit PopMenu(const QList<Item>& items, QWidget* parent = nullptr);

    // Shows the menu below `anchor`, horizontally centred on it.
    void popup(QWidget* anchor);
    QList<QPushButton*> entries() const { return m_entries; }

Q_SIGNALS:
    // The menu was hidden, by a choice or by a click outside.
    void dismissed();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    QList<QPushButton*> m_entries;
};
