/*
 * Creates every function screen and report once, at start-up, and registers an action on the main
 * screen for each function that opens its screen or previews its report. Parts owns them through
 * unique_ptr, and the registered lambdas capture `this` and raw screen pointers, so Screens must
 * live as long as the main screen can run those actions. After each creation the optional
 * `created` callback is called, which drives the start-up gauge. Shortcuts on entry screens press
 * the main screen's button for their target and hide the entry screen, so they follow that
 * button's enabled state.
 */
#include "screens.h"

#include "app/shell/appstate.h"
#include "budget/balans.h"
#include "budget/printbalans.h"
#include "data/databases.h"
#include "entry/Tebetalen.h"
#include "entry/Teontvangen.h"
#include "entry/afschrijvingen.h"
#include "entry/entryscreen.h"
#include "entry/inkoopinvest.h"
#include "entry/invoeroverin.h"
#include "entry/invoeruitgaven.h"
#include "entry/kruisposten.h"
#include "ledger/invoeromschr.h"
#include "ledger/invoerstartbalans.h"
#include "ledger/printrekeningen.h"
#include "report/reportpreview.h"

#include <QPushButton>

// The screens and reports, owned for the whole run.
struct Screens::Parts {
    // The previewers' page callbacks call into these report objects, so a report must live at
    // least as long as its previewer.
    std::unique_ptr<TQuickReport05> profitAndLoss;
    std::unique_ptr<TQuickReport12> balanceSheet;
    std::unique_ptr<TQuickReport02> accountList;
    std::unique_ptr<ReportPreviewer> profitAndLossPreview;
    std::unique_ptr<ReportPreviewer> balanceSheetPreview;
    std::unique_ptr<TForm4> rekeningen;
    std::unique_ptr<TForm9> kruisposten;
    std::unique_ptr<TForm34> inkoopInvesteringen;
    std::unique_ptr<TForm33> afschrijvingen;
    std::unique_ptr<TForm5> startBalans;
    std::unique_ptr<TForm11> teOntvangen;
    std::unique_ptr<TForm10> teBetalen;
    std::unique_ptr<TForm8> inkomsten;
    std::unique_ptr<TForm15> uitgaven;
};

Screens::Screens(TDataModule1& data, AppState& state, TForm1& mainScreen,
                 const std::function<void()>& created)
    : data_(data)
    , state_(state)
    , mainScreen_(mainScreen)
    , parts_(std::make_unique<Parts>()) {
    Q_UNUSED(created);
    addStatementsAndAccounts(created);
    // For open-item screens, the shortcuts come from each screen's own config rather than from a
    // list here.
    const auto openItemScreen = [&](OpenItemScreen& screen, TForm1::Function function) {
        if (created) {
            created();
        }
        openFromMainScreen(function, &screen);
        for (const OpenItemScreenConfig::Shortcut& shortcut : screen.config().shortcuts) {
            linkShortcut(screen, shortcut.caption, shortcut.target);
        }
    };
    parts_->teOntvangen = std::make_unique<TForm11>(data_, state_);
    openItemScreen(*parts_->teOntvangen, TForm1::Function::VerwerkenTeOntvangen);
    parts_->teBetalen = std::make_unique<TForm10>(data_, state_);
    openItemScreen(*parts_->teBetalen, TForm1::Function::VerwerkenTeBetalen);
    // These screens are connected to the main screen without shortcuts from a config; kruisposten
    // gets its shortcuts linked explicitly just below.
    const auto openedBy = [&](TForm1::Function function, QWidget& screen) {
        if (created) {
            created();
        }
        openFromMainScreen(function, &screen);
    };
    parts_->kruisposten = std::make_unique<TForm9>(data_, state_);
    openedBy(TForm1::Function::Kruisposten, *parts_->kruisposten);
    linkShortcut(*parts_->kruisposten, QStringLiteral("Inkomsten"), TForm1::Function::Inkomsten);
    linkShortcut(*parts_->kruisposten, QStringLiteral("Uitgaven"), TForm1::Function::Uitgaven);
    linkShortcut(*parts_->kruisposten, QStringLiteral("Te ontvangen"),
                 TForm1::Function::VerwerkenTeOntvangen);
    linkShortcut(*parts_->kruisposten, QStringLiteral("Te betalen"),
                 TForm1::Function::VerwerkenTeBetalen);
    parts_->inkoopInvesteringen = std::make_unique<TForm34>(data_, state_);
    openedBy(TForm1::Function::InkoopInvesteringen, *parts_->inkoopInvesteringen);
    parts_->afschrijvingen = std::make_unique<TForm33>(data_, state_);
    openedBy(TForm1::Function::Afschrijvingen, *parts_->afschrijvingen);
    parts_->startBalans = std::make_unique<TForm5>(data_, state_);
    openedBy(TForm1::Function::StartBalans, *parts_->startBalans);
    using Function = TForm1::Function;
    // For the income and expense screens, the shortcuts are passed in as caption and target pairs
    // and linked in the order given.
    const auto incomeExpense = [&](IncomeExpenseScreen& screen, Function function,
                                   const std::vector<std::pair<QString, Function>>& shortcuts) {
        if (created) {
            created();
        }
        openFromMainScreen(function, &screen);
        for (const auto& [caption, target] : shortcuts) {
            linkShortcut(screen, caption, target);
        }
    };
    parts_->inkomsten = std::make_unique<TForm8>(data_, state_);
    incomeExpense(*parts_->inkomsten, Function::Inkomsten,
                  {{QStringLiteral("Te ontvangen"), Function::VerwerkenTeOntvangen},
                   {QStringLiteral("Uitgaven"), Function::Uitgaven},
                   {QStringLiteral("Te betalen"), Function::VerwerkenTeBetalen},
                   {QStringLiteral("Kruisposten"), Function::Kruisposten}});
    parts_->uitgaven = std::make_unique<TForm15>(data_, state_);
    incomeExpense(*parts_->uitgaven, Function::Uitgaven,
                  {{QStringLiteral("Te betalen"), Function::VerwerkenTeBetalen},
                   {QStringLiteral("Inkomsten"), Function::Inkomsten},
                   {QStringLiteral("Te ontvangen"), Function::VerwerkenTeOntvangen},
                   {QStringLiteral("Kruisposten"), Function::Kruisposten}});
}

// Defined here, where Parts is complete, because the unique_ptr<Parts> member needs the full type
// to destroy it.
Screens::~Screens() = default;

void Screens::addStatementsAndAccounts(const std::function<void()>& created) {
    // Treats an empty `created` as nothing to report, so callers may pass no gauge.
    const auto step = [&created] {
        if (created) {
            created();
        }
    };
    parts_->profitAndLoss = std::make_unique<TQuickReport05>(data_, state_);
    // Each opening of the preview calls toonsaldo before taking the pages, so the figures are
    // recomputed every time rather than kept from start-up.
    parts_->profitAndLossPreview = std::make_unique<ReportPreviewer>(
        QStringLiteral("Winst & Verlies"), QStringLiteral("winstverlies.pdf"), [this] {
            parts_->profitAndLoss->toonsaldo();
            return parts_->profitAndLoss->pages();
        });
    mainScreen_.setAction(TForm1::Function::WinstVerlies,
                          [this] { parts_->profitAndLossPreview->open(&mainScreen_); });
    step();
    parts_->balanceSheet = std::make_unique<TQuickReport12>(data_, state_);
    parts_->balanceSheetPreview = std::make_unique<ReportPreviewer>(
        QStringLiteral("Balans"), QStringLiteral("balans.pdf"), [this] {
            parts_->balanceSheet->Toonsaldo();
            return parts_->balanceSheet->pages();
        });
    mainScreen_.setAction(TForm1::Function::Balans,
                          [this] { parts_->balanceSheetPreview->open(&mainScreen_); });
    step();
    parts_->accountList = std::make_unique<TQuickReport02>(data_, state_);
    // The accounts screen receives the account list report, which is created just before it and
    // owned by Parts.
    parts_->rekeningen = std::make_unique<TForm4>(data_, state_, *parts_->accountList);
    openFromMainScreen(TForm1::Function::Rekeningen, parts_->rekeningen.get());
    step();
}

void Screens::openFromMainScreen(TForm1::Function function, QWidget* screen) {
    // The main screen receives only the raw pointer; the screen itself stays owned by Parts.
    mainScreen_.setAction(function, [this, screen] { mainScreen_.openScreen(screen); });
}

void Screens::linkShortcut(EntryScreen& screen, const QString& caption, TForm1::Function target) {
    screen.addShortcut(caption, [this, &screen, target] {
        QPushButton* button = mainScreen_.button(target);
        // A disabled target does nothing, and the entry screen then stays open, so a shortcut
        // cannot reach a function the main screen has switched off.
        if (button->isEnabled()) {
            button->click();
            screen.hide();
        }
    });
}
