/*
 * Drives PopMenu through real windows. Choosing an entry hides the menu and emits dismissed at
 * once, and the entry's action runs later, from the event loop, exactly once and only after the
 * menu is hidden. Hiding without a choice emits dismissed and runs nothing. An empty menu still
 * draws a padded background in T::group.
 */
#include "ui/controls/PopMenu.h"

#include "ui/controls/T.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(PopMenu, AChosenEntryRunsOnceAfterTheMenuIsHidden)
{
    QWidget window;
    auto* tile = new QPushButton(QStringLiteral("Printer Control"), &window);
    window.resize(300, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QStringList log;
    PopMenu* menu = nullptr;
    // The pointer is declared before the menu is built so the first action's lambda can check
    // whether the menu is still showing when it runs, and log "run while shown" if it ran too
    // early.
    menu = new PopMenu({{QStringLiteral("Bakım Merkezi"),
                         [&] { log << (menu->isVisible() ? "run while shown" : "run"); }},
                        {QStringLiteral("Refresh Status"), [&] { log << "other"; }}},
                       &window);
    QObject::connect(menu, &PopMenu::dismissed, [&] { log << "dismissed"; });
    menu->popup(tile);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    EXPECT_EQ(menu->entries().size(), 2);
    // The menu opens below the tile: its top is at or under the tile's bottom edge in global
    // coordinates.
    EXPECT_GE(menu->y(), tile->mapToGlobal(QPoint(0, tile->height())).y());

    QTest::mouseClick(menu->entries().at(0), Qt::LeftButton);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(log, QStringList{"dismissed"}); // the action waits for the event loop
    QTRY_COMPARE(log.size(), 2);
    EXPECT_EQ(log, (QStringList{"dismissed", "run"}));
    // Waiting again proves the action is not run a second time.
    QTest::qWait(20);
    EXPECT_EQ(log.size(), 2);
}

TEST(PopMenu, HidingWithoutAChoiceRunsNothing)
{
    int runs = 0;
    PopMenu menu({{QStringLiteral("Hakkında"), [&] { ++runs; }}});
    QSignalSpy dismissed(&menu, &PopMenu::dismissed);
    menu.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    menu.hide(); // what a click outside a popup does
    QTest::qWait(20);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(dismissed.size(), 1);
}

TEST(PopMenu, WithoutItemsOnlyThePaddedBackground)
{
    PopMenu menu({});
    menu.adjustSize();
    EXPECT_GE(menu.width(), 24);
    EXPECT_GE(menu.height(), 24);
    const QImage img = menu.grab().toImage();
    EXPECT_EQ(img.pixelColor(img.width() / 2, img.height() / 2), T::group);
}

} // namespace
