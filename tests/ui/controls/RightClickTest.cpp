/*
 * Tests two right-click users. RightClick runs its callback on right mouse clicks and keeps both
 * that press and the context menu it would cause away from the widget. YMCDBox steps a bound
 * qint64 by +1 on a left click and by -1 on a right click, kept within ±15. Target counts what
 * still reaches the widget, so each check can show exactly what was swallowed.
 */
#include "ui/controls/RightClick.h"
#include "ui/controls/YMCDBox.h"

#include <QContextMenuEvent>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Records what reaches the widget beneath the filter.
class Target : public QWidget {
public:
    // Number of left-button presses that got through to the widget.
    int leftPresses = 0;
    // Number of context menu events that got through to the widget.
    int contextMenus = 0;

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton)
            ++leftPresses;
    }
    void contextMenuEvent(QContextMenuEvent*) override { ++contextMenus; }
};

TEST(RightClick, RunsOnTheRightButtonOnly)
{
    Target target;
    target.resize(40, 30);
    int fired = 0;
    new RightClick(&target, [&] { ++fired; });
    target.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&target));

    QTest::mouseClick(&target, Qt::LeftButton);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(target.leftPresses, 1);

    // A right click neither reaches contextMenuEvent nor counts as a left press.
    QTest::mouseClick(&target, Qt::RightButton);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(target.contextMenus, 0);
    EXPECT_EQ(target.leftPresses, 1);

    // The middle click runs nothing. The two right clicks add 2 more even though the second
    // arrives as a double click, so fired ends at 3.
    QTest::mouseClick(&target, Qt::MiddleButton);
    QTest::mouseClick(&target, Qt::RightButton);
    QTest::mouseClick(&target, Qt::RightButton); // delivered as a double click
    EXPECT_EQ(fired, 3);
    EXPECT_EQ(target.leftPresses, 1);

    // A keyboard-caused context menu is sent straight to the widget and passes through untouched.
    QContextMenuEvent keyboardMenu(QContextMenuEvent::Keyboard, QPoint(5, 5),
                                   target.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&target, &keyboardMenu);
    EXPECT_EQ(target.contextMenus, 1); // only the mouse's menu is caught
    EXPECT_EQ(fired, 3);
}

TEST(YMCDBox, ClicksStepWithin15)
{
    qint64 value = 0;
    YMCDBox box(QStringLiteral("Y"), yColor, Binding<qint64>::of(value), false);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    // With the last argument false, the 34x22 box is the only control and no minus button is
    // built.
    EXPECT_EQ(box.box()->size(), QSize(34, 22));
    EXPECT_EQ(box.box()->toolTip(), QStringLiteral("Y: sol tık +1 · sağ tık −1"));
    EXPECT_EQ(box.minusButton(), nullptr);

    QTest::mouseClick(box.box(), Qt::LeftButton);
    EXPECT_EQ(value, 1);
    QTest::mouseClick(box.box(), Qt::RightButton);
    QTest::mouseClick(box.box(), Qt::RightButton);
    EXPECT_EQ(value, -1);

    // Stepping outward past ±15 clamps to the limit: from 20, +1 gives 15, and from -20, -1 gives
    // -15. A step back toward the range moves by just one: from 20, -1 gives 19.
    const struct { qint64 from; int delta; qint64 to; } steps[] = {
        {15, 1, 15}, {-15, -1, -15}, {20, 1, 15}, {20, -1, 19}, {-20, -1, -15}, {0, 1, 1},
    };
    for (const auto& s : steps) {
        value = s.from;
        QTest::mouseClick(box.box(), s.delta > 0 ? Qt::LeftButton : Qt::RightButton);
        EXPECT_EQ(value, s.to) << s.from << " " << s.delta;
    }

    // Zero shows as N, and positive values carry a plus sign.
    const struct { qint64 value; const char* text; } texts[] = {
        {0, "N"}, {1, "+1"}, {-1, "-1"}, {15, "+15"}, {-2, "-2"},
    };
    for (const auto& t : texts)
        EXPECT_EQ(YMCDBox::valueText(t.value), QLatin1String(t.text));
}

TEST(YMCDBox, ButtonsDoWhatTheClicksDo)
{
    qint64 value = 14;
    // With true, plus and minus buttons exist. From 14, two plus clicks stop at 15, and minus
    // brings it back to 14.
    YMCDBox box(QStringLiteral("M"), mColor, Binding<qint64>::of(value), true);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    ASSERT_NE(box.plusButton(), nullptr);
    EXPECT_EQ(box.minusButton()->text(), QStringLiteral("\u2212"));
    QTest::mouseClick(box.plusButton(), Qt::LeftButton);
    QTest::mouseClick(box.plusButton(), Qt::LeftButton);
    EXPECT_EQ(value, 15);
    QTest::mouseClick(box.minusButton(), Qt::LeftButton);
    EXPECT_EQ(value, 14);
}

} // namespace
