#pragma once

#include <QStringList>
#include <QTextStream>

// The headless face of the program: `kiwo COMMAND DIR ...` works on a data directory without
// any window. Returns the process exit status.
namespace commands {

bool isCommand(const QString& word);
// True for a command that lays out text: it needs a QGuiApplication (fonts), not a display.
bool drawsText(const QString& word);
int run(const QStringList& arguments, QTextStream& out, QTextStream& err);

} // namespace commands
