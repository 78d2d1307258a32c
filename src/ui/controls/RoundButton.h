#pragma once

// The large round action button (START, STOP, Confirm): a white title on
// a filled circle. Clicking the enabled button emits clicked().

#include <QAbstractButton>

class RoundButton : public QAbstractButton {
    Q_OBJECT
public:
    RoundButton(const QString& title, const QColor& color, int size = 86,
                QWidget* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    // 15 pixels above a diameter of 80, else 13.
    static int titleSize(int diameter) { return diameter > 80 ? 15 : 13; }

    QSize sizeHint() const override { return {m_size, m_size}; }

protected:
    void paintEvent(QPaintEvent*) override;
    bool hitButton(const QPoint& pos) const override;

private:
    QColor m_color;
    int m_size;
};
