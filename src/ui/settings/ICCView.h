#pragma once

// The ICC profile window: for glossy, luster and matte paper whether the
// printer maker's profile is installed and where. Read-only; looked up again
// when shown and after every printer refresh.

#include "render/ICC.h"

#include <QList>
#include <QWidget>

class AppState;
class QLabel;

class ICCView : public QWidget {
    Q_OBJECT
public:
    explicit ICCView(AppState& state, ICC::Folders folders = {}, QWidget* parent = nullptr);

    // One per paper type: whether a profile was found, and the status line.
    struct Row {
        bool found = false;
        QString status;
    };
    QList<Row> rows() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();

    ICC::Folders m_folders;
    QList<QLabel*> m_marks;
    QList<QLabel*> m_status;
    QList<bool> m_found;
};
