#pragma once

// The factory of every window but the main one. A window made under a key
// exists at most once: asking for the key again brings it to the front.
// Closing a keyed window frees its key at once, so the next request builds
// a fresh window. Main thread only.

#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QMenuBar;
class QWidget;

namespace Windows {

// `content` builds the view; it runs only when a new window is made.
// `onClose` runs when the window closes, after its key was freed.
QWidget* make(const QString& title, QSize size, std::optional<QSize> min, const QString& key,
              std::function<void()> onClose, const std::function<QWidget*()>& content);
// Every window made from now on carries the menu bar `bar` builds for it,
// above its content, which keeps its given size; null: no menu bar.
void setMenuBar(std::function<QMenuBar*(QWidget* window)> bar);
// Closes the window of `key`, when one is open.
void close(const QString& key);
// Closes every keyed window as the program ends; none asks the operator.
void closeAll();
// Whether closeAll is at work.
bool closingAll();
// Brings the open window of `key` to the front; false when none is open.
bool raise(const QString& key);
// The open window of `key`, or null.
QWidget* find(const QString& key);
QStringList openKeys();

// Shows the window unminimised, on top and active.
void bringToFront(QWidget* window);

// The window background, for windows made here and the main window.
void paintBackground(QWidget* window);

} // namespace Windows
