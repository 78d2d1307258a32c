#pragma once

#include "model/InkLevel.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// The state of one CUPS queue at one moment, with the Turkish status texts
// shown throughout the program.
struct PrinterSnapshot {
    QString queue;
    bool found = false;     // the server answered with a printer state
    bool accepting = false; // printer-is-accepting-jobs
    bool enabled = false;   // not stopped
    QString stateText;      // the state word, " · " and the state message when there is one
    QStringList reasons;    // printer-state-reasons in the server's order, without "none"
    QList<InkLevel> inks;   // one per marker, in the printer's order
    QDateTime checkedAt = QDateTime::currentDateTime();

    // The reasons that stop printing, each once, in order.
    QStringList blocking() const;
    bool ready() const;
    // One status line.
    QString summary() const;
    // The Turkish wording of one printer-state-reasons keyword.
    static QString reasonText(const QString& reason);

    bool operator==(const PrinterSnapshot&) const = default;
};
