#pragma once

// The bevelled push button of every window, drawn by the application style
// for the buttons that opt into it; other widgets keep the Fusion look.

#include <QColor>
#include <QProxyStyle>
#include <QString>

class QAbstractButton;
class QPushButton;
class QWidget;

enum class ButtonLook {
    classic,     // grey gradient, dark label
    classicBlue, // navy fill, white label (prominent)
};

class ClassicButtonStyle : public QProxyStyle {
    Q_OBJECT
public:
    explicit ClassicButtonStyle(QStyle* base = nullptr);

    // Gives a button the classic look (kept in its dynamic properties).
    static void apply(QAbstractButton* button, ButtonLook look = ButtonLook::classic);
    // Marks the chosen button of a set: accent fill, white label.
    static void setSelected(QAbstractButton* button, bool selected);
    // Draws the named symbol (see Icons) before the label, in the label's
    // colour, or in `tint` while enabled when one is given.
    static void setSymbol(QAbstractButton* button, const QString& symbol,
                          const QColor& tint = QColor());

    // A push button with the classic look.
    static QPushButton* button(const QString& text, ButtonLook look = ButtonLook::classic,
                               QWidget* parent = nullptr);
    static QPushButton* symbolButton(const QString& symbol, const QColor& tint = QColor(),
                                     QWidget* parent = nullptr);

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
};
