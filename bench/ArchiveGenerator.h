/*
 * Makes fake order history that is the same on every run: makeOrder turns an order number and a
 * shared Mersenne Twister into one order. It draws in a fixed order: customer name, optional
 * company, phone, sale, photo count, then each photo's fields. The same seed and the same sequence
 * of order numbers give the same orders. Adding, removing or reordering a draw changes every order
 * made after it.
 */
#pragma once
// The generated history of a busy shop: orders with Turkish names, a few
// companies, phones and up to a dozen photos each, one every 20 minutes.

#include "model/Order.h"

#include <QDateTime>
#include <QTimeZone>

#include <iterator>
#include <random>

namespace ArchiveGenerator {

// Order numbers run from 1 to kOrders.
constexpr int kOrders = 100'000;

const char* const kFirst[] = {"Ayşe", "Mehmet", "Fatma", "Mustafa", "Emine", "Ahmet", "Hatice",
                              "Ali", "Zeynep", "Hüseyin", "Elif", "Hasan", "Merve", "İbrahim",
                              "Şule", "Osman", "Gül", "Yusuf", "Özlem", "Murat", "Çiğdem", "Ömer",
                              "Derya", "Kemal", "Büşra", "Emre", "Sevgi", "Burak", "Dilek", "Cem"};
const char* const kLast[] = {"Yılmaz", "Kaya", "Demir", "Şahin", "Çelik", "Yıldız", "Yıldırım",
                             "Öztürk", "Aydın", "Özdemir", "Arslan", "Doğan", "Kılıç", "Aslan",
                             "Çetin", "Kara", "Koç", "Kurt", "Özkan", "Şimşek", "Polat", "Erdoğan",
                             "Güneş", "Aksoy", "Akın", "Tekin", "Işık", "Bulut", "Uçar", "Ateş"};

inline Order makeOrder(qint64 n, std::mt19937& rng)
{
    Order o;
    // Ten digits, zero-padded: 50000 becomes "0000050000".
    o.id = QStringLiteral("%1").arg(n, 10, 10, QLatin1Char('0'));
    // Each order comes 1200 s (20 minutes) after the one before, in UTC.
    o.created = QDateTime::fromSecsSinceEpoch(1'500'000'000 + n * 1200, QTimeZone::utc());
    o.customer = QString::fromUtf8(kFirst[rng() % std::size(kFirst)]) + u' '
        + QString::fromUtf8(kLast[rng() % std::size(kLast)]);
    // One order in four has a company, which takes an extra draw.
    if (rng() % 4 == 0)
        o.company = QStringLiteral("%1 Ltd.").arg(QString::fromUtf8(kLast[rng() % std::size(kLast)]));
    // Padded to seven digits: a draw of 42 gives "0532 0000042".
    o.phone = QStringLiteral("0532 %1").arg(int(rng() % 10'000'000), 7, 10, QLatin1Char('0'));
    o.preset.id = 1;
    o.preset.name = QStringLiteral("10x15 Parlak");
    o.preset.width = 102;
    o.preset.height = 152;
    // A shop has a few dozen open orders; the rest are finished.
    o.state = n % 2000 == 0 ? OrderState::draft : OrderState::completed;
    o.sale = double(rng() % 500);
    const int photos = 1 + int(rng() % 12);
    for (int i = 0; i < photos; ++i) {
        PhotoItem p;
        // One draw in hex is at most 8 digits, so 8 repeats give at most 64 characters. The name
        // is shorter when the hex has fewer digits.
        p.asset = QStringLiteral("%1.jpg").arg(QString::number(rng(), 16).repeated(8).left(64));
        p.originalName = QStringLiteral("IMG_%1.JPG").arg(int(rng() % 10'000), 4, 10, QLatin1Char('0'));
        p.copies = 1 + rng() % 3;
        p.pixelWidth = 4032;
        p.pixelHeight = 3024;
        o.photos.append(p);
    }
    return o;
}

} // namespace ArchiveGenerator
