/*
 * Paints a fixed scene into a w × h RGB32 image, placing every shape as a fraction of the width
 * and height so any size keeps the same layout. It then saves the image as a JPEG at quality 90
 * and returns the path it was given, so a call can sit inline where a file name is expected.
 */
#pragma once

// A photo-like JPEG for the sample proofs: sky, sun, hills and a figure.

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QString>

inline QString writeSamplePhoto(const QString& path, int w = 1800, int h = 1200)
{
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, h * 0.6);
    sky.setColorAt(0, QColor(40, 90, 170));
    sky.setColorAt(1, QColor(250, 180, 110));
    p.fillRect(image.rect(), sky);
    p.setBrush(QColor(255, 230, 140));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(w * 0.7, h * 0.35), h * 0.09, h * 0.09);
    QPainterPath hills;
    hills.moveTo(0, h * 0.62);
    hills.cubicTo(w * 0.3, h * 0.45, w * 0.6, h * 0.75, w, h * 0.55);
    hills.lineTo(w, h);
    hills.lineTo(0, h);
    QLinearGradient grass(0, h * 0.5, 0, h);
    grass.setColorAt(0, QColor(90, 140, 60));
    grass.setColorAt(1, QColor(30, 70, 30));
    p.fillPath(hills, grass);
    p.setBrush(QColor(180, 40, 50));
    p.drawRoundedRect(QRectF(w * 0.3, h * 0.5, w * 0.06, h * 0.25), 10, 10);
    p.setBrush(QColor(235, 190, 160));
    p.drawEllipse(QPointF(w * 0.33, h * 0.46), h * 0.045, h * 0.045);
    p.end();
    // Creates the parent folder first, so a path inside a folder that does not exist yet can still
    // be written.
    QDir().mkpath(QFileInfo(path).absolutePath());
    image.save(path, "JPG", 90);
    return path;
}
