#pragma once

// The user guide: a heading and nine titled sections on one scrolling page.

#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

class HelpView : public QWidget {
    Q_OBJECT
public:
    explicit HelpView(QWidget* parent = nullptr);

    // (title, body) in order; made once per run.
    static const QList<QPair<QString, QString>>& sections();
};
