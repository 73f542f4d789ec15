/*
 * Holds the registry of test-class factories and the shared main, which runs every registered
 * class under one QApplication, or only the class named by KIWO_TEST_CLASS.
 */
#include "support/qtestmain.h"
#include "ui/shell/translations.h"

#include <QApplication>
#include <QtTest>

namespace qtestmain {

// A function-local static is built on first use, so registrations made by static initializers in
// other files never meet an unconstructed vector.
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
    // A platform that is already set is kept; only an unset or empty value is replaced by
    // offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    // The screens are tested with the translations the program loads.
    loadDutchTranslations(application);
    // KIWO_TEST_CLASS=Name runs the one test class only.
    const QByteArray onlyClass = qgetenv("KIWO_TEST_CLASS");
    int failures = 0;
    int classesRun = 0;
    for (const qtestmain::Factory& factory : qtestmain::registry()) {
        // Each class is constructed before filtering because its name comes from its metaObject; a
        // skipped object is destroyed at once. The exit status is the sum of qExec's failure
        // counts.
        std::unique_ptr<QObject> test = factory();
        if (!onlyClass.isEmpty() && onlyClass != test->metaObject()->className()) {
            continue;
        }
        ++classesRun;
        failures += QTest::qExec(test.get(), argc, argv);
    }
    if (classesRun == 0) {
        qCritical("No test class named %s", onlyClass.constData());
        return 1;
    }
    return failures;
}
