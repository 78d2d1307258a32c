/*
 * Pins the theme table T. colorFromHex reads the low 24 bits as RGB and gives full alpha. Each
 * named colour, state title and state colour pair matches its text. T::font sizes fonts in whole
 * pixels, with a fixed family and the requested weight.
 */
#include "ui/controls/T.h"

#include <gtest/gtest.h>

namespace {

TEST(T, ColorFromHexIgnoresTheTopByte)
{
    // The top byte is dropped, not used as alpha: 0x80 in it still yields alpha 255.
    EXPECT_EQ(colorFromHex(0xFF1F5FB0), colorFromHex(0x1F5FB0));
    EXPECT_EQ(colorFromHex(0x801F5FB0).alpha(), 255);
    EXPECT_EQ(colorFromHex(0), QColor(0, 0, 0));
    EXPECT_EQ(colorFromHex(0xFFFFFF), QColor(255, 255, 255));
    EXPECT_EQ(colorFromHex(0x123456), QColor(0x12, 0x34, 0x56));
}

TEST(T, NamedColours)
{
    const struct { QColor colour; const char* hex; } cases[] = {
        {T::bg, "#c2c6cb"}, {T::group, "#dadde1"}, {T::panel, "#e1e4e7"},
        {T::field, "#ffffff"}, {T::fieldOff, "#eceef0"}, {T::table, "#f4f5f6"},
        {T::rowAlt, "#e9ebed"}, {T::header, "#e6e8eb"}, {T::stroke, "#8e959c"},
        {T::line, "#b3b8be"}, {T::text, "#15191e"}, {T::sub, "#3f4750"},
        {T::accent, "#1f5fb0"}, {T::accentSoft, "#c9dcf3"}, {T::navy, "#1b2db0"},
        {T::go, "#1e7f45"}, {T::stop, "#b3261e"}, {T::alert, "#b3261e"},
        {T::warnBg, "#f3d57c"}, {T::warnText, "#3b2c00"}, {T::okBg, "#cde8d5"},
        {T::okText, "#113d21"},
    };
    // QColor::name() gives lower-case #rrggbb, so the expected texts are written in lower case.
    for (const auto& c : cases)
        EXPECT_EQ(c.colour.name(), QLatin1String(c.hex));
}

TEST(T, StateColours)
{
    // rendering and submitted share colours, as do failed and uncertain. StateBadgeTest tells the
    // first pair apart by badge width.
    const struct { OrderState state; const char* title; const char* bg; const char* text; } cases[] = {
        {OrderState::draft, "Taslak", "#d5d8dc", "#15191e"},
        {OrderState::ready, "Sırada", "#c9dcf3", "#0e3563"},
        {OrderState::rendering, "Hazırlanıyor", "#ffe3a6", "#3b2c00"},
        {OrderState::submitted, "Basılıyor", "#ffe3a6", "#3b2c00"},
        {OrderState::paused, "Duraklatıldı", "#e6d7f2", "#3e1e5a"},
        {OrderState::completed, "Tamamlandı", "#cde8d5", "#113d21"},
        {OrderState::cancelled, "İptal", "#e0e0e0", "#3f4750"},
        {OrderState::failed, "Hata", "#f4c4bf", "#5a100b"},
        {OrderState::uncertain, "Kontrol et", "#f4c4bf", "#5a100b"},
    };
    for (const auto& c : cases) {
        const auto colours = T::stateColor(c.state);
        EXPECT_EQ(c.state.title(), QString::fromUtf8(c.title));
        EXPECT_EQ(colours.background.name(), QLatin1String(c.bg)) << c.title;
        EXPECT_EQ(colours.text.name(), QLatin1String(c.text)) << c.title;
    }
}

TEST(T, FontsArePixelSized)
{
    EXPECT_EQ(T::font(12).pixelSize(), 12);
    // 11.5 becomes 11, so the fraction is dropped rather than rounded.
    EXPECT_EQ(T::font(11.5).pixelSize(), 11);
    EXPECT_EQ(T::font(15, T::Weight::medium).weight(), QFont::Medium);
    EXPECT_EQ(T::font(11, T::Weight::semibold).weight(), QFont::DemiBold);
    EXPECT_EQ(T::font(12).family(), QStringLiteral("DejaVu Sans"));
}

} // namespace
