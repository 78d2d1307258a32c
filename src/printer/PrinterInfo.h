#pragma once

#include "printer/PrinterKind.h"

#include <QString>

// One CUPS queue as the queue list reports it.
struct PrinterInfo {
    QString name;      // printer-name
    QString device;    // device-uri
    QString makeModel; // printer-make-and-model
    bool simulated = false; // the program's own stand-in, not a CUPS queue

    const QString& id() const { return name; }
    PrinterKind kind() const;
    bool isD700() const; // any roll printer, not only the SL-D700
    bool isUSB() const;

    bool operator==(const PrinterInfo&) const = default;
};

size_t qHash(const PrinterInfo& p, size_t seed = 0);
