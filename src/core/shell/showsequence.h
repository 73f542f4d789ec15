#pragma once

#include "core/shell/emblem.h"

#include <QDate>
#include <QImage>
#include <QSize>
#include <QString>

struct AppState;
class TDataModule1;

// What the main screen shows after its show sequence.
struct MainScreenStatus {
    QString dataDirectory;
    Emblem emblem = Emblem::Default;
    QString caption;
    QImage logo; // null when the logo file is missing or not a picture
    QSize fittedLogoSize;
    int logoLeft = 0;
    int lastJournalNumber = 0;
    QString ledgerMessage;
    bool ledgerBalanced = true;
    bool complete = false;
};

// Runs the main screen's show sequence: opens the current administration (creating a fresh one
// where there is none), reads the settings files, packs the accounts table, checks the ledger
// and recomputes the group totals, keeping the shared values in `state`. Fills `status` step by
// step; a failing step throws DataError and leaves what the earlier steps filled.
void runShowSequence(TDataModule1& data, AppState& state, QDate today, MainScreenStatus& status);

// Flushes and closes every table, as the program does when the main screen closes.
void runCloseSequence(TDataModule1& data);
