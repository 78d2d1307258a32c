/*
 * Tests SliderRow, which ties a QSlider and a value label to a bound double. Each slider step
 * writes the value and relabels it. A double click on the caption, the value text, the slider or
 * the gap between them writes resetValue. refresh pulls a value changed elsewhere back into the
 * slider. resetValue is 0 when the range holds zero, and otherwise the bound nearest zero.
 * valueColor is T::sub for exactly 0 and T::accent for anything else.
 */
#include "ui/controls/SliderRow.h"

#include "ui/controls/T.h"

#include <QLabel>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Formats a fraction as a whole percent, 0.3 giving "30%". qRound absorbs grid values such as
// 30.000000000000004.
QString percent(double v) { return QString::number(qRound(v * 100)) + QStringLiteral("%"); }

TEST(SliderRow, ResetHoldsZeroWithinTheRange)
{
    // A range above zero resets to its lower bound, and a range below zero resets to its upper
    // bound.
    const struct { double lower, upper, reset; } cases[] = {
        {5, 10, 5}, {-10, -5, -5}, {-5, 5, 0}, {0, 1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SliderRow::resetValue(c.lower, c.upper), c.reset) << c.lower << " " << c.upper;
    EXPECT_EQ(SliderRow::valueColor(0), T::sub);
    EXPECT_EQ(SliderRow::valueColor(0.0001), T::accent);
}

TEST(SliderRow, DragWritesEveryStepAndDoubleClickResets)
{
    double value = 0.3;
    // The range -1..1 with step 0.1 makes 21 slider positions, so value 0 sits at position 10 and
    // 0.5 sits at position 15.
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
    EXPECT_EQ(row.slider()->value(), 10);

    // The expectation below is exact equality, which adding and then subtracting 0.1 three times
    // in doubles would not guarantee.
    for (int i = 0; i < 3; ++i)
        row.slider()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    for (int i = 0; i < 3; ++i)
        row.slider()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(value, 0); // back on the grid, exactly

    value = 0.5; // changed elsewhere
    row.refresh();
    EXPECT_EQ(row.slider()->value(), 15);
}

TEST(SliderRow, DoubleClickAnywhereOnTheRowResets)
{
    double value = 7;
    // The range 5..10 holds no zero, so the reset value is 5, slider position 0.
    SliderRow row(QStringLiteral("Keskinlik"), Binding<double>::of(value), 5, 10, 1,
                  [](double v) { return QString::number(v); });
    row.resize(320, row.sizeHint().height());
    row.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&row));
    QLabel* caption = nullptr;
    for (QLabel* l : row.findChildren<QLabel*>())
        if (l->text() == QStringLiteral("Keskinlik"))
            caption = l;
    ASSERT_NE(caption, nullptr);
    // A point midway between the caption and the value label. The childAt check proves a click
    // there lands on the row itself, not on a child.
    const QPoint gap((caption->geometry().right() + row.valueLabel()->geometry().left()) / 2,
                     caption->geometry().center().y());
    ASSERT_EQ(row.childAt(gap), nullptr);

    const struct {
        const char* part;
        QWidget* widget;
        QPoint at;
    } spots[] = {
        {"title", caption, caption->rect().center()},
        {"value text", row.valueLabel(), row.valueLabel()->rect().center()},
        {"slider", row.slider(), row.slider()->rect().center()},
        {"space between", &row, gap},
    };
    for (const auto& spot : spots) {
        // The value starts from 7 on every pass, so each double click has to carry out the whole
        // reset by itself.
        value = 7;
        row.refresh();
        QTest::mouseDClick(spot.widget, Qt::LeftButton, {}, spot.at);
        EXPECT_EQ(value, 5) << spot.part;
        EXPECT_EQ(row.valueLabel()->text(), QStringLiteral("5")) << spot.part;
        EXPECT_EQ(row.slider()->value(), 0) << spot.part;
    }

    // One click on the slider still moves it.
    QTest::mouseClick(row.slider(), Qt::LeftButton, {}, QPoint(row.slider()->width() - 2, row.slider()->height() / 2));
    EXPECT_GT(value, 5);
}

} // namespace
