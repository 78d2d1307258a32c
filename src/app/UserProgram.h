#pragma once

// What the "User App." button starts: a program file, or an application
// launcher (a .desktop file) whose Exec line names one. The launcher's line
// is split as the desktop entry rules say (double quotes, backslash escapes)
// and started without a shell; the file placeholders (%f, %U, …) are left
// out, since the button passes no files.

#include <QString>
#include <QStringList>

struct UserProgram {
    QString program;
    QStringList arguments;

    // The command of the chosen file; throws AppError with the Turkish
    // reason when the file cannot be started (a document, a launcher
    // without a command or whose program is not installed).
    static UserProgram of(const QString& path);
    // The arguments of a launcher's Exec value (its string escapes already
    // undone), placeholders removed; throws AppError for an open quote.
    static QStringList splitExec(const QString& exec);
};
