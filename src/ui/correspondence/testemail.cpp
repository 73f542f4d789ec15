/*
 * Builds the screen for trying out the e-mail settings by hand: the settings boxes, a test
 * message, and three buttons that connect, send and disconnect one step at a time, with the status
 * panels following the SMTP client. Settings are read into settings_ and extra_ when the screen is
 * shown, copied back from the boxes by takeSettings, and written to disk when it closes. The
 * client's refusals appear in an error box, and a refused greeting drops the stored password when
 * a user name is set.
 */
#include "ui/correspondence/testemail.h"

#include "core/data/dataerror.h"
#include "core/help/helptopics.h"
#include "core/mail/password.h"
#include "core/settings/appstate.h"
#include "ui/widgets/codepagelineedit.h"
#include "ui/widgets/errorbox.h"
#include "ui/widgets/mailstatuspanels.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using Panel = MailStatusPanels::Panel;

// The lengths of the settings boxes, as the settings record holds them.
constexpr int kLengths[] = {60, 40, 40, 40, 5, mail::kUserLength};

} // namespace

TForm36::TForm36(AppState& state, QWidget* parent)
    : FunctionScreen(QStringLiteral("Test e-mail instellingen"), parent)
    , state_(state)
    , security_(securityChoice(this))
    , recipient_(new QLineEdit(this))
    , subject_(new QLineEdit(QStringLiteral("Dit is een testmail"), this))
    , body_(new QPlainTextEdit(QStringLiteral("Dit een test e-mail"), this))
    , panels_(new MailStatusPanels({Panel::ServerFound, Panel::ServerNotFound, Panel::Connected,
                                    Panel::NoConnection, Panel::ConnectionRequired,
                                    Panel::Unauthorised, Panel::SendStarted, Panel::MailSent},
                                   {QColor(0, 255, 0), QColor(255, 0, 0)}, 2, this)) {
    setHelpTopic(help::topic::settings);
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("E-mail instellingen"), this);
    QFont bigger = heading->font();
    bigger.setPointSize(bigger.pointSize() + 4);
    bigger.setBold(true);
    heading->setFont(bigger);
    layout->addWidget(heading);
    layout->addWidget(new QLabel(QStringLiteral("Mogelijkheid om de stappen die Kiwo+ uitvoert bij "
                                                "het verzenden van e-mail, stap voor stap uit te "
                                                "voeren."),
                                 this));
    auto* middle = new QHBoxLayout;
    middle->addWidget(buildSettings(), 1);
    middle->addWidget(buildTest(), 1);
    layout->addLayout(middle, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(buildSteps());
    bottom->addWidget(panels_, 1);
    layout->addLayout(bottom);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(makeHelpButton(this));
    buttons->addWidget(makeCloseButton(this));
    layout->addLayout(buttons);

    // From here on the panels follow the client, and reset() clears them at each connect,
    // disconnect, show and close.
    panels_->follow(client_);
    connect(&client_, &SmtpClient::failed, this, &TForm36::refused);
    connect(&client_, &SmtpClient::greetingRefused, this, [this] {
        if (!client_.server().user.isEmpty()) {
            mail::forgetPassword(client_.server()); // asked again at the next "Verbind"
        }
    });
}

QWidget* TForm36::buildSettings() {
    auto* panel = new QWidget(this);
    auto* form = new QFormLayout(panel);
    const QString labels[] = {QStringLiteral("E-mail adres"),   QStringLiteral("Afzender naam"),
                              QStringLiteral("E-mail account"), QStringLiteral("Accountnaam"),
                              QStringLiteral("Poortnummer"),    QStringLiteral("Gebruikersnaam")};
    // The six labels, kLengths, the values in prepareForShow and the fields in takeSettings are
    // indexed together, so their orders must match.
    for (std::size_t i = 0; i < std::size(labels); ++i) {
        auto* box = new CodePageLineEdit(panel);
        box->setObjectName(labels[i]);
        box->setMaxLength(kLengths[i]);
        form->addRow(labels[i], box);
        settingBoxes_.push_back(box);
        // The security choice is inserted right after the box whose index equals Port.
        if (i == Port) {
            form->addRow(QStringLiteral("Beveiliging"), security_);
        }
    }
    return panel;
}

QWidget* TForm36::buildTest() {
    auto* panel = new QWidget(this);
    auto* form = new QFormLayout(panel);
    recipient_->setObjectName(QStringLiteral("E-mail naar"));
    subject_->setObjectName(QStringLiteral("E-mail onderwerp"));
    body_->setObjectName(QStringLiteral("E-mail body"));
    form->addRow(new QLabel(QStringLiteral("Vul hier het e-mail adres in waar naar\nde test e-mail "
                                           "gezonden moet worden."),
                            panel));
    form->addRow(QStringLiteral("E-mail naar"), recipient_);
    form->addRow(QStringLiteral("E-mail onderwerp"), subject_);
    form->addRow(QStringLiteral("E-mail body"), body_);
    return panel;
}

QWidget* TForm36::buildSteps() {
    auto* panel = new QWidget(this);
    auto* grid = new QGridLayout(panel);
    // Each step pairs a label, a button caption and the member function the button calls; the
    // caption also names the button.
    const struct {
        QString text;
        QString caption;
        void (TForm36::*step)();
    } steps[] = {
        {QStringLiteral("Maak eerst verbinding:"), QStringLiteral("Verbind"),
         &TForm36::connectToServer},
        {QStringLiteral("Daarna (bij verbinding) versturen:"), QStringLiteral("Verstuur"),
         &TForm36::sendTest},
        {QStringLiteral("Na verzenden verbreek verbinding"), QStringLiteral("Verbreek"),
         &TForm36::disconnectFromServer},
    };
    int row = 0;
    for (const auto& step : steps) {
        auto* button = new QPushButton(step.caption, panel);
        button->setObjectName(step.caption);
        // The pointer to member is connected directly, so each button calls its step on this
        // screen.
        connect(button, &QPushButton::clicked, this, step.step);
        grid->addWidget(new QLabel(step.text, panel), row, 0);
        grid->addWidget(button, row, 1);
        ++row;
    }
    return panel;
}

void TForm36::prepareForShow() {
    guarded([this] {
        settings_ = settingsfiles::loadSettings(state_.dataDirectory,
                                                settingsfiles::Creator::SettingsReload);
        extra_ = mail::loadExtraSettings(state_.dataDirectory);
    });
    // The boxes are filled from settings_ and extra_ after the loads, whatever guarded's outcome.
    const QString values[] = {settings_.senderAddress, settings_.senderName, settings_.smtpServer,
                              settings_.accountName,   settings_.port,       extra_.user};
    for (std::size_t i = 0; i < settingBoxes_.size(); ++i) {
        settingBoxes_[i]->setText(values[i]);
    }
    // The combo index is the enum value, so the combo's entries must follow the order of
    // mail::Security.
    security_->setCurrentIndex(static_cast<int>(extra_.security));
    panels_->reset();
}

void TForm36::takeSettings() {
    QString* fields[] = {&settings_.senderAddress, &settings_.senderName, &settings_.smtpServer,
                         &settings_.accountName,   &settings_.port,       &extra_.user};
    // Each text is cut to its field's length, e.g. a 70-character address keeps its first 60. Only
    // the user name is also trimmed.
    for (std::size_t i = 0; i < settingBoxes_.size(); ++i) {
        *fields[i] = settingBoxes_[i]->text().left(kLengths[i]);
    }
    extra_.user = extra_.user.trimmed();
    extra_.security = static_cast<mail::Security>(security_->currentIndex());
}

void TForm36::connectToServer() {
    // Edits take effect at each Verbind, without closing the screen.
    takeSettings();
    panels_->reset();
    std::optional<mail::ServerSettings> server;
    // When building the server settings fails, nothing connects and the panels stay reset.
    if (!guarded([&] { server = mail::serverSettings(settings_, extra_); })) {
        return;
    }
    server = withPassword(this, *server);
    // When withPassword returns no server, no connection is tried.
    if (!server) {
        return;
    }
    client_.setServer(*server);
    client_.connectToServer();
}

void TForm36::sendTest() {
    mail::Message message;
    // Sender name and address come from settings_ as last taken at Verbind, not from the boxes as
    // they are now. The recipient is trimmed; the subject and body go as typed.
    message.senderName = settings_.senderName.trimmed();
    message.senderAddress = settings_.senderAddress.trimmed();
    message.recipient = recipient_->text().trimmed();
    message.subject = subject_->text();
    message.body = body_->toPlainText();
    client_.send(message);
}

void TForm36::disconnectFromServer() {
    client_.disconnectFromServer();
    panels_->reset();
}

void TForm36::refused(const QString& message) {
    showError(this, message);
}

void TForm36::cleanUpOnClose() {
    if (client_.isConnected()) {
        client_.disconnectFromServer();
    }
    panels_->reset();
    // Closing takes the boxes as they stand, so edits are saved even when they were never tested.
    takeSettings();
    guarded([this] {
        settingsfiles::saveSettings(state_.dataDirectory, settings_);
        mail::saveExtraSettings(state_.dataDirectory, extra_);
    });
}
