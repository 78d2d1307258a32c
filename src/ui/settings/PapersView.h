#pragma once

// The printers and paper sizes window: the queue the program prints to (or
// the automatic choice), the driver's papers of a sheet printer and the ones
// added by hand. Every choice goes into the live settings and is saved at once.

#include <QWidget>

class AppState;
class Box;
class NumberField;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

class PapersView : public QWidget {
    Q_OBJECT
public:
    explicit PapersView(AppState& state, QWidget* parent = nullptr);

    void select(const QString& queue);
    void add();

    // The rows shown, for the window's own checks: printers as
    // "name|kind|selected", papers as "label|size|origin".
    QStringList printerRows() const;
    QStringList paperRows() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuildPrinters();
    void rebuildPapers();
    void updateAddButton();

    AppState& m_s;
    QString m_name;
    double m_w = 102;
    double m_h = 152;
    bool m_borderless = false;

    QVBoxLayout* m_printerList = nullptr;
    QLabel* m_selected = nullptr;
    Box* m_paperBox = nullptr;
    QLabel* m_rollText = nullptr;
    QWidget* m_sheet = nullptr;
    QVBoxLayout* m_paperList = nullptr;
    QLabel* m_noDriverPapers = nullptr;
    QLineEdit* m_nameField = nullptr;
    NumberField* m_wField = nullptr;
    NumberField* m_hField = nullptr;
    QCheckBox* m_borderlessBox = nullptr;
    QPushButton* m_addButton = nullptr;
    QLabel* m_range = nullptr;
};
