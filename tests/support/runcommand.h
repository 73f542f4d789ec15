#pragma once

#include <QString>
#include <QStringList>

// What a headless command gave back: its exit status and what it wrote.
struct CommandResult {
    int status;
    QString out;
    QString err;
};

// Runs `kiwo ARGUMENTS` in this process.
CommandResult runCommand(const QStringList& arguments);
