#pragma once

// The invitation over an empty photo list: a dashed frame with a photo
// symbol and two lines; a click anywhere on it registers photos. Drops are
// taken by the editor window, not here.

#include <QAbstractButton>

class DropZone : public QAbstractButton {
    Q_OBJECT

public:
    explicit DropZone(QWidget* parent = nullptr);
    static QString title() { return QStringLiteral("Fotoğraf eklemek için tıklayın veya fotoğrafları buraya sürükleyin"); }
    static QString hint() { return QStringLiteral("Dosya yöneticisinden veya bir fotoğraf uygulamasından sürükleyebilirsiniz"); }
    QSize sizeHint() const override { return {420, 120}; }

protected:
    void paintEvent(QPaintEvent*) override;
};
