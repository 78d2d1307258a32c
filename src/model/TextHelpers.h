#pragma once

// The program's one way of showing lengths, money and dates in Turkish
// conventions, and of folding Turkish text for search. None of them depends
// on the C library's locale.

#include <QDateTime>
#include <QString>

// Millimetres without unit: whole values as integers, others with one
// decimal and a decimal comma; "—" when not finite.
QString fmtMM(double v);

// An amount in Turkish number format, a space and the currency sign.
QString fmtMoney(double v, const QString& currency = QStringLiteral("₺"));

// "dd.MM.yyyy HH:mm" in the local time zone.
QString trDate(const QDateTime& d);

// Turkish letters to their Latin base, case and accents removed.
QString foldTR(const QString& s);
