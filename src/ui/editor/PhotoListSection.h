#pragma once

// The registered images of the order being edited: the title row with
// "Register Image", the table of photos with their copies and a remove
// button, the drop zone while there are none, and the counts line.

#include <QWidget>

class DropZone;
class OrderDraft;
class PhotoTableModel;
class QLabel;
class QPushButton;
class QTableView;
class Storage;

class PhotoListSection : public QWidget {
    Q_OBJECT

public:
    PhotoListSection(OrderDraft& draft, const Storage& storage, QWidget* parent = nullptr);

    QTableView* table() const { return m_table; }
    PhotoTableModel* model() const { return m_model; }
    DropZone* dropZone() const { return m_drop; }
    QPushButton* registerButton() const { return m_register; }
    QLabel* countsLabel() const { return m_counts; }

Q_SIGNALS:
    // The operator asked to choose photo files.
    void registerRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void makeRowWidgets(int first, int last);
    void refresh();

    OrderDraft& m_draft;
    PhotoTableModel* m_model;
    QTableView* m_table;
    DropZone* m_drop;
    QPushButton* m_register;
    QLabel* m_counts;
    QLabel* m_files;
};
