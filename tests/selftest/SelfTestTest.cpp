// The runner's own pieces: the presets-file check, the summary line, the test
// picture with its colour mean, and the URL-safe base64 of signatures.

#include "selftest/SelfTest.h"

#include "model/Json.h"
#include "model/Preset.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <utility>

namespace {

// Builds a compact JSON array of count presets with ids 1..count, names P1..Pcount and the sizes
// 102 and 152.
QByteArray presetList(int count)
{
    QJsonArray list;
    for (int i = 1; i <= count; ++i)
        list.append(Preset{i, QStringLiteral("P%1").arg(i), 102, 152}.toJson());
    return Json::compact(list);
}

// The line the presets check printed and whether it counted a failure.
std::pair<QString, bool> presetsLine(const QString& path)
{
    // The failure counter belongs to the whole runner, so only the difference across this call
    // says whether the check counted one. A call that counted two would read as not failed.
    const int before = SelfTest::failures();
    // CaptureStdout is a gtest internal that collects what presetsCheck prints, so the exact line
    // can be compared.
    testing::internal::CaptureStdout();
    SelfTest::presetsCheck(path);
    const QString out = QString::fromStdString(testing::internal::GetCapturedStdout());
    return {out, SelfTest::failures() == before + 1};
}

TEST(SelfTest, PresetsFileCheck)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QByteArray bad = presetList(2);
    // Dropping the second preset's name key and its comma leaves valid JSON whose second object
    // lacks a name.
    bad.replace("\"name\":\"P2\",", "");

    struct Case {
        const char* what;
        std::optional<QByteArray> content; // none: no file at the path
        QString line;
    };
    // Only a list of exactly 26 presets passes. Twenty-five valid presets fail with their count,
    // and every file that cannot be read as a preset list fails with 0. A missing file passes with
    // 0.
    const QList<Case> cases{
        {"no file (the --self-test argument itself)", std::nullopt, QStringLiteral("PASS: presets.json okunur (0 preset)")},
        {"the shop's 26 presets", presetList(26), QStringLiteral("PASS: presets.json okunur (26 preset)")},
        {"one preset short", presetList(25), QStringLiteral("FAIL: presets.json okunur (25 preset)")},
        {"cut-off JSON", presetList(26).left(300), QStringLiteral("FAIL: presets.json okunur (0 preset)")},
        {"a preset without its name", bad, QStringLiteral("FAIL: presets.json okunur (0 preset)")},
        {"an object instead of a list", QByteArray("{\"presets\":[]}"),
         QStringLiteral("FAIL: presets.json okunur (0 preset)")},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case gets its own numbered file, so the no-file case's path never exists and no
        // case sees an earlier case's content.
        const QString path = dir.filePath(QStringLiteral("presets-%1.json").arg(++n));
        if (c.content) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(*c.content);
        }
        const auto [line, failed] = presetsLine(path);
        // The check prints exactly one line, ending in a newline.
        EXPECT_EQ(line, c.line + QLatin1Char('\n')) << c.what;
        // A failure is counted exactly when the printed line begins with FAIL.
        EXPECT_EQ(failed, c.line.startsWith(QStringLiteral("FAIL"))) << c.what;
    }
}

TEST(SelfTest, SummaryLine)
{
    EXPECT_EQ(SelfTest::summary(0), QStringLiteral("Tüm öz testler geçti. Fiziksel baskı gönderilmedi."));
    EXPECT_EQ(SelfTest::summary(1), QStringLiteral("1 test BAŞARISIZ."));
    EXPECT_EQ(SelfTest::summary(3), QStringLiteral("3 test BAŞARISIZ."));
}

TEST(SelfTest, UrlSafeBase64WithoutPadding)
{
    // Standard base64 "+/8=" and "+/+/".
    EXPECT_EQ(SelfTest::b64(QByteArray("\xfb\xff", 2)), QStringLiteral("-_8"));
    EXPECT_EQ(SelfTest::b64(QByteArray("\xfb\xff\xbf", 3)), QStringLiteral("-_-_"));
    // An empty input gives an empty string, without padding.
    EXPECT_EQ(SelfTest::b64(QByteArray()), QString());
}

TEST(SelfTest, TestPhotoHasReddishUpperHalf)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Örnek Müşteri.jpg"));
    // The file name has a space and non-ASCII letters, so writing and reading back also go through
    // such paths.
    SelfTest::makeImage(path, 1200, 1800);

    const QImage photo(path);
    ASSERT_EQ(photo.size(), QSize(1200, 1800));
    // 300 dpi is 300 / 0.0254 ≈ 11811 dots per metre; the tolerance of 2 allows for whole-number
    // rounding.
    EXPECT_NEAR(photo.dotsPerMeterX(), 300 / 0.0254, 2);
    // JPEG leaves a few levels of noise; the bands' colours are 0.80/0.30/0.25 and 0.55/0.50/0.45.
    const auto near = [](QColor c, int r, int g, int b) {
        return std::abs(c.red() - r) <= 3 && std::abs(c.green() - g) <= 3 && std::abs(c.blue() - b) <= 3;
    };
    // The band colours times 255 give these levels: 0.80 → 204, 0.30 → 76.5 → 77, 0.25 → 63.75 →
    // 64, and 0.55 → 140, 0.50 → 128, 0.45 → 115. Rows 890 and 910 sit just on either side of the
    // border at 900, half of 1800.
    EXPECT_TRUE(near(photo.pixelColor(600, 450), 204, 77, 64));
    EXPECT_TRUE(near(photo.pixelColor(600, 1350), 140, 128, 115));
    EXPECT_TRUE(near(photo.pixelColor(10, 890), 204, 77, 64));
    EXPECT_TRUE(near(photo.pixelColor(10, 910), 140, 128, 115));

    const SelfTest::Avg mean = SelfTest::avg(photo);
    EXPECT_GT(mean.r, mean.b);
    // The two bands are the same size, so the mean red level is about (204 + 140) / 2 = 172.
    EXPECT_NEAR(mean.r, (204 + 140) / 2, 3);
}

TEST(SelfTest, ColourMean)
{
    QImage solid(300, 200, QImage::Format_RGB32);
    solid.fill(QColor(10, 200, 30));
    EXPECT_EQ(SelfTest::avg(solid), (SelfTest::Avg{10, 200, 30}));
    EXPECT_EQ(SelfTest::avg(solid).l(), 80);

    // The left half (x 0..31) is black and the right half (x 32..63) is white, so each channel's
    // mean is about 127.5, within the tolerance of 2.
    QImage halves(64, 10, QImage::Format_RGB32);
    halves.fill(Qt::black);
    for (int y = 0; y < halves.height(); ++y)
        for (int x = 32; x < 64; ++x)
            halves.setPixelColor(x, y, Qt::white);
    const SelfTest::Avg mean = SelfTest::avg(halves);
    EXPECT_NEAR(mean.r, 127, 2);
    // Each pixel is grey, so all three channel means must come out equal.
    EXPECT_EQ(mean.r, mean.g);
    EXPECT_EQ(mean.g, mean.b);
}

} // namespace
