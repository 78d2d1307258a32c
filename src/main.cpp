#include <QApplication>
#include <QLabel>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Kirimat"));
    QApplication::setApplicationName(QStringLiteral("Kirimat"));
    QApplication::setApplicationVersion(QStringLiteral(KIRIMAT_VERSION));
    QLabel label(QStringLiteral("Kirimat %1").arg(QStringLiteral(KIRIMAT_VERSION)));
    label.show();
    return app.exec();
}
