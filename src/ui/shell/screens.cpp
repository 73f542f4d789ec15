/*
 * Builds every function screen and report once, in a fixed order of groups, and wires each to its
 * main-screen button through TForm1::setAction or to another screen's signal. All of them live in
 * Parts, owned through one unique_ptr for the lifetime of Screens; the registered lambdas capture
 * this or raw pointers into Parts, so Screens must outlive every button click and signal. Each
 * creation calls stepGauge, which forwards to the caller's callback. The help viewer is built last
 * because it connects only to the function screens that exist when it is created.
 */
#include "ui/shell/screens.h"

#include "core/data/databases.h"
#include "core/settings/appstate.h"
#include "core/statements/balans.h"
#include "core/statements/grafieken.h"
#include "core/statements/printbalans.h"
#include "core/statements/printrekeningen.h"
#include "ui/accounts/invoeromschr.h"
#include "ui/bank/bankafschrift.h"
#include "ui/budget/invoerbegroot.h"
#include "ui/budget/vergelijk.h"
#include "ui/correspondence/bewerkemail.h"
#include "ui/correspondence/mailtjeszicht.h"
#include "ui/correspondence/stanbrief.h"
#include "ui/correspondence/standaardbrief.h"
#include "ui/correspondence/testemail.h"
#include "ui/entry/Tebetalen.h"
#include "ui/entry/Teontvangen.h"
#include "ui/entry/afschrijvingen.h"
#include "ui/entry/entryscreen.h"
#include "ui/entry/inkoopinvest.h"
#include "ui/entry/invoeroverin.h"
#include "ui/entry/invoerstartbalans.h"
#include "ui/entry/invoeruitgaven.h"
#include "ui/entry/kruisposten.h"
#include "ui/help/uitlegkiwo.h"
#include "ui/ledger/jaarafsluit.h"
#include "ui/ledger/schonelei.h"
#include "ui/maintenance/backuppen.h"
#include "ui/maintenance/instellingen.h"
#include "ui/maintenance/restore.h"
#include "ui/members/invoercontri.h"
#include "ui/members/invoerleden.h"
#include "ui/overviews/mutaties.h"
#include "ui/overviews/openitemoverview.h"
#include "ui/overviews/rekoverzicht.h"
#include "ui/preview/reportpreview.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>

// The screens and reports, owned for the whole run.
struct Screens::Parts {
    // Declaration order matters here: members are destroyed in reverse. Each report outlives the
    // previewer whose lambda calls it. accountList outlives rekeningen, which is handed it by
    // reference. budgetLines outlives the budget screens and chart 1 declared after it.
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
    std::unique_ptr<BankStatementScreen> bankafschrift;
    std::unique_ptr<TForm32> rekeningOverzicht;
    std::unique_ptr<TForm16> jaarAfsluiten;
    std::unique_ptr<TForm31> schoneLei;
    std::unique_ptr<TForm7> journaalmutaties;
    std::unique_ptr<TForm13> overzichtTeBetalen;
    std::unique_ptr<TForm14> overzichtTeOntvangen;
    std::unique_ptr<TForm3> invoerLeden;
    std::unique_ptr<TForm6> invoerContributies;
    std::unique_ptr<TForm22> mailing;
    std::unique_ptr<TForm19> standaardBrief;
    std::unique_ptr<TForm25> bewerkEmail;
    std::unique_ptr<TForm29> verzondenMail;
    std::unique_ptr<TForm17> backup;
    std::unique_ptr<TForm18> restore;
    std::unique_ptr<TForm21> instellingen;
    std::unique_ptr<TForm36> testEmail;
    budget::BudgetLines budgetLines; // shared by the budget screens and chart 1
    std::unique_ptr<TForm30> begroting;
    std::unique_ptr<TForm35> voortgang;
    std::unique_ptr<TQR1> chart1;
    std::unique_ptr<TQuickReport14> chart2;
    std::unique_ptr<ReportPreviewer> chart1Preview;
    std::unique_ptr<ReportPreviewer> chart2Preview;
    std::unique_ptr<TForm37> uitleg;
};

Screens::Screens(TDataModule1& data, AppState& state, TForm1& mainScreen,
                 const std::function<void()>& created)
    : data_(data)
    , state_(state)
    , mainScreen_(mainScreen)
    , created_(created)
    , parts_(std::make_unique<Parts>()) {
    addStatementsAndAccounts();
    addBookingScreens();
    addYearEndScreens();
    addOverviews();
    addMemberScreens();
    addMaintenanceScreens();
    addBudgetScreens();
    addCorrespondenceScreens();
    // Must stay the last group: addHelpViewer finds screens by scanning the widgets that exist at
    // that moment, so a screen created after it would not be linked to the manual.
    addHelpViewer();
}

void Screens::addHelpViewer() {
    parts_->uitleg = std::make_unique<TForm37>(state_);
    TForm37* viewer = parts_->uitleg.get();
    // The main screen's Help asks openHelp for an empty topic.
    mainScreen_.setAction(TForm1::Function::Help, [viewer] { viewer->openHelp(QString()); });
    // Every function screen created above, whichever group built it, asks this viewer.
    for (QWidget* widget : QApplication::allWidgets()) {
        // qobject_cast keeps only widgets that are FunctionScreens, subclasses such as the entry
        // and bank screens included. UniqueConnection refuses a second connection between the same
        // screen and viewer slot.
        if (auto* screen = qobject_cast<FunctionScreen*>(widget)) {
            QObject::connect(screen, &FunctionScreen::helpRequested, viewer, &TForm37::openHelp,
                             Qt::UniqueConnection);
        }
    }
    // One gauge step for the viewer.
    stepGauge();
}

void Screens::addBudgetScreens() {
    // The two budget screens and chart 1 are all handed the same budgetLines member of Parts.
    parts_->begroting = std::make_unique<TForm30>(data_, state_, parts_->budgetLines);
    openFromMainScreen(TForm1::Function::Begroting, parts_->begroting.get());
    stepGauge();
    parts_->voortgang = std::make_unique<TForm35>(data_, state_, parts_->budgetLines);
    openFromMainScreen(TForm1::Function::BegrotingVoortgang, parts_->voortgang.get());
    stepGauge();
    // Chart 1 takes budgetLines too, so the charts are built with this group, after the two budget
    // screens.
    addCharts();
}

void Screens::addCharts() {
    parts_->chart1 = std::make_unique<TQR1>(data_, state_, parts_->budgetLines);
    // Each time the previewer invokes this lambda, the chart is built again before its pages are
    // returned; the chart is reached through parts_ at call time.
    parts_->chart1Preview = std::make_unique<ReportPreviewer>(
        QStringLiteral("Grafiek 1"), QStringLiteral("grafiek1.pdf"), [this] {
            parts_->chart1->build();
            return parts_->chart1->pages();
        });
    mainScreen_.setAction(TForm1::Function::Grafiek1,
                          [this] { parts_->chart1Preview->open(&mainScreen_); });
    parts_->chart2 = std::make_unique<TQuickReport14>(data_, state_);
    parts_->chart2Preview = std::make_unique<ReportPreviewer>(
        QStringLiteral("Grafiek 2"), QStringLiteral("grafiek2.pdf"), [this] {
            // The two check boxes beside "Grafiek 2" choose its bars and its running means.
            const auto ticked = [this](const char* name) {
                // Looked up by object name among the main screen's children each time the chart is
                // built. A box that does not exist counts as unticked, so chart 2 still builds
                // with that option off.
                const auto* option = mainScreen_.findChild<QCheckBox*>(QString::fromLatin1(name));
                return option && option->isChecked();
            };
            parts_->chart2->build(ticked("Grafiek2Optie1"), ticked("Grafiek2Optie2"));
            return parts_->chart2->pages();
        });
    mainScreen_.setAction(TForm1::Function::Grafiek2,
                          [this] { parts_->chart2Preview->open(&mainScreen_); });
    // One gauge step covers both charts and their previewers.
    stepGauge();
}

void Screens::addMaintenanceScreens() {
    parts_->backup = std::make_unique<TForm17>(data_, state_);
    openFromMainScreen(TForm1::Function::Backup, parts_->backup.get());
    stepGauge();
    parts_->restore = std::make_unique<TForm18>(data_, state_);
    openFromMainScreen(TForm1::Function::Restore, parts_->restore.get());
    stepGauge();
    parts_->instellingen = std::make_unique<TForm21>(data_, state_);
    openFromMainScreen(TForm1::Function::Instellingen, parts_->instellingen.get());
    stepGauge();
    parts_->testEmail = std::make_unique<TForm36>(state_);
    // A mail-test request from the settings screen opens the test-mail screen in place of the
    // settings screen. Passing testEmail as the context object ends the connection if that screen
    // is destroyed first.
    QObject::connect(parts_->instellingen.get(), &TForm21::mailTestRequested,
                     parts_->testEmail.get(),
                     [this] { parts_->testEmail->openInPlaceOf(parts_->instellingen.get()); });
    stepGauge();
}

void Screens::addCorrespondenceScreens() {
    parts_->mailing = std::make_unique<TForm22>(data_, state_);
    TForm22* mailing = parts_->mailing.get();
    openFromMainScreen(TForm1::Function::Mailing, mailing);
    stepGauge();
    parts_->standaardBrief = std::make_unique<TForm19>(data_, state_);
    TForm19* letter = parts_->standaardBrief.get();
    // The letter editor opens in place of Mailing. The lambda captures both raw pointers, which
    // stay valid while Parts owns the two screens.
    QObject::connect(mailing, &TForm22::letterRequested, letter,
                     [mailing, letter] { letter->openInPlaceOf(mailing); });
    stepGauge();
    parts_->verzondenMail = std::make_unique<TForm29>(data_, state_);
    TForm29* sentMail = parts_->verzondenMail.get();
    // Enabled here, once the sent-mail screen exists, and its tooltip emptied. The e-mail button
    // below is treated the same way after its own screen is created.
    mailing->sentMailButton()->setEnabled(true);
    mailing->sentMailButton()->setToolTip(QString());
    QObject::connect(mailing, &TForm22::sentMailRequested, sentMail,
                     [mailing, sentMail] { sentMail->openInPlaceOf(mailing); });
    stepGauge();
    parts_->bewerkEmail = std::make_unique<TForm25>(data_, state_);
    TForm25* email = parts_->bewerkEmail.get();
    mailing->emailButton()->setEnabled(true);
    mailing->emailButton()->setToolTip(QString());
    QObject::connect(mailing, &TForm22::emailRequested, email,
                     [mailing, email] { email->openInPlaceOf(mailing); });
    stepGauge();
}

void Screens::addMemberScreens() {
    parts_->invoerLeden = std::make_unique<TForm3>(data_, state_);
    openFromMainScreen(TForm1::Function::InvoerLeden, parts_->invoerLeden.get());
    stepGauge();
    parts_->invoerContributies = std::make_unique<TForm6>(data_, state_);
    openFromMainScreen(TForm1::Function::Contributies, parts_->invoerContributies.get());
    stepGauge();
}

void Screens::addOverviews() {
    using F = TForm1::Function;
    // Each overview is bound straight to its main-screen button, with one gauge step per screen.
    parts_->journaalmutaties = std::make_unique<TForm7>(data_, state_);
    openFromMainScreen(F::Journaalmutaties, parts_->journaalmutaties.get());
    stepGauge();
    parts_->overzichtTeBetalen = std::make_unique<TForm13>(data_, state_);
    openFromMainScreen(F::OverzichtTeBetalen, parts_->overzichtTeBetalen.get());
    stepGauge();
    parts_->overzichtTeOntvangen = std::make_unique<TForm14>(data_, state_);
    openFromMainScreen(F::OverzichtTeOntvangen, parts_->overzichtTeOntvangen.get());
    stepGauge();
}

void Screens::addYearEndScreens() {
    parts_->jaarAfsluiten = std::make_unique<TForm16>(data_, state_);
    openFromMainScreen(TForm1::Function::JaarAfsluiten, parts_->jaarAfsluiten.get());
    stepGauge();
    parts_->schoneLei = std::make_unique<TForm31>(data_, state_);
    openFromMainScreen(TForm1::Function::SchoneLei, parts_->schoneLei.get());
    stepGauge();
}

void Screens::addBookingScreens() {
    using F = TForm1::Function;
    // Each booking screen gets shortcuts to the other booking functions, added in list order.
    // Targets whose screens are built later, such as Inkomsten, still work, because linkShortcut
    // looks the button up only when the shortcut is clicked.
    parts_->teOntvangen = std::make_unique<TForm11>(data_, state_);
    addEntryScreen(*parts_->teOntvangen, F::VerwerkenTeOntvangen,
                   {{QStringLiteral("Inkomsten"), F::Inkomsten},
                    {QStringLiteral("Uitgaven"), F::Uitgaven},
                    {QStringLiteral("Te betalen"), F::VerwerkenTeBetalen},
                    {QStringLiteral("Kruisposten"), F::Kruisposten}});
    parts_->teBetalen = std::make_unique<TForm10>(data_, state_);
    addEntryScreen(*parts_->teBetalen, F::VerwerkenTeBetalen,
                   {{QStringLiteral("Uitgaven"), F::Uitgaven},
                    {QStringLiteral("Inkomsten"), F::Inkomsten},
                    {QStringLiteral("Te ontvangen"), F::VerwerkenTeOntvangen},
                    {QStringLiteral("Kruisposten"), F::Kruisposten}});
    parts_->kruisposten = std::make_unique<TForm9>(data_, state_);
    addEntryScreen(*parts_->kruisposten, F::Kruisposten,
                   {{QStringLiteral("Inkomsten"), F::Inkomsten},
                    {QStringLiteral("Uitgaven"), F::Uitgaven},
                    {QStringLiteral("Te ontvangen"), F::VerwerkenTeOntvangen},
                    {QStringLiteral("Te betalen"), F::VerwerkenTeBetalen}});
    parts_->inkoopInvesteringen = std::make_unique<TForm34>(data_, state_);
    // An empty list gives only the main-screen button and a gauge step, with no shortcuts.
    addEntryScreen(*parts_->inkoopInvesteringen, F::InkoopInvesteringen, {});
    parts_->afschrijvingen = std::make_unique<TForm33>(data_, state_);
    addEntryScreen(*parts_->afschrijvingen, F::Afschrijvingen, {});
    parts_->startBalans = std::make_unique<TForm5>(data_, state_);
    // Bound directly through openFromMainScreen, so it gets no shortcuts. Its gauge step is
    // therefore taken here by hand.
    openFromMainScreen(F::StartBalans, parts_->startBalans.get());
    stepGauge();
    parts_->inkomsten = std::make_unique<TForm8>(data_, state_);
    addEntryScreen(*parts_->inkomsten, F::Inkomsten,
                   {{QStringLiteral("Te ontvangen"), F::VerwerkenTeOntvangen},
                    {QStringLiteral("Uitgaven"), F::Uitgaven},
                    {QStringLiteral("Te betalen"), F::VerwerkenTeBetalen},
                    {QStringLiteral("Kruisposten"), F::Kruisposten}});
    parts_->uitgaven = std::make_unique<TForm15>(data_, state_);
    addEntryScreen(*parts_->uitgaven, F::Uitgaven,
                   {{QStringLiteral("Te betalen"), F::VerwerkenTeBetalen},
                    {QStringLiteral("Inkomsten"), F::Inkomsten},
                    {QStringLiteral("Te ontvangen"), F::VerwerkenTeOntvangen},
                    {QStringLiteral("Kruisposten"), F::Kruisposten}});
    // Beyond the start-up gauge's count: the import screen is built with the booking screens.
    parts_->bankafschrift = std::make_unique<BankStatementScreen>(data_, state_);
    openFromMainScreen(F::Bankafschrift, parts_->bankafschrift.get());
}

void Screens::addEntryScreen(EntryScreen& screen, TForm1::Function function,
                             const std::vector<Shortcut>& shortcuts) {
    // The main-screen button is bound before the shortcuts. The gauge moves once per screen,
    // whatever the number of shortcuts.
    openFromMainScreen(function, &screen);
    for (const Shortcut& shortcut : shortcuts) {
        linkShortcut(screen, shortcut.caption, shortcut.target);
    }
    stepGauge();
}

// An empty callback is allowed and simply skipped. The constructor makes 31 calls in all, one per
// step of the groups above.
void Screens::stepGauge() const {
    if (created_) {
        created_();
    }
}

// Defaulted here, where Parts is a complete type, because unique_ptr<Parts> needs the complete
// type to delete it. The screens are then destroyed in reverse order of their declaration in
// Parts.
Screens::~Screens() = default;

void Screens::addStatementsAndAccounts() {
    parts_->profitAndLoss = std::make_unique<TQuickReport05>(data_, state_);
    // The preview's pages come after toonsaldo, which runs again each time the lambda is invoked.
    // The balance sheet below does the same with Toonsaldo.
    parts_->profitAndLossPreview = std::make_unique<ReportPreviewer>(
        QStringLiteral("Winst & Verlies"), QStringLiteral("winstverlies.pdf"), [this] {
            parts_->profitAndLoss->toonsaldo();
            return parts_->profitAndLoss->pages();
        });
    mainScreen_.setAction(TForm1::Function::WinstVerlies,
                          [this] { parts_->profitAndLossPreview->open(&mainScreen_); });
    stepGauge();
    parts_->balanceSheet = std::make_unique<TQuickReport12>(data_, state_);
    parts_->balanceSheetPreview = std::make_unique<ReportPreviewer>(
        QStringLiteral("Balans"), QStringLiteral("balans.pdf"), [this] {
            parts_->balanceSheet->Toonsaldo();
            return parts_->balanceSheet->pages();
        });
    mainScreen_.setAction(TForm1::Function::Balans,
                          [this] { parts_->balanceSheetPreview->open(&mainScreen_); });
    stepGauge();
    parts_->accountList = std::make_unique<TQuickReport02>(data_, state_);
    // The account screen is handed accountList by reference, so the list report must be created
    // first.
    parts_->rekeningen = std::make_unique<TForm4>(data_, state_, *parts_->accountList);
    openFromMainScreen(TForm1::Function::Rekeningen, parts_->rekeningen.get());
    stepGauge();
    parts_->rekeningOverzicht = std::make_unique<TForm32>(data_, state_);
    openFromMainScreen(TForm1::Function::RekeningOverzicht, parts_->rekeningOverzicht.get());
    stepGauge();
}

void Screens::openFromMainScreen(TForm1::Function function, FunctionScreen* screen) {
    // The lambda captures the screen's raw pointer, which Parts keeps alive. The screen opens in
    // place of the main screen.
    mainScreen_.setAction(function, [this, screen] { screen->openInPlaceOf(&mainScreen_); });
}

void Screens::linkShortcut(EntryScreen& screen, const QString& caption, TForm1::Function target) {
    // The target's button is looked up at click time. Only an enabled button is clicked, which
    // runs its action, and then this screen hides. A target that is still disabled does nothing,
    // and this screen stays open.
    screen.addShortcut(caption, [this, &screen, target] {
        QPushButton* button = mainScreen_.button(target);
        if (button->isEnabled()) {
            button->click();
            screen.hide();
        }
    });
}
