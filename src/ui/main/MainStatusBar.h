#pragma once

// The status bar of the main window: the program and its version, the
// printer line, the live ink levels, the mounted roll or the loaded sheet
// paper (a choice is saved at once) and the totals of the active orders.

#include <QWidget>

class AppState;
class QComboBox;
class QHBoxLayout;
class QLabel;
class ReadField;

class MainStatusBar : public QWidget {
    Q_OBJECT
public:
    explicit MainStatusBar(AppState& state, QWidget* parent = nullptr);

    // "PDF modu", the printer's title and summary, or "Yazıcı bulunamadı".
    static QString printerLine(const AppState& state);
    // "152,0 mm".
    static QString rollText(double mm);
    // Whether the paper picker is for sheets (else the roll widths).
    static bool sheetPicker(const AppState& state);

    QComboBox* picker() const { return m_picker; }
    QLabel* pickerLabel() const { return m_pickerLabel; }
    QLabel* printerLabel() const { return m_printer; }
    QString totalOrders() const;
    QString totalCopies() const;
    int inkCount() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void refreshPrinter();
    void refreshInks();
    void refreshPicker();
    void refreshTotals();
    void choose(int index);

    AppState& m_state;
    QLabel* m_printer;
    QHBoxLayout* m_inks;
    QLabel* m_noInk;
    QLabel* m_pickerLabel;
    QComboBox* m_picker;
    ReadField* m_orders;
    ReadField* m_copies;
    QList<QWidget*> m_bars;
};
