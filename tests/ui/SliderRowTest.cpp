/*
 * Tests SliderRow over a double bound by reference. resetValue picks zero when the range holds it
 * and otherwise the bound nearest zero. The value label formats the value and is coloured accent
 * when the value is non-zero and sub at zero. Slider steps write through to the bound value,
 * double-clicking the label resets it, and refresh() moves the slider to a value changed
 * elsewhere.
 */
#include "ui/SliderRow.h"

#include "ui/T.h"

#include <QLabel>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Formats a fraction as a rounded percentage, so 0.3 becomes "30%".
QString percent(double v) { return QString::number(qRound(v * 100)) + QStringLiteral("%"); }

TEST(SliderRow, ResetHoldsZeroWithinTheRange)
{
    // Ranges holding zero reset to zero. 5 to 10 resets to 5 and -10 to -5 resets to -5, the bound
    // nearest zero in each.
    const struct { double lower, upper, reset; } cases[] = {
        {5, 10, 5}, {-10, -5, -5}, {-5, 5, 0}, {0, 1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SliderRow::resetValue(c.lower, c.upper), c.reset) << c.lower << " " << c.upper;
    EXPECT_EQ(SliderRow::valueColor(0), T::sub);
    // Even a value as small as 0.0001 counts as changed and gets the accent colour.
    EXPECT_EQ(SliderRow::valueColor(0.0001), T::accent);
}

TEST(SliderRow, DragWritesEveryStepAndDoubleClickResets)
{
    double value = 0.3;
    SliderRow row(QStringLiteral("Parlaklık"), Binding<double>::of(value), -1, 1, 0.1, percent);
    row.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&row));
    EXPECT_EQ(row.valueLabel()->text(), QStringLiteral("30%"));
    EXPECT_EQ(row.valueLabel()->toolTip(), QStringLiteral("Çift tık: sıfırla"));
    EXPECT_EQ(row.valueLabel()->palette().color(QPalette::WindowText), T::accent);
    EXPECT_DOUBLE_EQ(value, 0.3); // showing writes nothing

    row.slider()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_NEAR(value, 0.4, 1e-12);
    EXPECT_EQ(row.valueLabel()->text(), QStringLiteral("40%"));

    QTest::mouseDClick(row.valueLabel(), Qt::LeftButton);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(row.valueLabel()->text(), QStringLiteral("0%"));
    EXPECT_EQ(row.valueLabel()->palette().color(QPalette::WindowText), T::sub);
    // The slider position counts steps from the lower bound: (0 − (−1)) / 0.1 gives 10, and later
    // 0.5 gives 15.
    EXPECT_EQ(row.slider()->value(), 10);

    for (int i = 0; i < 3; ++i)
        row.slider()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    for (int i = 0; i < 3; ++i)
        row.slider()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(value, 0); // back on the grid, exactly

    value = 0.5; // changed elsewhere
    row.refresh();
    EXPECT_EQ(row.slider()->value(), 15);
}

TEST(SliderRow, DoubleClickOnTheSliderDoesNotReset)
{
    double value = 7;
    SliderRow row(QStringLiteral("Keskinlik"), Binding<double>::of(value), 5, 10, 1,
                  [](double v) { return QString::number(v); });
    row.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&row));
    // The range 5 to 10 excludes zero, so a double-click on the label resets to 5.
    QTest::mouseDClick(row.valueLabel(), Qt::LeftButton);
    EXPECT_EQ(value, 5);
    value = 7;
    row.refresh();
    // The same double-click, aimed at the slider's centre, must leave the value alone.
    QTest::mouseDClick(row.slider(), Qt::LeftButton, {}, row.slider()->rect().center());
    EXPECT_NE(value, 5);
}

} // namespace
