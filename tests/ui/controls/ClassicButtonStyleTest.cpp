/*
 * Checks the pixels and sizes of buttons that ClassicButtonStyle builds. Each test puts one 120×30
 * button in a themed window, captures it as drawn over the window's background, and samples
 * logical pixels scaled by the image's device pixel ratio. Colours are compared channel by channel
 * within a tolerance. Translucent looks are predicted by blending a theme colour over T::bg with
 * over(). States are set through setDown, setEnabled, setSelected and apply, and the button is
 * captured again after each change.
 */
#include "ui/controls/ClassicButtonStyle.h"

#include "ui/controls/T.h"
#include "ui/controls/Theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Each channel within `tolerance` of the expected colour.
::testing::AssertionResult near(const QColor& got, const QColor& want, int tolerance = 4)
{
    // Alpha is not compared, so a translucent result only passes through its blended RGB.
    if (std::abs(got.red() - want.red()) <= tolerance &&
        std::abs(got.green() - want.green()) <= tolerance &&
        std::abs(got.blue() - want.blue()) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << got.name().toStdString() << " is not near "
                                         << want.name().toStdString();
}

QColor over(const QColor& top, double alpha, const QColor& bottom)
{
    // Straight alpha blending with an opaque result: with alpha 0.8 each channel is 0.8 of top
    // plus 0.2 of bottom.
    return QColor::fromRgbF(top.redF() * alpha + bottom.redF() * (1 - alpha),
                            top.greenF() * alpha + bottom.greenF() * (1 - alpha),
                            top.blueF() * alpha + bottom.blueF() * (1 - alpha));
}

class ClassicButton : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The theme is applied before the button is made, so the button is created under the
        // themed application.
        Theme::apply(*qApp);
        auto* row = new QHBoxLayout(&window);
        button = ClassicButtonStyle::button(QStringLiteral("Kaydet"));
        // A fixed size keeps the sampled rows 2, 14 and 26 at the same places inside the 30-pixel
        // height.
        button->setFixedSize(120, 30);
        row->addWidget(button);
        window.show();
        // Grabbing before the window is exposed could capture an unpainted widget, so the setup
        // stops the test here if exposure never happens.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // The button as drawn on the window's background.
    QImage shot() { return window.grab(button->geometry()).toImage(); }
    QColor at(const QImage& img, int x, int y)
    {
        // Coordinates are logical, so on a 2× screen logical pixel (10, 2) is read at image pixel
        // (20, 4).
        const qreal dpr = img.devicePixelRatio();
        return img.pixelColor(int(x * dpr), int(y * dpr));
    }

    QWidget window;
    QPushButton* button = nullptr;
};

TEST_F(ClassicButton, PlainGradientAndItsPressedGradient)
{
    QImage img = shot();
    // Rows 2 and 26 sit near the top and bottom edges. Each must match its gradient end within 8
    // per channel.
    EXPECT_TRUE(near(at(img, 10, 2), colorFromHex(0xFFFFFF), 8));
    EXPECT_TRUE(near(at(img, 10, 26), colorFromHex(0xD3D7DC), 8));
    // Rows 3 and 25 check that the plain gradient darkens downward, not just its two end colours.
    EXPECT_GT(at(img, 10, 3).lightness(), at(img, 10, 25).lightness());

    // Pressing swaps in the second gradient, checked at the same two rows.
    button->setDown(true);
    img = shot();
    EXPECT_TRUE(near(at(img, 10, 2), colorFromHex(0xC9D8EC), 8));
    EXPECT_TRUE(near(at(img, 10, 26), colorFromHex(0xDCE6F3), 8));
}

TEST_F(ClassicButton, SelectedStaysAccentWhenPressed)
{
    ClassicButtonStyle::setSelected(button, true);
    // Row 14 is the vertical middle, away from the gradient ends.
    EXPECT_TRUE(near(at(shot(), 10, 14), T::accent));
    button->setDown(true);
    EXPECT_TRUE(near(at(shot(), 10, 14), T::accent));
}

TEST_F(ClassicButton, ProminentIsNavyAndLightensWhenPressed)
{
    ClassicButtonStyle::apply(button, ButtonLook::classicBlue);
    ClassicButtonStyle::setSelected(button, true); // prominent wins
    EXPECT_TRUE(near(at(shot(), 10, 14), T::navy));
    button->setDown(true);
    // A pressed prominent button is navy at 0.8 opacity over the background.
    EXPECT_TRUE(near(at(shot(), 10, 14), over(T::navy, 0.8, T::bg)));
}

TEST_F(ClassicButton, DisabledProminentIsDimmedAndIgnoresClicks)
{
    ClassicButtonStyle::apply(button, ButtonLook::classicBlue);
    QSignalSpy clicked(button, &QPushButton::clicked);
    button->setEnabled(false);
    const QImage img = shot();
    // Disabled is navy at 0.7 over the background, lighter than the pressed 0.8.
    EXPECT_TRUE(near(at(img, 10, 14), over(T::navy, 0.7, T::bg)));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(clicked.isEmpty());
}

TEST_F(ClassicButton, SizeIsTheLabelWithItsPadding)
{
    auto* free = ClassicButtonStyle::button(QStringLiteral("Vazgeç"), ButtonLook::classic, &window);
    const QFontMetrics fm(free->font());
    // The padding checks below rest on this 12-pixel font.
    EXPECT_EQ(free->font().pixelSize(), 12);
    const QSize hint = free->sizeHint();
    // The hint is the label's advance plus 20 in width and the font height plus 10 in height, each
    // within 2 pixels. The button is parented but not in a layout, so nothing resizes it.
    EXPECT_NEAR(hint.width(), fm.horizontalAdvance(QStringLiteral("Vazgeç")) + 20, 2);
    EXPECT_NEAR(hint.height(), fm.height() + 10, 2);
    // Buttons without the look keep Fusion's own size.
    QPushButton plain(QStringLiteral("Vazgeç"));
    EXPECT_GE(plain.sizeHint().width(), 75);
}

} // namespace
