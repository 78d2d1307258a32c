/*
 * Draws push buttons that carry the look property as rounded, outlined buttons with a shadow, and
 * leaves all other controls to the proxied base style. apply, setSelected and setSymbol store
 * their state as dynamic properties on the button and then restyle it, so the style reads
 * everything from the widget when it paints and sizes. drawControl paints shadow, fill, outline
 * and focus ring, then the symbol or icon and the text centred as one group; sizeFromContents
 * measures the same parts and adds padding.
 */
#include "ui/controls/ClassicButtonStyle.h"

#include "ui/controls/Icons.h"
#include "ui/controls/T.h"

#include <QAbstractButton>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOptionButton>

namespace {

constexpr const char* kLook = "kiriLook";
constexpr const char* kSelected = "kiriSelected";
constexpr const char* kSymbol = "kiriSymbol";
constexpr const char* kTint = "kiriSymbolTint";

constexpr int kPadX = 10;
constexpr int kPadY = 5;
constexpr int kSymbolSize = 14;
constexpr int kSymbolGap = 4;

// A button is handled only when apply has set the look property; a null widget also gives false.
bool hasLook(const QWidget* w) { return w && w->property(kLook).isValid(); }

void restyle(QAbstractButton* button)
{
    // Drawn right even where the application style is another one (a
    // window or test made before Theme::apply).
    if (!qobject_cast<const ClassicButtonStyle*>(button->style())) {
        static auto* fallback = new ClassicButtonStyle();
        button->setStyle(fallback);
    }
    // Size and paint are redone because the properties just set change both.
    button->updateGeometry();
    button->update();
}

} // namespace

ClassicButtonStyle::ClassicButtonStyle(QStyle* base)
    : QProxyStyle(base ? base : QStyleFactory::create(QStringLiteral("Fusion")))
{
}

void ClassicButtonStyle::apply(QAbstractButton* button, ButtonLook look)
{
    // Any look other than classicBlue is stored as classic.
    button->setProperty(kLook, look == ButtonLook::classicBlue ? QStringLiteral("classicBlue")
                                                                : QStringLiteral("classic"));
    restyle(button);
}

void ClassicButtonStyle::setSelected(QAbstractButton* button, bool selected)
{
    button->setProperty(kSelected, selected);
    restyle(button);
}

void ClassicButtonStyle::setSymbol(QAbstractButton* button, const QString& symbol,
                                   const QColor& tint)
{
    button->setProperty(kSymbol, symbol);
    button->setProperty(kTint, tint);
    restyle(button);
}

QPushButton* ClassicButtonStyle::button(const QString& text, ButtonLook look, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    apply(b, look);
    return b;
}

QPushButton* ClassicButtonStyle::symbolButton(const QString& symbol, const QColor& tint,
                                              QWidget* parent)
{
    // Empty text with a symbol sizes the button to the symbol alone: 14 plus 2 × 10 plus 1 gives a
    // width of 35.
    auto* b = button(QString(), ButtonLook::classic, parent);
    setSymbol(b, symbol, tint);
    return b;
}

void ClassicButtonStyle::drawControl(ControlElement element, const QStyleOption* option,
                                     QPainter* painter, const QWidget* widget) const
{
    const auto* opt = qstyleoption_cast<const QStyleOptionButton*>(option);
    // Anything but a push button with a look goes to the base style.
    if (element != CE_PushButton || !opt || !hasLook(widget)) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    const bool enabled = opt->state & State_Enabled;
    // A disabled button never paints as pressed, even while held down.
    const bool pressed = enabled && (opt->state & State_Sunken);
    const bool prominent = widget->property(kLook).toString() == QLatin1String("classicBlue");
    const bool selected = widget->property(kSelected).toBool();

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (!enabled)
        painter->setOpacity(0.7);

    // Half a pixel in so the 1-wide outline lands on whole pixels; one
    // pixel at the bottom for the shadow.
    const QRectF r = QRectF(opt->rect).adjusted(0.5, 0.5, -0.5, -1.5);
    QPainterPath shape;
    shape.addRoundedRect(r, 4, 4);

    if (enabled) {
        // Only below the button: a pressed navy at 0.8 must not darken.
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(0, 0, 0, 31));
        // Two bands, half a pixel and one pixel down, each minus the button's own shape, so only
        // the strip below it darkens and the upper half of that strip gets both layers.
        painter->drawPath(shape.translated(0, 0.5).subtracted(shape));
        painter->drawPath(shape.translated(0, 1.0).subtracted(shape));
    }

    // The blue look wins over selected; the plain look uses a vertical gradient whose colours
    // change while pressed.
    if (prominent) {
        painter->setBrush(withOpacity(T::navy, pressed ? 0.8 : 1.0));
    } else if (selected) {
        painter->setBrush(T::accent);
    } else {
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, colorFromHex(pressed ? 0xC9D8EC : 0xFFFFFF));
        g.setColorAt(1, colorFromHex(pressed ? 0xDCE6F3 : 0xD3D7DC));
        painter->setBrush(g);
    }
    painter->setPen(Qt::NoPen);
    painter->drawPath(shape);

    QPen outline(enabled ? colorFromHex(0x6B737C) : T::line, 1, Qt::SolidLine, Qt::FlatCap,
                 Qt::MiterJoin);
    outline.setMiterLimit(10);
    painter->setPen(outline);
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(shape);

    // The focus ring shows only when focus came from the keyboard, not from a click.
    if (enabled && (opt->state & State_HasFocus) && (opt->state & State_KeyboardFocusChange)) {
        painter->setPen(QPen(withOpacity(T::accent, 0.6), 2));
        painter->drawPath(shape); // where the keyboard is, for operators who tab
    }

    // Faded when disabled, white on the blue or selected fill, else the normal text colour.
    const QColor label = !enabled                   ? withOpacity(T::sub, 0.5)
                         : (prominent || selected) ? QColor(Qt::white)
                                                   : T::text;
    const QString symbol = widget->property(kSymbol).toString();
    QPixmap pm;
    if (!symbol.isEmpty()) {
        QColor tint = widget->property(kTint).value<QColor>();
        // The tint applies only to an enabled plain button; otherwise the symbol takes the label
        // colour.
        const QColor symbolColor =
            (enabled && tint.isValid() && !prominent && !selected) ? tint : label;
        pm = Icons::make(symbol, kSymbolSize, symbolColor);
    } else if (!opt->icon.isNull()) {
        pm = opt->icon.pixmap(opt->iconSize, painter->device()->devicePixelRatioF(),
                              enabled ? QIcon::Normal : QIcon::Disabled);
    }
    const QSizeF pmSize = pm.isNull() ? QSizeF() : pm.deviceIndependentSize();
    const QFontMetrics fm(painter->font());
    const int textWidth = opt->text.isEmpty()
                              ? 0
                              : fm.size(Qt::TextShowMnemonic, opt->text).width();
    // Symbol and text are centred as one group: a 14-pixel symbol and 60-pixel text make 78, so
    // drawing starts 39 pixels left of the centre.
    const double gap = (!pm.isNull() && textWidth > 0) ? kSymbolGap : 0;
    const double total = pmSize.width() + gap + textWidth;
    double x = r.center().x() - total / 2;
    if (!pm.isNull()) {
        painter->drawPixmap(QPointF(x, r.center().y() - pmSize.height() / 2), pm);
        x += pmSize.width() + gap;
    }
    if (textWidth > 0) {
        painter->setPen(label);
        // Drawn left-aligned from x, because the group was already centred above.
        painter->drawText(QRectF(x, r.top(), textWidth + 1, r.height()),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, opt->text);
    }
    // restore undoes the opacity, antialiasing, pen and brush set here, leaving the caller's
    // painter as it was.
    painter->restore();
}

QSize ClassicButtonStyle::sizeFromContents(ContentsType type, const QStyleOption* option,
                                           const QSize& size, const QWidget* widget) const
{
    const auto* opt = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (type != CT_PushButton || !opt || !hasLook(widget))
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    const QFontMetrics& fm = opt->fontMetrics;
    // Measured with the mnemonic flag, so the width matches the text as drawControl draws it.
    int w = opt->text.isEmpty() ? 0 : fm.size(Qt::TextShowMnemonic, opt->text).width();
    int h = fm.height();
    QSize icon;
    if (!widget->property(kSymbol).toString().isEmpty())
        icon = QSize(kSymbolSize, kSymbolSize);
    else if (!opt->icon.isNull())
        icon = opt->iconSize;
    // An invalid or empty icon size adds nothing, so a button with no symbol or icon is sized by
    // its text alone.
    if (icon.isValid() && !icon.isEmpty()) {
        w += icon.width() + (w > 0 ? kSymbolGap : 0);
        h = std::max(h, icon.height());
    }
    // The extra 1 and 2 match what drawControl trims from the rect for the outline inset and the
    // shadow: text 50 wide and 16 high gives 71 × 28.
    return QSize(w + 2 * kPadX + 1, h + 2 * kPadY + 2);
}
