#pragma once

#include <QString>
#include <QStringList>
#include <QTextCursor>
#include <vector>

class QTextDocument;

// The chapters of the manual: the headings the screens' "Help" buttons and the viewer's
// "Zoeken" menu look for. A heading is found only where it occurs with exactly these capitals.
namespace help {

// The chapters the function screens open with "Help".
namespace topic {
inline const QString income = QStringLiteral("1.1 INKOMSTEN");
inline const QString receivablesEntry = QStringLiteral("1.2 TE ONTVANGEN");
inline const QString expenses = QStringLiteral("1.3 UITGAVEN");
inline const QString payablesEntry = QStringLiteral("1.4 TE BETALEN");
inline const QString crossPostings = QStringLiteral("1.5 KRUISPOSTEN");
inline const QString investments = QStringLiteral("1.6 INKOOP INVENTARIS");
inline const QString bankStatement = QStringLiteral("1.7 BANKAFSCHRIFT INLEZEN");
inline const QString receivablesOverview = QStringLiteral("2.1 TE ONTVANGEN");
inline const QString payablesOverview = QStringLiteral("2.2 TE BETALEN");
inline const QString accountStatement = QStringLiteral("2.5 REKENING OVERZICHT");
inline const QString journal = QStringLiteral("2.6 JOURNAALMUTATIES");
inline const QString backup = QStringLiteral("3.1 BACKUP");
inline const QString restore = QStringLiteral("3.2 RESTORE");
inline const QString budget = QStringLiteral("3.3 BEGROTING");
inline const QString budgetProgress = QStringLiteral("3.3a VOORTGANG");
inline const QString depreciation = QStringLiteral("3.4 AFSCHRIJVINGEN");
inline const QString yearEnd = QStringLiteral("3.5 JAAR AFSLUITEN");
inline const QString members = QStringLiteral("4.1 INVOER LEDEN");
inline const QString contributions = QStringLiteral("4.2 CONTRIBUTIES");
inline const QString mailing = QStringLiteral("4.3 MAILING");
inline const QString sentMail = QStringLiteral("4.4 VERZONDEN E-MAIL");
inline const QString accounts = QStringLiteral("5.1 REKENINGEN");
inline const QString openingBalance = QStringLiteral("5.2 START BALANS");
inline const QString settings = QStringLiteral("5.4 INSTELLINGEN");
} // namespace topic

// Every chapter a screen opens, in the order of the manual.
QStringList screenTopics();

// The viewer's "Zoeken" menu: sub-menus with their items, each item jumping to its chapter.
struct SearchItem {
    QString caption;
    QString topic;
};
struct SearchMenu {
    QString caption;
    std::vector<SearchItem> items;
};
const std::vector<SearchMenu>& searchMenus();

// The first place where `topic` occurs in the document with exactly its capitals (not only as
// a whole word); a null cursor when it does not occur or is empty. The cursor selects the text.
QTextCursor findTopic(const QTextDocument& document, const QString& topic);

} // namespace help
