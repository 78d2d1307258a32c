#pragma once

// The About window: icon, name, version and platform, the update buttons
// with the update status, and the trademark notice.

#include <QWidget>

class AppState;
class QLabel;
class QPushButton;

class AboutView : public QWidget {
    Q_OBJECT
public:
    explicit AboutView(AppState& state, QWidget* parent = nullptr);

private:
    void refresh();

    AppState& m_s;
    QPushButton* m_install = nullptr;
    QLabel* m_status = nullptr;
};
