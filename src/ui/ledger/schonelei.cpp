/*
 * Wipes the ledger after a confirmation. The screen explains in text what will be emptied and
 * offers "Uitvoeren" and a close button, but no help button. Uitvoeren asks kQuestion, then runs
 * cleanslate::wipe on data_ and shows TForm12 over the screen.
 */
#include "ui/ledger/schonelei.h"

#include "core/ledger/cleanslate.h"
#include "ui/widgets/confirm.h"
#include "ui/widgets/verwerkt.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TForm31::TForm31(TDataModule1& data, AppState& /*state*/, QWidget* parent)
    : FunctionScreen(QStringLiteral("Met schone lei beginnen"), parent)
    , data_(data)
    , run_(new QPushButton(QStringLiteral("Uitvoeren"), this))
    , popup_(new TForm12(this)) {
    auto* layout = new QVBoxLayout(this);
    for (const QString& line :
         {QStringLiteral("Deze mogelijkheid zou eigenlijk NIET nodig moeten zijn."),
          QStringLiteral("Om de één of andere reden is de administratie niet meer correct te "
                         "krijgen."),
          QStringLiteral("U krijgt bijvoorbeeld Nog te betalen of Nog te ontvangen niet leeg, "
                         "terwijl dit wel zo zou moeten zijn."),
          QStringLiteral("Deze speciale rekeningen en alle andere rekeningen inclusief het "
                         "journaal worden hier NUL gemaakt"),
          QStringLiteral("De gehele administratie wordt dus leeg gemaakt."),
          QStringLiteral("De ingevoerde gegevens van de leden blijven onaangetast!"),
          QStringLiteral("Alle boekingen moeten opnieuw worden gedaan!")}) {
        layout->addWidget(new QLabel(line, this));
    }
    run_->setObjectName(QStringLiteral("Uitvoeren"));
    // With autoDefault, Return presses "Uitvoeren" while it has focus, which still leads to the
    // question first.
    run_->setAutoDefault(true);
    connect(run_, &QPushButton::clicked, this, &TForm31::run);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(run_);
    buttons->addStretch(1);
    buttons->addWidget(makeCloseButton(this));
    layout->addLayout(buttons);
}

void TForm31::run() {
    // Answering no leaves the data untouched.
    if (!askConfirmation(this, kQuestion)) {
        return;
    }
    guarded([this] {
        // An exception from wipe ends the lambda before the popup, so the popup shows only when
        // the wipe finished.
        cleanslate::wipe(data_);
        popup_->showOver(this);
    });
}
