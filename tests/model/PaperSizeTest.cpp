/*
 * Tests PaperSize, a named sheet size with four margins and borderless and custom flags, and
 * InkLevel, a named ink with a level and a colour. Both write every key and read strictly, so a
 * missing, null or mistyped key throws JsonError. Json::list fails the whole list if any entry
 * fails. Unknown keys are ignored, and non-finite lengths are refused on write.
 */
#include "model/InkLevel.h"
#include "model/Json.h"
#include "model/PaperSize.h"

#include <gtest/gtest.h>

namespace {

// The four-argument form leaves the margins at zero and both flags off, as
// DefaultsAndAllKeysWritten checks.
PaperSize a4() { return PaperSize{"A4", "A4", 210, 297}; }

TEST(PaperSize, SizeText)
{
    PaperSize p{"4x6", "4 x 6", 101.6, 152.4};
    p.borderless = true;
    // sizeText uses a decimal comma, drops a zero fraction, and appends kenarsız only when
    // borderless is set.
    EXPECT_EQ(p.sizeText(), QStringLiteral("101,6 × 152,4 mm · kenarsız"));
    EXPECT_EQ(a4().sizeText(), QStringLiteral("210 × 297 mm"));
}

TEST(PaperSize, DefaultsAndAllKeysWritten)
{
    const PaperSize p = a4();
    EXPECT_EQ(p.marginL + p.marginT + p.marginR + p.marginB, 0);
    EXPECT_FALSE(p.borderless);
    EXPECT_FALSE(p.custom);
    EXPECT_EQ(p.toJson().keys().size(), 10);
}

TEST(PaperSize, RoundTripKeepsEveryField)
{
    // Every field is set away from its default, so a key dropped on either write or read would
    // show as a difference.
    const PaperSize p{"Custom.Kartpostal", "Kartpostal ğüşİ", 100.25, 148, 3.4, 0.1, 2, 5.5, true, true};
    EXPECT_EQ(PaperSize::fromJson(Json::parseObject(Json::compact(p.toJson()))), p);
}

TEST(PaperSize, EqualityTakesEveryFieldIdentityTakesName)
{
    PaperSize other = a4();
    other.marginL = 0.01;
    EXPECT_NE(other, a4());
    // id() stays the same when a margin changes, while equality sees the change.
    EXPECT_EQ(other.id(), a4().id());
}

TEST(PaperSize, StrictReadFailsOnAnyMissingOrMistypedKey)
{
    const QJsonObject good = a4().toJson();
    for (const QString& key : good.keys()) {
        QJsonObject missing = good;
        missing.remove(key);
        EXPECT_THROW(PaperSize::fromJson(missing), JsonError) << qPrintable(key);
        QJsonObject nulled = good;
        nulled[key] = QJsonValue::Null;
        EXPECT_THROW(PaperSize::fromJson(nulled), JsonError) << qPrintable(key);
        QJsonObject mistyped = good;
        mistyped[key] = good[key].isString() ? QJsonValue(1) : QJsonValue(QStringLiteral("x"));
        EXPECT_THROW(PaperSize::fromJson(mistyped), JsonError) << qPrintable(key);
    }
    QJsonObject extra = good;
    extra[QStringLiteral("unknown")] = 5;
    EXPECT_EQ(PaperSize::fromJson(extra), a4());
}

TEST(PaperSize, ListFailsAsAWhole)
{
    // One bad entry makes the whole list throw; after it is removed the list reads, and a
    // non-object entry makes it throw again.
    QJsonArray list{a4().toJson(), QJsonObject{{"name", "B5"}}};
    EXPECT_THROW(Json::list(list, PaperSize::fromJson), JsonError);
    list.removeLast();
    EXPECT_EQ(Json::list(list, PaperSize::fromJson).size(), 1);
    list.append(5);
    EXPECT_THROW(Json::list(list, PaperSize::fromJson), JsonError);
}

TEST(PaperSize, NonFiniteLengthIsNotWritten)
{
    PaperSize p = a4();
    p.width = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW(p.toJson(), JsonError);
}

TEST(InkLevel, RoundTripAndStrictRead)
{
    // A level of -1 must come back unchanged through a round trip.
    const InkLevel unknown{"Yellow", -1, "#888888"};
    EXPECT_EQ(InkLevel::fromJson(Json::parseObject(Json::compact(unknown.toJson()))), unknown);

    const struct { const char* json; } bad[] = {
        {R"({"name":"K","color":"#000000"})"},
        {R"({"name":"K","level":"50","color":"#000000"})"},
        {R"({"name":"K","level":50.5,"color":"#000000"})"},
        {R"({"name":"K","level":1e300,"color":"#000000"})"},
        {R"({"name":5,"level":50,"color":"#000000"})"},
        {R"({"name":"K","level":50,"color":null})"},
    };
    for (const auto& c : bad)
        EXPECT_THROW(InkLevel::fromJson(Json::parseObject(c.json)), JsonError) << c.json;
    // A whole number written as 50.0 is accepted; only fractions, out-of-range values, quoted
    // numbers and missing keys are refused.
    EXPECT_EQ(InkLevel::fromJson(Json::parseObject(R"({"name":"K","level":50.0,"color":"#000000"})")).level, 50);
}

} // namespace
