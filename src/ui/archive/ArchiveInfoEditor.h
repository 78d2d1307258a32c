#pragma once

// The sheet over the archive window in which the operator completes the
// customer details and the paid mark of an archived order. It edits its own
// copy; only "Kaydet" stores, and then only these fields of the order as
// the archive holds it at that moment. A save that stores nothing keeps the
// sheet open with what was typed.

#include "model/Order.h"

#include <QDialog>

class AppState;
class QCheckBox;
class QLineEdit;
class QPushButton;

class ArchiveInfoEditor : public QDialog {
    Q_OBJECT
public:
    ArchiveInfoEditor(AppState& state, const Order& order, QWidget* parent = nullptr);

    const QString& orderId() const { return m_order.id; }

    QLineEdit* customerField() const { return m_customer; }
    QLineEdit* companyField() const { return m_company; }
    QLineEdit* phoneField() const { return m_phone; }
    QLineEdit* commentField() const { return m_comment; }
    QCheckBox* paidBox() const { return m_paid; } // null while pricing is off
    QPushButton* closeButton() const { return m_close; }
    QPushButton* saveButton() const { return m_save; }

    // Stores the five values; true when the sheet may close.
    bool save();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    AppState& m_state;
    Order m_order;
    QLineEdit* m_customer;
    QLineEdit* m_company;
    QLineEdit* m_phone;
    QLineEdit* m_comment;
    QCheckBox* m_paid = nullptr;
    QPushButton* m_close;
    QPushButton* m_save;
};
