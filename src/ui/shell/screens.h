#pragma once

#include "ui/shell/main.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class EntryScreen;
class FunctionScreen;
class TDataModule1;
struct AppState;

// Creates every function screen and report of the program once, and connects each to its
// button on the main screen.
class Screens {
public:
    // `created` is called after each creation, for the start-up gauge.
    Screens(TDataModule1& data, AppState& state, TForm1& mainScreen,
            const std::function<void()>& created);
    ~Screens();
    Screens(const Screens&) = delete;
    Screens& operator=(const Screens&) = delete;

private:
    struct Parts;
    struct Shortcut {
        QString caption;
        TForm1::Function target;
    };

    // The profit-and-loss statement, the balance sheet and the account descriptions with their
    // print.
    void addStatementsAndAccounts();
    // The journal and open-item overviews with their prints.
    void addOverviews();
    // The member register and the contributions.
    void addMemberScreens();
    // "Mailing" with the letter editor; the e-mail screens hang on its signals.
    void addCorrespondenceScreens();
    // The screens that book: income, expenses, open items, cross postings, investments,
    // depreciation and the opening balance.
    void addBookingScreens();
    // The year-end closing and the clean slate.
    void addYearEndScreens();
    // The budget entry, the budget comparison and the two charts.
    void addBudgetScreens();
    // "Grafiek 1" and "Grafiek 2" of the main screen.
    void addCharts();
    // Backup, restore and the settings with the choice of administration.
    void addMaintenanceScreens();
    // The manual's viewer, opened by the main screen's "Help" and by every function screen's.
    void addHelpViewer();
    // Opens the screen from its main-screen button and gives it its shortcut buttons.
    void addEntryScreen(EntryScreen& screen, TForm1::Function function,
                        const std::vector<Shortcut>& shortcuts);
    // Moves the start-up gauge on by one creation.
    void stepGauge() const;
    // Makes the main screen's button open the screen in its place.
    void openFromMainScreen(TForm1::Function function, FunctionScreen* screen);
    // A button under "Snelkoppelingen naar:" that opens the screen of a main-screen button in
    // place of this one.
    void linkShortcut(EntryScreen& screen, const QString& caption, TForm1::Function target);

    TDataModule1& data_;
    AppState& state_;
    TForm1& mainScreen_;
    std::function<void()> created_;
    std::unique_ptr<Parts> parts_;
};
