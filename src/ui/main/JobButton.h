#pragma once

// A wide button of the job controls column: the title at the left, the
// symbol tile (46 × 24) at the right, 30 pixels high. The whole rectangle
// is clickable; clicking the enabled button emits clicked().

#include <QAbstractButton>

class JobButton : public QAbstractButton {
    Q_OBJECT
public:
    JobButton(const QString& title, const QString& icon, const QColor& tint,
              QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_icon;
    QColor m_tint;
};
