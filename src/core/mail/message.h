#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace mail {

// One e-mail to one recipient, as the mailing and the test screen hand it to the client.
struct Message {
    QString senderName;
    QString senderAddress;
    QString recipient;
    QString subject;
    QString body; // plain text, lines separated by "\n"
    QDateTime date = QDateTime::currentDateTime();
};

// Why an address cannot go into an envelope or a header (in Dutch): empty, or holding a line
// break, a space, an angle bracket or a character outside ASCII. Empty when it is usable.
QString addressRefusal(const QString& address);

// A header value on one line: CR and LF (and other control characters) become spaces, so no
// value can start a header of its own.
QString headerText(const QString& value);

// "Sun, 13 Dec 2026 03:04:05 +0100": English names and the real offset of the local time.
QString dateHeader(const QDateTime& when);

// The message as it goes after DATA: headers, an empty line and the body, lines ending in CRLF,
// before dot-stuffing. Plain ASCII text goes as us-ascii, anything else as UTF-8 in
// quoted-printable with the subject and sender name as encoded words.
QByteArray compose(const Message& message);

} // namespace mail
