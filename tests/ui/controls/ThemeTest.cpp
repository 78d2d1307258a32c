/*
 * Applies Theme to the running QApplication. It checks that ClassicButtonStyle is installed over
 * Fusion, that the app font is 12-pixel DejaVu Sans, and that a light palette is picked up by
 * widgets created afterwards with no further calls.
 */
#include "ui/controls/Theme.h"

#include "ui/controls/ClassicButtonStyle.h"
#include "ui/controls/T.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <gtest/gtest.h>

namespace {

TEST(Theme, LightPaletteFontAndStyleForEveryWindow)
{
    Theme::apply(*qApp);
    EXPECT_NE(qobject_cast<ClassicButtonStyle*>(QApplication::style()), nullptr);
    // The static_cast rests on the qobject_cast check above and on ClassicButtonStyle being a
    // QProxyStyle.
    EXPECT_EQ(static_cast<QProxyStyle*>(QApplication::style())->baseStyle()->name().toLower(),
              QStringLiteral("fusion"));

    const QFont font = QApplication::font();
    EXPECT_EQ(font.family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(font.pixelSize(), 12);

    QWidget window;
    QLabel label(QStringLiteral("Sipariş"), &window);
    QLineEdit edit(&window);
    EXPECT_EQ(window.palette().color(QPalette::Window), T::bg);
    EXPECT_EQ(label.palette().color(QPalette::WindowText), T::text);
    EXPECT_EQ(edit.palette().color(QPalette::Base), T::field);
    EXPECT_EQ(edit.palette().color(QPalette::Highlight), T::accent);
    EXPECT_EQ(label.font().pixelSize(), 12);
    // Disabled texts are dimmed secondary text.
    const QColor off = window.palette().color(QPalette::Disabled, QPalette::WindowText);
    // Colour and alpha are compared apart: disabled text is T::sub at half opacity.
    EXPECT_EQ(off.rgb(), T::sub.rgb());
    EXPECT_NEAR(off.alphaF(), 0.5, 0.01);
}

} // namespace
