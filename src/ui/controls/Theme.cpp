/*
 * Builds one light palette from the T colours and installs it for the whole application. The same
 * palette goes to tooltips, together with the classic button style and the 12-pixel font. The
 * Active and Inactive groups get identical colours, so an unfocused window looks the same as a
 * focused one. The Disabled group swaps the text colours for a half-transparent grey and the field
 * colour for T::fieldOff.
 */
#include "ui/controls/Theme.h"

#include "ui/controls/ClassicButtonStyle.h"
#include "ui/controls/T.h"

#include <QApplication>
#include <QPalette>
#include <QToolTip>

namespace Theme {

QPalette palette()
{
    QPalette p;
    // T::sub at half alpha, used for disabled text and for placeholders in every group.
    const QColor dimmed = withOpacity(T::sub, 0.5);
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool off = group == QPalette::Disabled;
        p.setColor(group, QPalette::Window, T::bg);
        p.setColor(group, QPalette::WindowText, off ? dimmed : T::text);
        p.setColor(group, QPalette::Base, off ? T::fieldOff : T::field);
        p.setColor(group, QPalette::AlternateBase, T::rowAlt);
        p.setColor(group, QPalette::Text, off ? dimmed : T::text);
        p.setColor(group, QPalette::PlaceholderText, dimmed);
        p.setColor(group, QPalette::Button, T::group);
        p.setColor(group, QPalette::ButtonText, off ? dimmed : T::text);
        p.setColor(group, QPalette::BrightText, Qt::white);
        // Disabled selections show in the neutral line grey instead of the accent.
        p.setColor(group, QPalette::Highlight, off ? T::line : T::accent);
        p.setColor(group, QPalette::HighlightedText, Qt::white);
        p.setColor(group, QPalette::Link, T::accent);
        p.setColor(group, QPalette::LinkVisited, T::accent);
        p.setColor(group, QPalette::ToolTipBase, colorFromHex(0xFFFBE6));
        p.setColor(group, QPalette::ToolTipText, T::text);
        p.setColor(group, QPalette::Light, Qt::white);
        p.setColor(group, QPalette::Midlight, T::panel);
        p.setColor(group, QPalette::Mid, T::line);
        p.setColor(group, QPalette::Dark, T::stroke);
        p.setColor(group, QPalette::Shadow, T::sub);
    }
    return p;
}

void apply(QApplication& app)
{
    // QApplication takes ownership of the style object.
    app.setStyle(new ClassicButtonStyle());
    app.setPalette(palette());
    // Tooltips keep a palette of their own, so they need it set separately.
    QToolTip::setPalette(palette());
    app.setFont(T::font(12));
}

} // namespace Theme
