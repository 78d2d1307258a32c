#pragma once

// The content of the "Edit Image Correction Values" window: the sample
// column, the library list with its buttons and the editor of the selected
// entry, and the bottom row with the message, "Register / Modify" and "Close".

#include <QWidget>

#include <functional>
#include <vector>

class AppState;
class CorrectionLibraryState;
class CorrectionListModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableView;
class SampleImageBox;

class CorrectionLibraryWindow : public QWidget {
    Q_OBJECT
public:
    explicit CorrectionLibraryWindow(AppState& state, QWidget* parent = nullptr);

    CorrectionLibraryState& state() const { return *m_state; }
    QTableView* list() const { return m_list; }
    SampleImageBox* beforeBox() const { return m_before; }
    SampleImageBox* afterBox() const { return m_after; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* sampleColumn();
    QWidget* libraryBox();
    QWidget* editor();
    QWidget* bottomRow();
    void refresh();

    CorrectionLibraryState* m_state;
    CorrectionListModel* m_model;
    QTableView* m_list = nullptr;
    SampleImageBox* m_before = nullptr;
    SampleImageBox* m_after = nullptr;
    QStackedWidget* m_stack = nullptr;
    QWidget* m_hint = nullptr;
    QWidget* m_editor = nullptr;
    QLineEdit* m_name = nullptr;
    QLabel* m_message = nullptr;
    QList<QPushButton*> m_draftButtons;
    std::vector<std::function<void()>> m_refreshers;
};
