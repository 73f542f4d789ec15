/*
 * Runs a command in this process and captures its output and error text in strings, next to its
 * exit status.
 */
#include "support/runcommand.h"

#include "core/cli/commands.h"

#include <QTextStream>

CommandResult runCommand(const QStringList& arguments) {
    QString out, err;
    QTextStream outStream(&out), errStream(&err);
    const int status = commands::run(arguments, outStream, errStream);
    // Flushing moves text still buffered in the streams into out and err before they are returned.
    outStream.flush();
    errStream.flush();
    return {status, out, err};
}
