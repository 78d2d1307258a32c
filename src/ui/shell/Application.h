#pragma once

// The running program: its launch on the archive of the documents folder,
// the one-instance rule, the photo files handed over by the desktop or a
// second start, the main window and the quit guard.

#include "app/AppState.h"
#include "app/Clock.h"
#include "ui/main/MainWindow.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <memory>
#include <optional>

class InstanceLock;
class InstanceServer;
class MainWindow;
class MenuActions;
class QApplication;
class Storage;

class Application : public QObject {
    Q_OBJECT

public:
    struct Options {
        QString documentsHome;    // empty: Storage::documentsHome()
        QString legacyFolder;     // empty: Storage::legacyFolder()
        QStringList files;        // photo files given on the command line
        AppServices services;     // its alert and confirm become Actions'
        int forwardTimeoutMs = 5000;
    };

    // Names, translations and look of the whole program; before any window.
    static void prepare(QApplication& app);

    explicit Application(Options options, QObject* parent = nullptr);
    ~Application() override;

    // The launch sequence. An exit status when the process must end now
    // (the archive cannot be opened, or another run took the files).
    std::optional<int> launch();

    // Photo files to open as one new draft; before launch they wait and
    // are opened half a second after the main window shows.
    void openFiles(const QStringList& files);
    void showMain();
    // The quit guard: asks first while an order is being rendered.
    bool mayQuit();

    AppState* state() const { return m_state.get(); }
    MainWindow* mainWindow() const { return m_mainWindow; }
    const QStringList& pendingOpen() const { return m_pendingOpen; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::optional<int> fail(const QString& text);
    std::optional<int> handOver(qint64 holder);
    void makeDraftOf(const QStringList& files);
    QStringList readableImages(const QStringList& files) const;

    Options m_options;
    QString m_home;
    QString m_root;
    std::shared_ptr<Clock> m_clock;
    std::shared_ptr<RenderBackend> m_render;
    std::unique_ptr<InstanceLock> m_lock;
    InstanceServer* m_server = nullptr;
    std::unique_ptr<Storage> m_storage;
    std::unique_ptr<AppState> m_state;
    std::unique_ptr<MenuActions> m_menus;
    QPointer<MainWindow> m_mainWindow;
    QStringList m_pendingOpen;
    Clock::Id m_pendingTimer = 0;
    bool m_asking = false;
};
