// Shared entry of every test executable: runs headless, under the operator's
// locale from the environment (test.sh sets tr_TR.UTF-8), with a Qt
// application object so timers, processes and widgets behave as in the app.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
