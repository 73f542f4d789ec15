#include "listtests.h"

#include <QApplication>

int main(int argc, char** argv) {
    // Screens are tested without a display, also when the build lists the tests.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    int failures = 0;
    for (auto run : {runDbfTableModelTests, runDbfFilterPanelTests}) {
        failures += run(argc, argv);
    }
    return failures == 0 ? 0 : 1;
}
