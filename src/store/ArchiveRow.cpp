/*
 * Names a list row through Order::displayName, passing the first photo's name only when the row
 * has a photo.
 */
#include "store/ArchiveRow.h"

#include "model/Order.h"

QString ArchiveRow::displayName() const
{
    const bool hasPhoto = !firstAsset.isEmpty() || !firstName.isEmpty();
    return Order::displayName(customer, company, hasPhoto ? std::optional(firstName) : std::nullopt, id);
}
