#pragma once

#include <QWidget>
#include <functional>

class AppState;
class CorrInfo;
class EditorBottomBar;
class OrderDraft;
class OrderSettingsPage;
class QLabel;
class QStackedWidget;
class RoundButton;
class VerifyGrid;

// The window in which one order is edited: a header, the settings page or
// the verify page, the information strip with the page counter and
// "Confirm", and the bottom bar. Photo files and images dropped anywhere on
// it join the order while it may be edited. Photos are read and copied
// into the photo store on a background thread.
class OrderEditorView : public QWidget {
    Q_OBJECT

public:
    OrderEditorView(AppState& state, OrderDraft& draft, std::function<void()> close, QWidget* parent = nullptr);

    bool editable() const;
    qint64 page() const { return m_page; }
    void setPage(qint64 page);
    qint64 perPage() const { return m_perPage; }
    // Also goes back to the first page.
    void setPerPage(qint64 perPage);
    qint64 pageCount() const;

    // Copies the files into the photo store in the background and appends
    // them; a failure is shown as "Fotoğraf eklenemedi".
    void add(const QStringList& files);
    // The photo panel, then add.
    void registerPhotos();
    // Queues the order and closes; a failure is shown as "Order".
    void confirm();
    // Stores the order as a draft and closes; a failure is shown as "Order"
    // and the window stays open with its edits.
    void saveDraft();
    // Photo adds still running in the background.
    int importing() const { return m_importing; }

    // Where images that are no files are kept after a drop.
    static QString dropFolder();

    OrderSettingsPage* settingsPage() const { return m_settings; }
    VerifyGrid* verifyPage() const { return m_verify; }
    EditorBottomBar* bottomBar() const { return m_bar; }
    CorrInfo* corrInfo() const { return m_info; }
    RoundButton* confirmButton() const { return m_confirm; }
    QLabel* pageCounter() const { return m_counter; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* idLabel() const { return m_id; }
    QLabel* summaryLabel() const { return m_summary; }

protected:
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void refresh();
    void importOrdered(const QStringList& files);
    bool takesDrop(const class QMimeData* mime) const;

    AppState& m_state;
    OrderDraft& m_draft;
    std::function<void()> m_close;
    qint64 m_page = 0;
    qint64 m_perPage = 6;
    int m_importing = 0;

    QLabel* m_title;
    QLabel* m_id;
    QLabel* m_summary;
    QStackedWidget* m_pages;
    OrderSettingsPage* m_settings;
    VerifyGrid* m_verify;
    CorrInfo* m_info;
    QLabel* m_counter;
    RoundButton* m_confirm;
    EditorBottomBar* m_bar;
};
