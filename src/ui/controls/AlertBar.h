#pragma once

// A one-line warning strip: "⚠ " and the text, and at its right end an
// optional link that runs the bar's action.

#include "ui/controls/T.h"

#include <QWidget>
#include <functional>

class QAbstractButton;

class AlertBar : public QWidget {
    Q_OBJECT
public:
    explicit AlertBar(const QString& text, const QColor& color = T::alert,
                      const QColor& textColor = Qt::white, QWidget* parent = nullptr);

    static QString defaultActionTitle() { return QStringLiteral("Ayrıntılar →"); }

    QString text() const { return m_text; }
    void setText(const QString& text);
    void setColors(const QColor& color, const QColor& textColor);
    // Shows the link with `title`; an empty action hides it.
    void setAction(std::function<void()> action, const QString& title = defaultActionTitle());

    QAbstractButton* link() const { return m_link; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_text;
    QColor m_color;
    QColor m_textColor;
    std::function<void()> m_action;
    QAbstractButton* m_link;
};
