/*
 * Compares names by their NFC form, with a plain equality check first so identical texts need no
 * normalising.
 */
#include "model/NameMatch.h"

QString nameKey(const QString& name)
{
    return name.normalized(QString::NormalizationForm_C);
}

bool sameName(const QString& a, const QString& b)
{
    return a == b || nameKey(a) == nameKey(b);
}
