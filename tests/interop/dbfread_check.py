"""Tables written by kiwo, read back by an independent dBase reader (Debian's python3-dbfread).

Usage: dbfread_check.py PATH_TO_KIWO

Makes a fresh administration in a temporary directory, fills it through the program (the demo
association and a few bookings with accented texts and euro signs), then reads all eight
tables with dbfread and checks headers, field definitions, record counts and values against
what the program itself reports; then reads a member's payment from a bank statement and checks
the bank reference table it writes. Exits non-zero with a message for every mismatch.
"""

import csv
import datetime
import io
import os
import subprocess
import sys
import tempfile

import dbfread

MONTHS = ["JAN", "FEB", "MRT", "APR", "MEI", "JUN", "JUL", "AUG", "SEP", "OKT", "NOV", "DEC"]
AMOUNT = ("N", 20, 4)
WHOLE = ("N", 10, 0)
DATE = ("D", 8, 0)
LOGICAL = ("L", 1, 0)


def text(length):
    return ("C", length, 0)


# Stored field names (at most ten characters) with type, length and decimals.
FIELDS = {
    "leden": [
        ("NAAM", text(40)), ("VOORNAAM", text(30)), ("STRAAT", text(40)), ("PCODE", text(10)),
        ("PLAATS", text(40)), ("EMAIL", text(60)), ("BANKGIRO", text(34)),
        ("GEBDATUM", text(20)), ("TELEFOON1", text(12)), ("TELEFOON2", text(12)),
        ("SOORTLID", text(15)), ("CONTRIBUTI", text(15)),
    ] + [("KM%d" % i, text(40)) for i in range(1, 11)]
      + [(prefix + month, LOGICAL) for prefix in ("A", "", "V") for month in MONTHS],
    "rekeningen": [("NUMMER", WHOLE), ("NAAM", text(40)), ("SALDO", AMOUNT),
                   ("ALTIJDTONE", LOGICAL)],
    "journaal": [("JRNR", WHOLE), ("DATUM", DATE), ("OMSCHRIJVI", text(40)),
                 ("VANREKENIN", WHOLE), ("NAARREKENI", WHOLE), ("BEDRAG", AMOUNT)],
    "teontvangen": [("DATUM", DATE), ("OMSCHRIJVI", text(40)), ("BEDRAG", AMOUNT)],
    "tebetalen": [("DATUM", DATE), ("OMSCHRIJVI", text(40)), ("BEDRAG", AMOUNT)],
    "mailtjes": [("MNAAM", text(40)), ("DATUM", DATE), ("TIJD", text(8)),
                 ("MADRES", text(60)), ("MONDERWERP", text(60)), ("MMAIL", ("M", 10, 0))],
    "hulp": [("JRNR", WHOLE), ("DATUM", DATE), ("OMSCHRIJVI", text(40)), ("BEDRAG", AMOUNT)],
    "begroting": [("JAAR", text(4)), ("OMSCHRIJVI", text(40))]
    + [("%s%02d" % (prefix, i), AMOUNT) for prefix in ("INK", "UIT") for i in range(1, 41)],
}

# Written by "kiwo import-bank": which bank entry became which journal row.
BANK_REFERENCE_FIELDS = [("REKENING", ("N", 3, 0)), ("SLEUTEL", text(40)), ("DATUM", DATE),
                         ("BEDRAG", AMOUNT), ("JRNR", WHOLE)]

TOTAL_ACCOUNTS = [100, 110, 130, 400, 410, 420, 430, 440, 450, 460, 490,
                  700, 710, 720, 730, 740, 750, 760]
ALWAYS_SHOWN = {70, 101, 111, 201, 211}

MEMBERS = 30
# Members added with "kiwo import-members": bank accounts as long as the field holds (34), a
# Dutch IBAN (18) and a Maltese one (31). Fields they leave out stay empty.
IMPORTED = [("Ibanlid", "NL91ABNA0417164300"), ("Langlid", "MT84MALT011000012345MTLCAST001S"),
            ("Volllid", "NL91 ABNA 0417 1643 00 privé €€€€€")]
assert len(IMPORTED[2][1]) == 34
DEMO_BOOKINGS = 50

# Bookings made through "kiwo book": from, to, amount as typed, amount, date, text, option.
# The first text fills its 40-character field exactly, ending in the euro sign.
BOOKINGS = [
    ("101", "401", "12.34", 12.34, "2025-05-01", "Zaalhuur feest Noël en Chloë, café à 5 €", None),
    ("201", "431", "86,35", 86.35, "2025-06-02", "Drukwerk jaarverslag Zoë (€ 86,35)",
     "--payable"),
    ("741", "211", "19.99", 19.99, "2025-07-03", "Rente spaarrekening ë €", "--receivable"),
]

assert len(BOOKINGS[0][5]) == 40

failures = []


def fail(message):
    failures.append(message)


def expect(condition, message):
    if not condition:
        fail(message)
    return condition


def run(kiwo, *arguments):
    environment = dict(os.environ, LC_ALL="C.UTF-8", QT_QPA_PLATFORM="offscreen")
    result = subprocess.run([kiwo, *arguments], capture_output=True, env=environment,
                            timeout=300)
    output = result.stdout.decode("utf-8")
    if result.returncode != 0:
        sys.exit("kiwo %s failed with status %d:\n%s%s" % (
            " ".join(arguments), result.returncode, output,
            result.stderr.decode("utf-8", "replace")))
    return output


def read_table(directory, name):
    """Reads a table twice, with the code page from its header and with cp1252 given."""
    path = os.path.join(directory, name + ".dbf")
    table = dbfread.DBF(path, load=True, char_decode_errors="strict")
    explicit = dbfread.DBF(path, load=True, encoding="cp1252", char_decode_errors="strict")
    expect(table.encoding == "cp1252",
           "%s: the code page byte %#x gives encoding %s, not cp1252" % (
               name, table.header.language_driver, table.encoding))
    expect(list(table.records) == list(explicit.records),
           "%s: reading with encoding cp1252 given differs from the header's code page" % name)
    return table


def check_structure(name, table, path, expected=None):
    expected = expected or FIELDS[name]
    found = [(f.name, (f.type, f.length, f.decimal_count)) for f in table.fields]
    expect(found == expected, "%s: fields are\n  %s\nexpected\n  %s" % (name, found, expected))
    has_memo = any(definition[0] == "M" for _, definition in expected)
    expect(table.header.dbversion == (0x83 if has_memo else 0x03),
           "%s: version byte %#x" % (name, table.header.dbversion))
    expect(table.header.language_driver == 0x03,
           "%s: code page byte %#x, expected 0x03 (Windows ANSI)" % (
               name, table.header.language_driver))
    expect(not table.deleted, "%s: %d deleted rows" % (name, len(table.deleted)))
    expect(table.header.numrecords == len(table.records),
           "%s: header says %d rows, %d read" % (name, table.header.numrecords,
                                                len(table.records)))
    with open(path, "rb") as file:
        data = file.read()
    size = table.header.headerlen + table.header.numrecords * table.header.recordlen
    expect(len(data) == size + 1 and data[-1:] == b"\x1a",
           "%s: %d bytes, expected %d rows of %d after a header of %d and an end mark" % (
               name, len(data), table.header.numrecords, table.header.recordlen,
               table.header.headerlen))
    for row, record in enumerate(table.records, 1):
        for field_name, (kind, _, decimals) in expected:
            value = record[field_name]
            where = "%s row %d field %s" % (name, row, field_name)
            if kind == "L":
                expect(value is True or value is False, "%s: %r is not a logical" % (where, value))
            elif kind == "D":
                expect(isinstance(value, datetime.date), "%s: %r is not a date" % (where, value))
            elif kind == "N" and decimals == 0:
                expect(isinstance(value, int), "%s: %r is not a whole number" % (where, value))
            elif kind == "N":
                expect(isinstance(value, (int, float)), "%s: %r is not a number" % (where, value))
            elif kind in "CM":
                expect(isinstance(value, str) and "\x00" not in value and "\x1a" not in value,
                       "%s: %r is not a clean text" % (where, value))


def amount_text(value):
    return "%.2f" % value


def check_accounts(table, listing, journal):
    rows = {record["NUMMER"]: record for record in table.records}
    expect(len(rows) == len(table.records) == 116,
           "rekeningen: %d rows with %d numbers, expected 116 accounts" % (
               len(table.records), len(rows)))
    reported = {}
    for line in listing.splitlines():
        number, account_name, balance = line.split("\t")
        reported[int(number)] = (account_name, balance)
    expect(sorted(reported) == sorted(rows),
           "rekeningen: kiwo accounts lists %s, the file holds %s" % (
               sorted(reported), sorted(rows)))
    for number, record in rows.items():
        if number in reported:
            expect((record["NAAM"], amount_text(record["SALDO"])) == reported[number],
                   "rekeningen %d: file has %r %s, kiwo accounts %r" % (
                       number, record["NAAM"], amount_text(record["SALDO"]), reported[number]))
        expect(record["ALTIJDTONE"] == (number in ALWAYS_SHOWN),
               "rekeningen %d: Altijdtonen %r" % (number, record["ALTIJDTONE"]))
    # Each detail balance is what the journal moved to it less what it moved from it.
    moved = {}
    for record in journal.records:
        moved[record["VANREKENIN"]] = moved.get(record["VANREKENIN"], 0) - record["BEDRAG"]
        moved[record["NAARREKENI"]] = moved.get(record["NAARREKENI"], 0) + record["BEDRAG"]
    detail = [n for n in rows if n not in TOTAL_ACCOUNTS]
    expect(len(detail) == 98, "rekeningen: %d detail accounts, expected 98" % len(detail))
    for number in detail:
        expect(abs(rows[number]["SALDO"] - moved.get(number, 0)) < 0.00005,
               "rekeningen %d: saldo %r, the journal moved %r" % (
                   number, rows[number]["SALDO"], moved.get(number, 0)))
    expect(set(moved) <= set(detail),
           "journaal: books on accounts %s that are not detail accounts" % sorted(
               set(moved) - set(detail)))
    total = sum(rows[number]["SALDO"] for number in detail)
    expect(abs(total) < 0.00005, "rekeningen: the detail balances sum to %r, not 0" % total)
    expect(any(rows[number]["SALDO"] != 0 for number in detail),
           "rekeningen: every balance is 0 after the bookings")
    for number in TOTAL_ACCOUNTS:
        members = [n for n in detail if number < n < number + 10]
        expected = sum(rows[n]["SALDO"] for n in members)
        expect(number in rows and abs(rows[number]["SALDO"] - expected) < 0.00005,
               "rekeningen %d: total %r, its members %s sum to %r" % (
                   number, rows.get(number, {}).get("SALDO"), members, expected))


def check_journal(table, listing):
    records = table.records
    expect([r["JRNR"] for r in records] == list(range(1, len(records) + 1)),
           "journaal: JrNr runs %s, not 1..%d" % ([r["JRNR"] for r in records], len(records)))
    # The demo books an opening balance (3 rows), the bookings and 4 open items.
    expected_count = 3 + DEMO_BOOKINGS + 4 + len(BOOKINGS)
    expect(len(records) == expected_count,
           "journaal: %d rows, expected %d" % (len(records), expected_count))
    listed = list(csv.DictReader(io.StringIO(listing)))
    expect(len(listed) == len(records),
           "journaal: kiwo journal lists %d rows, the file holds %d" % (len(listed), len(records)))
    for record, line in zip(records, listed):
        found = (str(record["JRNR"]), record["DATUM"].isoformat(), record["OMSCHRIJVI"],
                 str(record["VANREKENIN"]), str(record["NAARREKENI"]),
                 amount_text(record["BEDRAG"]))
        reported = (line["JrNr"], line["Datum"], line["Omschrijving"], line["Vanrekening"],
                    line["Naarrekening"], line["Bedrag"])
        expect(found == reported,
               "journaal: file has %r, kiwo journal %r" % (found, reported))
    for record, (source, target, _, amount, date, description, _) in zip(
            records[-len(BOOKINGS):], BOOKINGS):
        found = (record["VANREKENIN"], record["NAARREKENI"], record["BEDRAG"],
                 record["DATUM"], record["OMSCHRIJVI"])
        wanted = (int(source), int(target), amount, datetime.date.fromisoformat(date),
                  description)
        expect(found == wanted, "journaal: booking stored as %r, expected %r" % (found, wanted))


def check_open_items(name, table, option):
    records = table.records
    expect(len(records) == 3, "%s: %d rows, expected 2 from the demo and 1 booked" % (
        name, len(records)))
    wanted = [(datetime.date.fromisoformat(date), description, amount)
              for _, _, _, amount, date, description, flag in BOOKINGS if flag == option]
    found = [(r["DATUM"], r["OMSCHRIJVI"], r["BEDRAG"]) for r in records[-1:]]
    expect(found == wanted, "%s: last row %r, expected %r" % (name, found, wanted))
    expect(all(r["BEDRAG"] > 0 for r in records), "%s: amounts %r" % (
        name, [r["BEDRAG"] for r in records]))


def import_members(kiwo, directory):
    path = os.path.join(directory, "import.csv")
    columns = ["Naam", "Email", "BankGiro"] + ["A" + month.lower() for month in MONTHS]
    with open(path, "w", encoding="utf-8", newline="") as file:
        writer = csv.writer(file)
        writer.writerow(columns)
        for name, account in IMPORTED:
            writer.writerow([name, name.lower() + "@voorbeeld.nl", account] + ["T"] * 12)
    run(kiwo, "import-members", directory, path)
    os.remove(path)


def check_members(table):
    records = table.records
    expected = MEMBERS + len(IMPORTED)
    expect(len(records) == expected, "leden: %d rows, expected %d" % (len(records), expected))
    accounts = {record["NAAM"]: record["BANKGIRO"] for record in records}
    for name, account in IMPORTED:
        expect(accounts.get(name) == account,
               "leden: %s has bank account %r, imported %r" % (name, accounts.get(name), account))
    for row, record in enumerate(records, 1):
        expect(record["NAAM"] and "@" in record["EMAIL"],
               "leden row %d: name %r, e-mail %r" % (row, record["NAAM"], record["EMAIL"]))
        # Everyone in the demo paid every month of last year.
        expect(all(record["A" + month] is True for month in MONTHS),
               "leden row %d: last year's months %r" % (
                   row, [record["A" + month] for month in MONTHS]))


def check_mails(table):
    records = table.records
    expect(len(records) == 2, "mailtjes: %d rows, expected the demo's 2" % len(records))
    for row, record in enumerate(records, 1):
        first_name = record["MNAAM"].split(" ")[0]
        letter = record["MMAIL"]
        expect("ë" in first_name, "mailtjes row %d: name %r" % (row, record["MNAAM"]))
        expect(isinstance(letter, str) and letter.startswith("Beste %s,\n" % first_name)
               and "€ " in letter and letter.endswith("\n" + letter.splitlines()[-1])
               and len(letter.splitlines()) >= 5,
               "mailtjes row %d: memo %r" % (row, letter))
        expect(len(record["TIJD"]) == 8 and record["TIJD"][2] == ":",
               "mailtjes row %d: time %r" % (row, record["TIJD"]))


def iban(country, bban):
    digits = "".join(str(int(c, 36)) for c in bban + country + "00")
    return "%s%02d%s" % (country, 98 - int(digits) % 97, bban)


def statement_xml(account, member_iban, day):
    """A CAMT.053 statement (.001.02) with one payment of 25.00 from the member."""
    return """<?xml version="1.0" encoding="UTF-8"?>
<Document xmlns="urn:iso:std:iso:20022:tech:xsd:camt.053.001.02"><BkToCstmrStmt>
<GrpHdr><MsgId>INTEROP</MsgId><CreDtTm>%(day)sT08:00:00</CreDtTm></GrpHdr>
<Stmt><Id>1</Id><CreDtTm>%(day)sT08:00:00</CreDtTm><Acct><Id><IBAN>%(account)s</IBAN></Id></Acct>
<Bal><Tp><CdOrPrtry><Cd>OPBD</Cd></CdOrPrtry></Tp><Amt Ccy="EUR">0.00</Amt>
<CdtDbtInd>CRDT</CdtDbtInd><Dt><Dt>%(day)s</Dt></Dt></Bal>
<Bal><Tp><CdOrPrtry><Cd>CLBD</Cd></CdOrPrtry></Tp><Amt Ccy="EUR">25.00</Amt>
<CdtDbtInd>CRDT</CdtDbtInd><Dt><Dt>%(day)s</Dt></Dt></Bal>
<Ntry><Amt Ccy="EUR">25.00</Amt><CdtDbtInd>CRDT</CdtDbtInd><Sts>BOOK</Sts>
<BookgDt><Dt>%(day)s</Dt></BookgDt><ValDt><Dt>%(day)s</Dt></ValDt><AcctSvcrRef>INTEROP-1</AcctSvcrRef>
<NtryDtls><TxDtls><RltdPties><Dbtr><Nm>Ibanlid</Nm></Dbtr><DbtrAcct><Id><IBAN>%(member)s</IBAN></Id>
</DbtrAcct></RltdPties><RmtInf><Ustrd>contributie maart</Ustrd></RmtInf></TxDtls></NtryDtls></Ntry>
</Stmt></BkToCstmrStmt></Document>
""" % {"account": account, "member": member_iban, "day": day}


def month_flags(table, name):
    for record in table.records:
        if record["NAAM"] == name:
            return {field for field, value in record.items() if value is True}
    fail("leden: no member %s" % name)
    return set()


def check_bank_import(kiwo, directory, members_before):
    """A member's payment read from a bank statement: its row in bankref.dbf points at the
    journal row it became, and the member's March is ticked."""
    account = iban("NL", "RABO0123456789")
    day = datetime.date.today().replace(month=3, day=9).isoformat()
    path = os.path.join(directory, "afschrift.xml")
    with open(path, "w", encoding="utf-8") as file:
        file.write(statement_xml(account, IMPORTED[0][1], day))
    run(kiwo, "settings", directory, "--set", "iban.101=" + account)
    run(kiwo, "import-bank", directory, path)
    references = read_table(directory, "bankref")
    check_structure("bankref", references, os.path.join(directory, "bankref.dbf"),
                    BANK_REFERENCE_FIELDS)
    journal = read_table(directory, "journaal")
    last = journal.records[-1]
    expect(len(references.records) == 1, "bankref: %d rows, expected 1" % len(references.records))
    for reference in references.records[:1]:
        expect((reference["REKENING"], reference["SLEUTEL"], reference["DATUM"].isoformat(),
                reference["BEDRAG"], reference["JRNR"]) ==
               (101, "R:INTEROP-1", day, 25.0, last["JRNR"]),
               "bankref: row %r" % dict(reference))
    expect((last["VANREKENIN"], last["NAARREKENI"], last["BEDRAG"]) == (701, 101, 25.0),
           "journaal: the imported payment is %r" % dict(last))
    ticked = month_flags(read_table(directory, "leden"), IMPORTED[0][0]) - members_before
    expect(len(ticked) == 1 and next(iter(ticked)).endswith("MRT"),
           "leden: the payment ticked %r, expected one March" % sorted(ticked))


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: dbfread_check.py PATH_TO_KIWO")
    kiwo = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory(prefix="kiwo-interop-") as home:
        os.environ["KIWO_HOME"] = home
        directory = os.path.join(home, "vereniging")
        run(kiwo, "init", directory)
        run(kiwo, "demo", directory, "--members", str(MEMBERS),
            "--bookings", str(DEMO_BOOKINGS))
        import_members(kiwo, directory)
        for source, target, typed, _, date, description, option in BOOKINGS:
            run(kiwo, "book", directory, source, target, typed, "--date", date,
                "--desc", description, *([option] if option else []))
        run(kiwo, "check", directory)
        accounts_listing = run(kiwo, "accounts", directory)
        journal_listing = run(kiwo, "journal", directory)

        tables = {}
        for name in FIELDS:
            tables[name] = read_table(directory, name)
            check_structure(name, tables[name], os.path.join(directory, name + ".dbf"))
        check_journal(tables["journaal"], journal_listing)
        check_accounts(tables["rekeningen"], accounts_listing, tables["journaal"])
        check_open_items("tebetalen", tables["tebetalen"], "--payable")
        check_open_items("teontvangen", tables["teontvangen"], "--receivable")
        check_members(tables["leden"])
        check_mails(tables["mailtjes"])
        for name in ("hulp", "begroting"):
            expect(len(tables[name].records) == 0,
                   "%s: %d rows in a table nothing writes to" % (name,
                                                                 len(tables[name].records)))
        check_bank_import(kiwo, directory, month_flags(tables["leden"], IMPORTED[0][0]))

    if failures:
        print("dbfread disagrees with kiwo's tables:", file=sys.stderr)
        for message in failures:
            print("  " + message, file=sys.stderr)
        sys.exit(1)
    print("all eight tables and bankref.dbf read back by dbfread %s as written" %
          dbfread.__version__)


if __name__ == "__main__":
    main()
