#pragma once
// The running program on a temporary archive: the real application state
// (with the CUPS and render stand-ins of the state tests), its menus and
// windows, user defaults in the temporary folder and dialogs that answer
// from the test instead of waiting for a click.

#include "app/AppStateFixture.h"
#include "app/OrderDraft.h"
#include "ui/shell/Actions.h"
#include "ui/shell/Dialogs.h"
#include "ui/shell/Application.h"
#include "ui/main/MainWindow.h"
#include "ui/shell/Windows.h"

#include <QAction>
#include <QLayout>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QWidget>

struct Dialog {
    QString title;
    QString text;
    QString ok; // empty for an alert
};

class UiFixture : public AppStateFixture {
protected:
    void SetUp() override
    {
        AppStateFixture::SetUp();
        static const bool prepared = [] {
            Application::prepare(*qobject_cast<QApplication*>(QCoreApplication::instance()));
            return true;
        }();
        Q_UNUSED(prepared);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath(QStringLiteral("ayarlar")));
        Dialogs::hooks() = Dialogs::Hooks{};
        Dialogs::hooks().alert = [this](const QString& title, const QString& text) {
            dialogs.append(Dialog{title, text, {}});
        };
        Dialogs::hooks().confirm = [this](const QString& title, const QString& text, const QString& ok) {
            dialogs.append(Dialog{title, text, ok});
            return answer;
        };
        discardUnsavedOnClose();
        Dialogs::hooks().openUrl = [this](const QUrl& url) {
            opened.append(url.toString());
            return true;
        };
        Dialogs::hooks().startProgram = [this](const QString& program, const QStringList& args) {
            started.append(QStringList{program} + args);
            return true;
        };
        Dialogs::hooks().chooseFiles = [this](const QString& title, const QString& folder, const QString&, bool) {
            panels.append(QStringList{title, folder});
            return chosen;
        };
        cups->addQueue(QStringLiteral("EPSON_SL_D700"), PrinterKind::epsonD700);
    }

    void TearDown() override
    {
        if (renderGate)
            renderGate->open();
        discardUnsavedOnClose();
        for (const QString& key : Windows::openKeys())
            Windows::close(key);
        if (app && app->state())
            settle(*app->state());
        app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Dialogs::hooks() = Dialogs::Hooks{};
        AppStateFixture::TearDown();
    }

    // An editor with changes closes without storing them and without a
    // dialog; a test of the question clears this hook.
    static void discardUnsavedOnClose()
    {
        Dialogs::hooks().unsaved = [](const QString&) { return Dialogs::UnsavedAnswer::discard; };
    }

    static void setDefault(const QString& key, const QVariant& value)
    {
        QSettings s(QStringLiteral("Kirimat"), QStringLiteral("Kirimat"));
        s.setValue(key, value);
    }

    Application::Options options()
    {
        Application::Options o;
        o.documentsHome = docs;
        o.legacyFolder = dir.filePath(QStringLiteral("eski/Kirimat"));
        o.services = services();
        o.forwardTimeoutMs = 300;
        return o;
    }

    Application& make(Application::Options o)
    {
        app = std::make_unique<Application>(std::move(o));
        return *app;
    }

    // A launched program with its first printer refresh done.
    Application& launched()
    {
        if (!app)
            make(options());
        EXPECT_EQ(app->launch(), std::nullopt);
        EXPECT_NE(app->state(), nullptr);
        if (app->state())
            settle(*app->state());
        return *app;
    }

    AppState& appState() { return *app->state(); }

    // The size of a window below its menu bar: the content size it was made with.
    static QSize contentSize(const QWidget* window) { return window->size() - QSize(0, menuBarHeight(window)); }
    static QSize contentMinimum(const QWidget* window)
    {
        return window->minimumSize() - QSize(0, menuBarHeight(window));
    }
    static int menuBarHeight(const QWidget* window)
    {
        const QLayout* layout = window->layout();
        const QWidget* bar = layout ? layout->menuBar() : nullptr;
        return bar ? bar->height() : 0;
    }

    // The archive root of the program under test.
    QString appRoot() const { return Storage::defaultRoot(docs); }

    // Processes events until the queued draft creations, and the photo
    // copies they start in the background, have run.
    void flush()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        if (app && app->state())
            settle(*app->state());
        QCoreApplication::processEvents();
    }

    QMenu* menu(const QString& title) const
    {
        for (QAction* a : app->mainWindow()->menuBar()->actions())
            if (a->menu() && a->menu()->title() == title)
                return a->menu();
        return nullptr;
    }

    QAction* item(const QString& menuTitle, const QString& text) const
    {
        if (QMenu* m = menu(menuTitle))
            for (QAction* a : m->actions())
                if (a->text() == text)
                    return a;
        return nullptr;
    }

    // An order of one stored photo, confirmed into the program's queue.
    Order confirmedOrder(const QString& id)
    {
        const QString asset = appState().storage().importAsset(
            writeJpeg(dir.filePath(QStringLiteral("src/") + id + QStringLiteral(".jpg"))));
        Order o{.id = id, .created = clock->now(), .state = OrderState::draft,
                .preset = Preset{1, QStringLiteral("10x15"), 102, 152}, .rollWidth = 152};
        o.customer = QStringLiteral("Ayşe Yılmaz");
        o.photos.append(PhotoItem{.asset = asset, .originalName = id + QStringLiteral(".jpg"), .copies = 1,
                                  .pixelWidth = 60, .pixelHeight = 40});
        appState().confirm(o);
        return o;
    }

    std::unique_ptr<Application> app;
    QList<Dialog> dialogs;
    bool answer = false;
    QStringList opened;
    QList<QStringList> started;
    QList<QStringList> panels;
    QStringList chosen;
    std::shared_ptr<Gate> renderGate;
};
