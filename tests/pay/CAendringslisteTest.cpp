/*
 * Checks the list of changes between two pay rows of an employee, and the warnings that go with
 * it, against a test database. Raekke builds a row and Gem and Linje store it with its lines,
 * after which Sammenlign lets CompareWithPrevious find the earlier row itself. The tests of
 * warnings and of lines hand their data straight to CompareRecords and CompareLines, so nothing is
 * stored for them. The pay run tests go through CompareRun, which takes a company and a pay date.
 * Texts are compared literally, so a new wording in the list has to be repeated here.
 */
#include "pay/CAendringsliste.h"

#include "data/CFirmaSettings.h"
#include "common/StandardSettings.h"
#include "data/CMedarbejdereTabel.h"
#include "data/MedarbejdereTestSupport.h"
#include "employees/CTFCache.h"
#include "employees/CTillaegFradragTabel.h"
#include "statistics/CStatistikTabel.h"

#include <gtest/gtest.h>
#include "platform/db/Aendring.h"

using platform::CDateTime;
using testsupport::kCpr;
using testsupport::kSeA;

namespace
{

// The pay calculation is not installed: rows are read back exactly as stored.
class AendringslisteTest : public testsupport::DatabaseTest
{
protected:
    AendringslisteTest()
    {
        m_settings.firmaer.push_back(std::make_unique<CFirmaSettings>(kSeA));
        // Gives department 3 a name, so that the field comparison can show afdeling 3 as "Lager".
        m_settings.firmaer[0]->afdelinger.push_back(std::make_unique<CAfdSettings>(3, "Lager"));
    }

    // A pay row of the month, paid on its last day, with pay hours (no warning).
    static CMedarbejderData Raekke(const std::string& cpr, int month, bool nyeste)
    {
        // 2024 is a leap year: month 2 gives 29 February, which is the pay date the run tests pass
        // on as feb.dispdato.
        CMedarbejderData m = testsupport::MakeMedarbejder(
            kSeA, cpr, nyeste,
            CDateTime(2024, month, CDateTime::DaysInMonth(2024, month)));
        m.lontimer = 160.33;
        // Marks the hours as typed, so that they stay 160.33 when the row is read back and are not
        // replaced by the ATP hours.
        m.bangivlontimer = true;
        // One monthly deduction for a monthly period raises no tax card warning; a second
        // deduction beside it would, and would add rows to the comparisons.
        m.antal_md_fradrag = 1;
        return m;
    }
    void Gem(const CMedarbejderData& m)
    {
        // A failed ASSERT leaves only this helper: the test that called it goes on without the
        // row, and its later failures follow from that.
        ASSERT_TRUE(CMedarbejdereTabel(&m_db).Save(m, true));
    }
    // The line takes employee, company and both dates from m, which ties it to that pay row. Give
    // it the row's dates before changing them and it belongs to another period.
    void Linje(const CMedarbejderData& m, const char* text, double total, bool pens = true)
    {
        CTillaegFradragData linje;
        linje.cpr_nr = m.cpr_nr;
        linje.se_nr = m.se_nr;
        linje.kode = 1;
        linje.text = text;
        linje.total = total;
        linje.bKunTotal = true;
        linje.bAmbi = true;
        linje.bPens = pens;
        linje.startdato = m.startdato;
        linje.slutdato = m.slutdato;
        ASSERT_TRUE(CTillaegFradragTabel(&m_db).WriteRow(linje, true));
    }
    CAendringsLinjer Sammenlign(const CMedarbejderData& nu)
    {
        // A new list for each call, so a test can store or delete rows between two calls without
        // depending on what a list object may have kept.
        CAendringsliste liste(&m_db, m_settings);
        CAendringsLinjer rows;
        liste.CompareWithPrevious(nu, rows);
        return rows;
    }
    // Gives the first row of the field, or nullptr when the field is not listed. The pointer goes
    // into rows, so the caller's vector must outlive it and stay unchanged while it is used.
    static const CAendringsLinje* Find(const CAendringsLinjer& rows, const std::string& felt)
    {
        for (const auto& row : rows)
            if (row.felt == felt)
                return &row;
        return nullptr;
    }

    testsupport::CStandardSettings m_settings;
};

TEST_F(AendringslisteTest, IdenticalRowsGiveOneNoChangesRow)
{
    CMedarbejderData jan = Raekke(kCpr, 1, false);
    CMedarbejderData feb = Raekke(kCpr, 2, true);
    Gem(jan);
    Gem(feb);
    Linje(jan, "Fast tillæg", 1000);
    Linje(feb, "Fast tillæg", 1000);
    const CAendringsLinjer rows = Sammenlign(feb);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].status, "Ingen ændringer");
    EXPECT_EQ(rows[0].medarbejder, "01.01.80  Søren Ærø");
    // January's pay date proves that the earlier row was found and compared, not that the employee
    // was taken for a new one.
    EXPECT_EQ(rows[0].forrigeDato, jan.dispdato);
    // The row saying that nothing changed is still a row, so HasPeriodChanges has to look at the
    // contents and not just at whether the list is empty.
    EXPECT_FALSE(HasPeriodChanges(rows));
}

TEST_F(AendringslisteTest, NewEmployeeGivesOnlyWarnings)
{
    CMedarbejderData feb = Raekke(kCpr, 2, true);
    feb.lontimer = 0;
    Gem(feb);
    const CAendringsLinjer rows = Sammenlign(feb);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].status, "Løntimer er 0");
    // An OLE date of 0 is the unset date: without an earlier row there is no earlier pay date to
    // show.
    EXPECT_EQ(rows[0].forrigeDato.GetOleDate(), 0);
    // One warning can take several rows. The status stands on the first, and the third holds the
    // end of the sentence.
    EXPECT_EQ(rows[2].bemaerkning, "timelønnet. Det angives under eIndkomst-fanebladet.");
    EXPECT_TRUE(HasPeriodChanges(rows));

    // No rows means no changes, while a missing new pay counts as one by its status alone, with
    // the other members left at their defaults.
    EXPECT_FALSE(HasPeriodChanges({}));
    CAendringsLinje ingenLoen;
    ingenLoen.status = "Ingen ny løn?";
    EXPECT_TRUE(HasPeriodChanges({ingenLoen}));
}

TEST_F(AendringslisteTest, FieldsAreComparedAndShownByTheirKind)
{
    CMedarbejderData jan = Raekke(kCpr, 1, false);
    CMedarbejderData feb = Raekke(kCpr, 2, true);
    // One øre is a difference and is listed as 250,00 to 250,01. The hourly rate below differs by
    // 0.001 only, a tenth of an øre, and must not be listed.
    jan.fast_lon = 250.00;
    feb.fast_lon = 250.01;
    jan.time_sats = 250.00;
    feb.time_sats = 250.001;
    // Only January has an end date, so the value after the change is an unset date, which is shown
    // as an empty text.
    jan.ophoerdato = CDateTime(2024, 3, 31);
    // No country and "DK" count as the same, so no row for "Land" is expected.
    jan.landkode = "";
    feb.landkode = "DK";
    feb.afloen_periode = 2;
    // -1 stands for no department and is shown as an empty text, not as a number.
    jan.afdeling = -1;
    feb.afdeling = 3;
    // The flag is shown the other way round: its caption is about HTML, so going from false to
    // true reads as "valgt" to "fravalgt".
    feb.mailrentekst = true;
    Gem(jan);
    Gem(feb);
    const CAendringsLinjer rows = Sammenlign(feb);

    struct Case
    {
        const char* felt;
        const char* foer;
        const char* nu;
    };
    const Case cases[] = {{"Fast løn", "250,00", "250,01"},
                          {"Ophørsdato", "31-03-2024", ""},
                          {"Aflønningsperiode", "Måned", "Uge"},
                          {"Afdeling", "", "Lager"},
                          {"HTML mail format", "valgt", "fravalgt"}};
    // Looks up the listed fields one by one, so their order in the list is not checked here and
    // further rows would not fail the loop.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.felt);
        const CAendringsLinje* row = Find(rows, c.felt);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->foer, c.foer);
        EXPECT_EQ(row->nu, c.nu);
        EXPECT_EQ(row->status, "Ændret");
    }
    EXPECT_EQ(Find(rows, "Timesats"), nullptr);
    EXPECT_EQ(Find(rows, "Land"), nullptr);
    // Only the block's first row names the employee.
    EXPECT_EQ(rows.front().medarbejder, "01.01.80  Søren Ærø");
    EXPECT_EQ(rows.back().medarbejder, "");
}

TEST_F(AendringslisteTest, CaptionsFollowTheTableOfComparedFields)
{
    const std::vector<std::string> captions = CAendringsliste::FieldCaptions();
    ASSERT_EQ(captions.size(), 153u);
    // Positions count from 1, hence the nr - 1 into the vector. They are spread over the list, so
    // a field added, dropped or moved ahead of one of them shifts its caption and fails at that
    // number.
    const std::pair<int, const char*> steder[] = {
        {1, "Ansættelsesdato"},
        {12, "Pensionsordning indberetningsformat"},
        {39, "Aflønningsperiode"},
        {53, "Skattekort: antal dagfradrag"},
        {54, "Kørte kilometer"},
        {94, "HTML mail format"},
        {102, "Feriepenge-ordning"},
        {107, "Fritvalg: Overfør altid Fritvalgskontoen (ubeskattet) til 'Beskat og opspar fra "
              "fritvalgskontoen'"},
        {123, "Beregn feriepenge af fri telefon m.m."},
        {145, "Indkomsttype"},
        {153, "Feriefridage, udbetal, sats"}};
    for (const auto& [nr, caption] : steder)
        EXPECT_EQ(captions[static_cast<std::size_t>(nr - 1)], caption) << nr;
}

TEST_F(AendringslisteTest, Warnings)
{
    struct Case
    {
        const char* name;
        int md, uge;
        CDateTime start, slut;
        double multimedie;
        std::vector<std::string> status;
    };
    const std::string sk = "Skattekort OK?";
    const std::string gs = "Gamle satser?";
    // One weekly deduction suits 7 days but not the 11 from 1 to 11 January. A monthly and a
    // weekly deduction together give two rows with the tax card status. The amount 208.33 is a
    // 2013 rate: it draws a warning of four rows in 2015, with the status on the first only, and
    // none in 2013.
    const Case cases[] = {
        {"uge 7 dage", 0, 1, {2024, 1, 1}, {2024, 1, 7}, 0, {}},
        {"uge 11 dage", 0, 1, {2024, 1, 1}, {2024, 1, 11}, 0, {sk}},
        {"to fradrag", 1, 1, {2024, 1, 1}, {2024, 1, 31}, 0, {sk, sk}},
        {"2013-sats i 2015", 1, 0, {2015, 1, 1}, {2015, 1, 31}, 208.33, {gs, "", "", ""}},
        {"2013-sats i 2013", 1, 0, {2013, 1, 1}, {2013, 1, 31}, 208.33, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CMedarbejderData m = Raekke(kCpr, 1, true);
        m.antal_md_fradrag = static_cast<std::uint8_t>(c.md);
        m.antal_uge_fradrag = static_cast<std::uint8_t>(c.uge);
        m.startdato = c.start;
        m.slutdato = m.dispdato = c.slut;
        m.multimedie = c.multimedie;
        CAendringsliste liste(&m_db, m_settings);
        CTFCache cache;
        CAendringsLinjer rows;
        // The record is compared with itself, so no field can differ and the rows that come are
        // warnings. CompareRecords adds no "Ingen ændringer" row of its own: two cases expect an
        // empty list.
        liste.CompareRecords(cache, rows, &m, &m);
        std::vector<std::string> status;
        for (const auto& row : rows)
            status.push_back(row.status);
        EXPECT_EQ(status, c.status);
        // Holds for "to fradrag" alone, 1 + 1 = 2; the row about the number of deductions comes
        // first of its two.
        if (c.md + c.uge > 1)
        {
            EXPECT_EQ(rows.at(0).felt, "Der benyttes mere end 1 fradrag");
        }
    }
}

TEST_F(AendringslisteTest, StatisticsAttributesInForceAtEachStart)
{
    CMedarbejderData jan = Raekke(kCpr, 1, false);
    CMedarbejderData feb = Raekke(kCpr, 2, true);
    Gem(jan);
    Gem(feb);
    // Stores a set of attributes that applies from dato. It returns nothing because ASSERT_GT
    // needs a void function.
    const auto statistik = [&](const CDateTime& dato, int vilkaar, const char* disco08,
                               int jobstatus, double normaluge, double feriedage, double pct) {
        CStatistikData s;
        s.se_nr = kSeA;
        s.cpr_nr = kCpr;
        s.dato = dato;
        s.vilkaar = vilkaar;
        s.disco08 = disco08;
        s.jobstatus = jobstatus;
        s.normaluge = normaluge;
        s.feriedageaar = feriedage;
        s.saerligfpct = pct;
        ASSERT_GT(CStatistikTabel(&m_db).Save(s, true), 0);
    };
    const auto statistikRaekker = [&] {
        std::vector<std::string> felter;
        // rfind from position 0 can match only at the start, so this is a prefix test that drops
        // the rows of other kinds. The order of the list is kept and is part of what is compared.
        for (const auto& row : Sammenlign(feb))
            if (row.felt.rfind("Statistik: ", 0) == 0)
                felter.push_back(row.felt + "|" + row.foer + "|" + row.nu);
        return felter;
    };
    using Felter = std::vector<std::string>;

    // None in force at the current start: nothing is compared, even with one for January.
    statistik(CDateTime(2024, 1, 1), 1, "241100", 9, 37, 25, 1);
    // Applies from the day after the current period starts. Were it picked all the same, vilkaar 1
    // against 2 would show as a change.
    statistik(CDateTime(2024, 2, 2), 2, "241100", 9, 37, 25, 1);
    EXPECT_EQ(statistikRaekker(), Felter{});

    // February's attributes against January's, in the order of the list; codes by text.
    statistik(CDateTime(2024, 2, 1), 2, "251200", 3, 30, 30, 1.5);
    EXPECT_EQ(statistikRaekker(),
              (Felter{"Statistik: Ansættelsesvilkår|Funktionær|Arbejder, funktionærlignende",
                      "Statistik: Arbejdsfunktion (DISCO)|241100|251200",
                      "Statistik: Jobstatus|Øvrige/almindelige medarbejdere|Ledere og "
                      "mellemledere",
                      "Statistik: Normaltimer pr. uge|37,00|30,00",
                      "Statistik: Feriedage pr. år|25,00|30,00",
                      "Statistik: Særlig feriegodtg. %|1,00|1,50"}));

    // Nothing in force at January's start: its codes count as none and its numbers as 0.
    {
        // The change object lives for the delete and ends with the block, before the comparison
        // reads the table.
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        // Removes the set from 1 January and keeps those from 1 and 2 February, so only the
        // earlier side of the comparison is left without attributes.
        m_db.GetDatabase().Execute("delete from Statistik where dato < ?",
                                   {CDateTime(2024, 2, 1).GetOleDate()});
    }
    EXPECT_EQ(statistikRaekker(),
              (Felter{"Statistik: Ansættelsesvilkår||Arbejder, funktionærlignende",
                      "Statistik: Arbejdsfunktion (DISCO)||251200",
                      "Statistik: Jobstatus||Ledere og mellemledere",
                      "Statistik: Normaltimer pr. uge|0,00|30,00",
                      "Statistik: Feriedage pr. år|0,00|30,00",
                      "Statistik: Særlig feriegodtg. %|0,00|1,50"}));

    // Two codes without a text are alike; amounts within 0.0099 too.
    statistik(CDateTime(2024, 1, 1), 7, "251200", 4, 30.005, 30, 1.5);
    // Takes the place of the set already stored for 1 February, whose codes have texts and would
    // show as changes. The normal week is 30 against 30.005 hours, a difference of 0.005.
    statistik(CDateTime(2024, 2, 1), 8, "251200", 6, 30, 30, 1.5);
    EXPECT_EQ(statistikRaekker(), Felter{});
}

TEST_F(AendringslisteTest, LineComparison)
{
    // The lines carry no employee, company or dates: CompareLines is given both lists and has
    // nothing to look up by them.
    const auto linje = [](int kode, const char* text, double total, bool pens) {
        CTillaegFradragData l;
        l.kode = kode;
        l.text = text;
        l.total = total;
        l.bKunTotal = true;
        l.bAmbi = true;
        l.bPens = pens;
        return l;
    };
    CMedarbejderData m = Raekke(kCpr, 1, true);
    // Gives the employee a pension of the pay, without which a line left out of the pension would
    // be nothing to remark on further down.
    m.pens_egen_pct = 5;
    struct Case
    {
        const char* name;
        std::vector<CTillaegFradragData> foer, nu;
        std::vector<std::string> status;
        // The field of each row with a status: named by the line's kind.
        std::vector<std::string> felter;
    };
    // Codes 1 and 3 are named "Tillæg", 2 and 4 "Fradrag". Lines are paired by their exact text:
    // "Bonus" and "bonus" are two lines, giving one added and one deleted, the added first. With
    // the text the same, another total is a change; another pension flag is one for code 1 but not
    // for code 3.
    const Case cases[] = {
        {"tilfoejet", {}, {linje(1, "Bonus", 500, true)}, {"Tilføjet"}, {"Tillæg: Bonus"}},
        {"pension aendret", {linje(1, "Bonus", 1000, false)}, {linje(1, "Bonus", 1000, true)},
         {"Ændret"}, {"Tillæg: Bonus"}},
        {"kode 3 pension", {linje(3, "Bonus", 1000, false)}, {linje(3, "Bonus", 1000, true)}, {},
         {}},
        {"store bogstaver", {linje(1, "Bonus", 500, true)}, {linje(1, "bonus", 500, true)},
         {"Tilføjet", "Slettet"}, {"Tillæg: bonus", "Tillæg: Bonus"}},
        {"fradrag foer skat", {}, {linje(2, "Kantine", 350, false)}, {"Tilføjet"},
         {"Fradrag: Kantine"}},
        {"tillaeg efter skat", {}, {linje(3, "Telefon", 275, false)}, {"Tilføjet"},
         {"Tillæg: Telefon"}},
        {"fradrag efter skat slettet", {linje(4, "Lån", 1200, false)}, {}, {"Slettet"},
         {"Fradrag: Lån"}},
        {"fradrag efter skat aendret", {linje(4, "Lån", 1200, false)},
         {linje(4, "Lån", 800, false)}, {"Ændret"}, {"Fradrag: Lån"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CAendringsliste liste(&m_db, m_settings);
        CAendringsLinjer rows;
        // The current lines come first and the earlier ones second, the reverse of the order in
        // the case table; swapped, "Tilføjet" and "Slettet" would change places.
        liste.CompareLines(c.nu, c.foer, m, m, rows);
        std::vector<std::string> status, felter;
        for (const auto& row : rows)
        {
            status.push_back(row.status);
            // A row without a status only carries a further remark to the line above it, so its
            // field is not compared.
            if (!row.status.empty())
                felter.push_back(row.felt);
        }
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(felter, c.felter);
    }

    CAendringsliste liste(&m_db, m_settings);
    CAendringsLinjer rows;
    // Both totals are 1,000, so the amounts cannot tell what changed; the remark has to say that
    // it is the pension flag.
    liste.CompareLines({linje(1, "Bonus", 1000, true)}, {linje(1, "Bonus", 1000, false)}, m, m,
                       rows);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].felt, "Tillæg: Bonus");
    EXPECT_EQ(rows[0].bemaerkning, "Beregn pension af beløbet er ændret");

    // Emptied before each call so that the indexes below refer to the rows of that call.
    rows.clear();
    liste.CompareLines({linje(1, "Bonus", 500, false)}, {}, m, m, rows);
    // An added line had no amount before, which is shown as an empty text and not as 0.
    EXPECT_EQ(rows.at(0).foer, "");
    // No pension on the line though the employee has it, and no holiday pay on pay.
    CTillaegFradragData ferie = linje(1, "Tillæg", 500, false);
    ferie.bFerie = true;
    rows.clear();
    liste.CompareLines({ferie}, {}, m, m, rows);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].bemaerkning,
              "(1/2) Der beregnes feriepenge af tillæget, men ikke af øvrig løn");
    EXPECT_EQ(rows[1].bemaerkning, "(2/2) Der beregnes pension af løn, men ikke af tillæget");
    // Two remarks on one line are numbered (1/2) and (2/2); the second gets a row of its own
    // without a status.
    EXPECT_EQ(rows[1].status, "");

    CBeloebFormat format;
    CTillaegFradragData tekst = linje(1, "X", 1250, true);
    // A whole amount is written with a point between the thousands and no decimals.
    EXPECT_EQ(CAendringsliste::FormatLine(format, tekst), "1.250");
    tekst.bKunTotal = false;
    tekst.total = 300;
    tekst.antal = 2;
    tekst.sats = 150;
    // Without bKunTotal the number and the rate follow the total after two spaces: 2 at 150 make
    // the 300.
    EXPECT_EQ(CAendringsliste::FormatLine(format, tekst), "300  (2 á 150)");
}

TEST_F(AendringslisteTest, PayRunCheck)
{
    // The first six digits are put before the name in the list: "0202021234" gives "02.02.02",
    // followed by two spaces and navn.
    const std::string andenCpr = "0202021234";
    // One employee paid in January and February; one with February's row missing.
    CMedarbejderData jan = Raekke(kCpr, 1, false);
    CMedarbejderData feb = Raekke(kCpr, 2, true);
    Gem(jan);
    Gem(feb);
    CMedarbejderData andenJan = Raekke(andenCpr, 1, true);
    // Paid 24 days before the run's pay date of 29 February and with no row at that date, so the
    // run asks whether the new pay is missing.
    andenJan.dispdato = CDateTime(2024, 2, 5);
    andenJan.navn = "Anna";
    Gem(andenJan);
    // An earlier row far outside the window: found by the search, with its lines.
    CMedarbejderData gammel = Raekke(kCpr, 1, false);
    gammel.cpr_nr = "0303031234";
    gammel.navn = "Bent";
    CMedarbejderData nu = Raekke("0303031234", 2, true);
    nu.navn = "Bent";
    gammel.startdato = CDateTime(2023, 6, 1);
    gammel.slutdato = gammel.dispdato = CDateTime(2023, 6, 30);
    Gem(gammel);
    Gem(nu);
    // The same line on both rows: if the lines of the row from June 2023 were not read, February's
    // would be reported as added instead of "Ingen ændringer".
    Linje(gammel, "Fast tillæg", 1000);
    Linje(nu, "Fast tillæg", 1000);

    CAendringsliste liste(&m_db, m_settings);
    CAendringsLinjer rows;
    liste.CompareRun(kSeA, feb.dispdato, true, rows);
    std::vector<std::string> status;
    for (const auto& row : rows)
        status.push_back(row.medarbejder + "|" + row.status);
    EXPECT_EQ(status, (std::vector<std::string>{"01.01.80  Søren Ærø|Ingen ændringer",
                                                "02.02.02  Anna|Ingen ny løn?",
                                                "03.03.03  Bent|Ingen ændringer"}));

    // With false the employees without changes are left out. The vector is deliberately not
    // emptied here: the missing pay in first place means that CompareRun replaces what it held.
    liste.CompareRun(kSeA, feb.dispdato, false, rows);
    EXPECT_EQ(rows.at(0).medarbejder, "02.02.02  Anna");

    CAendringsLinjer ingen;
    // The earliest stored row is from June 2023, so a pay date in 2020 has neither pay rows nor
    // anyone to miss.
    liste.CompareRun(kSeA, CDateTime(2020, 1, 1), true, ingen);
    EXPECT_TRUE(ingen.empty());
}

TEST_F(AendringslisteTest, APayRunOfFirstPeriodsSaysThereIsNothingToCompareWith)
{
    // A company's first run: neither employee was paid before; one has a warning.
    CMedarbejderData anna = Raekke(kCpr, 2, true);
    anna.navn = "Anna";
    Gem(anna);
    CMedarbejderData bent = Raekke("0202021234", 2, true);
    bent.navn = "Bent";
    bent.lontimer = 0;
    Gem(bent);

    CAendringsliste liste(&m_db, m_settings);
    CAendringsLinjer rows;
    // A run names each first pay, also that of an employee without warnings, so the list does not
    // come out empty for a new company.
    liste.CompareRun(kSeA, anna.dispdato, true, rows);
    std::vector<std::string> vist;
    for (const auto& row : rows)
        vist.push_back(row.medarbejder + "|" + row.status + "|" + row.bemaerkning);
    // Guards the indexes below. The two first-pay rows and the start of the warning make three;
    // the warning itself goes on over further rows.
    ASSERT_GE(vist.size(), 3u);
    const std::string foerste =
        "Første løn|Der er ingen tidligere lønperiode at sammenligne med.";
    EXPECT_EQ(vist[0], "01.01.80  Anna|" + foerste);
    EXPECT_EQ(vist[1], "02.02.02  Bent|" + foerste);
    // Bent's warnings follow under his name.
    EXPECT_EQ(rows[2].medarbejder, "");
    EXPECT_EQ(rows[2].status, "Løntimer er 0");
    EXPECT_EQ(rows[0].forrigeDato.GetOleDate(), 0);

    // Closing a period alone is still no change worth showing for a new employee.
    EXPECT_FALSE(HasPeriodChanges(Sammenlign(anna)));
}

} // namespace
