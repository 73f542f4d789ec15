#pragma once

#include "core/mail/mailsettings.h"

#include <QString>
#include <functional>
#include <optional>

// The password of the mail login. It is never written to the data directory: it comes from
// KIWO_SMTP_PASSWORD (headless use), from what was given earlier in this run, from the desktop's
// keyring when there is one, or from asking the user.
namespace mail {

// Asks the user for the password of `user` at `host`; nothing when the user cancels.
using PasswordQuestion =
    std::function<std::optional<QString>(const QString& user, const QString& host)>;

// The password for the server's login, or nothing when none is known and `ask` (which may be
// empty) gives none. A password the user typed is kept for the run and offered to the keyring.
std::optional<QString> password(const ServerSettings& server, const PasswordQuestion& ask);

// Forgets the password of this run and in the keyring, after the server refused it.
void forgetPassword(const ServerSettings& server);

// Whether the program was built with keyring support.
bool hasKeyring();

} // namespace mail
