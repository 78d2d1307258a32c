#include "printer/PrinterInfo.h"

#include "printer/SimPrinter.h"

#include <QHash>

PrinterKind PrinterInfo::kind() const
{
    // The simulated queue's name would say D700 whatever model it plays.
    if (SimPrinter::handles(name))
        return PrinterKind::detect(SimPrinter::shared().makeModel(), device, QString());
    return PrinterKind::detect(makeModel, device, name);
}

bool PrinterInfo::isD700() const { return kind().isRoll(); }

bool PrinterInfo::isUSB() const
{
    return device.toLower().startsWith(QLatin1String("usb://"));
}

size_t qHash(const PrinterInfo& p, size_t seed)
{
    return qHashMulti(seed, p.name, p.device, p.makeModel);
}
