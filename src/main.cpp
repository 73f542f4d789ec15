/*
 * Picks how the program runs from its first argument. A known command runs without windows and
 * returns the command's exit code, any other argument is rejected with exit code 2, and no
 * argument starts the desktop with a splash screen. The splash is advanced as each part of the
 * desktop is built and is destroyed before the main screen appears.
 */
#include "ui/shell/main.h"
#include "core/cli/commands.h"
#include "core/data/databases.h"
#include "core/settings/appstate.h"
#include "ui/shell/screens.h"
#include "ui/shell/startscherm.h"
#include "ui/shell/translations.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>
#include <QTimer>
#include <cstdio>
#include <memory>

namespace {

// Reads argv[1], so it needs argc > 1, which main checks before calling.
int runHeadless(int argc, char* argv[]) {
    std::unique_ptr<QCoreApplication> application;
    if (commands::drawsText(QString::fromLocal8Bit(argv[1]))) {
        // Fonts come with a GUI application; the offscreen platform needs no display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        application = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    QTextStream out(stdout);
    QTextStream err(stderr);
    // mid(1) drops the program path, so the command name comes first.
    return commands::run(QCoreApplication::arguments().mid(1), out, err);
}

int runDesktop(int argc, char* argv[]) {
    QApplication application(argc, argv);
    if (!loadDutchTranslations(application)) {
        std::fputs("Qt's Nederlandse vertaling (qtbase_nl.qm) ontbreekt; standaardvensters blijven "
                   "Engels.\n",
                   stderr);
    }
    auto splash = std::make_unique<TForm28>();
    splash->show();
    splash->repaint();

    AppState state;
    state.programPath = QCoreApplication::applicationFilePath();
    TDataModule1 data;
    splash->advance();
    TForm1 mainScreen(data, state);
    splash->advance();
    // Screens gets a callback so it can advance the splash while it builds.
    Screens screens(data, state, mainScreen, [&splash] { splash->advance(); });
    splash->advance(3);
    splash.reset();

    mainScreen.show();
    // For timing the start as a whole process: quit as soon as the main screen is shown and
    // filled (it fills while being shown).
    if (qEnvironmentVariableIsSet("KIWO_QUIT_WHEN_SHOWN")) {
        // The quit is queued with a zero delay, so it runs once exec() starts handling events.
        QTimer::singleShot(0, &application, &QCoreApplication::quit);
    }
    return application.exec();
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc > 1 && commands::isCommand(QString::fromLocal8Bit(argv[1]))) {
        return runHeadless(argc, argv);
    }
    if (argc > 1) {
        std::fprintf(stderr, "Onbekend commando: %s (zie 'kiwo help')\n", argv[1]);
        return 2;
    }
    return runDesktop(argc, argv);
}
