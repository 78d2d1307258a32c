#pragma once

// The window in which one order is edited: a header, the settings page or
// the verify page, the information strip with the page counter and
// "Confirm", and the bottom bar. Photo files and images dropped anywhere on
// it join the order while it may be edited. Photos are read and copied
// into the photo store on a background thread; saving, confirming and the
// verify page wait for the copies in flight, and closing with changes not
// yet stored asks first.

#include "app/EditorText.h"
#include "model/Order.h"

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
    // Queues the order and closes; a failure is shown as "Order". While
    // photos are being added it runs once they are in.
    void confirm();
    // Stores the order as a draft and closes; a failure is shown as "Order"
    // and the window stays open with its edits. While photos are being
    // added it runs once they are in.
    void saveDraft();
    // Photo adds still running in the background.
    int importing() const { return m_importing; }
    // Edits since the window opened, photos still being added, or the
    // photos of an order the archive does not hold yet.
    bool unsaved() const;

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
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // What waits for the photos being added.
    using After = EditorText::AfterAdding;

    void refresh();
    void showProgress();
    void showVerify();
    // Runs `action` now, or once the photos being added are in.
    bool deferred(After action);
    void addStarted(qint64 files);
    void addFinished();
    // Stores the draft; false (after the alert) when it could not be stored.
    bool store();
    // Closes without asking: the order was stored or the operator let it go.
    void leave();
    // Whether the window may close now; asks when something is not stored.
    bool mayClose();
    void importOrdered(const QStringList& files, bool nameCustomer = true);
    bool takesDrop(const class QMimeData* mime) const;

    AppState& m_state;
    OrderDraft& m_draft;
    std::function<void()> m_close;
    qint64 m_page = 0;
    qint64 m_perPage = 6;
    int m_importing = 0;
    qint64 m_addTotal = 0;
    qint64 m_addDone = 0;
    After m_after = After::nothing;
    // The order as the window opened, and whether the archive held it then.
    Order m_opened;
    bool m_openedStored = false;
    bool m_shown = false;
    bool m_leaving = false;
    int m_dropNumber = 0;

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
