/*
 * Starts the program either as a command-line tool or as the desktop application, chosen by the
 * first argument. An argument that `commands` recognises runs headless on a QCoreApplication, with
 * output to stdout and stderr. Any other argument is refused with exit code 2. With no argument,
 * the desktop path prepares the administration directory, opens its tables, checks the ledger and
 * shows the placeholder window with the check's message.
 */
#include "app/headless/commands.h"
#include "app/ui/placeholderwindow.h"
#include "data/databases.h"
#include "data/dataerror.h"
#include "ledger/declar.h"
#include "ledger/freshadministration.h"
#include "platform/numberformat.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>
#include <cstdio>

namespace {

// The directory is "kiwo+" under KIWO_HOME when that variable is set, even to an empty value, and
// under the user's home directory otherwise.
QString administrationZero() {
    const QString base = qEnvironmentVariableIsSet("KIWO_HOME") ? qEnvironmentVariable("KIWO_HOME")
                                                                : QDir::homePath();
    return QDir(base).filePath(QStringLiteral("kiwo+"));
}

int runHeadless(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    // mid(1) drops the program path, so the commands receive only their own arguments.
    return commands::run(application.arguments().mid(1), out, err);
}

int runDesktop(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const QString directory = administrationZero();
    try {
        // Tables are created before openTables so that a new or incomplete administration can
        // still be opened.
        createMissingTables(directory);
        TDataModule1 data;
        data.setDataDirectory(directory);
        data.openTables();
        const QString status =
            declar::ledgerCheckMessage(declar::checkLedger(data), NumberFormat());
        PlaceholderWindow window(directory, status);
        window.show();
        return application.exec();
    } catch (const DataError& error) {
        QMessageBox::critical(nullptr, QStringLiteral("Fout"), error.message());
        return 1;
    }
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
