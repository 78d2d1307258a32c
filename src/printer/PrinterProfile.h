#pragma once

#include "model/PaperSize.h"
#include "printer/PPD.h"
#include "printer/PrinterKind.h"

#include <QList>
#include <QString>

// The chosen queue: its driver's make-and-model, its kind and, for a sheet
// printer, the driver's papers. The default value stands for no printer.
struct PrinterProfile {
    QString queue;
    QString makeModel;
    PrinterKind kind = PrinterKind::none;
    QList<PaperSize> papers; // ascending by area; empty for roll printers

    // Roll kinds by their title, a sheet printer by its driver's text (or
    // queue name), no printer as "Yazıcı yok".
    QString title() const;

    // The profile of `queue`. `device` and `makeModel` come from the CUPS
    // queue list when it has the queue; an empty make-and-model is asked of
    // lpoptions. Blocks for up to lpoptions' time-out and the PPD fetch.
    static PrinterProfile load(const QString& queue, const QString& device, const QString& makeModel = {},
                               const PPD::Source& ppdSource = {});

    // The printer-make-and-model value in lpoptions' listing of a queue's
    // options; empty when there is none.
    static QString makeModelFromOptions(const QString& lpoptionsOutput);

    bool operator==(const PrinterProfile&) const = default;
};
