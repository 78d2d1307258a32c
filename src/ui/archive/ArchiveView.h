#pragma once

// The archive window's content: every stored order found as the operator
// types, previewed photo by photo, opened in the editor, completed in the
// details sheet and reprinted as a new draft. The list always comes from
// the archive database, never from the orders in memory.

#include "model/Order.h"
#include "ui/archive/ArchiveInfoEditor.h"

#include <QPointer>
#include <QWidget>
#include <optional>

class AppState;
class ArchiveListModel;
class ArchivePreview;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class ThumbnailLoader;

class ArchiveView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLimit = 200;

    explicit ArchiveView(AppState& state, QWidget* parent = nullptr);

    // Searches the archive again for the query; keeps the selection, the
    // photo shown and, for the same rows, the scroll position.
    void load();
    // A new draft of the selected order, stored and opened in its editor.
    void reprint();
    void select(const QString& id);

    const std::optional<QString>& selected() const { return m_selected; }
    // The selected order when the last load found it.
    const std::optional<Order>& selectedOrder() const { return m_order; }
    int photoIndex() const { return m_photoIndex; }

    QLineEdit* searchField() const { return m_search; }
    QLabel* countLabel() const { return m_count; }
    QListView* list() const { return m_list; }
    ArchiveListModel* model() const { return m_model; }
    ArchivePreview* preview() const { return m_preview; }
    ThumbnailLoader* thumbnails() const { return m_thumbnails; }
    QPushButton* previewButton() const { return m_previewButton; }
    QPushButton* detailsButton() const { return m_detailsButton; }
    QPushButton* editButton() const { return m_editButton; }
    QPushButton* reprintButton() const { return m_reprintButton; }
    QPushButton* closeButton() const { return m_closeButton; }
    // The open details sheet, or null.
    ArchiveInfoEditor* sheet() const { return m_sheet; }

private:
    void refresh();
    // Reads the selected order whole when the list shows it.
    void readSelected();
    void showPhoto(int index);
    void openEditor(bool verify);
    void openSheet();

    AppState& m_state;
    ThumbnailLoader* m_thumbnails;
    ArchiveListModel* m_model;
    QLabel* m_count;
    QLineEdit* m_search;
    QListView* m_list;
    ArchivePreview* m_preview;
    QPushButton* m_previewButton;
    QPushButton* m_detailsButton;
    QPushButton* m_editButton;
    QPushButton* m_reprintButton;
    QPushButton* m_closeButton;
    QPointer<ArchiveInfoEditor> m_sheet;

    std::optional<QString> m_selected;
    int m_photoIndex = 0;
    std::optional<Order> m_order; // the selected order, read when the list shows it
};
