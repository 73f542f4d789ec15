#pragma once

#include <QString>
#include <optional>

// The desktop's default outgoing mail account: the default identity of the default Thunderbird
// profile under the home folder, when there is one.
struct MailAccount {
    QString server;  // host name of the identity's SMTP server
    QString address; // the identity's e-mail address
};

std::optional<MailAccount> defaultMailAccount(const QString& homeFolder);
