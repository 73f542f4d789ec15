/*
 * Turns a Message into the bytes sent after DATA. Headers have control characters turned into
 * spaces, and the sender name and subject become RFC 2047 encoded words when they hold text
 * outside ASCII. The body goes as 7bit us-ascii, or as UTF-8 quoted-printable when any character
 * is outside ASCII or any line passes 998 characters. needsQuoting decides once for the whole
 * body, and compose uses that choice for both the Content-Type headers and body(). The client also
 * uses addressRefusal and headerText before and while it sends.
 */
#include "core/mail/message.h"

#include <QLocale>
#include <QStringList>

namespace mail {

namespace {

// At most 76 characters per quoted-printable line, counting the "=" of a soft break.
constexpr int kQuotedLineLength = 76;
// The SMTP limit of 998 characters per line before CRLF.
constexpr int kLongestPlainLine = 998;
// UTF-8 bytes per encoded word: its base64 text plus "=?UTF-8?B?" and "?=" stays within 75.
constexpr int kEncodedWordBytes = 45;

bool isAscii(const QString& text) {
    for (const QChar c : text) {
        // Only printable ASCII, LF and tab pass. CR, other control characters, DEL and anything
        // above 0x7e give false, so a body holding CR also goes quoted-printable.
        if (c.unicode() > 0x7e || (c.unicode() < 0x20 && c != u'\n' && c != u'\t')) {
            return false;
        }
    }
    return true;
}

// RFC 2047 encoded words for text outside ASCII, each cut on a character boundary.
QByteArray encodedWords(const QString& text) {
    QList<QByteArray> words;
    QByteArray chunk;
    for (int i = 0; i < text.size(); ++i) {
        // A surrogate pair is taken as one unit so that no encoded word splits a character; a high
        // surrogate at the very end is taken alone.
        const int length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray bytes = text.mid(i, length).toUtf8();
        i += length - 1;
        // Example: 45 UTF-8 bytes make 60 base64 characters, and the 12-character wrapper brings
        // that to 72. A 46th byte would start a new chunk.
        if (chunk.size() + bytes.size() > kEncodedWordBytes) {
            words << chunk;
            chunk.clear();
        }
        chunk += bytes;
    }
    words << chunk;
    QByteArray result;
    for (const QByteArray& word : words) {
        if (!result.isEmpty()) {
            // Encoded words are joined by CRLF and a space, which folds the header so each word
            // sits on its own continuation line.
            result += "\r\n ";
        }
        result += "=?UTF-8?B?" + word.toBase64() + "?=";
    }
    return result;
}

QByteArray headerWords(const QString& value) {
    const QString clean = headerText(value);
    // ASCII text stays as it is; toLatin1 loses nothing there because isAscii held.
    return isAscii(clean) ? clean.toLatin1() : encodedWords(clean);
}

// The display name before the address: quoted when it holds specials, encoded outside ASCII.
QByteArray displayName(const QString& name) {
    const QString clean = headerText(name).trimmed();
    if (!isAscii(clean)) {
        return encodedWords(clean);
    }
    // Example: "Smit, Jan" holds a comma, so it goes out as "Smit, Jan" inside double quotes, with
    // backslashes and quotes escaped first. An empty name stays empty, and compose then leaves it
    // out.
    static const QString specials = QStringLiteral("()<>[]:;@\\,.\"");
    for (const QChar c : clean) {
        if (specials.contains(c)) {
            QString quoted = clean;
            quoted.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
            return '"' + quoted.toLatin1() + '"';
        }
    }
    return clean.toLatin1();
}

QByteArray hexByte(unsigned char byte) {
    return '=' + QByteArray::number(byte, 16).toUpper().rightJustified(2, '0');
}

// One line of text in quoted-printable, with soft breaks before 76 characters.
QByteArray quotedPrintableLine(const QByteArray& line) {
    QByteArray out;
    int column = 0;
    for (int i = 0; i < line.size(); ++i) {
        const auto byte = static_cast<unsigned char>(line.at(i));
        // A space or tab at the end of the line is encoded, since trailing white space may be
        // stripped in transit; "=" is always encoded.
        const bool last = i == line.size() - 1;
        const bool literal =
            (byte >= 33 && byte <= 126 && byte != '=') || ((byte == ' ' || byte == '\t') && !last);
        const QByteArray piece = literal ? QByteArray(1, char(byte)) : hexByte(byte);
        // The break comes when the piece would pass column 75, which leaves room for the "=" and
        // keeps every line within 76; an "=XX" piece is never split.
        if (column + piece.size() > kQuotedLineLength - 1) {
            out += "=\r\n";
            column = 0;
        }
        out += piece;
        column += piece.size();
    }
    return out;
}

QByteArray body(const QString& text, bool quoted) {
    QString normalised = text;
    // CRLF and lone CR become LF first, so each line gets exactly one CRLF. The split keeps a
    // final empty piece, so "a\n" yields "a\r\n\r\n".
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    QByteArray out;
    for (const QString& line : normalised.split(u'\n')) {
        // toLatin1 is only reached for text that needsQuoting found to be ASCII.
        out += (quoted ? quotedPrintableLine(line.toUtf8()) : line.toLatin1()) + "\r\n";
    }
    return out;
}

bool needsQuoting(const QString& text) {
    if (!isAscii(text)) {
        return true;
    }
    for (const QStringView line : QStringView(text).split(u'\n')) {
        if (line.size() > kLongestPlainLine) {
            return true;
        }
    }
    return false;
}

} // namespace

QString addressRefusal(const QString& address) {
    if (address.isEmpty()) {
        return QStringLiteral("Er is geen e-mailadres opgegeven.");
    }
    for (const QChar c : address) {
        // Space and control characters (up to 0x20), DEL and anything outside ASCII are refused,
        // as are angle brackets that would end the envelope address.
        if (c.unicode() <= 0x20 || c.unicode() > 0x7e || c == u'<' || c == u'>') {
            return QStringLiteral("Het e-mailadres '%1' is ongeldig: het mag geen spaties, "
                                  "regeleinden, punthaken of letters met accenten bevatten.")
                .arg(headerText(address));
        }
    }
    return {};
}

QString headerText(const QString& value) {
    QString clean = value;
    for (QChar& c : clean) {
        // The Unicode line and paragraph separators also become spaces, since some readers treat
        // them as line ends.
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator) {
            c = u' ';
        }
    }
    return clean;
}

QString dateHeader(const QDateTime& when) {
    // Example: UTC+01:00 gives 3600 seconds, 60 minutes and "+0100"; UTC-05:30 gives -330 and
    // "-0530". The C locale keeps the day and month names in English.
    const int offset = when.offsetFromUtc() / 60;
    const int hours = std::abs(offset) / 60;
    const int minutes = std::abs(offset) % 60;
    return QLocale::c().toString(when, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss ")) +
           (offset < 0 ? u'-' : u'+') +
           QStringLiteral("%1%2")
               .arg(hours, 2, 10, QLatin1Char('0'))
               .arg(minutes, 2, 10, QLatin1Char('0'));
}

QByteArray compose(const Message& message) {
    const bool quoted = needsQuoting(message.body);
    QByteArray out;
    const QByteArray name = displayName(message.senderName);
    // The sender address goes between angle brackets; send() has already refused addresses that
    // hold brackets or spaces.
    out += "From: " + (name.isEmpty() ? QByteArray() : name + ' ') + '<' +
           headerText(message.senderAddress).toLatin1() + ">\r\n";
    // The recipient goes in as a bare address, with no brackets and no name.
    out += "To: " + headerText(message.recipient).toLatin1() + "\r\n";
    out += "Subject: " + headerWords(message.subject) + "\r\n";
    out += "X-Mailer: Rodaduda\r\n";
    out += "Date: " + dateHeader(message.date).toLatin1() + "\r\n";
    out += "Mime-Version: 1.0\r\n";
    if (quoted) {
        out += "Content-Type: text/plain; charset=utf-8\r\n"
               "Content-Transfer-Encoding: quoted-printable\r\n";
    } else {
        out += "Content-Type: text/plain; charset=us-ascii\r\n"
               "Content-Transfer-Encoding: 7bit\r\n";
    }
    // The empty line that separates the headers from the body.
    out += "\r\n";
    out += body(message.body, quoted);
    return out;
}

} // namespace mail
