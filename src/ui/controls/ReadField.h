#pragma once

// A one-line read-only value on a light grey field; a text too long for
// the field is shortened with an ellipsis.

#include <QWidget>

class ReadField : public QWidget {
    Q_OBJECT
public:
    explicit ReadField(const QString& text = QString(), QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_text;
};
