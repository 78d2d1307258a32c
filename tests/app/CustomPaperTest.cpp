// Hand-made paper sizes: names, labels, margins, replacing, and the accepted range.
#include "app/CustomPaper.h"

#include <gtest/gtest.h>

namespace {

TEST(CustomPaperTest, MakesNameLabelSidesAndMargins)
{
    struct Case {
        QString name;
        double w, h;
        bool borderless;
        QString key, label;
        double width, height, margin;
    };
    // Width and height are stored shorter side first, and the key always uses that order. The
    // label keeps the order as typed. Whole values print bare and others with one decimal and a
    // comma, so 127.04 gives "127,0". Names are trimmed, and a blank name falls back to the size.
    // Margins are 3, or 0 when borderless.
    const Case cases[] = {
        {"", 180, 130, false, "Custom.130x180mm", "180x130", 130, 180, 3},
        {"   ", 130, 180, false, "Custom.130x180mm", "130x180", 130, 180, 3},
        {" \t13x18 ", 130, 180, true, "Custom.130x180mm", "13x18", 130, 180, 0},
        {"Kartpostal", 127, 177.8, false, "Custom.127x177,8mm", "Kartpostal", 127, 177.8, 3},
        {"", 127.04, 180, false, "Custom.127,0x180mm", "127,0x180", 127.04, 180, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.toStdString() + " " + c.label.toStdString());
        const PaperSize p = CustomPaper::make(c.name, c.w, c.h, c.borderless);
        EXPECT_EQ(p.name, c.key);
        EXPECT_EQ(p.label, c.label);
        EXPECT_EQ(p.width, c.width);
        EXPECT_EQ(p.height, c.height);
        for (double m : {p.marginL, p.marginT, p.marginR, p.marginB})
            EXPECT_EQ(m, c.margin);
        EXPECT_EQ(p.borderless, c.borderless);
        EXPECT_TRUE(p.custom);
    }
}

TEST(CustomPaperTest, SameNameReplacedAndMovedLast)
{
    QList<PaperSize> papers;
    // The added list is rebuilt each time. 127.03 and 127.04 share the key "Custom.127,0x180mm",
    // so the later one replaces the earlier and moves last. The 130x180 borderless entry replaces
    // the first paper and moves behind "Custom.127x180mm".
    papers = CustomPaper::added(papers, CustomPaper::make("", 180, 130, false));
    papers = CustomPaper::added(papers, CustomPaper::make("A4", 210, 297, false));
    papers = CustomPaper::added(papers, CustomPaper::make("", 127.03, 180, false));
    papers = CustomPaper::added(papers, CustomPaper::make("", 127, 180, false));
    papers = CustomPaper::added(papers, CustomPaper::make("13x18 kenarsız", 130, 180, true));
    papers = CustomPaper::added(papers, CustomPaper::make("", 127.04, 180, false));
    QStringList names;
    for (const PaperSize& p : papers)
        names << p.name;
    EXPECT_EQ(names, (QStringList{"Custom.210x297mm", "Custom.127x180mm", "Custom.130x180mm", "Custom.127,0x180mm"}));
    EXPECT_EQ(papers[2].label, "13x18 kenarsız");
    EXPECT_TRUE(papers[2].borderless);
    EXPECT_EQ(papers[3].width, 127.04);
}

TEST(CustomPaperTest, AcceptsTheRangeAsTyped)
{
    struct Case {
        double w, h;
        bool ok;
    };
    // The range applies to the values as typed, not sorted. The width must be 50 to 330 and the
    // height 50 to 1000, so 200x400 passes while 400x200 fails.
    const Case cases[] = {
        {50, 1000, true},  {330, 50, true},   {102, 152, true}, {49.9, 152, false}, {102, 49.9, false},
        {330.5, 152, false}, {102, 1000.5, false}, {400, 200, false}, {200, 400, true}, {0, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CustomPaper::acceptable(c.w, c.h), c.ok) << c.w << " x " << c.h;
}

} // namespace
