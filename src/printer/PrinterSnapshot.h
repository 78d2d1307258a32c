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
    // The reasons that tell the printer's condition, in order: all but
    // CUPS's own bookkeeping.
    QStringList alerts() const;
    // A keyword CUPS sets about its own work (the "cups-" family, such as
    // cups-waiting-for-job-completed while a job prints), not about the
    // printer's condition.
    static bool isBookkeeping(const QString& reason);
    bool ready() const;
    // One status line.
    QString summary() const;
    // The Turkish wording of one printer-state-reasons keyword; one without
    // its own wording keeps the keyword after a Turkish lead-in.
    static QString reasonText(const QString& reason);

    bool operator==(const PrinterSnapshot&) const = default;
};
