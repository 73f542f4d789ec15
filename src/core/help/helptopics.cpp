/*
 * Lists the manual headings that the screens and the help viewer jump to, and finds one of them in
 * a loaded document. screenTopics and searchMenus only hand out heading texts. findTopic turns
 * such a text into a selection in the document, so an entry works only while the manual carries
 * that heading with the same capitals.
 */
#include "core/help/helptopics.h"

#include <QTextDocument>

namespace help {

// Built anew on each call from the topic constants, chapter by chapter from 1.1 to 5.4. The
// headings that searchMenus spells out itself, such as the Algemeen chapters and 5.3, are not in
// this list.
QStringList screenTopics() {
    using namespace topic;
    return {income,           receivablesEntry, expenses,       payablesEntry,
            crossPostings,    investments,      bankStatement,  receivablesOverview,
            payablesOverview, accountStatement, journal,        backup,
            restore,          budget,           budgetProgress, depreciation,
            yearEnd,          members,          contributions,  mailing,
            sentMail,         accounts,         openingBalance, settings};
}

const std::vector<SearchMenu>& searchMenus() {
    // Built on first use and shared after that. An item's topic is either one of the topic
    // constants, so a screen's Help button and the menu land on the same heading, or a heading
    // written here that no screen opens.
    static const std::vector<SearchMenu> menus{
        {QStringLiteral("Algemeen"),
         {{QStringLiteral("Doel van het programma"), QStringLiteral("a.1 Doel van het programma")},
          {QStringLiteral("Voor wie is dit programma"),
           QStringLiteral("a.2 Voor wie is dit programma")},
          {QStringLiteral("Hoe werkt boekhouden"), QStringLiteral("a.8 Hoe werkt het")},
          {QStringLiteral("Aanpassen van deze handleiding"),
           QStringLiteral("a.5 Aanpassen - uitbreiden")},
          {QStringLiteral("Overzichten met eigen logo"),
           QStringLiteral("a.6 Geprinte overzichten")},
          {QStringLiteral("Waaraan moet PC voldoen"),
           QStringLiteral("a.7 Waaraan moet het computersysteem")}}},
        {QStringLiteral("Opzetten administratie"),
         {{QStringLiteral("Rekeningen"), topic::accounts},
          {QStringLiteral("Start balans"), topic::openingBalance},
          {QStringLiteral("Schone lei"), QStringLiteral("5.3 SCHONE LEI")},
          {QStringLiteral("Instellingen"), topic::settings}}},
        {QStringLiteral("Verwerken"),
         {{QStringLiteral("Inkomsten"), topic::income},
          {QStringLiteral("Te ontvangen"), topic::receivablesEntry},
          {QStringLiteral("Uitgaven"), topic::expenses},
          {QStringLiteral("Te betalen"), topic::payablesEntry},
          {QStringLiteral("Kruisposten"), topic::crossPostings},
          {QStringLiteral("Inkoop inventaris"), topic::investments},
          {QStringLiteral("Bankafschrift inlezen"), topic::bankStatement}}},
        {QStringLiteral("Overzichten"),
         {{QStringLiteral("Te ontvangen"), topic::receivablesOverview},
          {QStringLiteral("Te betalen"), topic::payablesOverview},
          {QStringLiteral("Balans"), QStringLiteral("2.3 BALANS")},
          {QStringLiteral("Winst Verlies"), QStringLiteral("2.4 WINST EN VERLIES")},
          {QStringLiteral("Rekening overzicht"), topic::accountStatement},
          {QStringLiteral("Journaalmutaties"), topic::journal},
          {QStringLiteral("Grafiek 1"), QStringLiteral("2.7 GRAFIEK 1")},
          {QStringLiteral("Grafiek 2"), QStringLiteral("2.8 GRAFIEK 2")}}},
        {QStringLiteral("Opties"),
         {{QStringLiteral("Backup"), topic::backup},
          {QStringLiteral("Restore"), topic::restore},
          {QStringLiteral("Begroting"), topic::budget},
          {QStringLiteral("Voortgang tov begroting"), topic::budgetProgress},
          {QStringLiteral("Afschrijvingen"), topic::depreciation},
          {QStringLiteral("Jaar afsluiten"), topic::yearEnd}}},
        {QStringLiteral("Leden administratie"),
         {{QStringLiteral("Invoer leden"), topic::members},
          {QStringLiteral("Contributies"), topic::contributions},
          {QStringLiteral("Mailing"), topic::mailing},
          {QStringLiteral("Verzonden e-mails"), topic::sentMail}}},
    };
    return menus;
}

QTextCursor findTopic(const QTextDocument& document, const QString& topic) {
    // An empty topic gives a null cursor at once, without searching the document.
    if (topic.isEmpty()) {
        return {};
    }
    // Searching from position 0 returns the first match in the whole document. With
    // FindCaseSensitively, 1.1 INKOMSTEN does not match a lower-case spelling of the same words.
    // With no match, QTextDocument::find returns a null cursor.
    return document.find(topic, 0, QTextDocument::FindCaseSensitively);
}

} // namespace help
