#pragma once

// The information strip of the order editor: the first photo's correction,
// the order's size, paper and mode, and whether the preset fits the roll or
// the chosen sheet paper (in the stop colour when it does not).

#include <QWidget>

class AppState;
class OrderDraft;
class QLabel;

class CorrInfo : public QWidget {
    Q_OBJECT

public:
    CorrInfo(AppState& state, OrderDraft& draft, QWidget* parent = nullptr);

    QLabel* correctionLabel() const { return m_correction; }
    QLabel* orderLabel() const { return m_order; }
    QLabel* fitLabel() const { return m_fit; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void refresh();

    AppState& m_state;
    OrderDraft& m_draft;
    QLabel* m_correction;
    QLabel* m_order;
    QLabel* m_fit;
};
