#pragma once

// The contents of the main window: toolbar, notices, the order table, the
// selected order with its job buttons, the status bar and the toast.
// Photo files dropped anywhere on it become one new draft in the editor.

#include "app/Clock.h"

#include <QWidget>

class AlertBar;
class AppState;
class JobControls;
class MainStatusBar;
class MainToolbar;
class OrderInfoPanel;
class OrderTable;
class QLabel;

class MainView : public QWidget {
    Q_OBJECT

public:
    static QString hintText(); // "New Order → Verify → Confirm → START"
    static constexpr int kToastLift = 90;
    static constexpr double kToastSeconds = 2.5;

    explicit MainView(AppState& state, QWidget* parent = nullptr);
    ~MainView() override;

    MainToolbar* toolbar() const { return m_toolbar; }
    OrderTable* table() const { return m_table; }
    OrderInfoPanel* infoPanel() const { return m_info; }
    JobControls* jobControls() const { return m_jobs; }
    MainStatusBar* statusBar() const { return m_status; }
    AlertBar* bannerBar() const { return m_banner; }
    AlertBar* pdfBar() const { return m_pdf; }
    AlertBar* updateBar() const { return m_update; }
    AlertBar* liveBar() const { return m_live; }
    QLabel* toast() const { return m_toast; }

    // The draft of the image files among `files`, opened in the editor; as a drop.
    void takeFiles(const QStringList& files);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refreshBanner();
    void refreshUpdate();
    void refreshLive();
    void refreshToast();
    void placeToast();

    AppState& m_state;
    MainToolbar* m_toolbar;
    AlertBar* m_banner;
    AlertBar* m_pdf;
    AlertBar* m_update;
    OrderTable* m_table;
    OrderInfoPanel* m_info;
    JobControls* m_jobs;
    MainStatusBar* m_status;
    AlertBar* m_live;
    QLabel* m_toast;
    Clock::Id m_toastClear = 0;
};
