/*
 * Builds a strip of framed labels, one per requested SMTP status panel, laid out in a grid. A
 * panel is lit by setting its label's Window palette colour. follow() connects the client's
 * signals so that each one lights one panel, and disconnected greys them all again. Also holds two
 * helpers for mail screens: one fills in a password through a dialog callback, the other builds
 * the security choice box.
 */
#include "ui/widgets/mailstatuspanels.h"

#include "core/mail/password.h"
#include "core/mail/smtpclient.h"

#include <QComboBox>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>

// Panels fill rows left to right: with 2 columns, the third panel (index 2) goes to row 1, column
// 0. columns must not be 0, since it divides.
MailStatusPanels::MailStatusPanels(const std::vector<Panel>& panels, Colours colours, int columns,
                                   QWidget* parent)
    : QWidget(parent)
    , colours_(colours) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    int index = 0;
    // A panel listed twice gets two labels, but only the last is kept in panels_ and lit.
    for (const Panel panel : panels) {
        auto* label = new QLabel(caption(panel), this);
        // The object name is the caption, so findChild can locate a panel by its text.
        label->setObjectName(caption(panel));
        label->setAlignment(Qt::AlignCenter);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Raised);
        // Without auto-fill the label would not paint its Window colour, and light() would show
        // nothing.
        label->setAutoFillBackground(true);
        label->setMinimumHeight(24);
        grid->addWidget(label, index / columns, index % columns);
        panels_[panel] = label;
        ++index;
    }
    // Every panel starts silver.
    reset();
}

// MailSent breaks out of the switch to the final return, which also answers any other value.
QString MailStatusPanels::caption(Panel panel) {
    switch (panel) {
    case Panel::Connected:
        return QStringLiteral("Server verbinding OK");
    case Panel::NoConnection:
        return QStringLiteral("Geen serververbinding");
    case Panel::ConnectionRequired:
        return QStringLiteral("Verbinding is vereist");
    case Panel::Unauthorised:
        return QStringLiteral("Authorisatie incorrect");
    case Panel::ServerFound:
        return QStringLiteral("Server is gevonden");
    case Panel::ServerNotFound:
        return QStringLiteral("Server niet gevonden");
    case Panel::SendStarted:
        return QStringLiteral("Start verzenden e-mail");
    case Panel::MailSent:
        break;
    }
    return QStringLiteral("E-mail is verzonden");
}

QColor MailStatusPanels::idleColour() {
    return QColor(192, 192, 192); // silver
}

QLabel* MailStatusPanels::panel(Panel panel) const {
    const auto found = panels_.find(panel);
    return found == panels_.end() ? nullptr : found->second;
}

// Reads the colour back from the label's palette; an invalid QColor when the strip lacks the
// panel.
QColor MailStatusPanels::colour(Panel which) const {
    const QLabel* label = panel(which);
    return label ? label->palette().color(QPalette::Window) : QColor();
}

void MailStatusPanels::light(Panel which, const QColor& colour) {
    // Lighting a panel the strip does not show does nothing.
    if (QLabel* label = panel(which)) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::Window, colour);
        label->setPalette(palette);
    }
}

void MailStatusPanels::reset() {
    for (const auto& [which, label] : panels_) {
        light(which, idleColour());
    }
}

void MailStatusPanels::follow(SmtpClient& client) {
    const QColor red(255, 0, 0);
    // Builds one slot per panel, capturing the panel and colour by value.
    const auto lights = [this](Panel which, QColor colour) {
        return [this, which, colour] {
            light(which, colour);
        };
    };
    connect(&client, &SmtpClient::hostResolved, this, lights(Panel::ServerFound, colours_.success));
    // Failures light in fixed red, success in the screen's colour, and a refused greeting in its
    // own colour.
    connect(&client, &SmtpClient::invalidHost, this, lights(Panel::ServerNotFound, red));
    connect(&client, &SmtpClient::connected, this, lights(Panel::Connected, colours_.success));
    connect(&client, &SmtpClient::connectionFailed, this, lights(Panel::NoConnection, red));
    connect(&client, &SmtpClient::connectionRequired, this, lights(Panel::ConnectionRequired, red));
    connect(&client, &SmtpClient::greetingRefused, this,
            lights(Panel::Unauthorised, colours_.refusedGreeting));
    connect(&client, &SmtpClient::sendStarted, this, lights(Panel::SendStarted, colours_.success));
    connect(&client, &SmtpClient::messageAccepted, this, lights(Panel::MailSent, colours_.success));
    // Only a disconnect greys the panels; a lit panel otherwise stays lit.
    connect(&client, &SmtpClient::disconnected, this, &MailStatusPanels::reset);
}

std::optional<mail::ServerSettings> withPassword(QWidget* parent, mail::ServerSettings server) {
    // Without a login the settings are returned unchanged and no one is asked.
    if (server.user.isEmpty()) {
        return server;
    }
    const std::optional<QString> password =
        mail::password(server, [parent](const QString& user, const QString& host) {
            bool ok = false;
            const QString typed =
                QInputDialog::getText(parent, QStringLiteral("Wachtwoord"),
                                      QStringLiteral("Wachtwoord van %1 bij %2:").arg(user, host),
                                      QLineEdit::Password, QString(), &ok);
            // Cancel gives nullopt, which withPassword passes on; OK with an empty field still
            // gives an empty password.
            return ok ? std::optional(typed) : std::nullopt;
        });
    if (!password) {
        return std::nullopt;
    }
    server.password = *password;
    return server;
}

QComboBox* securityChoice(QWidget* parent) {
    auto* choice = new QComboBox(parent);
    choice->setObjectName(QStringLiteral("Beveiliging"));
    // The item order must follow mail::Security, because callers use the current index as the
    // security.
    choice->addItems(
        {QStringLiteral("Geen"), QStringLiteral("STARTTLS"), QStringLiteral("SSL/TLS")});
    return choice;
}
