#include "qtestmain.h"

#include <QApplication>
#include <QtTest>

namespace qtestmain {

std::vector<Factory>& registry() {
    static std::vector<Factory> factories;
    return factories;
}

bool add(Factory factory) {
    registry().push_back(std::move(factory));
    return true;
}

} // namespace qtestmain

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    int failures = 0;
    for (const qtestmain::Factory& factory : qtestmain::registry()) {
        std::unique_ptr<QObject> test = factory();
        failures += QTest::qExec(test.get(), argc, argv);
    }
    return failures;
}
