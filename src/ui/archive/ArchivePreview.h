#pragma once

// The right-hand pane of the archive window: the placeholder while no order
// is selected, else the shown photo on its grey area, the photo browser
// from two photos on, and the order's details. The photo is made off the
// GUI thread; a picture that arrives for a photo no longer shown is dropped.

#include "model/Order.h"

#include <QList>
#include <QWidget>
#include <optional>

class FieldLabel;
class QLabel;
class QPushButton;
class Storage;
class ThumbnailLoader;

class ArchivePreview : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPhotoMax = 800;

    ArchivePreview(const Storage& storage, ThumbnailLoader& thumbnails, QWidget* parent = nullptr);

    // `photoIndex` outside the order's photos shows the first one.
    void showOrder(const std::optional<Order>& order, int photoIndex, bool pricing, const QString& currency);

    // For the window's tests: what the pane shows.
    QString placeholderText() const;    // empty while an order is shown
    QString photoText() const;          // the missing-photo text, else empty
    bool showsPhoto() const;            // a picture is drawn
    QString counterText() const;        // "i / n", empty without the browser
    QList<QPair<QString, QString>> detailRows() const;
    QPushButton* previousButton() const { return m_previous; }
    QPushButton* nextButton() const { return m_next; }

Q_SIGNALS:
    void previousClicked();
    void nextClicked();

private:
    class PhotoArea;

    void photoReady(const QString& path, int max, const QImage& image);

    const Storage& m_storage;
    ThumbnailLoader& m_thumbnails;
    QLabel* m_placeholder;
    QWidget* m_content;
    PhotoArea* m_photo;
    QWidget* m_browser;
    QPushButton* m_previous;
    QPushButton* m_next;
    QLabel* m_counter;
    QList<QPair<FieldLabel*, QLabel*>> m_rows;
    QString m_photoPath; // of the photo shown, empty for none
};
