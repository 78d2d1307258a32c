#pragma once

// The content of the "Edit Preset List" window: title row, preset table with
// the side panel, the name row, the form (or its hint) and the bottom row
// with the message, "Register / Modify" and "Close".

#include <QWidget>

class AppState;
class PresetEditorState;
class PresetForm;
class PresetTableModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

class PresetEditorWindow : public QWidget {
    Q_OBJECT
public:
    explicit PresetEditorWindow(AppState& state, QWidget* parent = nullptr);

    PresetEditorState& state() const { return *m_state; }
    QTableView* table() const { return m_table; }
    PresetForm* form() const { return m_form; }
    // The open tariff sheet, or null.
    QWidget* sheet() const { return m_sheet; }

    void openTariff();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* titleRow();
    QWidget* sidePanel();
    QWidget* nameRow();
    QWidget* bottomRow();
    void fitColumns();
    void refresh();

    PresetEditorState* m_state;
    PresetTableModel* m_model;
    QTableView* m_table = nullptr;
    PresetForm* m_form = nullptr;
    QLabel* m_defaultName = nullptr;
    QLabel* m_number = nullptr;
    QLineEdit* m_name = nullptr;
    QLabel* m_message = nullptr;
    QList<QPushButton*> m_draftButtons;
    QPushButton* m_delete = nullptr;
    QWidget* m_stackHint = nullptr;
    QWidget* m_sheet = nullptr;
};
