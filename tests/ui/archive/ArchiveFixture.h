#pragma once
// The running program with orders stored straight into its archive (with
// generated photos of their own colours) and its archive window open.

#include "UiFixture.h"

#include "ui/archive/ArchiveListModel.h"
#include "ui/archive/ArchiveView.h"

#include <QColor>
#include <QLinearGradient>
#include <QPainter>

class ArchiveFixture : public UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        launched();
    }

    // An order stored in the archive, `minutesAgo` before the clock's now,
    // with one generated photo per name.
    Order store(const QString& id, OrderState st, const QString& customer, const QStringList& photoNames = {},
                int minutesAgo = 0)
    {
        Order o{.id = id, .created = clock->now().addSecs(-60 * minutesAgo), .state = st,
                .preset = Preset{1, QStringLiteral("10x15"), 102, 152}, .rollWidth = 152};
        o.customer = customer;
        for (const QString& name : photoNames) {
            ++m_photos;
            const QColor color = QColor::fromHsv((m_photos * 47) % 360, 160, 210);
            const QString file = writePhoto(dir.filePath(QStringLiteral("src/%1/%2").arg(m_photos).arg(name)), color);
            const QString asset = appState().storage().importAsset(file);
            o.photos.append(PhotoItem{.id = QUuid::createUuid(), .asset = asset, .originalName = name, .copies = 1,
                                      .pixelWidth = 240, .pixelHeight = 160});
        }
        save(o);
        return o;
    }

    // A small picture with a sky, a hill and a sun, in tones of `color`.
    static QString writePhoto(const QString& path, const QColor& color)
    {
        QImage image(240, 160, QImage::Format_RGB32);
        QPainter p(&image);
        QLinearGradient sky(0, 0, 0, 160);
        sky.setColorAt(0, color.lighter(150));
        sky.setColorAt(1, color);
        p.fillRect(image.rect(), sky);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(250, 230, 150));
        p.drawEllipse(QPointF(180, 45), 22, 22);
        p.setBrush(color.darker(170));
        p.drawEllipse(QRectF(-60, 100, 260, 140));
        p.setBrush(color.darker(220));
        p.drawEllipse(QRectF(110, 115, 220, 120));
        p.end();
        QDir().mkpath(QFileInfo(path).absolutePath());
        EXPECT_TRUE(image.save(path, "JPG"));
        return path;
    }

    void save(const Order& o) { appState().storage().db().save(o); }

    ArchiveView& openArchive()
    {
        Actions::archive(appState());
        QWidget* window = Windows::find(QStringLiteral("archive"));
        EXPECT_NE(window, nullptr);
        ArchiveView* view = window ? window->findChild<ArchiveView*>() : nullptr;
        EXPECT_NE(view, nullptr);
        return *view;
    }

    // Ids of the listed orders, top first.
    static QStringList listed(const ArchiveView& view)
    {
        QStringList ids;
        for (const ArchiveRow& o : view.model()->rows())
            ids.append(o.id);
        return ids;
    }

    // Makes every order write of the archive fail from now on.
    void breakWrites()
    {
        appState().storage().db().exec(QStringLiteral(
            "CREATE TRIGGER no_insert BEFORE INSERT ON orders BEGIN SELECT RAISE(ABORT, 'disk dolu'); END;"
            "CREATE TRIGGER no_update BEFORE UPDATE ON orders BEGIN SELECT RAISE(ABORT, 'disk dolu'); END;"));
    }

    void setPricing(bool on)
    {
        AppSettings s = appState().settings();
        s.pricing = on;
        appState().setSettings(s);
    }

private:
    int m_photos = 0;
};
