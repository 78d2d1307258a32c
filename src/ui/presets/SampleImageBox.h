#pragma once

// A picture of the correction sample on the grey proof ground, fitted with
// its aspect kept; "Örnek fotoğraf seçin" while there is none.

#include <QImage>
#include <QWidget>

#include <optional>

class SampleImageBox : public QWidget {
    Q_OBJECT
public:
    explicit SampleImageBox(QWidget* parent = nullptr);

    void setImage(const std::optional<QImage>& image);
    const std::optional<QImage>& image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::optional<QImage> m_image;
};
