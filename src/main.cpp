#include "selftest/SelfTest.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>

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
    QApplication::setOrganizationName(QStringLiteral("Kirimat"));
    QApplication::setApplicationName(QStringLiteral("Kirimat"));
    QApplication::setApplicationVersion(QStringLiteral(KIRIMAT_VERSION));
    QLabel label(QStringLiteral("Kirimat %1").arg(QStringLiteral(KIRIMAT_VERSION)));
    label.show();
    return app.exec();
}
