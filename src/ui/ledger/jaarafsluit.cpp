/*
 * Closes the financial year. The screen shows the consequences as text, offers a closing date and
 * runs yearend::closeYear on data_ when the button is pressed. After a successful run it shows the
 * archive folder returned in the result and pops up TForm12 over the screen. Each time the screen
 * is shown, the previous result text is cleared.
 */
#include "ui/ledger/jaarafsluit.h"

#include "core/help/helptopics.h"
#include "core/ledger/yearend.h"
#include "ui/widgets/verwerkt.h"

#include <QDate>
#include <QDateEdit>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TForm16::TForm16(TDataModule1& data, AppState& /*state*/, QWidget* parent)
    : FunctionScreen(QStringLiteral("Afsluiten boekjaar"), parent)
    , data_(data)
    , closingDate_(new QDateEdit(QDate::currentDate(), this))
    , closeYear_(new QPushButton(QStringLiteral("jaar afsluiten"), this))
    , archive_(new QLabel(this))
    , popup_(new TForm12(this)) {
    setHelpTopic(help::topic::yearEnd);
    auto* layout = new QVBoxLayout(this);
    for (const QString& line :
         {QStringLiteral("De gehele administratie wordt leeggemaakt."),
          QStringLiteral("De financiele rekeningen worden opnieuw geboekt t.o.v. het eigen "
                         "vermogen."),
          QStringLiteral("Openstaande posten blijven bestaan."),
          QStringLiteral("De contributie-overzichten worden één jaar doorgeschoven."),
          QStringLiteral("MAAK VOORDAT JE DEZE ACTIE KIEST, EEN BACKUP !")}) {
        layout->addWidget(new QLabel(line, this));
    }
    auto* dateRow = new QHBoxLayout;
    auto* dateLabel = new QLabel(QStringLiteral("Kies de afsluitdatum"), this);
    dateLabel->setBuddy(closingDate_);
    closingDate_->setObjectName(QStringLiteral("Afsluitdatum"));
    closingDate_->setCalendarPopup(true);
    closingDate_->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    dateRow->addWidget(dateLabel);
    dateRow->addWidget(closingDate_);
    dateRow->addStretch(1);
    layout->addLayout(dateRow);

    closeYear_->setObjectName(QStringLiteral("JaarAfsluiten"));
    // With autoDefault, Return presses the button while it has focus.
    closeYear_->setAutoDefault(true);
    connect(closeYear_, &QPushButton::clicked, this, &TForm16::closeYear);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(closeYear_);
    buttons->addStretch(1);
    buttons->addWidget(makeHelpButton(this));
    buttons->addWidget(makeCloseButton(this));
    layout->addLayout(buttons);
    archive_->setObjectName(QStringLiteral("KopieAfgeslotenJaar"));
    archive_->setWordWrap(true);
    // The path can be selected with the mouse so the user can copy it.
    archive_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(archive_);
}

void TForm16::prepareForShow() {
    // Clears the archive path left from an earlier closing.
    archive_->clear();
}

void TForm16::closeYear() {
    guarded([this] {
        // If closeYear throws, the rest of the lambda is skipped, so neither the archive path nor
        // the popup appears.
        const yearend::Result result = yearend::closeYear(data_, closingDate_->date());
        archive_->setText(QStringLiteral("Het afgesloten jaar is bewaard in %1")
                              .arg(QDir::toNativeSeparators(result.archive)));
        popup_->showOver(this);
    });
}
