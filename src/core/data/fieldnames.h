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

} // namespace field
