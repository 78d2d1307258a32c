/*
 * Starts the program and holds its lifetime. prepare sets process-wide names, translation and
 * theme; launch migrates old data, makes and locks the archive root, and then either forwards its
 * files to the instance already holding the lock or becomes the serving instance with storage,
 * state and main window. Files arriving before the state exists wait in m_pendingOpen and are
 * opened after a short delay on the shared clock; later ones are checked as images and queued to
 * become a draft. An application-wide event filter intercepts Quit so a running render can be
 * confirmed first, and the destructor tears down timer, windows, main window, state and storage in
 * that order.
 */
#include "ui/Application.h"

#include "app/InstanceClient.h"
#include "app/InstanceLock.h"
#include "app/InstanceServer.h"
#include "app/RenderBackend.h"
#include "model/AppError.h"
#include "store/Storage.h"
#include "ui/Actions.h"
#include "ui/MainWindow.h"
#include "ui/MenuBar.h"
#include "ui/Theme.h"
#include "ui/Windows.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>
#include <QUrl>

void Application::prepare(QApplication& app)
{
    QApplication::setOrganizationName(QStringLiteral("Kirimat"));
    QApplication::setApplicationName(QStringLiteral("Kirimat"));
    QApplication::setApplicationDisplayName(QStringLiteral("Kirimat"));
    // The version text comes from a build-time macro.
    QApplication::setApplicationVersion(QStringLiteral(KIRIMAT_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("kirimat"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/kirimat.svg")));
    // Closing the last window never quits; "Kirimat'nden Çık" does.
    QApplication::setQuitOnLastWindowClosed(false);

    // Qt's own dialogs (file choice, buttons) speak Turkish like the rest.
    auto* translator = new QTranslator(&app);
    // Loads Qt's own Turkish catalogue from Qt's translation folder; when it is missing, the
    // translator is simply not installed. Parenting to `app` keeps it alive as long as the
    // application.
    if (translator->load(QLocale(QLocale::Turkish, QLocale::Turkey), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);

    Theme::apply(app);
}

Application::Application(Options options, QObject* parent) : QObject(parent), m_options(std::move(options))
{
    // An empty documentsHome option means Storage's default; the archive root is derived from
    // whichever home is used.
    m_home = m_options.documentsHome.isEmpty() ? Storage::documentsHome() : m_options.documentsHome;
    m_root = Storage::defaultRoot(m_home);
    // The state and the delayed opening share one time source.
    if (!m_options.services.clock)
        m_options.services.clock = std::make_shared<SystemClock>();
    m_clock = m_options.services.clock;
    if (!m_options.services.render)
        m_options.services.render = RenderBackend::system();
    m_render = m_options.services.render;
    // The services get the same home unless the caller already gave them one.
    if (m_options.services.documentsHome.isEmpty())
        m_options.services.documentsHome = m_home;
    // These hooks are overwritten unconditionally, so alerts and confirmations from the state
    // always go through Actions and its test hooks.
    m_options.services.alert = [](const QString& title, const QString& text) { Actions::alert(title, text); };
    m_options.services.confirm = [](const QString& title, const QString& text, const QString& ok) {
        return Actions::confirm(title, text, ok);
    };
    // No desktop call selects a file in its folder everywhere: open the folder.
    m_options.services.reveal = [](const QString& path) {
        Actions::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
    };
    // Needed for eventFilter to see the application's Quit event; removed again in the destructor.
    qApp->installEventFilter(this);
}

Application::~Application()
{
    qApp->removeEventFilter(this);
    // A pending delayed open is cancelled so its callback cannot run on a destroyed object.
    if (m_pendingTimer)
        m_clock->cancel(m_pendingTimer);
    // The windows look at the state: they go before it does.
    for (const QString& key : Windows::openKeys())
        Windows::close(key);
    // Flushing deferred deletions here destroys closed windows while the state they look at still
    // exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete m_mainWindow;
    m_state.reset();
    m_storage.reset();
}

// Shows the reason and yields exit code 1; launch returns nullopt only when the program should
// keep running.
std::optional<int> Application::fail(const QString& text)
{
    Actions::alert(QStringLiteral("Arşiv açılamadı"), text);
    return 1;
}

std::optional<int> Application::launch()
{
    // Migration runs before the root is made and locked; an empty legacyFolder option means
    // Storage's default.
    Storage::migrateLegacy(m_options.legacyFolder.isEmpty() ? Storage::legacyFolder() : m_options.legacyFolder,
                           m_root, m_home);
    if (!QDir().mkpath(m_root) || !QFileInfo(m_root).isDir())
        return fail(QStringLiteral("Arşiv klasörü oluşturulamadı: ") + m_root);

    m_lock = std::make_unique<InstanceLock>(m_root);
    // A holder id above zero means another instance owns this archive and gets the files; zero or
    // less means the lock failed for another reason.
    if (!m_lock->tryLock()) {
        const qint64 holder = m_lock->holder();
        if (holder <= 0)
            return fail(QStringLiteral("Arşiv kilitlenemedi: ") + m_lock->path());
        return handOver(holder);
    }
    m_server = new InstanceServer(this);
    // A failed listen is only logged: this instance keeps running, but later starts cannot forward
    // files to it.
    if (!m_server->listen(InstanceServer::socketName(m_root)))
        qWarning() << "second starts cannot reach this one:" << m_server->errorString();
    // Connected before storage and state exist; files arriving in between are parked by openFiles.
    connect(m_server, &InstanceServer::filesReceived, this, &Application::openFiles);
    connect(m_server, &InstanceServer::raiseRequested, this, &Application::showMain);

    Storage::writeReadme(m_home);
    try {
        m_storage = std::make_unique<Storage>(m_root);
    } catch (const std::exception& e) {
        return fail(errorText(e));
    }
    // Runs while m_state is still null, so the files given on the command line go to m_pendingOpen
    // rather than straight to a draft.
    openFiles(m_options.files);

    try {
        m_state = std::make_unique<AppState>(*m_storage, m_options.services);
        m_state->startTimers();
    } catch (const std::exception& e) {
        // A state built but failing in startTimers is dropped, so everything after sees no state.
        m_state.reset();
        return fail(errorText(e));
    }

    m_mainWindow = new MainWindow(*m_state);
    m_mainWindow->setMenuBar(new MenuBar(*m_state, [this] { showMain(); }, m_mainWindow));
    m_mainWindow->place();
    showMain();

    if (!m_pendingOpen.isEmpty()) {
        const QStringList files = std::exchange(m_pendingOpen, {});
        // m_pendingTimer is zeroed inside the callback so the destructor does not cancel a timer
        // that has already fired.
        m_pendingTimer = m_clock->schedule(0.5, [this, files] {
            m_pendingTimer = 0;
            openFiles(files);
        });
    }
    return std::nullopt;
}

std::optional<int> Application::handOver(qint64 holder)
{
    QStringList files;
    for (const QString& f : m_options.files)
        files.append(QFileInfo(f).absoluteFilePath());
    // Paths were made absolute because the receiving instance may run in another working
    // directory; a delivered message ends this start with exit code 0.
    if (InstanceClient::send(InstanceServer::socketName(m_root), files, m_options.forwardTimeoutMs))
        return 0;
    Actions::alert(QStringLiteral("Kirimat zaten çalışıyor"),
                   QStringLiteral("Bu arşivi kullanan Kirimat (süreç %1) yanıt vermiyor.").arg(holder));
    return 1;
}

QStringList Application::readableImages(const QStringList& files) const
{
    QStringList kept;
    // A file is kept only when it is a regular file and the render backend's imageSize gives a
    // value that tests true.
    for (const QString& f : files)
        if (QFileInfo(f).isFile() && m_render->imageSize(f))
            kept.append(f);
    return kept;
}

void Application::openFiles(const QStringList& files)
{
    QStringList kept;
    // If the check throws, kept stays empty, so the whole batch is dropped after a log line.
    try {
        kept = readableImages(files);
    } catch (const std::exception& e) {
        qWarning() << "photo check failed:" << e.what();
    }
    if (kept.isEmpty())
        return;
    if (!m_state) {
        m_pendingOpen.append(kept);
        return;
    }
    // Queued so the draft is made after the current event handling returns, e.g. after the server
    // signal that delivered the files.
    QMetaObject::invokeMethod(this, [this, kept] { makeDraftOf(kept); }, Qt::QueuedConnection);
}

void Application::makeDraftOf(const QStringList& files)
{
    // The photos are hashed and copied in the background; the editor opens
    // with the draft once they are in the store.
    const auto failed = [](const QString& error) { Actions::alert(QStringLiteral("Sipariş oluşturulamadı"), error); };
    try {
        // On success the editor opens for the new order; a failure reported later and one thrown
        // right away both end in the same alert.
        m_state->makeDraftInBackground(
            files, std::nullopt, this, [this](const Order& order) { Actions::editor(*m_state, order, false); },
            failed);
    } catch (const std::exception& e) {
        failed(errorText(e));
    }
}

void Application::showMain()
{
    if (!m_mainWindow)
        return;
    m_mainWindow->show();
    // Clears only the minimized bit, so a maximized window comes back maximized.
    m_mainWindow->setWindowState(m_mainWindow->windowState() & ~Qt::WindowMinimized);
    m_mainWindow->raise();
    m_mainWindow->activateWindow();
}

bool Application::mayQuit()
{
    if (!m_state)
        return true;
    // Quitting is questioned only while some order is in the rendering state.
    const bool rendering = std::any_of(m_state->orders().cbegin(), m_state->orders().cend(),
                                       [](const Order& o) { return o.state == OrderState::rendering; });
    if (!rendering)
        return true;
    // A render that ends while the question is open waits for the answer,
    // so "Çık" leaves it unsent as the question says.
    m_state->holdSubmission(true);
    const bool quit =
        Actions::confirm(QStringLiteral("Bir baskı hazırlanıyor"),
                         QStringLiteral("Çıkarsanız bu sipariş gönderilmez ve tekrar açıldığında sırada bekler."),
                         QStringLiteral("Çık"));
    // When the operator stays, submission resumes; when quitting, it stays held.
    if (!quit)
        m_state->holdSubmission(false);
    return quit;
}

bool Application::eventFilter(QObject* watched, QEvent* event)
{
    // Every way of quitting ends in this event to the application object;
    // swallowing it keeps the program running.
    if (event->type() == QEvent::Quit && watched == qApp) {
        // A second Quit while the question is open is swallowed, so confirmations cannot stack.
        if (m_asking)
            return true;
        m_asking = true;
        bool go = true;
        try {
            // An exception in the guard leaves go true, so the quit goes ahead rather than
            // trapping the operator.
            go = mayQuit();
        } catch (const std::exception& e) {
            qWarning() << "quit guard:" << e.what();
        }
        m_asking = false;
        if (!go)
            event->ignore();
        return !go;
    }
    return QObject::eventFilter(watched, event);
}
