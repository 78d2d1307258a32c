#include "printer/PrinterInfo.h"

#include <QHash>

PrinterKind PrinterInfo::kind() const
{
    // A stand-in's name would say D700 whatever model it plays.
    return PrinterKind::detect(makeModel, device, simulated ? QString() : name);
}

bool PrinterInfo::isD700() const { return kind().isRoll(); }

bool PrinterInfo::isUSB() const
{
    return device.toLower().startsWith(QLatin1String("usb://"));
}

size_t qHash(const PrinterInfo& p, size_t seed)
{
    return qHashMulti(seed, p.name, p.device, p.makeModel, p.simulated);
}
