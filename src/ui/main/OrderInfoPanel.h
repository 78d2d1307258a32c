#pragma once

// The read-only summary of the selected order below the order table, with
// the button that opens the order for verifying.

#include <QString>
#include <QWidget>
#include <optional>

class AppState;
class QLabel;
class QPushButton;
class ReadField;
struct Order;

class OrderInfoPanel : public QWidget {
    Q_OBJECT
public:
    explicit OrderInfoPanel(AppState& state, QWidget* parent = nullptr);

    // "Y:N M:+2 C:-1 D:N Sharpness:1 · Oto" of the first photo; empty
    // without photos.
    static QString corrText(const Order& order);

    // The nine values in grid order (row by row), for the selected order or none.
    QStringList values() const;
    QString secondLabel() const;
    QLabel* messageLabel() const { return m_message; }
    QPushButton* previewButton() const { return m_preview; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::optional<Order> shownOrder() const;
    void refresh();
    void elideMessage();

    AppState& m_state;
    QLabel* m_message;
    QPushButton* m_preview;
    QLabel* m_saleLabel;
    QList<ReadField*> m_fields;
};
