/*
 * Runs a mailing editor on TemplateEditor, with a subject field and status panels on top.
 * "E-mailen" emits outputRequested, which leads to sendMailing. That method reloads the settings,
 * builds the server settings, prepares the recipients from the member table, asks for the password
 * and starts run_. run_ is shared with the status panels, which follow its client, and with the
 * popup, which appears on each sent signal. When run_ finishes, any error it reports is shown.
 * When the server refuses the greeting, the stored password is forgotten if a user name is set.
 */
#include "ui/correspondence/bewerkemail.h"

#include "core/data/databases.h"
#include "core/help/helptopics.h"
#include "core/mail/mailsettings.h"
#include "core/mail/password.h"
#include "core/settings/appstate.h"
#include "ui/correspondence/verzonderok.h"
#include "ui/widgets/errorbox.h"
#include "ui/widgets/mailstatuspanels.h"
#include "ui/widgets/richtexteditor.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using Panel = MailStatusPanels::Panel;

// The five positional texts fill the editor's captions; the save and open menu items are then set,
// and logos are turned off.
TemplateEditor::Texts emailTexts() {
    TemplateEditor::Texts texts{QStringLiteral("Bewerken e-mail"), QStringLiteral("Inlezen e-mail"),
                                QStringLiteral("Opslaan e-mail"),
                                QStringLiteral("Standaard brieven (*.rtf)"),
                                QStringLiteral("E-mailen")};
    texts.saveItem = QStringLiteral("Opslaan e-mail");
    texts.openItem = QStringLiteral("inlezen e-mail body");
    texts.logos = false;
    return texts;
}

} // namespace

// The status panels get seven states, two colours and a count of 4; run_ works on the
// mailtjestabel table.
TForm25::TForm25(TDataModule1& data, AppState& state, QWidget* parent)
    : TemplateEditor(emailTexts(), state, parent)
    , data_(data)
    , state_(state)
    , subject_(new QLineEdit(QStringLiteral("verenigingsbericht"), this))
    , panels_(new MailStatusPanels({Panel::Connected, Panel::NoConnection,
                                    Panel::ConnectionRequired, Panel::Unauthorised,
                                    Panel::ServerFound, Panel::ServerNotFound, Panel::SendStarted},
                                   {QColor(0, 128, 0), QColor(Qt::yellow)}, 4, this))
    , popup_(new TForm24(this))
    , run_(data.mailtjestabel, state) {
    setHelpTopic(help::topic::mailing);
    subject_->setObjectName(QStringLiteral("MailOnderwerp"));
    topArea().addWidget(buildNotes());
    auto* status = new QHBoxLayout;
    status->addWidget(panels_, 1);
    status->addWidget(makeHelpButton(this));
    topArea().addLayout(status);
    // The panels follow run_'s client, so they show its progress.
    panels_->follow(run_.client());
    connect(this, &TemplateEditor::outputRequested, this, &TForm25::sendMailing);
    connect(&run_.client(), &SmtpClient::greetingRefused, this, [this] {
        if (!run_.client().server().user.isEmpty()) {
            mail::forgetPassword(run_.client().server()); // asked again at the next "E-mailen"
        }
    });
    // Every sent signal from the run pops up TForm24.
    connect(&run_, &MailingRun::sent, popup_, &TForm24::popUp);
    connect(&run_, &MailingRun::finished, this,
            [this](int, const QString& error) { mailingEnded(error); });
}

QWidget* TForm25::buildNotes() {
    auto* panel = new QWidget(this);
    auto* row = new QHBoxLayout(panel);
    auto* notes = new QVBoxLayout;
    notes->addWidget(
        new QLabel(QStringLiteral("De e-mail wordt verstuurd in gewone tekst."), panel));
    notes->addWidget(new QLabel(QStringLiteral("Ook wanneer de tekst is opgemaakt."), panel));
    row->addLayout(notes);
    row->addSpacing(24);
    row->addWidget(new QLabel(QStringLiteral("Mail onderwerp"), panel));
    row->addWidget(subject_, 1);
    return panel;
}

void TForm25::sendMailing() {
    // The panels are reset before the running check, so pressing "E-mailen" during a run clears
    // them but starts nothing new.
    panels_->reset();
    if (run_.isRunning()) {
        return;
    }
    SettingsRecord settings;
    std::optional<mail::ServerSettings> server;
    if (!guarded([&] {
            // The settings are reloaded from the data directory on every send, so changes made in
            // Instellingen apply without reopening. The server settings are built only when the
            // SMTP server name is not blank.
            settings = settingsfiles::loadSettings(state_.dataDirectory,
                                                   settingsfiles::Creator::SettingsReload);
            if (!settings.smtpServer.trimmed().isEmpty()) {
                server =
                    mail::serverSettings(settings, mail::loadExtraSettings(state_.dataDirectory));
            }
        })) {
        return;
    }
    if (!server) {
        return showError(this, QStringLiteral("Er is geen server voor e-mail ingesteld (\"E-mail "
                                              "account\" bij Instellingen). Er is niets "
                                              "verzonden."));
    }
    std::vector<mail::Recipient> recipients =
        mail::prepareMailing(data_.ledentabel, *editor().document(), subject_->text(), settings);
    if (recipients.empty()) {
        return showError(this, QStringLiteral("Geen van de gekozen leden heeft een e-mail adres "
                                              "met \"@\". Er is niets verzonden."));
    }
    // withPassword gives an empty result when no password is obtained, and then nothing is
    // started.
    server = withPassword(this, *server);
    if (server) {
        run_.start(std::move(recipients), *server);
    }
}

void TForm25::mailingEnded(const QString& error) {
    // An empty error means the run ended without one, and no message is shown.
    if (!error.isEmpty()) {
        showError(this, error);
    }
}

void TForm25::cleanUpOnClose() {
    // Clears the status panels and hides the popup when the editor closes.
    panels_->reset();
    popup_->hide();
}
