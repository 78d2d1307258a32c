#pragma once

// Saves a grab of a window for review when KIRI_SCREENSHOTS names a folder.

#include <QDir>
#include <QString>
#include <QWidget>

inline void saveScreenshot(QWidget* widget, const QString& name)
{
    const QString folder = qEnvironmentVariable("KIRI_SCREENSHOTS");
    if (folder.isEmpty() || !widget)
        return;
    QDir().mkpath(folder);
    widget->grab().save(QDir(folder).filePath(name));
}
