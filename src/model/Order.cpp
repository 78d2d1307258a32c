/*
 * Writes an Order as its archive JSON object, reads it back strictly, hashes every field, and
 * derives the sheet count, display name and search text. toJson writes every required key and adds
 * an optional one only when it is set. fromJson reads the same keys, turning an absent or null
 * optional key into none, and throws JsonError on a missing or mistyped required key or an unknown
 * state. qHash folds the fields in declaration order, with optionals and the photo list going
 * through the RecordHash helpers.
 */
#include "model/Order.h"

#include "model/Json.h"
#include "model/RecordHash.h"

#include <QStringList>
#include <limits>

namespace {

// Uses the same test for presence as the Json readers: a key holding null counts as absent.
bool has(const QJsonObject& o, const char* key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return !v.isUndefined() && !v.isNull();
}

template <typename T, typename F>
void putOptional(QJsonObject& o, const char* key, const std::optional<T>& v, F encode)
{
    if (v)
        o.insert(QLatin1String(key), encode(*v));
}

// The state must be one of OrderState's raw values; unknown text fails the whole order instead of
// falling back to some state.
OrderState readState(const QJsonObject& o)
{
    const QString raw = Json::string(o, "state");
    const auto state = OrderState::fromRawValue(raw);
    if (!state)
        throw JsonError(QStringLiteral("JSON okunamadı: \"state\" bilinmeyen durum \"%1\"").arg(raw));
    return *state;
}

} // namespace

qint64 Order::totalSheets() const
{
    // Saturates instead of wrapping: a damaged snapshot must not turn the
    // sheet count negative.
    qint64 total = 0;
    // Only positive copies are added, and the overflow check stops the sum, e.g. copies of
    // INT64_MAX and then 1 give INT64_MAX instead of a negative total.
    for (const PhotoItem& p : photos)
        if (p.copies > 0 && __builtin_add_overflow(total, p.copies, &total))
            return std::numeric_limits<qint64>::max();
    return total;
}

QString Order::displayName() const
{
    // Only the first photo's name can stand in when customer and company are both empty.
    return displayName(customer, company,
                       photos.isEmpty() ? std::nullopt : std::optional(photos.first().originalName), id);
}

QString Order::displayName(const QString& customer, const QString& company,
                           const std::optional<QString>& firstPhotoName, const QString& id)
{
    QStringList names;
    if (!customer.isEmpty())
        names << customer;
    if (!company.isEmpty())
        names << company;
    // Customer "A" with company "B" gives "A · B", and "A" with an empty company gives "A". When
    // both are empty the photo name, then the id, is used.
    if (!names.isEmpty())
        return names.join(QStringLiteral(" · "));
    if (firstPhotoName)
        return *firstPhotoName;
    return id;
}

QString Order::searchWords() const
{
    // Empty fields still add a word, so the result can hold runs of spaces.
    QStringList words{id, customer, company, phone, comment, preset.name};
    for (const PhotoItem& p : photos)
        words << p.originalName;
    return words.join(u' ');
}

QJsonObject Order::toJson() const
{
    // Every non-optional field is written even when empty, because fromJson requires each of them;
    // a non-finite price or position makes Json::number throw and stops the whole write.
    QJsonObject o{
        {QStringLiteral("id"), id},
        {QStringLiteral("created"), Json::epochValue(created)},
        {QStringLiteral("state"), state.rawValue()},
        {QStringLiteral("customer"), customer},
        {QStringLiteral("company"), company},
        {QStringLiteral("phone"), phone},
        {QStringLiteral("comment"), comment},
        {QStringLiteral("preset"), preset.toJson()},
        {QStringLiteral("rollWidth"), Json::number(rollWidth)},
        {QStringLiteral("photos"), Json::array(photos, [](const PhotoItem& p) { return p.toJson(); })},
        {QStringLiteral("discount"), Json::number(discount)},
        {QStringLiteral("sale"), Json::number(sale)},
        {QStringLiteral("cost"), Json::number(cost)},
        {QStringLiteral("priced"), priced},
        {QStringLiteral("paid"), paid},
        {QStringLiteral("queuePos"), Json::number(queuePos)},
        {QStringLiteral("printer"), printer},
        {QStringLiteral("message"), message},
        {QStringLiteral("printedSheets"), printedSheets},
    };
    // Optional fields are left out when empty, and fromJson reads an absent key as none.
    putOptional(o, "approvedAt", approvedAt, Json::epochValue);
    putOptional(o, "completedAt", completedAt, Json::epochValue);
    putOptional(o, "deliveryDate", deliveryDate, Json::epochValue);
    putOptional(o, "paper", paper, [](const PaperSize& p) { return p.toJson(); });
    putOptional(o, "manualPrice", manualPrice, [](double v) { return Json::number(v); });
    // jobID is written as an integer value, which optInteger reads back whole.
    putOptional(o, "jobID", jobID, [](qint64 v) { return QJsonValue(v); });
    putOptional(o, "reprintOf", reprintOf, [](const QString& v) { return QJsonValue(v); });
    return o;
}

Order Order::fromJson(const QJsonObject& o)
{
    Order r;
    r.id = Json::string(o, "id");
    // created is required, while the other three dates may be absent.
    r.created = Json::epochDate(o, "created");
    r.approvedAt = Json::optEpochDate(o, "approvedAt");
    r.completedAt = Json::optEpochDate(o, "completedAt");
    r.deliveryDate = Json::optEpochDate(o, "deliveryDate");
    r.state = readState(o);
    r.customer = Json::string(o, "customer");
    r.company = Json::string(o, "company");
    r.phone = Json::string(o, "phone");
    r.comment = Json::string(o, "comment");
    r.preset = Preset::fromJson(Json::object(o, "preset"));
    r.rollWidth = Json::number(o, "rollWidth");
    // Checked with has because Json::object throws on a missing key; a present value that is not
    // an object still throws.
    if (has(o, "paper"))
        r.paper = PaperSize::fromJson(Json::object(o, "paper"));
    // One photo that fails to read fails the whole order.
    r.photos = Json::list(Json::array(o, "photos"), PhotoItem::fromJson);
    r.manualPrice = Json::optNumber(o, "manualPrice");
    r.discount = Json::number(o, "discount");
    r.sale = Json::number(o, "sale");
    r.cost = Json::number(o, "cost");
    r.priced = Json::boolean(o, "priced");
    r.paid = Json::boolean(o, "paid");
    r.queuePos = Json::number(o, "queuePos");
    r.jobID = Json::optInteger(o, "jobID");
    r.printer = Json::string(o, "printer");
    r.message = Json::string(o, "message");
    r.printedSheets = Json::integer(o, "printedSheets");
    r.reprintOf = Json::optString(o, "reprintOf");
    return r;
}

size_t qHash(const Order& o, size_t seed)
{
    // Covers every member that operator== compares, so equal orders hash equally.
    seed = qHashMulti(seed, o.id, o.created);
    seed = hashOptional(o.approvedAt, seed);
    seed = hashOptional(o.completedAt, seed);
    seed = hashOptional(o.deliveryDate, seed);
    seed = qHashMulti(seed, o.state, o.customer, o.company, o.phone, o.comment, o.preset,
                      o.rollWidth);
    seed = hashOptional(o.paper, seed);
    seed = hashList(o.photos, seed);
    seed = hashOptional(o.manualPrice, seed);
    seed = qHashMulti(seed, o.discount, o.sale, o.cost, o.priced, o.paid, o.queuePos);
    seed = hashOptional(o.jobID, seed);
    seed = qHashMulti(seed, o.printer, o.message, o.printedSheets);
    return hashOptional(o.reprintOf, seed);
}
