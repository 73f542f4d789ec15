// Reads RTF into a QTextDocument. The text is collected as paragraphs of formatted runs first and
// only put into the document when the whole input has parsed, so bad input changes nothing.
#include "core/data/cp1252.h"
#include "core/rtf/rtf.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QSet>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <cctype>
#include <optional>

namespace rtf {
namespace {

// A '{' beyond this many open groups fails the parse, which keeps the group stack bounded on
// deeply nested input.
constexpr int maxGroupDepth = 1000;
constexpr qreal defaultPointSize = 12;
// Word processors stop at 1638 pt; a larger size would only make the layout run away.
constexpr int maxHalfPoints = 3276;

// Where the current group's characters go: into the text, into font or colour table entries, or
// nowhere.
enum class Destination { Text, FontTable, ColorTable, Skip };

// The state a group inherits from its parent and loses at its '}'. Each brace pushes a copy and
// pops it, which is how formats stay scoped to their group.
struct GroupState {
    Destination destination = Destination::Text;
    QTextCharFormat charFormat;
    QTextBlockFormat blockFormat;
    int unicodeSkip = 1;
};

// Consecutive characters that share one character format.
struct Run {
    QString text;
    QTextCharFormat format;
};

struct Paragraph {
    QTextBlockFormat format;
    QList<Run> runs;
};

// Destinations whose content is not part of the text: document settings, pictures, headers,
// field instructions and list definitions (the list's own text comes in \listtext).
bool isSkippedDestination(const QByteArray& word) {
    static const QSet<QByteArray> words = {
        "stylesheet",   "info",      "listtable", "listoverridetable", "pict",      "object",
        "header",       "headerl",   "headerr",   "headerf",           "footer",    "footerl",
        "footerr",      "footerf",   "footnote",  "fldinst",           "themedata", "nonshppict",
        "latentstyles", "datastore", "xmlnstbl",  "rsidtbl",           "generator", "revtbl",
        "filetbl",      "pgdsctbl",  "pn",        "colorschememapping"};
    return words.contains(word);
}

class Parser {
public:
    // The outermost state is pushed here, so groups is never empty while parsing and state()
    // always has a group. Its 12-point format is also what \plain returns to.
    explicit Parser(const QByteArray& bytes)
        : in(bytes) {
        GroupState base;
        base.charFormat.setFontPointSize(defaultPointSize);
        plainFormat = base.charFormat;
        groups.push_back(base);
    }

    // An empty text when the input parsed; the paragraphs are then in paragraphs().
    QString parse();
    QList<Paragraph> paragraphs() const;

private:
    QString parseControl();
    QString readControlWord();
    void controlWord(const QByteArray& word, std::optional<int> parameter);
    void textControlWord(const QByteArray& word, int value, bool hasParameter);
    void colorComponent(const QByteArray& word, int value);
    void emitText(const QString& text);
    void emitCharacter(QChar character);
    void endParagraph();
    GroupState& state() { return groups.back(); }

    // A reference to the caller's bytes, which must outlive the parser.
    const QByteArray& in;
    qsizetype pos = 0;
    QList<GroupState> groups;
    QTextCharFormat plainFormat;
    int pendingSkip = 0;
    // Set by \*, it marks only the very next control word as an ignorable destination.
    bool ignorableNext = false;
    // Font table: number of \fN to its name, filled while a FontTable group reads ';'-ended names.
    QHash<int, QString> fonts;
    int fontInTable = 0;
    QString fontName;
    int defaultFont = -1;
    // Colour table in order, so entry i is \cfi; an entry without components is an invalid colour.
    QList<QColor> colors;
    // Components of the colour entry being read, -1 while not given.
    int red = -1, green = -1, blue = -1;
    // Finished paragraphs, and the one collecting runs until the next \par or \row.
    QList<Paragraph> done;
    Paragraph current;
};

QString truncated() {
    return QStringLiteral("Het RTF-bestand is onvolledig: het houdt midden in de tekst op.");
}

QString invalidAt(qsizetype pos, const QString& what) {
    return QStringLiteral("Het RTF-bestand is ongeldig op positie %1: %2.").arg(pos).arg(what);
}

QString Parser::parse() {
    if (!in.startsWith("{\\rtf")) {
        return QStringLiteral("Dit is geen RTF-bestand: het begint niet met {\\rtf.");
    }
    // Position 0 is the document's '{', whose group is the base state from the constructor; only
    // its matching '}' ends the parse.
    pos = 1;
    while (pos < in.size()) {
        const char c = in[pos];
        if (c == '{') {
            if (groups.size() >= maxGroupDepth) {
                return QStringLiteral("Het RTF-bestand is te diep genest (meer dan %1 groepen).")
                    .arg(maxGroupDepth);
            }
            // The new group starts as a copy of its parent, including a Skip destination, so
            // groups nested in a skipped one stay skipped.
            groups.push_back(state());
            pendingSkip = 0;
            ++pos;
        } else if (c == '}') {
            ++pos;
            pendingSkip = 0;
            // Depth one means this brace closes the document itself.
            if (groups.size() == 1) {
                // What follows the closing brace (often a line end or a NUL) is not part of it.
                if (!current.runs.isEmpty()) {
                    // Text after the last \par becomes a final paragraph; an empty tail adds none.
                    endParagraph();
                }
                return {};
            }
            groups.pop_back();
        } else if (c == '\\') {
            if (QString error = parseControl(); !error.isEmpty()) {
                return error;
            }
        } else {
            ++pos;
            // Raw line ends only lay out the file and are not text.
            if (c != '\r' && c != '\n') {
                // A literal byte is taken as Windows-1252.
                emitText(cp1252::decode(&c, 1));
            }
        }
    }
    // The input ran out before the document's closing brace.
    return truncated();
}

QString Parser::parseControl() {
    ++pos;
    if (pos >= in.size()) {
        return truncated();
    }
    const char c = in[pos];
    // Letters start a control word; any other character is a one-character control symbol.
    if (std::isalpha(static_cast<unsigned char>(c))) {
        return readControlWord();
    }
    ++pos;
    switch (c) {
    case '\'': {
        if (pos + 2 > in.size()) {
            return truncated();
        }
        bool ok = false;
        const int byte = in.mid(pos, 2).toInt(&ok, 16);
        // toInt alone would also take a leading sign such as "-f", so the first character is
        // checked as a hex digit too.
        if (!ok || !std::isxdigit(static_cast<unsigned char>(in[pos]))) {
            return invalidAt(pos, QStringLiteral("na \\' horen twee hexadecimale cijfers"));
        }
        pos += 2;
        const char encoded = static_cast<char>(byte);
        emitText(cp1252::decode(&encoded, 1));
        break;
    }
    case '\\':
    case '{':
    case '}':
        emitText(QString(QChar(c)));
        break;
    case '~':
        emitText(QString(QChar::Nbsp));
        break;
    case '_':
        // The non-breaking hyphen.
        emitText(QString(QChar(0x2011)));
        break;
    case '*':
        ignorableNext = true;
        break;
    case '\r':
    case '\n':
        // A backslash before a line end is read as \par.
        controlWord("par", std::nullopt);
        break;
    default: // \- (optional hyphen), \| and others carry no text
        break;
    }
    return {};
}

QString Parser::readControlWord() {
    const qsizetype start = pos;
    // At most 32 letters are taken as the word.
    while (pos < in.size() && std::isalpha(static_cast<unsigned char>(in[pos])) &&
           pos - start < 32) {
        ++pos;
    }
    const QByteArray word = in.mid(start, pos - start);
    std::optional<int> parameter;
    bool negative = false;
    if (pos < in.size() && in[pos] == '-') {
        negative = true;
        ++pos;
    }
    qint64 value = 0;
    int digits = 0;
    // At most ten digits are read into a 64-bit value and then clamped to int, so \fs9999999999
    // gives 2147483647 without overflow.
    while (pos < in.size() && std::isdigit(static_cast<unsigned char>(in[pos])) && digits < 10) {
        value = value * 10 + (in[pos] - '0');
        ++digits;
        ++pos;
    }
    if (digits > 0) {
        value = std::clamp<qint64>(negative ? -value : value, INT_MIN, INT_MAX);
        parameter = static_cast<int>(value);
    }
    // One space after a word only delimits it and is consumed.
    if (pos < in.size() && in[pos] == ' ') {
        ++pos;
    }
    if (word == "bin") {
        // \binN is followed by N raw bytes, which are stepped over unread; a missing or negative N
        // skips nothing.
        const qint64 length = std::max(0, parameter.value_or(0));
        if (length > in.size() - pos) {
            return truncated();
        }
        pos += length;
        return {};
    }
    controlWord(word, parameter);
    return {};
}

void Parser::controlWord(const QByteArray& word, std::optional<int> parameter) {
    // The \* flag is taken and cleared here, whatever this word turns out to be.
    const bool ignorable = std::exchange(ignorableNext, false);
    GroupState& s = state();
    if (s.destination == Destination::Skip) {
        return;
    }
    // The tables are checked before the \* flag, so they are read even when marked ignorable.
    if (word == "fonttbl") {
        s.destination = Destination::FontTable;
    } else if (word == "colortbl") {
        s.destination = Destination::ColorTable;
    } else if (ignorable || isSkippedDestination(word)) {
        s.destination = Destination::Skip;
    } else if (pendingSkip > 0) {
        // A control word standing in for the fallback of \uN counts as one of its characters.
        --pendingSkip;
    } else if (word == "u" && parameter) {
        emitCharacter(QChar(static_cast<char16_t>(*parameter)));
        pendingSkip = s.unicodeSkip;
    } else if (s.destination == Destination::FontTable) {
        // In the font table \fN starts an entry whose name is the following text up to ';'; other
        // words such as \fnil are ignored.
        if (word == "f") {
            fontInTable = parameter.value_or(0);
            fontName.clear();
        }
    } else if (s.destination == Destination::ColorTable) {
        colorComponent(word, parameter.value_or(0));
    } else if (word == "deff") {
        defaultFont = parameter.value_or(0);
    } else {
        // A word without a parameter acts as 1, so \b turns bold on and \b0 turns it off.
        textControlWord(word, parameter.value_or(1), parameter.has_value());
    }
}

void Parser::textControlWord(const QByteArray& word, int value, bool hasParameter) {
    GroupState& s = state();
    static const QHash<QByteArray, Qt::Alignment> alignments = {{"ql", Qt::AlignLeft},
                                                                {"qc", Qt::AlignHCenter},
                                                                {"qr", Qt::AlignRight},
                                                                {"qj", Qt::AlignJustify}};
    static const QHash<QByteArray, char16_t> symbols = {
        {"tab", u'\t'},          {"cell", u'\t'},       {"line", u'\x2028'},
        {"emdash", u'\x2014'},   {"endash", u'\x2013'}, {"bullet", u'\x2022'},
        {"lquote", u'\x2018'},   {"rquote", u'\x2019'}, {"ldblquote", u'\x201c'},
        {"rdblquote", u'\x201d'}};
    // \row ends a table row as a paragraph and \cell becomes a tab, so tables arrive as
    // tab-separated lines.
    if (word == "par" || word == "row") {
        endParagraph();
    } else if (auto symbol = symbols.find(word); symbol != symbols.end()) {
        emitText(QString(QChar(*symbol)));
    } else if (word == "uc") {
        s.unicodeSkip = std::clamp(value, 0, 16);
    } else if (word == "b") {
        s.charFormat.setFontWeight(value ? QFont::Bold : QFont::Normal);
    } else if (word == "i") {
        s.charFormat.setFontItalic(value != 0);
    } else if (word == "ul") {
        s.charFormat.setFontUnderline(value != 0);
    } else if (word == "ulnone") {
        s.charFormat.setFontUnderline(false);
    } else if (word == "fs" && value > 0) {
        // \fs counts half points: \fs24 is 12 pt, and \fs9999 is held at 3276, which is 1638 pt;
        // zero or negative sizes are ignored.
        s.charFormat.setFontPointSize(std::min(value, maxHalfPoints) / 2.0);
    } else if (word == "f" && fonts.contains(value)) {
        s.charFormat.setFontFamilies(QStringList{fonts.value(value)});
    } else if (word == "cf") {
        // A bare \cf means entry 0. Entry 0, usually empty, or an index past the table gives an
        // invalid colour, and that clears the foreground back to the default colour.
        const QColor color = colors.value(hasParameter ? value : 0);
        if (color.isValid()) {
            s.charFormat.setForeground(color);
        } else {
            s.charFormat.clearForeground();
        }
    } else if (word == "plain") {
        // \plain returns to the 12-point base format, which has no font family, so the default
        // font applies again.
        s.charFormat = plainFormat;
    } else if (word == "pard") {
        s.blockFormat = QTextBlockFormat();
    } else if (auto alignment = alignments.find(word); alignment != alignments.end()) {
        s.blockFormat.setAlignment(*alignment);
    }
}

void Parser::colorComponent(const QByteArray& word, int value) {
    // Components outside 0 to 255 are held at the nearest end.
    value = std::clamp(value, 0, 255);
    if (word == "red") {
        red = value;
    } else if (word == "green") {
        green = value;
    } else if (word == "blue") {
        blue = value;
    }
}

void Parser::emitText(const QString& text) {
    for (QChar character : text) {
        // While the count lasts, each character is dropped as part of a fallback, whichever
        // destination is current.
        if (pendingSkip > 0) {
            --pendingSkip;
        } else {
            emitCharacter(character);
        }
    }
}

void Parser::emitCharacter(QChar character) {
    switch (state().destination) {
    case Destination::Skip:
        return;
    case Destination::FontTable:
        // A ';' ends a font entry; the name is trimmed of blanks around it.
        if (character == u';') {
            fonts.insert(fontInTable, fontName.trimmed());
            fontName.clear();
        } else {
            fontName += character;
        }
        return;
    case Destination::ColorTable:
        if (character == u';') {
            // An entry with no component, such as the usual leading ';', is an invalid colour that
            // means automatic. A missing component counts as 0, so "\red255;" is pure red.
            colors.push_back(red < 0 && green < 0 && blue < 0
                                 ? QColor()
                                 : QColor(std::max(red, 0), std::max(green, 0), std::max(blue, 0)));
            red = green = blue = -1;
        }
        return;
    case Destination::Text:
        break;
    }
    const QTextCharFormat& format = state().charFormat;
    // A new run starts whenever the format differs from the last run's, so characters with equal
    // formats share one run.
    if (current.runs.isEmpty() || current.runs.back().format != format) {
        current.runs.push_back({QString(), format});
    }
    current.runs.back().text += character;
}

void Parser::endParagraph() {
    // The paragraph takes the block format in effect at its \par, so a \qc anywhere before it
    // centres the whole paragraph.
    current.format = state().blockFormat;
    done.push_back(std::move(current));
    current = Paragraph();
}

QList<Paragraph> Parser::paragraphs() const {
    // Works on a copy, so calling it again gives the same result.
    QList<Paragraph> result = done;
    // Runs without a font of their own are in the document's default font (\deffN).
    if (const auto font = fonts.find(defaultFont); font != fonts.end()) {
        for (Paragraph& paragraph : result) {
            for (Run& run : paragraph.runs) {
                // Only runs that never met a known \fN lack a family.
                if (!run.format.hasProperty(QTextFormat::FontFamilies)) {
                    run.format.setFontFamilies(QStringList{*font});
                }
            }
        }
    }
    return result;
}

void fill(QTextDocument& document, const QList<Paragraph>& paragraphs) {
    document.clear();
    QTextCursor cursor(&document);
    // One edit block makes the whole fill a single undo step.
    cursor.beginEditBlock();
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        const Paragraph& paragraph = paragraphs[i];
        // The first paragraph reuses the one block a cleared document keeps; each further
        // paragraph is a new block.
        if (i == 0) {
            cursor.setBlockFormat(paragraph.format);
        } else {
            cursor.insertBlock(paragraph.format);
        }
        for (const Run& run : paragraph.runs) {
            cursor.insertText(run.text, run.format);
        }
    }
    cursor.endEditBlock();
}

} // namespace

QString read(const QByteArray& bytes, QTextDocument& document) {
    Parser parser(bytes);
    // Only a fully parsed input reaches fill, so on any error the document keeps its content.
    if (QString error = parser.parse(); !error.isEmpty()) {
        return error;
    }
    fill(document, parser.paragraphs());
    return {};
}

} // namespace rtf
