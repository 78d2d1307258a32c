#pragma once

// A titled group of the correction window: a header bar with a symbol and a
// title over padded content, in a rounded frame.

#include <QWidget>

class QLabel;
class QVBoxLayout;

class Section : public QWidget {
    Q_OBJECT
public:
    Section(const QString& title, const QString& icon, QWidget* parent = nullptr);

    // Items stack from the top, 8 apart.
    QVBoxLayout* body() const { return m_body; }
    QLabel* titleLabel() const { return m_title; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_title;
    QVBoxLayout* m_body;
};
