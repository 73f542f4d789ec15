// Writes a QTextDocument as RTF that other word processors open with its formatting: a font and
// a colour table, then one \par per block with each run in its own group.
#include "core/data/cp1252.h"
#include "core/rtf/rtf.h"

#include <QColor>
#include <QList>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextFragment>

namespace rtf {
namespace {

// Text with RTF's special characters escaped; Windows-1252 as \'hh, the rest as \uN with '?'
// as the fallback for readers without Unicode.
QByteArray escaped(const QString& text) {
    QByteArray out;
    for (QChar character : text) {
        const char16_t code = character.unicode();
        if (code == u'\\' || code == u'{' || code == u'}') {
            out += '\\';
            out += static_cast<char>(code);
        } else if (code == u'\t') {
            out += "\\tab ";
        } else if (code == QChar::LineSeparator) {
            out += "\\line ";
        } else if (code == QChar::Nbsp) {
            out += "\\~";
        } else if (code >= 0x20 && code < 0x7f) {
            out += static_cast<char>(code);
        } else if (const auto encoded = cp1252::encode(QString(character));
                   encoded && code >= 0x80) {
            out += "\\'" + encoded->toHex();
        } else {
            out += "\\u" + QByteArray::number(static_cast<qint16>(code)) + '?';
        }
    }
    return out;
}

class Writer {
public:
    explicit Writer(const QTextDocument& document)
        : document(document) {}
    QByteArray write();

private:
    QByteArray paragraph(const QTextBlock& block);
    QByteArray run(const QTextFragment& fragment);
    QString family(const QTextCharFormat& format) const;

    const QTextDocument& document;
    // Fonts and colours in order of first use; a font's position is its \f number, and a colour's
    // position plus one is its \cf number.
    QStringList fonts;
    QList<QColor> colors;
};

QString Writer::family(const QTextCharFormat& format) const {
    const QString family = format.fontFamilies().toStringList().value(0);
    // A run with no family of its own is written in the document's default font.
    return family.isEmpty() ? document.defaultFont().family() : family;
}

QByteArray Writer::write() {
    QByteArray body;
    // The body is built first because writing the runs fills the fonts and colours that the header
    // lists.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        body += paragraph(block);
    }
    // \deff0 makes the first font used the default.
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\n{\\fonttbl";
    for (qsizetype i = 0; i < fonts.size(); ++i) {
        out += "{\\f" + QByteArray::number(i) + "\\fnil " + escaped(fonts[i]) + ";}";
    }
    // The lone ';' is colour 0, the reader's automatic colour.
    out += "}\n{\\colortbl;";
    for (const QColor& color : colors) {
        out += "\\red" + QByteArray::number(color.red()) + "\\green" +
               QByteArray::number(color.green()) + "\\blue" + QByteArray::number(color.blue()) +
               ';';
    }
    return out + "}\n" + body + "}\n";
}

QByteArray Writer::paragraph(const QTextBlock& block) {
    // \pard\plain resets paragraph and character formatting, so nothing carries over from the
    // previous block.
    QByteArray out = "\\pard\\plain";
    const Qt::Alignment alignment = block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
    // Alignments are tested centre, right, justify; anything else, no alignment included, is
    // written as left.
    if (alignment & Qt::AlignHCenter) {
        out += "\\qc";
    } else if (alignment & Qt::AlignRight) {
        out += "\\qr";
    } else if (alignment & Qt::AlignJustify) {
        out += "\\qj";
    } else {
        out += "\\ql";
    }
    // The space ends the last control word so that the text starts cleanly.
    out += ' ';
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        out += run(it.fragment());
    }
    return out + "\\par\n";
}

QByteArray Writer::run(const QTextFragment& fragment) {
    const QTextCharFormat format = fragment.charFormat();
    const QString name = family(format);
    if (!fonts.contains(name)) {
        fonts.push_back(name);
    }
    // Each run is its own group, so its formatting ends at its '}'.
    QByteArray out = "{\\f" + QByteArray::number(fonts.indexOf(name));
    const qreal size = format.hasProperty(QTextFormat::FontPointSize)
                           ? format.fontPointSize()
                           : document.defaultFont().pointSizeF();
    if (size > 0) {
        // \fs is in half points: 10.5 pt becomes \fs21.
        out += "\\fs" + QByteArray::number(qRound(size * 2));
    }
    // Only weights from Bold up count as bold.
    if (format.fontWeight() >= QFont::Bold) {
        out += "\\b";
    }
    if (format.fontItalic()) {
        out += "\\i";
    }
    if (format.fontUnderline()) {
        out += "\\ul";
    }
    if (format.hasProperty(QTextFormat::ForegroundBrush)) {
        const QColor color = format.foreground().color();
        if (!colors.contains(color)) {
            colors.push_back(color);
        }
        // Colour 0 is the reader's automatic colour, so ours start at 1.
        out += "\\cf" + QByteArray::number(colors.indexOf(color) + 1);
    }
    return out + ' ' + escaped(fragment.text()) + '}';
}

} // namespace

QByteArray write(const QTextDocument& document) {
    return Writer(document).write();
}

} // namespace rtf
