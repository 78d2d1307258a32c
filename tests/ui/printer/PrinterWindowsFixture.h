/*
 * Gives printer-window tests a fixture that, after the base SetUp, makes `cups` point at the
 * MaintenanceCups held in `fake` and adds the `queue` name to it with a fixed printer kind. Tests
 * then reach the maintenance calls through `fake`, while the app sees the same object through
 * `cups`. changeSettings and refresh act on the running appState. texts, button and label read a
 * window back by what it displays. ordersOnTheirWay stores four orders, each in a different state,
 * to fill the queue views.
 */
#pragma once
// The running program with the printer windows: the maintenance side of the
// CUPS stand-in under the test's control, and the texts a window shows.

#include "UiFixture.h"
#include "Screenshot.h"
#include "app/MaintenanceCups.h"
#include "ui/controls/AlertBar.h"
#include "ui/controls/TagLabel.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

class PrinterWindowsFixture : public UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        // The assignment comes after the base SetUp. `fake` keeps its MaintenanceCups type for the
        // test's own maintenance calls, while `cups` holds the same object.
        cups = fake;
        fake->addQueue(queue, PrinterKind::epsonD700);
    }

    void changeSettings(const std::function<void(AppSettings&)>& change)
    {
        // Works on a copy and hands it back in one setSettings call, even when the lambda edits
        // several fields.
        AppSettings s = appState().settings();
        change(s);
        appState().setSettings(s);
    }

    void refresh()
    {
        appState().refreshPrinter(true);
        // Because this helper returns void, a failed ASSERT here ends only the helper; the failure
        // is recorded and the calling test carries on.
        ASSERT_TRUE(settle(appState()));
    }

    // Every visible label, tag and alert bar text under `w`, in creation order.
    static QStringList texts(QWidget* w)
    {
        // Widgets added to a shown layout appear with the next event round.
        QCoreApplication::processEvents();
        QStringList out;
        for (QWidget* child : w->findChildren<QWidget*>()) {
            // isVisibleTo(w) judges visibility relative to w. Texts are therefore collected even
            // while w itself is not shown, but children hidden below w are skipped.
            if (!child->isVisibleTo(w))
                continue;
            // Each child matches at most one branch, and widgets of any other type, buttons
            // included, add nothing.
            if (auto* l = qobject_cast<QLabel*>(child))
                out << l->text();
            else if (auto* t = qobject_cast<TagLabel*>(child))
                out << t->text();
            else if (auto* bar = qobject_cast<AlertBar*>(child))
                out << bar->text();
        }
        return out;
    }

    // With the QAbstractButton default, push buttons, check boxes and other buttons are searched
    // alike. The first descendant whose text matches exactly is returned, or nullptr if none does.
    template <typename T = QAbstractButton>
    static T* button(QWidget* w, const QString& text)
    {
        for (T* b : w->findChildren<T*>())
            if (b->text() == text)
                return b;
        return nullptr;
    }

    // Searches all descendant labels, visible or not, and returns the first exact text match or
    // nullptr.
    static QLabel* label(QWidget* w, const QString& text)
    {
        for (QLabel* l : w->findChildren<QLabel*>())
            if (l->text() == text)
                return l;
        return nullptr;
    }

    // Turkish orders on their way through the queue.
    void ordersOnTheirWay()
    {
        struct Row {
            const char* id;
            OrderState state;
            // Left empty for the rendering and ready rows, which have no job number in this table.
            std::optional<qint64> job;
            const char* customer;
            qint64 copies;
        };
        const Row rows[] = {
            {"0000001041", OrderState::submitted, 412, "Ayşe Yılmaz", 12},
            {"0000001042", OrderState::rendering, std::nullopt, "Şükrü Öztürk", 4},
            {"0000001043", OrderState::paused, 413, "Gülşen Çelik", 2},
            {"0000001044", OrderState::ready, std::nullopt, "İsmail Doğan", 1},
        };
        for (const Row& r : rows) {
            // Every order shares the same preset, roll width and creation time from the test
            // clock, so only id, state, job, customer and copies differ.
            Order o{.id = QString::fromLatin1(r.id), .created = clock->now(), .state = r.state,
                    .preset = Preset{1, QStringLiteral("10x15"), 102, 152}, .rollWidth = 152};
            // fromUtf8 is needed because the customer literals contain letters outside Latin-1;
            // the ids are plain digits, so fromLatin1 is enough for them.
            o.customer = QString::fromUtf8(r.customer);
            o.photos.append(PhotoItem{.asset = QStringLiteral("a.jpg"), .originalName = QStringLiteral("IMG_2041.jpg"),
                                      .copies = r.copies, .pixelWidth = 60, .pixelHeight = 40});
            o.jobID = r.job;
            // On the first failed persist this returns from the helper, and the later rows are
            // never stored.
            ASSERT_TRUE(appState().persist(o));
        }
    }

    const QString queue = QStringLiteral("EPSON_SL_D700");
    // Each fixture instance gets a fresh MaintenanceCups, so queues added in one test are never
    // seen by another.
    std::shared_ptr<MaintenanceCups> fake = std::make_shared<MaintenanceCups>();
};
