#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// What one run of an outside program gave back.
struct ShellResult {
    int code = -1;          // exit status; the signal number when a signal ended it; -1 when it never started
    QString out;            // standard output, UTF-8 with invalid bytes replaced
    QString err;            // standard error, or why the program could not be started
    bool timedOut = false;  // the run outlived its time-out and was ended by us

    bool operator==(const ShellResult&) const = default;
};

// Runs the executable at `path` with `args` passed as they are (no command
// interpreter), in the C locale, and blocks until it ends. Standard input is
// `input` when given, else empty. At the time-out the program gets SIGTERM and,
// if it is still there two seconds later, SIGKILL. Never throws; callable from
// any thread, with or without an event loop.
ShellResult shell(const QString& path, const QStringList& args,
                  const std::optional<QByteArray>& input = std::nullopt, double timeout = 30);
