// Installing an update from the application state: the operator's question,
// the refusal while printing, the queue stop, the progress in the status and
// the failure alert, with the real updater against a local server.
#include "AppStateFixture.h"

#include <QPromise>
#include "UpdateFixtures.h"

#include "app/Updater.h"

#include <QUuid>

namespace {

// These are the expected alert and question texts; the question names 1.2.2, the version publish()
// serves.
const QString alertTitle = QStringLiteral("Güncelleme kurulamadı");
const QString printingTitle = QStringLiteral("Şu an baskı sürüyor");
const QString printingText =
    QStringLiteral("Güncellemeyi baskı bitince yapın; yarım kalan iş tekrar gönderilmez ama takip kesilir.");
const QString question = QStringLiteral("Sürüm 1.2.2 kurulsun mu?");
const QString questionText = QStringLiteral(
    "Yenilikler: ğüşiöç İ\n\nProgram kapanıp yeni sürümle açılır. Siparişler, arşiv ve ayarlar korunur.");

// Holds one recorded alert call. The defaulted equality lets whole lists be compared, and PrintTo
// gives gtest readable output on a mismatch.
struct Alert {
    QString title;
    QString text;
    bool operator==(const Alert&) const = default;
};
void PrintTo(const Alert& a, std::ostream* os) { *os << a.title.toStdString() << " / " << a.text.toStdString(); }

struct Question {
    QString title;
    QString text;
    QString button;
    bool operator==(const Question&) const = default;
};

// Each test starts with an installation folder at version 1.0.0 under apps in the fixture's
// temporary directory. The recorded alerts, questions, statuses and counters below are what the
// tests check.
class InstallUpdateTest : public AppStateFixture {
protected:
    void SetUp() override
    {
        AppStateFixture::SetUp();
        apps = dir.filePath(QStringLiteral("apps"));
        installation = apps + QStringLiteral("/Kirimat.app");
        fixtures::makeAppFolder(installation, QStringLiteral("1.0.0"));
    }

    // The fixture's services with the dialogs recorded and, unless
    // `realProgram`, the real updater pointed at the installation of the test.
    AppState& makeInstallState(bool windows = true, bool realProgram = false)
    {
        AppServices s = services();
        // Without windows the fixture's own alert and confirm are kept, and the no-windows test
        // then expects the update to be left untouched.
        if (windows) {
            s.alert = [this](const QString& title, const QString& text) { alerts.append({title, text}); };
            s.confirm = [this](const QString& title, const QString& text, const QString& button) {
                questions.append({title, text, button});
                // whileAsking runs while the question is still open, before the answer is
                // returned, so a test can change the state mid-question.
                if (whileAsking)
                    whileAsking();
                return answer;
            };
        }
        // installs counts only calls through this replacement. It runs the real updater on the
        // test's folder with the test's key, and with a quit that is counted instead of ending the
        // process.
        if (!realProgram)
            s.install = [this](const UpdateInfo& info, bool printing, const Updater::Progress& progress) {
                ++installs;
                return Updater::install(info, printing, options(), progress);
            };
        // The previous state is destroyed before a new one is built over the same storage.
        state.reset();
        state = std::make_unique<AppState>(*storage, s);
        // Each status change is recorded. onMainThread turns false for good if any change arrives
        // off the application thread.
        QObject::connect(state.get(), &AppState::updateStatusChanged, [this] {
            statuses.append(state->updateStatus());
            onMainThread = onMainThread && QThread::currentThread() == qApp->thread();
        });
        return *state;
    }

    Updater::InstallOptions options()
    {
        Updater::InstallOptions o;
        o.installation = installation;
        o.executable = QStringLiteral("kirimat");
        o.publicKey = fixtures::updateKey().publicText();
        o.quit = [this] { ++quits; };
        o.reveal = [](const QString&) {};
        return o;
    }

    // Release 1.2.2 of the program on the local server; `digest` differs
    // from the archive's when `corrupt`.
    UpdateInfo publish(bool corrupt = false)
    {
        // A fresh UUID folder per call keeps several publishes in one test apart. paket.zip is
        // overwritten each time, and its bytes are served with status 200.
        const QString folder = dir.filePath(QStringLiteral("src/") + QUuid::createUuid().toString(QUuid::Id128)
                                            + QStringLiteral("/Kirimat.app"));
        fixtures::makeAppFolder(folder, QStringLiteral("1.2.2"));
        const QString zipPath = dir.filePath(QStringLiteral("paket.zip"));
        fixtures::makeZip(zipPath, fixtures::entriesOf(folder, QStringLiteral("Kirimat.app")));
        const QByteArray zip = fixtures::readFile(zipPath);
        server.route(QStringLiteral("/Kirimat-1.2.2.zip"), {200, zip});
        // When `corrupt` is set, the digest is taken over the archive plus one extra byte, so it
        // differs from the digest of what the server sends.
        return fixtures::signedInfo(QStringLiteral("1.2.2"), server.url(QStringLiteral("/Kirimat-1.2.2.zip")).toString(),
                                    fixtures::sha256(corrupt ? zip + "x" : zip));
    }

    // Nothing was asked, installed or changed.
    void expectUntouched(const std::string& what)
    {
        // running() still true means the queue was not stopped, and no server request means
        // nothing was downloaded.
        EXPECT_EQ(installs, 0) << what;
        EXPECT_TRUE(state->running()) << what;
        EXPECT_TRUE(statuses.isEmpty()) << what;
        EXPECT_TRUE(server.requests().isEmpty()) << what;
    }

    QString apps;
    QString installation;
    fixtures::LoopbackServer server;
    QList<Alert> alerts;
    QList<Question> questions;
    bool answer = true;
    std::function<void()> whileAsking;
    QStringList statuses;
    bool onMainThread = true;
    int installs = 0;
    std::atomic<int> quits = 0;
};

TEST_F(InstallUpdateTest, NothingWithoutAnUpdate)
{
    makeInstallState();
    state->installUpdate();
    ASSERT_TRUE(settle(*state));
    EXPECT_TRUE(alerts.isEmpty());
    EXPECT_TRUE(questions.isEmpty());
    expectUntouched("no update");
}

TEST_F(InstallUpdateTest, RenderingOrSubmittedOrdersRefuseAndTheQueueKeepsRunning)
{
    // Only rendering and submitted orders cause a refusal. Paused, ready, uncertain and failed
    // orders reach the question, which is declined because answer is false.
    const struct {
        OrderState state;
        bool refused;
    } cases[] = {
        {OrderState::rendering, true}, {OrderState::submitted, true}, {OrderState::paused, false},
        {OrderState::ready, false},    {OrderState::uncertain, false}, {OrderState::failed, false},
    };
    makeInstallState();
    state->setUpdate(publish());
    answer = false;
    int n = 0;
    for (const auto& c : cases) {
        alerts.clear();
        questions.clear();
        // Ids run from 0000000001 to 0000000006: the counter is padded to two digits after eight
        // zeros.
        const QString id = QStringLiteral("00000000%1").arg(++n, 2, 10, QLatin1Char('0'));
        ASSERT_TRUE(state->persist(storedPhotoOrder(id, c.state)));
        state->installUpdate();
        ASSERT_TRUE(settle(*state));
        const std::string what = c.state.rawValue().toStdString();
        if (c.refused) {
            EXPECT_EQ(alerts, (QList<Alert>{{printingTitle, printingText}})) << what;
            EXPECT_TRUE(questions.isEmpty()) << what;
        } else {
            EXPECT_TRUE(alerts.isEmpty()) << what;
            EXPECT_EQ(questions.size(), 1) << what;
        }
        expectUntouched(what);
        // Only this order's state is under test.
        Order done = *archived(id);
        // Marking the order completed keeps it from causing a refusal in the next case.
        done.state = OrderState::completed;
        ASSERT_TRUE(state->persist(done));
    }
}

TEST_F(InstallUpdateTest, DeclinedChangesNothing)
{
    makeInstallState();
    const UpdateInfo info = publish();
    state->setUpdate(info);
    answer = false;
    state->installUpdate();
    ASSERT_TRUE(settle(*state));
    // The question carries the expected title, text and button, and declining leaves the offered
    // update in place.
    EXPECT_EQ(questions, (QList<Question>{{question, questionText, QStringLiteral("Güncelle")}}));
    EXPECT_TRUE(alerts.isEmpty());
    EXPECT_EQ(state->update(), info);
    expectUntouched("declined");
}

TEST_F(InstallUpdateTest, WithoutWindowsNothingIsInstalled)
{
    makeInstallState(false);
    state->setUpdate(publish());
    state->installUpdate();
    ASSERT_TRUE(settle(*state));
    expectUntouched("no windows");
}

TEST_F(InstallUpdateTest, ProgressReachesTheStatusAndAFailureIsAlerted)
{
    // The corrupt archive fails after verifying and clears the status with an empty text. The
    // running program rejects the signature right after preparing. The good release ends on the
    // installing status with no alert and one quit.
    const struct {
        const char* what;
        bool realProgram;  // the program as it runs, not the test's installation
        bool corrupt;
        QStringList statuses;
        QList<Alert> alerts;
        int quits;
    } cases[] = {
        {"archive digest differs", false, true,
         {"Hazırlanıyor…", "İndiriliyor…", "Doğrulanıyor…", ""},
         {{alertTitle, "İndirilen dosya bozuk (SHA-256 tutmuyor); kurulmadı."}}, 0},
        // The manifest is signed by a key this build does not hold.
        {"running program, manifest not signed by the build's key", true, false,
         {"Hazırlanıyor…", ""},
         {{alertTitle, "Güncelleme imzası doğrulanamadı; kurulmadı."}}, 0},
        {"good release", false, false,
         {"Hazırlanıyor…", "İndiriliyor…", "Doğrulanıyor…", "Kuruluyor…"}, {}, 1},
    };
    for (const auto& c : cases) {
        alerts.clear();
        statuses.clear();
        quits = 0;
        makeInstallState(true, c.realProgram);
        state->setUpdate(publish(c.corrupt));
        // The statuses are cleared again so that only those caused by installUpdate itself are
        // compared.
        statuses.clear();
        state->installUpdate();
        // The queue is already stopped when installUpdate returns, before the install finishes.
        EXPECT_FALSE(state->running()) << c.what;
        ASSERT_TRUE(settle(*state)) << c.what;
        // installing stays true only when the install succeeded and quit was asked for.
        EXPECT_EQ(state->installing(), c.quits > 0) << c.what;
        // Progress texts posted before the end have all been handed over.
        QCoreApplication::processEvents();
        EXPECT_EQ(statuses, c.statuses) << c.what;
        EXPECT_TRUE(onMainThread) << c.what;
        EXPECT_EQ(alerts, c.alerts) << c.what;
        EXPECT_EQ(quits, c.quits) << c.what;
        // The queue stays stopped after a failure too, and the update is still offered.
        EXPECT_FALSE(state->running()) << c.what;
        EXPECT_TRUE(state->update().has_value()) << c.what;
    }
    // The good release replaced the program once this one was gone.
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(apps + QStringLiteral("/relaunched.json")); }));
    const auto info = AppFolder::readInfo(installation);
    ASSERT_TRUE(info && info->version);
    EXPECT_EQ(*info->version, QStringLiteral("1.2.2"));
}

// While one install runs, a second click asks nothing and starts nothing.
TEST_F(InstallUpdateTest, OneInstallAtATime)
{
    makeInstallState();
    // The promise keeps the first install's future open, so installing stays true while the second
    // click is tried.
    QPromise<void> running;
    int started = 0;
    AppServices s = services();
    s.confirm = [this](const QString& title, const QString& text, const QString& button) {
        questions.append({title, text, button});
        return true;
    };
    s.alert = [this](const QString& title, const QString& text) { alerts.append({title, text}); };
    // started counts install calls; this replacement never reaches the updater.
    s.install = [&](const UpdateInfo&, bool, const Updater::Progress&) {
        ++started;
        running.start();
        return running.future();
    };
    state.reset();
    state = std::make_unique<AppState>(*storage, s);
    int changes = 0;
    QObject::connect(state.get(), &AppState::installingChanged, [&] { ++changes; });
    state->setUpdate(publish());
    state->installUpdate();
    EXPECT_TRUE(state->installing());
    state->installUpdate();
    EXPECT_EQ(questions.size(), 1);
    EXPECT_EQ(started, 1);

    // Failing the future with an AppError ends the install. installing goes false, which makes two
    // installingChanged signals in all, and one alert is shown.
    running.setException(std::make_exception_ptr(AppError(QStringLiteral("Disk dolu."))));
    running.finish();
    ASSERT_TRUE(settle(*state));
    EXPECT_FALSE(state->installing());
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(alerts.size(), 1);
}

TEST_F(InstallUpdateTest, AnOrderThatStartsWhileAskingIsNotLeftBehind)
{
    // A roll queue is added and the printer refreshed so that the heartbeat can start the
    // confirmed draft.
    const QString roll = QStringLiteral("EPSON_SL_D700");
    cups->addQueue(roll, PrinterKind::epsonD700);
    // With realProgram the test's install replacement is not used; the refusal is expected to stop
    // things before any download.
    makeInstallState(true, true);
    state->refreshPrinter(true);
    ASSERT_TRUE(settle(*state));
    state->setUpdate(publish());
    const Order order = storedPhotoOrder(QStringLiteral("0000000001"), OrderState::draft);
    state->confirm(order);

    // The heartbeat goes on under the open question and starts the order.
    whileAsking = [&] {
        state->tick();
        EXPECT_EQ(archived(order.id)->state, OrderState::rendering);
    };
    // The order started while the question was open is seen after the answer. The printing alert
    // follows the yes, nothing is downloaded or reported, the queue keeps running, and the order
    // goes on to submitted.
    state->installUpdate();
    ASSERT_TRUE(settle(*state));
    QCoreApplication::processEvents();
    EXPECT_EQ(questions.size(), 1);
    EXPECT_EQ(alerts, (QList<Alert>{{printingTitle, printingText}}));
    EXPECT_TRUE(state->running());
    EXPECT_TRUE(statuses.isEmpty());
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(archived(order.id)->state, OrderState::submitted);
}

} // namespace
