#pragma once

// A titled symbol tile of the main toolbar: the title above a 70 × 32
// gradient tile with the symbol. Clicking the enabled tile emits clicked().

#include "ui/controls/T.h"

#include <QAbstractButton>

class ToolTile : public QAbstractButton {
    Q_OBJECT
public:
    ToolTile(const QString& title, const QString& icon, const QColor& tint = T::accent,
             QWidget* parent = nullptr);

    QString icon() const { return m_icon; }
    void setIcon(const QString& icon);
    void setTint(const QColor& tint);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_icon;
    QColor m_tint;
};
