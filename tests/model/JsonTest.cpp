/*
 * Exercises the Json helpers: three ways of reading an integer key that differ in what counts as
 * missing or mistyped, optional strings, strict UUID text, ISO and epoch dates, refusal to write
 * non-finite numbers, and rejection of any document that is not a single JSON object. Every
 * failure is reported by throwing JsonError.
 */
#include "model/Json.h"

#include <gtest/gtest.h>

namespace {

QJsonObject obj(const char* json) { return Json::parseObject(json); }

TEST(Json, ReadingStylesOnOneKey)
{
    // value of "k" → strict, tolerant (fallback 7), lenient (fallback 7)
    const struct { const char* json; bool strictOk; qint64 strict; bool tolerantOk; qint64 tolerant; qint64 lenient; } cases[] = {
        {R"({"k":3})", true, 3, true, 3, 3},
        {R"({})", false, 0, true, 7, 7},
        {R"({"k":null})", false, 0, true, 7, 7},
        {R"({"k":"3"})", false, 0, false, 0, 7},
        {R"({"k":1.5})", false, 0, false, 0, 7},
        {R"({"k":1e300})", false, 0, false, 0, 7},
        {R"({"k":-9223372036854775808})", true, INT64_MIN, true, INT64_MIN, INT64_MIN},
        {R"({"k":true})", false, 0, false, 0, 7},
    };
    // integer throws unless the key holds a whole number. integerOr also takes an absent or null
    // key and returns the fallback. lenientInteger never throws and falls back on anything it
    // cannot read as a whole number, such as the string "3", 1.5 or true.
    for (const auto& c : cases) {
        const QJsonObject o = obj(c.json);
        if (c.strictOk)
            EXPECT_EQ(Json::integer(o, "k"), c.strict) << c.json;
        else
            EXPECT_THROW(Json::integer(o, "k"), JsonError) << c.json;
        if (c.tolerantOk)
            EXPECT_EQ(Json::integerOr(o, "k", 7), c.tolerant) << c.json;
        else
            EXPECT_THROW(Json::integerOr(o, "k", 7), JsonError) << c.json;
        EXPECT_EQ(Json::lenientInteger(o, "k", 7), c.lenient) << c.json;
    }
}

TEST(Json, OptionalKeys)
{
    EXPECT_FALSE(Json::optString(obj(R"({})"), "k"));
    EXPECT_FALSE(Json::optString(obj(R"({"k":null})"), "k"));
    EXPECT_EQ(*Json::optString(obj(R"({"k":"ş"})"), "k"), QStringLiteral("ş"));
    EXPECT_THROW(Json::optString(obj(R"({"k":1})"), "k"), JsonError);
}

TEST(Json, Uuids)
{
    const char* good[] = {"0F8FAD5B-D9CB-469F-A165-70867728950E", "0f8fad5b-d9cb-469f-a165-70867728950e"};
    for (const char* t : good)
        EXPECT_TRUE(Json::parseUuid(QString::fromLatin1(t))) << t;
    // Braces, a short last group, missing hyphens, a non-hex letter and the empty string are all
    // refused, while upper and lower case hex are both accepted.
    const char* bad[] = {"{0F8FAD5B-D9CB-469F-A165-70867728950E}", "0F8FAD5B-D9CB-469F-A165-70867728950", "0F8FAD5BD9CB469FA16570867728950E",
                         "0F8FAD5B-D9CB-469F-A165-70867728950G", ""};
    for (const char* t : bad)
        EXPECT_FALSE(Json::parseUuid(QString::fromLatin1(t))) << t;
    const QUuid id = *Json::parseUuid(QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e"));
    // uuidText writes upper case without braces, whatever case was parsed.
    EXPECT_EQ(Json::uuidText(id), QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950E"));
}

TEST(Json, Dates)
{
    const QDateTime d = QDateTime::fromMSecsSinceEpoch(1741165620123, Qt::UTC);
    EXPECT_EQ(Json::isoText(d), QStringLiteral("2025-03-05T09:07:00Z"));
    // isoText drops milliseconds, so reading its text back gives a moment 123 ms earlier, while
    // the epoch form keeps them.
    EXPECT_EQ(Json::isoDate(QJsonObject{{"d", Json::isoText(d)}}, "d"), d.addMSecs(-123));
    EXPECT_EQ(Json::epochDate(QJsonObject{{"d", Json::epochValue(d)}}, "d"), d);
    EXPECT_THROW(Json::isoDate(obj(R"({"d":"dün"})"), "d"), JsonError);
    // Where isoDate throws, lenientIsoDate returns an empty optional.
    EXPECT_FALSE(Json::lenientIsoDate(obj(R"({"d":"dün"})"), "d"));
}

TEST(Json, NonFiniteNumbersAreNeverWritten)
{
    EXPECT_THROW(Json::number(std::numeric_limits<double>::infinity()), JsonError);
    EXPECT_THROW(Json::number(std::numeric_limits<double>::quiet_NaN()), JsonError);
    EXPECT_EQ(Json::number(2.5).toDouble(), 2.5);
}

TEST(Json, BrokenDocuments)
{
    EXPECT_THROW(Json::parseObject("{\"a\":"), JsonError);
    // A valid array is still refused because parseObject needs an object at the top level.
    EXPECT_THROW(Json::parseObject("[1,2]"), JsonError);
    EXPECT_THROW(Json::parseObject(""), JsonError);
}

} // namespace
