/*
 * Starts either a display-less self-test or the full application. With "--self-test" anywhere
 * among the arguments, a QCoreApplication with organisation, name and version set runs
 * SelfTest::run, exiting 0 on success and 1 otherwise; otherwise the remaining arguments become
 * the files to open.
 */
#include "selftest/SelfTest.h"
#include "ui/shell/Application.h"

#include <QApplication>
#include <QCoreApplication>

#include <cstring>

// Read before any application object exists: the self-test needs no display.
static bool selfTestAsked(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--self-test") == 0)
            return true;
    return false;
}

int main(int argc, char** argv)
{
    if (selfTestAsked(argc, argv)) {
        QCoreApplication app(argc, argv);
        QCoreApplication::setOrganizationName(QStringLiteral("Kirimat"));
        QCoreApplication::setApplicationName(QStringLiteral("Kirimat"));
        QCoreApplication::setApplicationVersion(QStringLiteral(KIRIMAT_VERSION));
        return SelfTest::run() ? 0 : 1;
    }

    QApplication app(argc, argv);
    Application::prepare(app);
    Application::Options options;
    // The photo files the desktop hands over (Exec=kirimat %F).
    options.files = QApplication::arguments().mid(1);
    Application kirimat(std::move(options));
    // A returned status ends the program at once, without entering the event loop.
    if (const std::optional<int> status = kirimat.launch())
        return *status;
    return app.exec();
}
