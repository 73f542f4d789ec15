#pragma once

#include "core/mail/mailsettings.h"

#include <QColor>
#include <QWidget>
#include <map>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class SmtpClient;

// The status panels of the mail screens: one coloured panel per step of the SMTP conversation,
// grey (silver) while idle, lit by the client's notifications and grey again when it disconnects.
class MailStatusPanels : public QWidget {
    Q_OBJECT

public:
    enum class Panel {
        Connected,          // "Server verbinding OK"
        NoConnection,       // "Geen serververbinding"
        ConnectionRequired, // "Verbinding is vereist"
        Unauthorised,       // "Authorisatie incorrect"
        ServerFound,        // "Server is gevonden"
        ServerNotFound,     // "Server niet gevonden"
        SendStarted,        // "Start verzenden e-mail"
        MailSent,           // "E-mail is verzonden"
    };

    // The colours a screen lights its panels with.
    struct Colours {
        QColor success;
        QColor refusedGreeting;
    };

    // The panels in the order given, in `columns` columns.
    MailStatusPanels(const std::vector<Panel>& panels, Colours colours, int columns,
                     QWidget* parent = nullptr);

    static QString caption(Panel panel);
    static QColor idleColour();

    // The panel's label; nullptr when the strip does not show it.
    QLabel* panel(Panel panel) const;
    QColor colour(Panel panel) const;

    // Lights the panels by the client's notifications.
    void follow(SmtpClient& client);
    void light(Panel panel, const QColor& colour);
    // Every panel grey.
    void reset();

private:
    std::map<Panel, QLabel*> panels_;
    Colours colours_;
};

// The server settings with the login's password filled in when there is a login: from the
// environment, this run, the keyring, or asked once with a password dialog. Nothing when the
// user cancels the dialog.
std::optional<mail::ServerSettings> withPassword(QWidget* parent, mail::ServerSettings server);

// The choice of connection security: "Geen", "STARTTLS", "SSL/TLS", in the order of
// mail::Security, so the current index is the security.
QComboBox* securityChoice(QWidget* parent);
