#pragma once
// The main window's contents over a real application state on a temporary
// archive, with the roll printer of the UI tests refreshed once and the
// operator's dialogs answered by the test.

#include "UiFixture.h"

#include "ui/main/MainView.h"

#include <QPromise>
#include <QTest>

class MainViewFixture : public UiFixture {
protected:
    void TearDown() override
    {
        view.reset();
        if (held) {
            held->finish();
            held.reset();
        }
        UiFixture::TearDown();
    }

    // The state with an install that stays running until the test ends.
    AppServices viewServices()
    {
        AppServices s = services();
        s.confirm = [](const QString&, const QString&, const QString&) { return true; };
        s.alert = [this](const QString& title, const QString& text) { dialogs.append(Dialog{title, text, {}}); };
        s.install = [this](const UpdateInfo&, bool, const Updater::Progress&) {
            held = std::make_unique<QPromise<void>>();
            held->start();
            return held->future();
        };
        return s;
    }

    AppState& makeViewState()
    {
        state.reset();
        state = std::make_unique<AppState>(*storage, viewServices());
        state->refreshPrinter(true);
        settle(*state);
        return *state;
    }

    MainView& makeView(QSize size = QSize(1320, 880))
    {
        if (!state)
            makeViewState();
        view = std::make_unique<MainView>(*state);
        view->resize(size);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        return *view;
    }

    // Stores the order as it is.
    Order put(Order o)
    {
        if (!state)
            makeViewState();
        EXPECT_TRUE(state->persist(o));
        return o;
    }

    Order order(const QString& id, OrderState st, qint64 copies = 1) { return put(storedPhotoOrder(id, st, copies)); }

    Order live(const QString& id) const
    {
        for (const Order& o : state->orders())
            if (o.id == id)
                return o;
        return {};
    }

    std::unique_ptr<MainView> view;
    std::unique_ptr<QPromise<void>> held;
};
