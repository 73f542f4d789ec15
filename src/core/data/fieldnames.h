#pragma once

#include <QString>

// The names of the fields the ledger reads and writes, spelled once.
namespace field {

// rekeningen.dbf
inline const QString kNummer = QStringLiteral("Nummer");
inline const QString kNaam = QStringLiteral("Naam"); // also the member's surname in leden.dbf
inline const QString kSaldo = QStringLiteral("saldo");
inline const QString kAltijdtonen = QStringLiteral("Altijdtonen");

// journaal.dbf, and the open items of teontvangen.dbf and tebetalen.dbf
inline const QString kJrNr = QStringLiteral("JrNr");
inline const QString kDatum = QStringLiteral("Datum");
inline const QString kOmschrijving = QStringLiteral("Omschrijving");
inline const QString kVanrekening = QStringLiteral("Vanrekening");
inline const QString kNaarrekening = QStringLiteral("Naarrekening");
inline const QString kBedrag = QStringLiteral("Bedrag");

// leden.dbf (the surname is kNaam); the month flags are named in tableschemas.h
inline const QString kVoornaam = QStringLiteral("Voornaam");
inline const QString kStraat = QStringLiteral("Straat");
inline const QString kPcode = QStringLiteral("Pcode");
inline const QString kPlaats = QStringLiteral("Plaats");
inline const QString kEmail = QStringLiteral("Email");
inline const QString kBankGiro = QStringLiteral("BankGiro");
inline const QString kGebDatum = QStringLiteral("GebDatum");
inline const QString kTelefoon1 = QStringLiteral("Telefoon1");
inline const QString kTelefoon2 = QStringLiteral("Telefoon2");
inline const QString kSoortLid = QStringLiteral("SoortLid");
inline const QString kContributie = QStringLiteral("Contributie");
// The remarks KM1 to KM3 and the characteristics KM4 to KM10.
inline QString km(int number) {
    return QStringLiteral("KM%1").arg(number);
}

} // namespace field
