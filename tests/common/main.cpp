// The one main of every test binary. What a binary's tests need of it is said by
// its target (velda_test_main in tests/CMakeLists.txt):
//   VELDA_TEST_APP         0: no application object; 1: QCoreApplication;
//                          2: QApplication, offscreen unless QT_QPA_PLATFORM names a platform
//   VELDA_TEST_PATHS       QStandardPaths in test mode, so no test reads or writes the user's own folders
//   VELDA_TEST_NAME        the application name (the test-mode folders are named after it)
//   VELDA_TEST_KEEP_ALIVE  the application does not quit when its last window closes
#include <gtest/gtest.h>

#if VELDA_TEST_APP == 2
#include <QApplication>
#elif VELDA_TEST_APP == 1
#include <QCoreApplication>
#endif
#ifdef VELDA_TEST_PATHS
#include <QStandardPaths>
#endif

int main(int argc, char** argv)
{
#ifdef VELDA_TEST_PATHS
    QStandardPaths::setTestModeEnabled(true);
#endif
#if VELDA_TEST_APP == 2
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
#elif VELDA_TEST_APP == 1
    QCoreApplication app(argc, argv);
#endif
#ifdef VELDA_TEST_NAME
    QCoreApplication::setApplicationName(QStringLiteral(VELDA_TEST_NAME));
#endif
#ifdef VELDA_TEST_KEEP_ALIVE
    QApplication::setQuitOnLastWindowClosed(false);
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
