#pragma once

// A titled, filled and outlined group: the optional title, then the content,
// with 10 pixels of padding; it takes the width offered and the height of
// its content.

#include "ui/controls/T.h"

#include <QWidget>
#include <optional>

class QLabel;
class QLayout;

class Box : public QWidget {
    Q_OBJECT
public:
    Box(const std::optional<QString>& title, QWidget* content, const QColor& fill = T::group,
        QWidget* parent = nullptr);
    Box(const std::optional<QString>& title, QLayout* content, const QColor& fill = T::group,
        QWidget* parent = nullptr);

    QLabel* titleLabel() const { return m_title; } // null without a title

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Box(const std::optional<QString>& title, const QColor& fill, QWidget* parent);

    QColor m_fill;
    QLabel* m_title = nullptr;
};
