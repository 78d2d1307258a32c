#pragma once
// An application state with a roll printer on a CUPS stand-in, for the tests
// of the print queue, the printer monitor and the backup scheduler.
#include "AppStateFixture.h"

#include "app/SubmitMarker.h"
#include "model/TextHelpers.h"


inline const QString roll = QStringLiteral("EPSON_SL_D700");

inline PaperSize paper(const char* name, double w, double h)
{
    return PaperSize{name, name, w, h, 3, 3, 3, 3, false, false};
}

class QueueFixture : public AppStateFixture {
protected:
    void SetUp() override
    {
        AppStateFixture::SetUp();
        cups->addQueue(roll, PrinterKind::epsonD700);
        makeState();
        refresh();
    }

    void refresh()
    {
        state->refreshPrinter(true);
        ASSERT_TRUE(settle(*state));
    }

    // One heartbeat and everything it started.
    void beat()
    {
        state->tick();
        ASSERT_TRUE(settle(*state));
    }

    void changeSettings(const std::function<void(AppSettings&)>& change)
    {
        AppSettings s = state->settings();
        change(s);
        state->setSettings(s);
    }

    Order confirmed(const QString& id, qint64 copies = 1, const std::function<void(Order&)>& change = {})
    {
        Order o = storedPhotoOrder(id, OrderState::draft, copies);
        if (change)
            change(o);
        state->confirm(o);
        return *archived(id);
    }

    Order live(const QString& id) const
    {
        for (const Order& o : state->orders())
            if (o.id == id)
                return o;
        ADD_FAILURE() << "no order " << id.toStdString();
        return Order{};
    }

    QStringList spoolFiles() const
    {
        return QDir(root + QStringLiteral("/spool")).entryList(QDir::Files | QDir::Hidden);
    }
};
