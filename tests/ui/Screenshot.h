#pragma once

// Saves a grab of a window for review when KIRI_SCREENSHOTS names a folder.

#include <QDir>
#include <QPixmap>
#include <QString>
#include <QWidget>

inline bool screenshotsWanted() { return !qEnvironmentVariable("KIRI_SCREENSHOTS").isEmpty(); }

// A picture put together by the test, such as a window with its open menu.
inline void saveScreenshot(const QPixmap& picture, const QString& name)
{
    const QString folder = qEnvironmentVariable("KIRI_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    picture.save(QDir(folder).filePath(name));
}

inline void saveScreenshot(QWidget* widget, const QString& name)
{
    if (widget && screenshotsWanted())
        saveScreenshot(widget->grab(), name);
}
