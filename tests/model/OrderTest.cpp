/*
 * Tests the Order record and its parts: the defaults of a new order and photo, derived values such
 * as the sheet total, display name, search text and state titles, and the JSON snapshot. Round
 * trips go through compact text and back via snapshot, so each field must survive serialisation.
 * Strict reading is probed by replacing, removing or nulling each key of a fully set order in
 * turn. Required keys fail the whole order when absent, null or mistyped, optional keys read as
 * none, and unknown keys are ignored.
 */
#include "model/Json.h"
#include "model/Order.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

QJsonObject obj(const char* json) { return Json::parseObject(QByteArray(json)); }

// Returns the same preset by value on each call, and NewOrderDefaults compares a new order's
// preset against it.
Preset preset() { return Preset{3, QStringLiteral("10×15 Parlak"), 102, 152}; }

// Sets only the asset, the original name and the copies; the id comes from PhotoItem's own
// default, which NewPhotoDefaults shows is fresh for every photo.
PhotoItem photo(const char* name, qint64 copies = 1)
{
    return PhotoItem{.asset = QStringLiteral("ab12.jpg"), .originalName = QString::fromUtf8(name),
                     .copies = copies};
}

// Dates are built in UTC from milliseconds so the tests can check sub-second precision.
QDateTime at(qint64 msecs) { return QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC); }

// Every field set, Turkish names, dates with milliseconds.
Order everythingSet()
{
    Preset p = preset();
    p.name = QStringLiteral("Vesikalık İğşçöü");
    p.correctionName = QStringLiteral("Gün ışığı");
    PhotoItem first = photo("Düğün_Çiçek.JPG", 3);
    first.pixelWidth = 6000;
    first.pixelHeight = 4000;
    first.adjustments.sepia = true;
    first.adjustments.offsetX = -0.125;
    // All seven optional fields (approvedAt, completedAt, deliveryDate, paper, manualPrice, jobID,
    // reprintOf) are set, and the second photo has zero copies, so this order writes all 26 keys
    // that SnapshotForm counts.
    return Order{
        .id = QStringLiteral("0000000042"),
        .created = at(1700000000123),
        .approvedAt = at(1700000100456),
        .completedAt = at(1700000200999),
        .deliveryDate = at(1700500000000),
        .state = OrderState::uncertain,
        .customer = QStringLiteral("Ayşe Yılmaz"),
        .company = QStringLiteral("Işık Fotoğrafçılık Ltd. Şti."),
        .phone = QStringLiteral("+90 532 000 00 00"),
        .comment = QStringLiteral("Çarşamba öğleden sonra gelecek; İĞÜŞÖÇ ığüşöç"),
        .preset = p,
        .rollWidth = 127.5,
        .paper = PaperSize{.name = "A4", .label = "A4 kâğıt", .width = 210, .height = 297,
                           .marginL = 3, .marginT = 3, .marginR = 3, .marginB = 3},
        .photos = {first, photo("ğ.png", 0)},
        .manualPrice = 99.9,
        .discount = 5.5,
        .sale = 120,
        .cost = 31.75,
        .priced = true,
        .paid = true,
        .queuePos = 1700000100.25,
        .jobID = 4711,
        .printer = QStringLiteral("EPSON_SL_D700"),
        .message = QStringLiteral("İş kuyruktan ayrıldı"),
        .printedSheets = 2,
        .reprintOf = QStringLiteral("0000000007"),
    };
}

// Serialises to compact text and parses it back, so the tests see the order as it reads from text
// rather than as the in-memory JSON object.
QJsonObject snapshot(const Order& o) { return Json::parseObject(Json::compact(o.toJson())); }

TEST(Order, NewOrderDefaults)
{
    // The creation time defaults to the current time, so the test brackets it between clock
    // readings taken before and after construction.
    const QDateTime before = QDateTime::currentDateTimeUtc();
    const Order o{.id = QStringLiteral("0000000001"), .preset = preset()};
    const QDateTime after = QDateTime::currentDateTimeUtc();
    EXPECT_GE(o.created, before);
    EXPECT_LE(o.created, after);
    EXPECT_EQ(o.state, OrderState::draft);
    EXPECT_EQ(o.rollWidth, 152);
    EXPECT_TRUE(o.customer.isEmpty() && o.company.isEmpty() && o.phone.isEmpty()
                && o.comment.isEmpty() && o.printer.isEmpty() && o.message.isEmpty());
    EXPECT_TRUE(o.photos.isEmpty());
    EXPECT_EQ(o.discount + o.sale + o.cost + o.queuePos, 0);
    EXPECT_EQ(o.printedSheets, 0);
    EXPECT_FALSE(o.priced || o.paid);
    // Each optional field starts empty; these are the seven keys left out of a plain snapshot.
    EXPECT_FALSE(o.approvedAt || o.completedAt || o.deliveryDate || o.paper || o.manualPrice
                 || o.jobID || o.reprintOf);
    EXPECT_EQ(o.preset, preset());
}

TEST(PhotoItem, NewPhotoDefaults)
{
    const PhotoItem a = photo("a.jpg");
    const PhotoItem b = photo("a.jpg");
    EXPECT_FALSE(a.id.isNull());
    // Two photos built from identical values still differ because each gets its own id and
    // equality includes it.
    EXPECT_NE(a.id, b.id);
    EXPECT_NE(a, b);
    EXPECT_EQ(a.copies, 1);
    EXPECT_EQ(a.pixelWidth, 0);
    EXPECT_EQ(a.pixelHeight, 0);
    EXPECT_EQ(a.adjustments, Adjustments{});
}

TEST(Order, TotalSheets)
{
    struct Case { QList<qint64> copies; qint64 sheets; };
    const qint64 max = std::numeric_limits<qint64>::max();
    // Negative copy counts add nothing and the sum stops at the qint64 maximum instead of
    // overflowing: {2, 0, -3, 5} gives 7, {max, 1} stays at max, and {max, -5} also stays at max
    // because the negative count is skipped rather than subtracted.
    const Case cases[] = {
        {{}, 0}, {{1}, 1}, {{2, 0, -3, 5}, 7}, {{-1, -1}, 0}, {{max, 1}, max}, {{max, -5}, max},
    };
    for (const Case& c : cases) {
        Order o{.id = QStringLiteral("1"), .preset = preset()};
        for (qint64 n : c.copies)
            o.photos << photo("x.jpg", n);
        EXPECT_EQ(o.totalSheets(), c.sheets) << c.copies.size();
    }
}

TEST(Order, DisplayName)
{
    struct Case { const char* customer; const char* company; QStringList photos; const char* name; };
    // The name prefers customer and company joined by a middle dot, then whichever of the two is
    // non-empty, then the first photo's original name, then the order id. Strings of spaces count
    // as non-empty, so one space on each side gives "  ·  ".
    const Case cases[] = {
        {"Ayşe", "Işık Foto", {"a.jpg"}, "Ayşe · Işık Foto"},
        {"Ayşe", "", {"a.jpg"}, "Ayşe"},
        {"", "Işık Foto", {}, "Işık Foto"},
        {"", "", {"DSC_0001.JPG", "b.jpg"}, "DSC_0001.JPG"},
        {"", "", {}, "0000000009"},
        {"   ", "", {"a.jpg"}, "   "},
        {" ", " ", {}, "  ·  "},
    };
    for (const Case& c : cases) {
        Order o{.id = QStringLiteral("0000000009"), .customer = QString::fromUtf8(c.customer),
                .company = QString::fromUtf8(c.company), .preset = preset()};
        for (const QString& name : c.photos)
            o.photos << photo(name.toUtf8().constData());
        EXPECT_EQ(o.displayName(), QString::fromUtf8(c.name)) << c.customer << "|" << c.company;
    }
}

TEST(Order, SearchWords)
{
    struct Case { const char* customer; const char* company; const char* phone; const char* comment;
                  QStringList photos; const char* words; };
    // The words are id, customer, company, phone, comment, preset name and then each photo's
    // original name, joined by single spaces with nothing trimmed. Empty fields therefore leave
    // runs of spaces (four between customer and preset name in the first case), and an empty photo
    // name leaves a trailing space.
    const Case cases[] = {
        {"Ayşe", "", "", "", {}, "0000000009 Ayşe    10×15 Parlak"},
        {"", "", "", "", {}, "0000000009     10×15 Parlak"},
        {"Çağrı", "İz AŞ", "0532", "acil!", {"a b.jpg", "Ğ.PNG"},
         "0000000009 Çağrı İz AŞ 0532 acil! 10×15 Parlak a b.jpg Ğ.PNG"},
        {" Ali ", "", "", "", {""}, "0000000009  Ali     10×15 Parlak "},
    };
    for (const Case& c : cases) {
        Order o{.id = QStringLiteral("0000000009"), .customer = QString::fromUtf8(c.customer),
                .company = QString::fromUtf8(c.company), .phone = QString::fromUtf8(c.phone),
                .comment = QString::fromUtf8(c.comment), .preset = preset()};
        for (const QString& name : c.photos)
            o.photos << photo(name.toUtf8().constData());
        EXPECT_EQ(o.searchWords(), QString::fromUtf8(c.words));
    }
}

TEST(OrderState, NamesTitlesAndActivity)
{
    struct Case { const char* raw; const char* title; bool active; };
    // Rows follow allCases order, so the loop also fixes the order and count of states. Only
    // completed and cancelled are inactive, so failed and uncertain orders still count as active.
    const Case cases[] = {
        {"draft", "Taslak", true},         {"ready", "Sırada", true},
        {"rendering", "Hazırlanıyor", true}, {"submitted", "Basılıyor", true},
        {"paused", "Duraklatıldı", true},  {"completed", "Tamamlandı", false},
        {"cancelled", "İptal", false},     {"failed", "Hata", true},
        {"uncertain", "Kontrol et", true},
    };
    const QList<OrderState>& all = OrderState::allCases();
    ASSERT_EQ(all.size(), int(std::size(cases)));
    for (int i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].rawValue(), QString::fromUtf8(cases[i].raw));
        EXPECT_EQ(all[i].title(), QString::fromUtf8(cases[i].title));
        EXPECT_EQ(all[i].isActive(), cases[i].active) << cases[i].raw;
        EXPECT_EQ(OrderState::fromRawValue(all[i].rawValue()), all[i]);
    }
    // fromRawValue matches raw names exactly, with no case folding, no trimming and no alternative
    // spelling.
    for (const char* text : {"Draft", "READY", " failed", "", "canceled"})
        EXPECT_FALSE(OrderState::fromRawValue(QString::fromUtf8(text))) << text;
}

TEST(Order, RoundTripKeepsEveryField)
{
    const Order full = everythingSet();
    // The round trip must also give equal hashes and keep millisecond precision on dates, even
    // though dates are written as seconds.
    const Order read = Order::fromJson(snapshot(full));
    EXPECT_EQ(read, full);
    EXPECT_EQ(qHash(read), qHash(full));
    EXPECT_EQ(read.created.toMSecsSinceEpoch(), 1700000000123);
    EXPECT_EQ(read.photos[0].id, full.photos[0].id);

    // plain leaves each optional field unset, so absent keys must read back as empty optionals.
    const Order plain{.id = QStringLiteral("0000000001"), .customer = QStringLiteral("Gülşen Öztürk"),
                      .preset = preset(), .photos = {photo("İçerik.jpeg")}};
    EXPECT_EQ(Order::fromJson(snapshot(plain)), plain);
}

TEST(Order, RoundTripWithTariffRowsKeepsTheSnapshot)
{
    Order o = everythingSet();
    // Tier and package rows get new identities when read, so the JSON forms are compared rather
    // than the orders themselves.
    o.preset.tiers = {PriceTier{.minQty = 10, .unitPrice = 8}};
    o.preset.packages = {PackagePrice{.photos = 2, .total = 15}};
    const Order read = Order::fromJson(snapshot(o));
    EXPECT_EQ(read.toJson(), o.toJson());
    EXPECT_EQ(read.preset.tiers.size(), 1);
}

TEST(Order, SnapshotForm)
{
    const QJsonObject full = everythingSet().toJson();
    EXPECT_EQ(full.size(), 26);
    // Dates are written as seconds since the epoch with a fractional part, so 1700000000123 ms
    // becomes 1700000000.123.
    EXPECT_EQ(full["created"], QJsonValue(1700000000.123));
    EXPECT_EQ(full["state"], QJsonValue(QStringLiteral("uncertain")));
    EXPECT_EQ(full["jobID"], QJsonValue(4711));
    EXPECT_EQ(full["preset"].toObject()["name"], QJsonValue(QStringLiteral("Vesikalık İğşçöü")));
    const QString id = full["photos"].toArray()[0].toObject()["id"].toString();
    // Photo ids are written as 36-character upper-case UUID text without braces.
    EXPECT_EQ(id.size(), 36);
    EXPECT_EQ(id, id.toUpper());

    const QJsonObject plain = Order{.id = QStringLiteral("1"), .preset = preset()}.toJson();
    // A plain order writes 19 keys, the 26 minus the seven optional ones, which are left out
    // instead of being written as null.
    EXPECT_EQ(plain.size(), 19);
    for (const char* key : {"approvedAt", "completedAt", "deliveryDate", "paper", "manualPrice",
                            "jobID", "reprintOf"})
        EXPECT_FALSE(plain.contains(QLatin1String(key))) << key;
}

TEST(Order, NonFiniteNumberIsNotWritten)
{
    Order o = everythingSet();
    // A non-finite number anywhere, even deep in a photo's adjustments, makes toJson throw instead
    // of writing a value JSON cannot hold.
    o.manualPrice = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW(o.toJson(), JsonError);
    o = everythingSet();
    o.photos[1].adjustments.zoom = std::numeric_limits<double>::infinity();
    EXPECT_THROW(o.toJson(), JsonError);
}

// Strict reading: each required key missing, null or of another type fails
// the order; optional keys absent or null read as none, mistyped fail.
TEST(Order, StrictReading)
{
    const QJsonObject full = snapshot(everythingSet());
    const QStringList optional{"approvedAt", "completedAt", "deliveryDate", "paper",
                               "manualPrice", "jobID", "reprintOf"};
    EXPECT_THROW(Order::fromJson(QJsonObject{}), JsonError);
    for (const QString& key : full.keys()) {
        const QJsonValue good = full[key];
        QList<QJsonValue> wrong;
        // Each key gets values of other JSON types: an empty array, a number or string opposite to
        // its own type, a boolean, and an empty object for object keys. The integer keys also get
        // a fraction and a number too large for qint64.
        if (!good.isArray())
            wrong << QJsonArray{};
        wrong << (good.isString() ? QJsonValue(1) : QJsonValue(QStringLiteral("1")));
        if (!good.isBool())
            wrong << true;
        if (QStringList{"jobID", "printedSheets"}.contains(key))
            wrong << 1.5 << 1e300;
        if (good.isObject())
            wrong << QJsonObject{};
        for (const QJsonValue& v : wrong) {
            QJsonObject o = full;
            o[key] = v;
            EXPECT_THROW(Order::fromJson(o), JsonError)
                << qPrintable(key) << " = " << Json::compact(QJsonArray{v}).constData();
        }
        for (bool remove : {true, false}) {
            QJsonObject o = full;
            if (remove)
                o.remove(key);
            else
                o[key] = QJsonValue::Null;
            // Removing or nulling an optional key gives an order whose snapshot lacks that key and
            // has 25 keys, while doing so to any other key makes the read fail.
            if (optional.contains(key)) {
                const QJsonObject read = Order::fromJson(o).toJson();
                EXPECT_FALSE(read.contains(key)) << qPrintable(key);
                EXPECT_EQ(read.size(), 25) << qPrintable(key);
            } else {
                EXPECT_THROW(Order::fromJson(o), JsonError) << qPrintable(key);
            }
        }
    }
    // Unknown keys, and keys that differ only in case such as Id, are ignored.
    QJsonObject extra = full;
    extra["unknown"] = QJsonObject{{"x", 1}};
    extra["Id"] = 5;
    EXPECT_EQ(Order::fromJson(extra), Order::fromJson(full));
}

TEST(Order, StateMustBeAStoredName)
{
    // The state must be one of the exact raw names; case variants, unknown words, empty text and a
    // leading space all fail.
    for (const char* state : {"Draft", "COMPLETED", "done", "", " ready"}) {
        QJsonObject o = snapshot(everythingSet());
        o["state"] = QString::fromUtf8(state);
        EXPECT_THROW(Order::fromJson(o), JsonError) << state;
    }
}

TEST(Order, NestedRecordsFailTheOrder)
{
    const QJsonObject full = snapshot(everythingSet());
    auto with = [&](const char* key, const QJsonValue& v) {
        QJsonObject o = full;
        o[QLatin1String(key)] = v;
        return o;
    };
    // Each key of a photo is required: null, absent (Undefined marks a removal) or a value of the
    // wrong type fails the whole order, not just that photo.
    QJsonObject photo0 = full["photos"].toArray()[0].toObject();
    for (const QString& key : photo0.keys()) {
        for (const QJsonValue& v : {QJsonValue(QJsonValue::Null), QJsonValue(QJsonValue::Undefined),
                                    photo0[key].isString() ? QJsonValue(7) : QJsonValue(QStringLiteral("7"))}) {
            QJsonObject p = photo0;
            if (v.isUndefined())
                p.remove(key);
            else
                p[key] = v;
            QJsonArray photos = full["photos"].toArray();
            photos[0] = p;
            EXPECT_THROW(Order::fromJson(with("photos", photos)), JsonError) << qPrintable(key);
        }
    }
    // A photo list holding a non-object entry, a null entry or a nested array fails the order.
    const QJsonValue badPhotoLists[] = {QJsonArray{photo0, 5}, QJsonArray{QJsonValue::Null},
                                        QJsonArray{QJsonArray{}}};
    for (const QJsonValue& v : badPhotoLists)
        EXPECT_THROW(Order::fromJson(with("photos", v)), JsonError);

    QJsonObject paper = full["paper"].toObject();
    // Paper is read strictly, so dropping its borderless key fails the order.
    paper.remove("borderless");
    EXPECT_THROW(Order::fromJson(with("paper", paper)), JsonError);
    QJsonObject presetObj = full["preset"].toObject();
    // The nested preset is read strictly for types, so a quoted quality fails, and for its
    // required keys, such as height.
    presetObj["quality"] = QStringLiteral("2");
    EXPECT_THROW(Order::fromJson(with("preset", presetObj)), JsonError);
    presetObj = full["preset"].toObject();
    presetObj.remove("height");
    EXPECT_THROW(Order::fromJson(with("preset", presetObj)), JsonError);
}

TEST(Order, PhotoDetailsReadAsStored)
{
    const QJsonObject full = snapshot(everythingSet());
    QJsonArray photos = full["photos"].toArray();
    QJsonObject p = photos[0].toObject();
    const QUuid id = everythingSet().photos[0].id;
    // Ids are accepted in lower case. Copies, the order id and the roll width are not
    // range-checked, so -3, an empty id and 0 read back as given.
    p["id"] = id.toString(QUuid::WithoutBraces).toLower();
    p["copies"] = -3;
    // Adjustments are read key by key: the mistyped zoom falls back to 1.0 while y keeps the value
    // 2.
    p["adjustments"] = QJsonObject{{"zoom", "x"}, {"y", 2}};
    photos[0] = p;
    QJsonObject o = full;
    o["photos"] = photos;
    o["id"] = QString();
    o["rollWidth"] = 0;
    const Order read = Order::fromJson(o);
    EXPECT_EQ(read.photos[0].id, id);
    EXPECT_EQ(read.photos[0].copies, -3);
    EXPECT_EQ(read.photos[0].adjustments.y, 2);
    EXPECT_EQ(read.photos[0].adjustments.zoom, 1.0);
    EXPECT_TRUE(read.id.isEmpty());
    EXPECT_EQ(read.rollWidth, 0);

    // Braced UUID text is refused even though it names the same id.
    p["id"] = "{" + id.toString(QUuid::WithoutBraces) + "}";
    photos[0] = p;
    o["photos"] = photos;
    EXPECT_THROW(Order::fromJson(o), JsonError);
}

TEST(Order, EqualityIsFieldByField)
{
    const Order base = everythingSet();
    // Each change touches one field, including one inside the optional paper, one nested in a
    // photo's adjustments, and the order of the photos; every one of them must break equality.
    const std::function<void(Order&)> changes[] = {
        [](Order& o) { o.created = o.created.addMSecs(1); },
        [](Order& o) { o.approvedAt.reset(); },
        [](Order& o) { o.state = OrderState::failed; },
        [](Order& o) { o.preset.initial.level = 1; },
        [](Order& o) { o.paper->marginB = 0; },
        [](Order& o) { o.photos[1].adjustments.fit = true; },
        [](Order& o) { o.photos.swapItemsAt(0, 1); },
        [](Order& o) { o.manualPrice = 99.91; },
        [](Order& o) { o.jobID = 4712; },
        [](Order& o) { o.message += u' '; },
        [](Order& o) { o.reprintOf.reset(); },
    };
    for (size_t i = 0; i < std::size(changes); ++i) {
        Order o = base;
        changes[i](o);
        EXPECT_NE(o, base) << "change " << i;
    }
    Order same = base;
    // Equality compares moments, not time zones, so a local-time copy of created still compares
    // equal.
    same.created = same.created.toLocalTime(); // the same moment
    EXPECT_EQ(same, base);
}

TEST(Order, DatesAreSecondsSince1970)
{
    // A hand-written snapshot in which the nested preset has only its four required keys and jobID
    // is null, which reads as none.
    const QJsonObject o = obj(R"({"id": "0000000005", "created": 0.5, "deliveryDate": -86400.25,
        "state": "ready", "customer": "", "company": "", "phone": "", "comment": "",
        "preset": {"id": 1, "name": "P", "width": 102, "height": 152}, "rollWidth": 152,
        "photos": [], "discount": 0, "sale": 0, "cost": 0, "priced": false, "paid": false,
        "queuePos": 0, "printer": "", "message": "", "printedSheets": 0, "jobID": null})");
    const Order read = Order::fromJson(o);
    // 0.5 seconds reads as 500 ms and -86400.25 as -86400250 ms, so both fractions and dates
    // before 1970 come through.
    EXPECT_EQ(read.created.toMSecsSinceEpoch(), 500);
    EXPECT_EQ(read.deliveryDate->toMSecsSinceEpoch(), -86400250);
    EXPECT_FALSE(read.jobID);
    QJsonObject textDate = o;
    textDate["created"] = QStringLiteral("2024-01-01T00:00:00Z");
    // Dates must be numbers: ISO text is refused, and 1e300 fails as well.
    EXPECT_THROW(Order::fromJson(textDate), JsonError);
    textDate["created"] = 1e300;
    EXPECT_THROW(Order::fromJson(textDate), JsonError);
}

} // namespace
