#pragma once

// A short bold white word on a small filled rectangle with 2-pixel corners:
// the ink badges and the reason tags.

#include <QColor>
#include <QWidget>

class TagLabel : public QWidget {
    Q_OBJECT
public:
    TagLabel(const QString& text, const QColor& fill, double size, int pad, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    QColor fill() const { return m_fill; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_text;
    QColor m_fill;
    int m_pad;
};
