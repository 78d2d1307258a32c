#pragma once

// A picture scaled to fit inside a coloured area, inset from its edges,
// optionally with a soft shadow; empty when there is no picture.

#include <QColor>
#include <QImage>
#include <QWidget>

class ImagePane : public QWidget {
    Q_OBJECT
public:
    ImagePane(QColor fill, int inset, bool shadow, QWidget* parent = nullptr);

    void setImage(const QImage& image);
    const QImage& image() const { return m_image; }
    // Where the picture is drawn in the pane.
    QRectF imageRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_fill;
    int m_inset;
    bool m_shadow;
    QImage m_image;
};
