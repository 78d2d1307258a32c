#include "store/ArchiveRow.h"

#include <QStringList>

QString ArchiveRow::displayName() const
{
    QStringList names;
    if (!customer.isEmpty())
        names << customer;
    if (!company.isEmpty())
        names << company;
    if (!names.isEmpty())
        return names.join(QStringLiteral(" · "));
    if (!firstAsset.isEmpty() || !firstName.isEmpty())
        return firstName;
    return id;
}
