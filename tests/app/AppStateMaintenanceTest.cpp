// Re-enabling the queue and sending maintenance commands: in the background,
// only to the queue the operator confirmed while it is ready, and logged.
#include "MaintenanceCups.h"

#include "model/AppError.h"


namespace {

const QString roll = QStringLiteral("EPSON_SL_D700");
const QString other = QStringLiteral("EPSON_SL_D700_2");

using Result = AppState::MaintenanceResult;

// Fixture for maintenance tests. Each test starts with both queues known to the fake and one
// finished printer refresh, so printer() and printerCommands() already reflect the fake.
class AppStateMaintenanceTest : public AppStateFixture {
protected:
    void SetUp() override
    {
        AppStateFixture::SetUp();
        // The maintenance fake takes the fixture's cups slot before makeState(), so the state is
        // built with it.
        cups = fake;
        fake->addQueue(roll, PrinterKind::epsonD700);
        fake->addQueue(other, PrinterKind::epsonD700, QStringLiteral("usb://EPSON/SL-D700?serial=2"));
        makeState();
        refresh();
    }

    // Forces a printer refresh and waits until the state has no background work left. An ASSERT
    // inside a helper returns only from the helper, so callers go on even if settling failed.
    void refresh()
    {
        state->refreshPrinter(true);
        ASSERT_TRUE(settle(*state));
    }

    // Sends and waits for the outcome.
    Result send(const QString& queue, const QString& command, const QString& title)
    {
        // Filled by the maintenanceSent handler. The handler also checks that the signal carries
        // the title passed in.
        std::optional<Result> result;
        const QMetaObject::Connection c = QObject::connect(
            state.get(), &AppState::maintenanceSent, [&](const QString& sent, Result r) {
                EXPECT_EQ(sent, title);
                result = r;
            });
        state->sendMaintenance(queue, command, title);
        EXPECT_TRUE(waitUntil([&] { return result.has_value(); }));
        EXPECT_TRUE(settle(*state));
        // The handler captures `result` by reference. It is disconnected before returning so that
        // a later signal cannot write into this finished stack frame.
        QObject::disconnect(c);
        // With no signal, refused is returned, so the caller's comparison fails as well as the
        // timeout check.
        return result.value_or(Result::refused);
    }

    // The same object the fixture uses as cups. Tests reach the maintenance-only controls, such as
    // setCommands and holdNextSend, through this pointer.
    std::shared_ptr<MaintenanceCups> fake = std::make_shared<MaintenanceCups>();
};

TEST_F(AppStateMaintenanceTest, DeclaredCommandsArePublishedWithThePrinter)
{
    EXPECT_EQ(state->printerCommands(), (QStringList{"Clean", "PrintSelfTestPage", "ReportLevels"}));
    // Clearing the fake's command list and refreshing must publish printerChanged exactly once,
    // with the list now empty.
    fake->setCommands({});
    int published = 0;
    QObject::connect(state.get(), &AppState::printerChanged, [&] { ++published; });
    refresh();
    EXPECT_EQ(published, 1);
    EXPECT_TRUE(state->printerCommands().isEmpty());
    // A queue that does not answer has no commands.
    fake->setCommands({QStringLiteral("Clean")});
    fake->setAnswering(false);
    refresh();
    EXPECT_TRUE(state->printerCommands().isEmpty());
}

TEST_F(AppStateMaintenanceTest, OutcomesAreLoggedAndSignalled)
{
    struct Case {
        QString command;
        QString title;
        bool accepted;
        Result result;
        QString logged;
    };
    // The logged line is the fixture clock's time, the title, and a suffix that depends only on
    // whether the queue accepted the command.
    const Case cases[] = {
        {"Clean all", "Zorunlu temizleme (Normal)", true, Result::accepted,
         "06.05.2024 10:00 · Zorunlu temizleme (Normal) — kuyruğa kabul edildi"},
        {"PrintSelfTestPage", "Kontrol deseni yazdırıldı", false, Result::failed,
         "06.05.2024 10:00 · Kontrol deseni yazdırıldı — gönderilemedi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        fake->setCommandAccepted(c.accepted);
        EXPECT_EQ(send(roll, c.command, c.title), c.result);
        EXPECT_EQ(fake->sent().last(), roll + ": " + c.command);
        // first() is the newest entry, so each outcome is placed at the front of the log.
        EXPECT_EQ(state->settings().maintenanceLog.first(), c.logged);
    }
    // The command ran on a thread other than the test's, so sendMaintenance does not block its
    // caller.
    EXPECT_NE(fake->commandThread(), QThread::currentThread());
    // Written to the settings file at once.
    EXPECT_TRUE(readFile("settings.json").contains("Kontrol deseni yazdırıldı — gönderilemedi"));
}

TEST_F(AppStateMaintenanceTest, RefusedWhenThePrinterChangedAfterTheQuestion)
{
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    // Each change happens after the queue was confirmed, with no refresh since. sendMaintenance
    // must recheck the chosen queue, readiness, the server's answer and the declared commands at
    // send time, and refuse without sending or logging.
    const Case cases[] = {
        {"another queue chosen", [&] {
             AppSettings s = state->settings();
             s.printerQueue = other;
             state->setSettings(s);
         }},
        {"paper ran out", [&] { fake->setSnapshot(roll, [](PrinterSnapshot& s) { s.reasons = {"media-empty-error"}; }); }},
        {"queue paused", [&] { fake->setSnapshot(roll, [](PrinterSnapshot& s) { s.enabled = false; }); }},
        {"server gone", [&] { fake->setAnswering(false); }},
        {"driver changed", [&] { fake->setCommands({QStringLiteral("ReportLevels")}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh state for each case, built over the fake as restored at the end of the previous
        // case.
        makeState();
        refresh();
        ASSERT_TRUE(state->printer().ready());
        const QString confirmed = state->printer().queue;
        c.change(); // while the question was open; no refresh since
        EXPECT_EQ(send(confirmed, QStringLiteral("Clean all"), QStringLiteral("Teşhis amaçlı temizleme")),
                  Result::refused);
        EXPECT_TRUE(fake->sent().isEmpty());
        EXPECT_TRUE(state->settings().maintenanceLog.isEmpty());
        // Undoes every kind of change the cases make to the fake, so the next case can start with
        // a ready printer.
        fake->setAnswering(true);
        fake->setCommands({QStringLiteral("Clean"), QStringLiteral("PrintSelfTestPage")});
        fake->setSnapshot(roll, [](PrinterSnapshot& s) {
            s.reasons.clear();
            s.enabled = true;
        });
    }
}

TEST_F(AppStateMaintenanceTest, OnlyTheTwoKnownCommandsOneAtATimeWithoutBlocking)
{
    // The printer declares Clean and ReportLevels, yet only the two exact commands Clean all and
    // PrintSelfTestPage are accepted. Anything else throws AppError before sending.
    EXPECT_THROW(state->sendMaintenance(roll, QStringLiteral("Clean"), QStringLiteral("x")), AppError);
    EXPECT_THROW(state->sendMaintenance(roll, QStringLiteral("ReportLevels"), QStringLiteral("x")), AppError);

    // The gate stops the next send inside the fake, which shows the call has already returned
    // while the command is still out.
    auto gate = std::make_shared<Gate>();
    fake->holdNextSend(gate);
    int sending = 0;
    QObject::connect(state.get(), &AppState::sendingMaintenanceChanged, [&] { ++sending; });
    state->sendMaintenance(roll, QStringLiteral("Clean all"), QStringLiteral("Zorunlu temizleme (Normal)"));
    // The call returned while the command waits at the server.
    ASSERT_TRUE(waitUntil([&] { return gate->arrived() == 1; }));
    EXPECT_TRUE(state->sendingMaintenance());
    // A second command while one is in flight throws instead of waiting in line, and it never
    // reaches the fake.
    EXPECT_THROW(state->sendMaintenance(roll, QStringLiteral("PrintSelfTestPage"), QStringLiteral("y")), AppError);
    EXPECT_TRUE(state->settings().maintenanceLog.isEmpty());
    gate->open();
    ASSERT_TRUE(settle(*state));
    EXPECT_FALSE(state->sendingMaintenance());
    // sendingMaintenanceChanged fires once on start and once on finish, and only the first command
    // was sent and logged.
    EXPECT_EQ(sending, 2);
    EXPECT_EQ(fake->sent(), QStringList{roll + ": Clean all"});
    EXPECT_EQ(state->settings().maintenanceLog.size(), 1);
}

TEST_F(AppStateMaintenanceTest, ReEnablingRunsInTheBackgroundThenRefreshes)
{
    fake->setSnapshot(roll, [](PrinterSnapshot& s) { s.enabled = false; });
    refresh();
    ASSERT_FALSE(state->printer().enabled);
    auto gate = std::make_shared<Gate>();
    // Holds the enable call inside the fake, so the test can click again while it is out.
    fake->holdNextEnable(gate);
    int enabling = 0;
    QObject::connect(state.get(), &AppState::enablingQueueChanged, [&] { ++enabling; });
    state->enableQueue(roll);
    ASSERT_TRUE(waitUntil([&] { return gate->arrived() == 1; }));
    EXPECT_TRUE(state->enablingQueue());
    state->enableQueue(roll); // a second click while one is out does nothing
    gate->open();
    // Waits for the refresh that follows the enable, so printer().enabled reflects the fake rather
    // than an assumption.
    ASSERT_TRUE(waitUntil([&] { return state->printer().enabled; }));
    ASSERT_TRUE(settle(*state));
    EXPECT_FALSE(state->enablingQueue());
    // Two changes (on, then off) and a single enable call at the fake show that the second click
    // was dropped.
    EXPECT_EQ(enabling, 2);
    EXPECT_EQ(fake->calls("enable"), 1);
    EXPECT_TRUE(state->printer().ready());
}

} // namespace
