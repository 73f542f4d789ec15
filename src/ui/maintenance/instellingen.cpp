/*
 * Builds the settings screen of the current administration and moves settings between the widgets
 * and the stored settings. prepareForShow loads settings_ and showSettings copies it into the
 * widgets. save does the reverse on a copy of settings_, writes it, and only on success updates
 * settings_ and the shared AppState. Closing the screen, the mail test and a change of
 * administration all call save first. The logo takes two steps: loadLogo reads a file into
 * chosenLogo_, and transferLogo copies that file into the data directory and records its path. The
 * five mail boxes share one order across addMailBox, the Box enum and the arrays in showSettings
 * and save.
 */
#include "ui/maintenance/instellingen.h"

#include "core/bank/bankibans.h"
#include "core/data/dataerror.h"
#include "core/help/helptopics.h"
#include "core/maintenance/backup.h"
#include "core/maintenance/settingskeys.h"
#include "core/settings/administrations.h"
#include "core/settings/appstate.h"
#include "core/shell/logofit.h"
#include "ui/widgets/codepagelineedit.h"
#include "ui/widgets/confirm.h"
#include "ui/widgets/errorbox.h"
#include "ui/widgets/mailstatuspanels.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The combo index is stored as config.firstMonth and set back from it with no conversion, so index
// 0 is "jan" and this order must stay January to December.
const QStringList kMonths = {"jan", "feb", "mrt", "apr", "mei", "jun",
                             "jul", "aug", "sep", "okt", "nov", "dec"};

QLabel* explanation(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

const QString kDutchIbanSample = QStringLiteral("NL00 WWWW 0000 0000 00");

// "NL91 ABNA 0417 1643 00": the IBAN in groups of four, as banks print it.
QString grouped(const QString& iban) {
    QStringList groups;
    // Cuts the text into chunks of four from the start, with a shorter last chunk. For example,
    // the 18 characters "NL91ABNA0417164300" give chunks at 0, 4, 8, 12 and 16, the last being
    // "00". An empty string gives an empty result.
    for (qsizetype i = 0; i < iban.size(); i += 4) {
        groups << iban.mid(i, 4);
    }
    return groups.join(QLatin1Char(' '));
}

QString bankName(std::size_t index) {
    // Index 0 gives "Bank 1". The same text labels the box and is passed to bank::normalizedIban
    // along with that box's text.
    return QStringLiteral("Bank %1").arg(index + 1);
}

} // namespace

TForm21::TForm21(TDataModule1& data, AppState& state, QWidget* parent)
    : FunctionScreen(QStringLiteral("Instellingen"), parent)
    , data_(data)
    , state_(state)
    , title_(new QLabel(this))
    , currentLogo_(new QLabel(this))
    , newLogo_(new QLabel(this))
    , administrations_(new QButtonGroup(this))
    , choose_(new QPushButton(QStringLiteral("Kies"), this))
    , printLogo_(new QCheckBox(QStringLiteral("Printen logo"), this))
    , printLogoLeft_(new QCheckBox(QStringLiteral("Printen logo links"), this))
    , printLogoRight_(new QCheckBox(QStringLiteral("Printen logo rechts"), this))
    , decimalComma_(new QCheckBox(QStringLiteral("Nederlandse invoer/weergave bedragen"), this))
    , firstMonth_(new QComboBox(this))
    , associationName_(new CodePageLineEdit(this))
    , mailSecurity_(securityChoice(this))
    , mailUser_(new CodePageLineEdit(this)) {
    // The sections are built into the layout from top to bottom: the title, then logo and
    // administrations, then options and mail, then the buttons.
    setHelpTopic(help::topic::settings);
    auto* layout = new QVBoxLayout(this);
    title_->setObjectName(QStringLiteral("Titel"));
    layout->addWidget(title_);
    auto* top = new QHBoxLayout;
    top->addWidget(buildLogo(), 1);
    top->addWidget(buildAdministrations());
    layout->addLayout(top);
    auto* middle = new QHBoxLayout;
    middle->addWidget(buildOptions());
    middle->addWidget(buildMail(), 1);
    layout->addLayout(middle, 1);
    auto* buttons = new QHBoxLayout;
    auto* fetch = new QPushButton(QStringLiteral("Opvragen e-mail settings"), this);
    fetch->setObjectName(QStringLiteral("OpvragenEmail"));
    connect(fetch, &QPushButton::clicked, this, &TForm21::fetchMailAccount);
    auto* test = new QPushButton(QStringLiteral("Test E-mail instelling"), this);
    test->setObjectName(QStringLiteral("TestEmail"));
    // The signal is only emitted once the settings are saved, so a test never runs against values
    // that are only on screen. A failed save stops the test.
    connect(test, &QPushButton::clicked, this, [this] {
        if (save()) {
            emit mailTestRequested();
        }
    });
    buttons->addWidget(fetch);
    buttons->addWidget(test);
    buttons->addStretch(1);
    buttons->addWidget(makeHelpButton(this));
    buttons->addWidget(makeCloseButton(this));
    layout->addLayout(buttons);
}

QWidget* TForm21::buildLogo() {
    auto* panel = new QWidget(this);
    auto* grid = new QGridLayout(panel);
    grid->addWidget(new QLabel(QStringLiteral("Huidig logo"), panel), 0, 0);
    currentLogo_->setObjectName(QStringLiteral("HuidigLogo"));
    newLogo_->setObjectName(QStringLiteral("NieuwLogo"));
    // Both logo frames scale their picture to the frame. The 60×40 minimum keeps an empty frame
    // visible, and showLogo later fixes the size to the fitted logo.
    for (QLabel* frame : {currentLogo_, newLogo_}) {
        frame->setScaledContents(true);
        frame->setFrameShape(QFrame::Box);
        frame->setMinimumSize(60, 40);
    }
    grid->addWidget(currentLogo_, 1, 0);
    auto* transfer = new QPushButton(QStringLiteral("Zet over"), panel);
    transfer->setObjectName(QStringLiteral("ZetOver"));
    connect(transfer, &QPushButton::clicked, this, &TForm21::transferLogo);
    grid->addWidget(transfer, 1, 1);
    grid->addWidget(newLogo_, 1, 2);
    auto* load = new QPushButton(QStringLiteral("Laad logo"), panel);
    load->setObjectName(QStringLiteral("LaadLogo"));
    connect(load, &QPushButton::clicked, this, &TForm21::loadLogo);
    grid->addWidget(load, 2, 2);
    return panel;
}

QWidget* TForm21::buildAdministrations() {
    auto* group = new QGroupBox(QStringLiteral("Kies een administrartie"), this);
    auto* column = new QVBoxLayout(group);
    const QStringList captions = {"Kiwo+ (standaard)", "Kiwo+01", "Kiwo+02", "Kiwo+03", "Kiwo+04"};
    // Each button's id is its index: 0 for the standard administration and 1 to 4 for Kiwo+01 to
    // Kiwo+04. selectCurrentAdministration finds a button by the number from
    // administrations::administrationOf, and chooseAdministration passes checkedId on as the
    // administration number, so ids and those numbers must agree.
    for (int i = 0; i < captions.size(); ++i) {
        auto* item = new QRadioButton(captions[i], group);
        administrations_->addButton(item, i);
        column->addWidget(item);
    }
    choose_->setObjectName(QStringLiteral("Kies"));
    connect(choose_, &QPushButton::clicked, this, &TForm21::chooseAdministration);
    column->addWidget(choose_);
    column->addWidget(new QLabel(QStringLiteral("Er zijn 5 administraties te voeren"), group));
    column->addWidget(new QLabel(QStringLiteral("De administraties bevinden zich in de"), group));
    column->addWidget(new QLabel(QStringLiteral("mappen kiwo+, kiwo+01 tm kiwo+04 in %1")
                                     .arg(QDir::toNativeSeparators(administrations::baseFolder())),
                                 group));
    return group;
}

QWidget* TForm21::buildOptions() {
    auto* panel = new QWidget(this);
    auto* column = new QVBoxLayout(panel);
    column->addWidget(printLogo_);
    column->addWidget(printLogoLeft_);
    column->addWidget(printLogoRight_);
    column->addWidget(decimalComma_);
    column->addWidget(new QLabel(QStringLiteral("Start maand van het boekjaar"), panel));
    firstMonth_->setObjectName(QStringLiteral("StartMaand"));
    firstMonth_->addItems(kMonths);
    column->addWidget(firstMonth_);
    auto* nameLabel = new QLabel(QStringLiteral("Naam vereniging"), panel);
    nameLabel->setBuddy(associationName_);
    associationName_->setObjectName(QStringLiteral("NaamVereniging"));
    associationName_->setMaxLength(255);
    column->addWidget(nameLabel);
    column->addWidget(associationName_);
    column->addWidget(buildIbans());
    column->addStretch(1);
    return panel;
}

QWidget* TForm21::buildIbans() {
    auto* group = new QGroupBox(QStringLiteral("Bankrekeningen (IBAN)"), this);
    auto* grid = new QGridLayout(group);
    // One box is made for each of the bank::kBankAccounts accounts, in order, so ibanBoxes_[i]
    // matches settings.ibans.iban[i] in showSettings and save.
    for (std::size_t i = 0; i < bank::kBankAccounts; ++i) {
        auto* box = new QLineEdit(group);
        box->setObjectName(QStringLiteral("IbanBank%1").arg(i + 1));
        // Wide enough for a Dutch IBAN as banks print it; a longer one scrolls.
        box->setMinimumWidth(box->fontMetrics().horizontalAdvance(kDutchIbanSample));
        auto* label = new QLabel(bankName(i), group);
        label->setBuddy(box);
        grid->addWidget(label, int(i), 0);
        grid->addWidget(box, int(i), 1);
        ibanBoxes_.push_back(box);
    }
    return group;
}

QWidget* TForm21::buildMail() {
    auto* panel = new QWidget(this);
    auto* grid = new QGridLayout(panel);
    // These five calls fix the order of mailBoxes_ as address, sender name, server, account and
    // port. That order matches the Box enum and the values and fields arrays. Their length limits
    // are 60, 40, 40, 40 and 5.
    addMailBox(grid, 0, QStringLiteral("E-mail adres"), 60,
               {QStringLiteral("Vul hierin je eigen e-mail adres in, bijvoorbeeld "
                               "penningmeester@vereniging.nl."),
                QStringLiteral("Dit email adres moet dezelfde zijn als het adres dat in je "
                               "e-mailprogramma ingesteld staat.")});
    addMailBox(grid, 1, QStringLiteral("Afzender naam"), 40,
               {QStringLiteral("Vul hierin de afzendernaam. Dit mag een willikeurige naam zijn."),
                QStringLiteral("Voorbeeld: Penningmeester Altijd raak, of.......")});
    addMailBox(grid, 2, QStringLiteral("E-mail account"), 40,
               {QStringLiteral("Hierin moet de servernaam komen voor uitgaande post (je "
                               "provider)."),
                QStringLiteral("Je kunt dit opzoeken door Outlook te openen en bij extra de "
                               "eigenschappen"),
                QStringLiteral("van jouw account te bekijken. Bij uitgaande post staat wat je "
                               "hier in moet typen."),
                QStringLiteral("Bijvoorbeeld: smtp.provider.nl of mail.vereniging.nl")});
    addMailBox(grid, 3, QStringLiteral("Accountnaam"), 40,
               {QStringLiteral("Bij sommige providers is dit veld verplicht."),
                QStringLiteral("Is hetzelfde als accountnaam bij ontvangen van je "
                               "e-mailprogramma.")});
    addMailBox(grid, 4, QStringLiteral("Poort nummer"), 5,
               {QStringLiteral("Standaard staat deze op 25. Wellicht hanteert uw provider een "
                               "ander nummer.")});
    auto* securityLabel = new QLabel(QStringLiteral("Beveiliging"), panel);
    securityLabel->setBuddy(mailSecurity_);
    // addMailBox puts mail row r on grid rows 2r and 2r+1, so rows 0 to 4 fill grid rows 0 to 9
    // and the security choice starts at row 10.
    grid->addWidget(securityLabel, 10, 0);
    grid->addWidget(mailSecurity_, 10, 1);
    grid->addWidget(explanation(QStringLiteral("Geen: gewone verbinding (poort 25). STARTTLS: "
                                               "versleuteld na de begroeting (poort 587). "
                                               "SSL/TLS: versleuteld vanaf het begin (poort 465)."),
                                panel),
                    11, 1);
    auto* userLabel = new QLabel(QStringLiteral("Gebruikersnaam"), panel);
    userLabel->setBuddy(mailUser_);
    mailUser_->setObjectName(QStringLiteral("Gebruikersnaam"));
    mailUser_->setMaxLength(mail::kUserLength);
    grid->addWidget(userLabel, 12, 0);
    grid->addWidget(mailUser_, 12, 1);
    grid->addWidget(explanation(QStringLiteral("De naam waarmee je inlogt op de server voor "
                                               "uitgaande post; leeg als de server geen login "
                                               "vraagt. Het wachtwoord wordt gevraagd bij het "
                                               "verzenden en nooit in de administratie bewaard."),
                                panel),
                    13, 1);
    return panel;
}

void TForm21::addMailBox(QGridLayout* grid, int row, const QString& label, int length,
                         const QStringList& explanationLines) {
    auto* box = new CodePageLineEdit(this);
    box->setMaxLength(length);
    // The object name is the caption text, so each mail box can be found by its label.
    box->setObjectName(label);
    auto* caption = new QLabel(label, this);
    caption->setBuddy(box);
    grid->addWidget(caption, 2 * row, 0);
    grid->addWidget(box, 2 * row, 1);
    grid->addWidget(explanation(explanationLines.join(QLatin1Char('\n')), this), 2 * row + 1, 1);
    mailBoxes_.push_back(box);
}

void TForm21::prepareForShow() {
    // If loading fails inside guarded, settings_ keeps its previous value, and showSettings still
    // shows that value.
    guarded([this] { settings_ = settingskeys::load(state_.dataDirectory, state_.programPath); });
    showSettings(settings_);
}

void TForm21::cleanUpOnClose() {
    // The result is not checked; a failed save has already shown its reason through guarded, and
    // the screen closes anyway.
    save();
}

void TForm21::showSettings(const administrationswitch::Settings& settings) {
    title_->setText(state_.mainTitle);
    printLogo_->setChecked(settings.settings.printLogo);
    printLogoLeft_->setChecked(settings.settings.printLogoLeft);
    printLogoRight_->setChecked(settings.settings.printLogoRight);
    decimalComma_->setChecked(settings.config.decimalComma);
    firstMonth_->setCurrentIndex(settings.config.firstMonth);
    associationName_->setText(settings.associationName);
    // The order must match mailBoxes_: address, sender name, server, account, port. The loop runs
    // over mailBoxes_.size(), which is five after buildMail.
    const QString values[] = {settings.settings.senderAddress, settings.settings.senderName,
                              settings.settings.smtpServer, settings.settings.accountName,
                              settings.settings.port};
    for (std::size_t i = 0; i < mailBoxes_.size(); ++i) {
        mailBoxes_[i]->setText(values[i]);
    }
    // The security value and the combo index are cast to each other both here and in save, so the
    // combo items from securityChoice must follow the order of mail::Security.
    mailSecurity_->setCurrentIndex(static_cast<int>(settings.mail.security));
    mailUser_->setText(settings.mail.user);
    for (std::size_t i = 0; i < ibanBoxes_.size(); ++i) {
        // Each IBAN is shown in groups of four; save passes the box text through
        // bank::normalizedIban before storing it.
        ibanBoxes_[i]->setText(grouped(settings.ibans.iban[i]));
    }
    const QImage logo = QImageReader(settings.logoPath).read();
    // A missing, empty or unreadable logoPath gives a null image: the fitted size becomes an empty
    // QSize and showLogo clears the frame.
    state_.fittedLogoSize = logo.isNull() ? QSize() : fitLogo(logo.size());
    showLogo(currentLogo_, logo);
    selectCurrentAdministration();
}

void TForm21::showLogo(QLabel* frame, const QImage& picture) {
    if (picture.isNull()) {
        frame->clear();
        return;
    }
    frame->setPixmap(QPixmap::fromImage(picture));
    // The fixed size from fitLogo replaces the 60×40 minimum set in buildLogo.
    frame->setFixedSize(fitLogo(picture.size()));
}

void TForm21::selectCurrentAdministration() {
    const int current = administrations::administrationOf(state_.dataDirectory);
    // button returns null for an id that is not in the group, and then the checked button stays as
    // it is.
    if (QAbstractButton* item = administrations_->button(current)) {
        item->setChecked(true);
    }
}

bool TForm21::save() {
    // Starting from settings_ carries over the fields this screen does not edit, such as logoPath,
    // unchanged.
    administrationswitch::Settings changed = settings_;
    changed.settings.printLogo = printLogo_->isChecked();
    changed.settings.printLogoLeft = printLogoLeft_->isChecked();
    changed.settings.printLogoRight = printLogoRight_->isChecked();
    QString* fields[] = {&changed.settings.senderAddress, &changed.settings.senderName,
                         &changed.settings.smtpServer, &changed.settings.accountName,
                         &changed.settings.port};
    for (std::size_t i = 0; i < mailBoxes_.size(); ++i) {
        *fields[i] = mailBoxes_[i]->text().left(mailBoxes_[i]->maxLength());
    }
    changed.mail.security = static_cast<mail::Security>(mailSecurity_->currentIndex());
    // Only the user name is trimmed; the other mail fields are stored as typed.
    changed.mail.user = mailUser_->text().trimmed();
    changed.config.decimalComma = decimalComma_->isChecked();
    changed.config.firstMonth = firstMonth_->currentIndex();
    changed.associationName = associationName_->text();
    // The IBAN conversion and the reload of backupFolder run in the same guarded block and before
    // settingskeys::save. save returns the block's result.
    const bool saved = guarded([&] {
        for (std::size_t i = 0; i < ibanBoxes_.size(); ++i) {
            changed.ibans.iban[i] = bank::normalizedIban(ibanBoxes_[i]->text(), bankName(i));
        }
        // The backup screens may have stored a folder since the screen was shown.
        changed.config.backupFolder =
            settingskeys::load(state_.dataDirectory, state_.programPath).config.backupFolder;
        settingskeys::save(state_.dataDirectory, changed);
    });
    // Only a successful save updates settings_ and the logo and month values in AppState. After a
    // failure the widgets keep the edits and settings_ keeps the old values.
    if (saved) {
        settings_ = changed;
        state_.printLogo = changed.settings.printLogo;
        state_.printLogoLeft = changed.settings.printLogoLeft;
        state_.printLogoRight = changed.settings.printLogoRight;
        state_.firstMonth = changed.config.firstMonth;
    }
    return saved;
}

void TForm21::loadLogo() {
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Laad logo"), QString(),
                                                      QStringLiteral("Afbeeldingen (*.jpg *.bmp)"),
                                                      nullptr, QFileDialog::DontUseNativeDialog);
    if (file.isEmpty()) {
        return;
    }
    QImageReader reader(file);
    const QImage picture = reader.read();
    if (picture.isNull()) {
        showError(this, QStringLiteral("Het logo %1 kan niet worden geladen: %2")
                            .arg(QDir::toNativeSeparators(file), reader.errorString()));
        return;
    }
    chosenLogo_ = picture;
    chosenLogoFile_ = file;
    // Takes the last three characters of the file name, for example "jpg" from "logo.jpg". The
    // dialog filter offers only .jpg and .bmp files, both three-letter extensions.
    logoExtension_ = QFileInfo(file).fileName().right(3);
    // The fitted size is recorded as soon as a logo is loaded, before it is transferred.
    state_.fittedLogoSize = fitLogo(picture.size());
    showLogo(newLogo_, picture);
}

void TForm21::transferLogo() {
    if (chosenLogo_.isNull()) {
        showError(this, QStringLiteral("Kies eerst een logo met \"Laad logo\"."));
        return;
    }
    const QString path =
        QDir(state_.dataDirectory).filePath(QStringLiteral("contribuutlogo.") + logoExtension_);
    guarded([&] {
        // This check runs first, so a refused path stops the block before any file is copied. The
        // copy runs before the path is saved, and the in-memory path and the current-logo frame
        // change only after every earlier step has finished.
        settingsfiles::encodeLogoPath(path); // refuses a path the file cannot hold
        backup::copyFilesAs({chosenLogoFile_}, {path});
        settingsfiles::saveLogoPath(state_.dataDirectory, path);
        settings_.logoPath = path;
        state_.logoPath = path;
        showLogo(currentLogo_, chosenLogo_);
    });
}

void TForm21::fetchMailAccount() {
    // A search that finds nothing keeps any account found before. If no account was ever found,
    // both boxes are emptied.
    if (const std::optional<MailAccount> found = defaultMailAccount(QDir::homePath())) {
        foundAccount_ = found;
    }
    // The lengths 40 and 60 match the limits of the server and address boxes.
    mailBox(Server)->setText(foundAccount_ ? foundAccount_->server.left(40) : QString());
    mailBox(Address)->setText(foundAccount_ ? foundAccount_->address.left(60) : QString());
}

void TForm21::chooseAdministration() {
    const int chosen = administrations_->checkedId();
    // checkedId is -1 when no button is checked. Saving first stores the edits to the current
    // administration before the switch, and a failed save cancels the switch.
    if (chosen < 0 || !save()) {
        return;
    }
    bool create = false;
    // An administration that holds no tables is only created after confirmation. Declining puts
    // the radio buttons back on the current administration.
    if (!administrationswitch::holdsTables(chosen)) {
        create = askConfirmation(
            this, QStringLiteral("Nieuwe administratie aanmaken in %1?")
                      .arg(QDir::toNativeSeparators(administrations::directoryOf(chosen))));
        if (!create) {
            selectCurrentAdministration();
            return;
        }
    }
    // showSettings runs in both cases. After a switch it shows the new administration's settings,
    // title and radio choice; if the switch fails, it shows settings_ as it was before.
    guarded([&] { settings_ = administrationswitch::switchTo(data_, state_, chosen, create); });
    showSettings(settings_);
}
