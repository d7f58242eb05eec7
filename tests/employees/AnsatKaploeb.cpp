// The employee commands' races: each acts on the employee, card, line or counter its screen
// shows, read again under the write lock (tests/app/Aendringer.h runs them).
#include "app/Aendringer.h"
#include "employees/Taellerfixtur.h"

#include <gtest/gtest.h>
#include "data/CMedarbejderData.h"
#include "data/CMedarbejderTabeller.h"
#include "data/CMedarbejdereTabel.h"
#include "employees/BeskedTilFlere.h"
#include "employees/CAnsatListe.h"
#include "data/Blik.h"
#include "employees/CLoenRegler.h"
#include "employees/CSkattekortSide.h"
#include "employees/CSkattekortTabel.h"
#include "employees/CTFLinjeListe.h"
#include "employees/CTaeladmTabel.h"
#include "employees/CTaelTabel.h"
#include "employees/CTaellevaerkSide.h"
#include "employees/CTaellevaerkTabel.h"
#include "employees/CTfStockTabel.h"
#include "employees/CTillaegFradragTabel.h"
#include "pay/CLoenVisning.h"

#include "platform/db/Aendring.h"

#include <memory>

using aendringer::CToStationer;

namespace
{

// kCpr is the employee the setups create. kNy is free after FirmaMedAnsat but belongs to Peter
// after FirmaMedToAnsatte, so a race that needs an unused number must not start from the second.
// The expected messages spell kCpr out as "01 01 80-1235"; a change here must be carried over to
// them.
const std::string kSe = "11111111";
const std::string kCpr = "0101801235";
const std::string kNy = "0202802345";

// Gives the employee no name of its own choosing; a race that has to recognise him by name sets it
// afterwards, as FirmaMedToAnsatte does.
void FirmaMedAnsat(CToStationer& to)
{
    aendringer::Firma(to, kSe, "Smeden");
    aendringer::Ansat(to, kSe, kCpr);
}

// Counts every row of the number, not just the current one with nyeste = -1, so "0" means that
// nothing at all is left of the employee. The count comes back as text and is compared as text.
std::string Antal(CLoenDatabase& db, const std::string& cpr)
{
    return aendringer::Vaerdi(db, "select count(*) from Medarbejdere where cpr_nr = ?", {cpr});
}

// Two employees: Jens under kCpr, Peter under kNy.
void FirmaMedToAnsatte(CToStationer& to)
{
    FirmaMedAnsat(to);
    aendringer::Ansat(to, kSe, kNy);
    // The names are what tells the two apart once their numbers have been swapped. They must be
    // stored before A reads a list or a pay view, since the name is part of what the commands were
    // shown.
    aendringer::Koer(to.A(), "update Medarbejdere set navn = 'Jens' where cpr_nr = ?", {kCpr});
    aendringer::Koer(to.A(), "update Medarbejdere set navn = 'Peter' where cpr_nr = ?", {kNy});
}

// The other workstation corrects the two employees' swapped CPR numbers with the program's
// own CPR change: Jens is now under kNy, Peter under kCpr.
void AndenByttesNumre(CToStationer& to)
{
    // A number in use is refused, so the swap needs a free one in between: Jens goes from kCpr to
    // mellem, Peter from kNy to kCpr, and Jens from mellem to kNy. In another order the first or
    // second step would meet a number still taken. A failed ASSERT leaves only this function, so
    // the race would go on with the swap half done.
    const std::string mellem = "0303803456";
    CMedarbejderTabeller b(&to.B());
    ASSERT_EQ(b.ChangeCprNr(kSe, kCpr, mellem), Raekkeudfald::Gjort);
    ASSERT_EQ(b.ChangeCprNr(kSe, kNy, kCpr), Raekkeudfald::Gjort);
    ASSERT_EQ(b.ChangeCprNr(kSe, mellem, kNy), Raekkeudfald::Gjort);
}

// The current row's name and a column of the number, as "navn/value".
std::string NavnOg(CLoenDatabase& db, const std::string& cpr, const std::string& kolonne)
{
    // The column is pasted into the statement while the number is bound, so kolonne must be SQL
    // written here in the code. In SQL a null joined with || makes the whole result null, which is
    // why the column read must hold a value, if only an empty text.
    return aendringer::Vaerdi(db, "select navn || '/' || " + kolonne + " from Medarbejdere "
                                  "where cpr_nr = ? and nyeste = -1",
                              {cpr});
}

// Nothing of either employee changed by A: each still under the number B gave him.
void BeggeSomByttet(CToStationer& to, const std::string& kolonne, const std::string& vaerdi)
{
    // Crossed on purpose: after AndenByttesNumre the number kCpr is Peter's and kNy is Jens's. If
    // A had acted on the number alone, Peter's row would show it; if A had followed the person,
    // Jens's would.
    EXPECT_EQ(NavnOg(to.A(), kCpr, kolonne), "Peter/" + vaerdi);
    EXPECT_EQ(NavnOg(to.A(), kNy, kolonne), "Jens/" + vaerdi);
}

// The row of the number as A's employee list reads it.
AnsatRaekke ListeRaekke(CToStationer& to, const std::string& cpr)
{
    // A failed read is turned into an empty list, so it ends in the same reported failure below as
    // a list without the number.
    const auto rows = CAnsatListe(&to.A(), kSe).Hent(0);
    for (const AnsatRaekke& row : rows.value_or(std::vector<AnsatRaekke>()))
        if (row.cprNr == cpr)
            return row;
    // Marks the test as failed but does not stop it; the caller goes on with an empty row, and its
    // own checks may then fail too.
    ADD_FAILURE() << "no row of " << cpr;
    return {};
}

// The chosen employees as A's pay view of several reads them.
std::vector<VistAnsat> FlereVist(CToStationer& to, const std::vector<std::string>& cprNumre)
{
    // What is returned holds the employees as they were at this moment. Call it before the other
    // workstation's change, or ApplyToEmployees has nothing outdated to discover.
    return CLoenVisning(&to.A(), to.Indstillinger()).LaesFlere(kSe, cprNumre).viste;
}

// The other workstation gives the new CPR number to an employee of its own.
void AndenTagerNummer(CToStationer& to)
{
    // Written with plain SQL as a current row (nyeste = -1) that is not stopped. The name "Anden"
    // lets the checks see that the row left under kNy is B's and not one A wrote over it.
    aendringer::Koer(to.B(), "insert into Medarbejdere (cpr_nr, se_nr, nyeste, stoppet, "
                             "feriekort, navn) values (?, ?, -1, 0, 0, ?)",
                     {kNy, kSe, "Anden"});
}

// A new employee never inherits what an earlier employee of the number left in the other
// tables: "Ny" deletes it with the new rows' write. No other workstation adds such a row
// alone: its own "Ny" writes the current row with it, which refuses this one as a number in
// use.
const aendringer::Fritagelse kEfterladteRaekker = {
    aendringer::Traek::NyRaekke, "MedarbejdereExtra",
    "the extra row of a number without a current row is an earlier employee's, replaced by "
    "design; another workstation writes one only with a current row, which refuses this"};

// "Ny" of the employee list on the new CPR number.
std::function<bool()> OpretNy(CToStationer& to)
{
    // Unlike the commands on an existing employee, this one carries no row read earlier: there is
    // nothing shown to compare with, and the refusal must come from what is stored when the
    // command runs. The lambda refers to the workstations, which must outlive it.
    return [&to] {
        return CAnsatListe(&to.A(), kSe).OpretMedarbejder(kNy, false, platform::CDateTime())
            .has_value();
    };
}

// The employee's current row, as a page of the employee reads it.
CMedarbejderData Medarbejder(CToStationer& to)
{
    // Reads kCpr, so it suits only setups that create that employee. If the read fails the test is
    // marked as failed and the caller gets a record with its default values.
    CMedarbejderData record;
    EXPECT_TRUE(CMedarbejdereTabel(&to.A()).ReadCurrent(kSe, kCpr, record));
    return record;
}

// Must stay a date that makes the card count for the employee's period, since KortSide expects the
// page to open with a stored card selected.
const platform::CDateTime kKortDato(2026, 1, 1);

// The employee with a main card valid in the period: 38 % and 4000 kr. a month.
void AnsatMedKort(CToStationer& to)
{
    FirmaMedAnsat(to);
    CSkattekortData kort;
    kort.cpr_nr = kCpr;
    kort.se_nr = kSe;
    kort.dato = kKortDato;
    kort.type = 2;
    kort.traekpct = 38;
    kort.md = 4000;
    // 38 and 4000 are the starting point of the card races: B changes the rate to 40, and a check
    // that finds md = 4000 afterwards proves that A's amount was not written.
    ASSERT_TRUE(CSkattekortTabel(&to.A()).WriteCard(kort, true));
}

// The tax-card page on the employee, its valid card chosen.
std::shared_ptr<CSkattekortSide> KortSide(CToStationer& to)
{
    auto side = std::make_shared<CSkattekortSide>(&to.A());
    side->Load(Medarbejder(to));
    // Without a stored card selected, CommitCard and DeleteSelected would not be working on the
    // card that B changes, and the race would prove nothing.
    EXPECT_TRUE(side->IsStoredSelected());
    return side;
}

// Reads by the employee alone, without a date, which is enough because the setup writes a single
// card. The column is pasted in as it stands, so it can also be an expression such as count(*).
std::string Kort(CLoenDatabase& db, const std::string& kolonne)
{
    return aendringer::Vaerdi(db, "select " + kolonne + " from Skattekort where cpr_nr = ?",
                              {kCpr});
}

// The employee with one addition line of the period.
void AnsatMedLinie(CToStationer& to)
{
    FirmaMedAnsat(to);
    // The line takes its dates from the employee's current row, the same record the page is later
    // opened with, so that the page finds the line in the period it shows.
    const CMedarbejderData record = Medarbejder(to);
    CTillaegFradragData linie;
    linie.kode = 1;
    linie.cpr_nr = kCpr;
    linie.se_nr = kSe;
    linie.startdato = record.startdato;
    linie.slutdato = record.slutdato;
    linie.text = "Bonus";
    linie.total = 100;
    linie.bKunTotal = true;
    // The text "Bonus" and the total 100 are what later checks start from: a total still at 100
    // was changed by nobody, and the messages name the line «Bonus».
    ASSERT_GT(CTillaegFradragTabel(&to.A()).InsertRow(linie), 0);
}

// Picks lines by employee only. Where several lines may exist, pass an aggregate such as
// group_concat(text), so that one value covers them all.
std::string Linie(CLoenDatabase& db, const std::string& kolonne)
{
    return aendringer::Vaerdi(db, "select " + kolonne + " from Tillaeg_fradrag where cpr_nr = ?",
                              {kCpr});
}

// The counter races count on this fixture giving one counter, named "Kilometer", with one stored
// value for the employee; TaellerSide and the delete race check that before they go on.
void AnsatMedTaeller(CToStationer& to)
{
    taellerfixtur::AnsatMedTaeller(to, kSe, kCpr);
}

// The counter page on the employee's period.
std::shared_ptr<CTaellevaerkSide> TaellerSide(CToStationer& to)
{
    // The page gets the company's counters first and the employee second. The count of 1 is
    // checked because the races address the counter by its index, 0, in Delete, Start and
    // SetAdjustment.
    auto side = std::make_shared<CTaellevaerkSide>(&to.A());
    side->FillList(kSe);
    side->Load(Medarbejder(to), true);
    EXPECT_EQ(side->GetCount(), 1);
    return side;
}

// Takes a whole statement and binds kCpr to it, so the statement must have exactly one question
// mark. One without a parameter goes through Foruddef or aendringer::Vaerdi instead.
std::string Taeller(CLoenDatabase& db, const std::string& sql)
{
    return aendringer::Vaerdi(db, sql, {kCpr});
}

// A subselect in its own parentheses, meant to be pasted in as one value of an insert. It finds
// the counter by the fixture's name, so it works only before a race renames or deletes that
// counter.
const char* const kTaellerId = "(select id from Taellevaerk where navn = 'Kilometer')";

// The company with one predefined addition line.
void FirmaMedForuddef(CToStationer& to)
{
    // One line with key "B" and text "Bonus". The races read its id without a condition and count
    // the table's rows, so a second line here would change both.
    aendringer::Firma(to, kSe, "Smeden");
    CTfStockData linie;
    linie.se_nr = kSe;
    linie.key = "B";
    linie.text = "Bonus";
    ASSERT_GE(CTfStockTabel(&to.A()).Insert(linie), 0);
}

// Binds no parameters. It is used for any statement without a question mark, on the counters'
// table as well as on the predefined lines.
std::string Foruddef(CLoenDatabase& db, const std::string& sql)
{
    return aendringer::Vaerdi(db, sql);
}

// A command of the employee list on Jens as the list showed him, while the other
// workstation swaps Jens's and Peter's numbers: nothing of either is changed by A, each stays
// under the number B gave him.
aendringer::Kaploeb ListeKommandoMensNumreByttes(const char* skriver,
                                                 VistUdfald (*kommando)(CAnsatListe&,
                                                                        const VistAnsat&),
                                                 std::vector<aendringer::Fritagelse> fritaget = {})
{
    // The members are given by position: the function that writes, what the other workstation
    // does, the setup, the maker of A's command, B's change and the check, then a flag and the
    // exemptions. The setup, the command and the check have to agree on the same employees.
    return {
        skriver,
        "swaps the CPR numbers of the employee shown and another with its CPR change",
        FirmaMedToAnsatte,
        [kommando](CToStationer& to) {
            // The row is read while kCpr is still Jens's and copied into the command, which
            // therefore arrives with Jens's data under a number that has become Peter's. Reading
            // it inside the inner lambda could hand the command a fresh row and leave no conflict
            // to find.
            const AnsatRaekke row = ListeRaekke(to, kCpr);
            EXPECT_EQ(row.navn, "Jens");
            return [&to, row, kommando] {
                CAnsatListe liste(&to.A(), kSe);
                return kommando(liste, row.Vist()) == VistUdfald::Gjort;
            };
        },
        AndenByttesNumre,
        [](CToStationer& to, bool gjort) {
            // One check for three commands: stoppet still "0" on both rows shows that nobody was
            // moved to the ended employees, the count of 2 that nobody was deleted, and the names
            // under their swapped numbers that no CPR number was changed by A.
            EXPECT_FALSE(gjort);
            BeggeSomByttet(to, "stoppet", "0");
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select count(*) from Medarbejdere"), "2");
        },
        false,
        std::move(fritaget),
    };
}

// The pay lines page stores only the fields its user changed, over the line as it stands:
// a store of the line from another screen of this workstation is kept whatever it changed;
// another workstation's is kept unless it changed the same field, which is refused, named
// with both values, and kept on the page to be stored over what is stored next time.
TEST(TFLinjeListeGem, LaysTheUsersFieldsOverTheLineAsItStands)
{
    // egen chooses whose connection runs sql: true for this workstation's other screen, false for
    // the other workstation. gemt is what Save must return, tekst and total what must be stored
    // right after it, and a null besked means that no message may appear.
    struct Tilfaelde
    {
        const char* hvad;
        bool egen;
        const char* sql;
        bool gemt;
        const char* tekst;
        const char* total;
        const char* besked;
        /// The other workstation's store after this workstation's own (sql).
        const char* ogAnden = nullptr;
    };
    // The user changes the text in every case, from "Bonus" to "Tillæg". A stored total of 300
    // therefore never collides with him and survives, while a stored text of "Andet" collides: it
    // is overwritten when this workstation stored it and refuses the store when the other one did.
    // The updates need no condition because the table holds one line.
    const Tilfaelde tilfaelde[] = {
        {"this workstation's other screen stored the text, then the other workstation the "
         "amount",
         true, "update Tillaeg_fradrag set text = 'Andet'", true, "Tillæg", "300", nullptr,
         "update Tillaeg_fradrag set total = 300"},
        {"this workstation's other screen stored the amount", true,
         "update Tillaeg_fradrag set total = 300", true, "Tillæg", "300", nullptr},
        {"this workstation's other screen stored the text", true,
         "update Tillaeg_fradrag set text = 'Andet'", true, "Tillæg", "100", nullptr},
        {"the other workstation stored the amount", false,
         "update Tillaeg_fradrag set total = 300", true, "Tillæg", "300", nullptr},
        {"the other workstation stored the text", false,
         "update Tillaeg_fradrag set text = 'Andet'", false, "Andet", "100",
         "Tekst på lønafregning: du har skrevet \"Tillæg\"; gemt er nu \"Andet\""},
    };
    for (const Tilfaelde& t : tilfaelde)
    {
        SCOPED_TRACE(t.hvad);
        CToStationer to;
        {
            // The inner block ends this change before the page reads its line, so that the setup
            // and the competing store further down are two separate changes.
            const platform::db::CAendring forbered("forbered", platform::db::kUdenSkaerm);
            AnsatMedLinie(to);
        }
        // The list must be read before the competing store: what it holds now is what Save later
        // compares with to tell which fields the user changed and which were changed elsewhere.
        CTFLinjeListe liste(&to.A(), Medarbejder(to));
        CTillaegFradragData linie = liste.GetAt(0);
        // SetAt gets the whole record back with only the text changed and the total still at the
        // 100 that was read. Were the record stored as it is, the 300 stored meanwhile would be
        // lost; the expected "300" guards against that.
        linie.text = "Tillæg";
        liste.SetAt(0, linie);
        {
            const platform::db::CAendring anden("den anden arbejdsstation", platform::db::kUdenSkaerm);
            aendringer::Koer(t.egen ? to.A() : to.B(), t.sql);
            if (t.ogAnden != nullptr)
                aendringer::Koer(to.B(), t.ogAnden);
        }
        // Takes away the messages so far, so that the next call of Nye returns only what this Save
        // has shown.
        to.Beskeder().Nye();
        EXPECT_EQ(liste.Save(), t.gemt) << to.Beskeder().Alle();
        EXPECT_EQ(Linie(to.A(), "text"), t.tekst);
        EXPECT_EQ(Linie(to.A(), "total"), t.total);
        const std::vector<std::string> beskeder = to.Beskeder().Nye();
        if (t.besked == nullptr)
        {
            EXPECT_TRUE(beskeder.empty()) << to.Beskeder().Alle();
            continue;
        }
        // The message names the line «Bonus», the text it had when the page read it, and neither
        // the user's "Tillæg" nor the other's "Andet".
        EXPECT_TRUE(aendringer::Viser(beskeder, "Tillæg før skat «Bonus» er ændret fra en "
                                                "anden arbejdsstation"))
            << to.Beskeder().Alle();
        EXPECT_TRUE(aendringer::Viser(beskeder, t.besked)) << to.Beskeder().Alle();
        // The typing stays, and the next store stores it over what the other stored.
        EXPECT_EQ(liste.GetAt(0).text, "Tillæg");
        // A refused store must not count as done: the list still reports a change, and that is
        // what the second Save has to write.
        EXPECT_TRUE(liste.HasChanges());
        EXPECT_TRUE(liste.Save()) << to.Beskeder().Alle();
        EXPECT_EQ(Linie(to.A(), "text"), "Tillæg");
    }
}

// "Besked til flere" adds its message to the message as it stands: one this workstation stored
// from another screen since the list was read is its own word and is added to, another
// workstation's change of the employee's other fields is kept, and only a message another
// workstation changed refuses the employee, named, nothing of his written.
TEST(BeskedTilFlereGem, OnlyAMessageAnotherWorkstationChangedRefusesTheEmployee)
{
    // A null egen or anden means that this workstation stores nothing. givet is whether the
    // employee gets the message, and ventet is his name and message afterwards in the form NavnOg
    // gives, "navn/besked".
    struct Tilfaelde
    {
        const char* hvad;
        /// This workstation's store from another screen, then the other workstation's.
        const char* egen;
        const char* anden;
        bool givet;
        const char* ventet;
    };
    // The message typed is "Hej". On top of this workstation's own "Egen" it becomes "Egen", a
    // line break and "Hej". A rename by the other workstation goes through beside it, giving
    // "Anden/Egen" and "Hej" below. Where the other workstation stored "B", it stays "B", without
    // "Hej" added.
    const Tilfaelde tilfaelde[] = {
        {"this workstation stored a message from another screen",
         "update Medarbejdere set besked = 'Egen' where cpr_nr = ?", nullptr, true,
         "Jens/Egen\r\nHej"},
        {"this workstation stored a message, then the other workstation renamed him",
         "update Medarbejdere set besked = 'Egen' where cpr_nr = ?",
         "update Medarbejdere set navn = 'Anden' where cpr_nr = ?", true, "Anden/Egen\r\nHej"},
        {"the other workstation stored a message", nullptr,
         "update Medarbejdere set besked = 'B' where cpr_nr = ?", false, "Jens/B"},
    };
    for (const Tilfaelde& t : tilfaelde)
    {
        SCOPED_TRACE(t.hvad);
        CToStationer to;
        FirmaMedAnsat(to);
        // The message is set to an empty text so that the starting point is known and NavnOg never
        // joins with a null.
        aendringer::Koer(to.A(), "update Medarbejdere set navn = 'Jens', besked = '' "
                                 "where cpr_nr = ?",
                         {kCpr});
        // Read before both stores, so viste still holds the empty message. ApplyToEmployees has to
        // find out for itself who changed it since.
        std::vector<VistAnsat> viste = FlereVist(to, {kCpr});
        if (t.egen != nullptr)
            aendringer::Koer(to.A(), t.egen, {kCpr});
        if (t.anden != nullptr)
            aendringer::Koer(to.B(), t.anden, {kCpr});
        to.Beskeder().Nye();
        // The function returns the employees it could not give the message to, so an empty result
        // is success. Comparing it with givet covers both outcomes.
        EXPECT_EQ(besked::ApplyToEmployees(&to.A(), viste, kSe, "Hej", true).empty(), t.givet)
            << to.Beskeder().Alle();
        EXPECT_EQ(NavnOg(to.A(), kCpr, "besked"), t.ventet);
        const std::vector<std::string> beskeder = to.Beskeder().Nye();
        if (t.givet)
            EXPECT_TRUE(beskeder.empty()) << to.Beskeder().Alle();
        else
        {
            EXPECT_TRUE(aendringer::Viser(beskeder, "Beskeden er ikke givet til disse "
                                                    "medarbejdere, som er ændret fra en anden "
                                                    "arbejdsstation"))
                << to.Beskeder().Alle();
            // The refusal has to name the employee by number and name as well as the field with
            // both values, so that the user can see what was typed and what is stored.
            EXPECT_TRUE(aendringer::Viser(
                beskeder, "01 01 80-1235  Jens; besked: du har skrevet \"Hej\"; gemt er nu \"B\""))
                << to.Beskeder().Alle();
        }
    }
}

// A line the page's user changed or deleted that is gone or changed elsewhere meanwhile
// refuses the store and is named; the user's other changes stay for the next store, which
// no longer holds the line gone.
TEST(TFLinjeListeGem, ALineGoneOrChangedElsewhereIsNamedAndTheOtherChangesKept)
{
    // Runs the conflict in both directions: false is a line the user changed and the other
    // workstation deleted, true a line the user deleted and the other workstation changed.
    for (const bool slettet : {false, true})
    {
        SCOPED_TRACE(slettet ? "the user deleted the line another workstation changed"
                             : "the user changed the line another workstation deleted");
        CToStationer to;
        {
            const platform::db::CAendring forbered("forbered", platform::db::kUdenSkaerm);
            AnsatMedLinie(to);
        }
        CTFLinjeListe liste(&to.A(), Medarbejder(to));
        // This is the user's other change, which must survive the refusal. The copy comes from a
        // stored line, yet InsertAt has to make a new line of it. It goes in at 1, so index 0 is
        // still the stored line in both branches below.
        CTillaegFradragData ny = liste.GetAt(0);
        ny.text = "Kørsel";
        liste.InsertAt(1, ny);
        if (slettet)
            liste.RemoveAt(0);
        else
        {
            CTillaegFradragData linie = liste.GetAt(0);
            linie.total = 250;
            liste.SetAt(0, linie);
        }
        {
            const platform::db::CAendring anden("den anden arbejdsstation", platform::db::kUdenSkaerm);
            aendringer::Koer(to.B(), slettet ? "update Tillaeg_fradrag set total = 300"
                                             : "delete from Tillaeg_fradrag");
        }
        to.Beskeder().Nye();
        // Save refuses as a whole: a single conflicting line also holds back the new one.
        EXPECT_FALSE(liste.Save());
        EXPECT_TRUE(aendringer::Viser(
            to.Beskeder().Nye(), slettet ? "Tillæg før skat «Bonus», som du har slettet, er "
                                           "ændret fra en anden arbejdsstation"
                                         : "Tillæg før skat «Bonus» er slettet fra en anden "
                                           "arbejdsstation"))
            << to.Beskeder().Alle();
        // With the user's delete refused, B's changed line is still there and "Kørsel" is not yet
        // stored, which gives 1. With the line deleted by B, 0 shows that it was not written back
        // and that the new line was not stored either.
        EXPECT_EQ(aendringer::Vaerdi(to.A(), "select count(*) from Tillaeg_fradrag"),
                  slettet ? "1" : "0");
        // Stored again: the new line, and the delete over the other's change.
        EXPECT_TRUE(liste.Save()) << to.Beskeder().Alle();
        // group_concat joins the texts of all the employee's lines, so "Kørsel" alone proves two
        // things at once: the new line is stored, and no «Bonus» line is left. In the first round
        // the user's 250 for the deleted line is dropped; in the second his delete now takes
        // effect.
        EXPECT_EQ(Linie(to.A(), "group_concat(text)"), "Kørsel");
    }
}

// The array exists so that its initialisers run and register the races before main starts. Objects
// in one source file are initialised in the order they are written, so the constants above,
// kEfterladteRaekker among them, must stay above the array: the exemption is copied while it is
// being built.
const bool registreret[] = {
    aendringer::Registrer({
        "data/CMedarbejderTabeller.cpp CMedarbejderTabeller::ChangeCprNr",
        "takes the new CPR number for another employee",
        FirmaMedAnsat,
        [](CToStationer& to) {
            // The pattern of most races here: the outer lambda reads what the screen shows, and
            // the returned one is the command, which carries that copy with it. Moving the read
            // into the inner lambda would take away the outdated view.
            const AnsatRaekke row = ListeRaekke(to, kCpr);
            return [&to, row] {
                return CAnsatListe(&to.A(), kSe).SkiftCpr(row.Vist(), kNy) == VistUdfald::Gjort;
            };
        },
        AndenTagerNummer,
        [](CToStationer& to, bool gjort) {
            // The refusal must leave both sides untouched: A's employee still has one row under
            // kCpr, and the row under kNy is still B's "Anden".
            EXPECT_FALSE(gjort);
            EXPECT_TRUE(aendringer::Viser(to.Beskeder().Vist(), "Cpr-nummeret er allerede brugt"));
            EXPECT_EQ(Antal(to.A(), kCpr), "1");
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select navn from Medarbejdere where cpr_nr = ?",
                                         {kNy}),
                      "Anden");
        },
        false,
        {
            {aendringer::Traek::SammeFelt, "Medarbejdere",
             "the birth date follows the new CPR number"},
        },
    }),
    aendringer::Registrer({
        "employees/CAnsatListe.cpp CAnsatListe::FlytTilOphoerte",
        "deletes the employee",
        FirmaMedAnsat,
        [](CToStationer& to) {
            const AnsatRaekke row = ListeRaekke(to, kCpr);
            return [&to, row] {
                return CAnsatListe(&to.A(), kSe).FlytTilOphoerte(row.Vist()) == VistUdfald::Gjort;
            };
        },
        [](CToStationer& to) {
            aendringer::Koer(to.B(), "delete from Medarbejdere where cpr_nr = ?", {kCpr});
        },
        [](CToStationer& to, bool gjort) {
            // Moving to the ended employees rewrites the employee's row; a count of 0 shows that
            // the command did not bring back the one B deleted.
            EXPECT_FALSE(gjort);
            EXPECT_EQ(Antal(to.A(), kCpr), "0");
        },
    }),
    aendringer::Registrer({
        "employees/CAnsatListe.cpp CAnsatListe::SletMedarbejder",
        "deletes the employee first",
        FirmaMedAnsat,
        [](CToStationer& to) {
            const AnsatRaekke row = ListeRaekke(to, kCpr);
            return [&to, row] {
                return CAnsatListe(&to.A(), kSe).SletMedarbejder(row.Vist()) == VistUdfald::Gjort;
            };
        },
        [](CToStationer& to) {
            aendringer::Koer(to.B(), "delete from Medarbejdere where cpr_nr = ?", {kCpr});
        },
        [](CToStationer& to, bool gjort) {
            // Deleting an employee who is already gone is not reported as done, unlike the tax
            // card and the predefined line, whose races accept either result.
            EXPECT_FALSE(gjort);
            EXPECT_EQ(Antal(to.A(), kCpr), "0");
        },
    }),
    aendringer::Registrer(ListeKommandoMensNumreByttes(
        "data/CMedarbejderTabeller.cpp CMedarbejderTabeller::ChangeCprNr",
        [](CAnsatListe& liste, const VistAnsat& ansat) {
            // A number that nobody has, so that the refusal cannot come from a number in use. It
            // must come from the employee shown no longer being the one under kCpr.
            return liste.SkiftCpr(ansat, "0404804567");
        },
        {{aendringer::Traek::SammeFelt, "Medarbejdere",
          "the birth date follows the new CPR number"}})),
    aendringer::Registrer(ListeKommandoMensNumreByttes(
        "employees/CAnsatListe.cpp CAnsatListe::FlytTilOphoerte",
        [](CAnsatListe& liste, const VistAnsat& ansat) { return liste.FlytTilOphoerte(ansat); })),
    aendringer::Registrer(ListeKommandoMensNumreByttes(
        "employees/CAnsatListe.cpp CAnsatListe::SletMedarbejder",
        [](CAnsatListe& liste, const VistAnsat& ansat) { return liste.SletMedarbejder(ansat); })),
    aendringer::Registrer({
        "employees/CAnsatListe.cpp CAnsatListe::OpretMedarbejder",
        "creates an employee of the same CPR number",
        [](CToStationer& to) { aendringer::Firma(to, kSe, "Smeden"); },
        OpretNy,
        AndenTagerNummer,
        [](CToStationer& to, bool gjort) {
            // One row under kNy, named "Anden", means that A neither added a second employee of
            // the number nor wrote over B's.
            EXPECT_FALSE(gjort);
            EXPECT_TRUE(aendringer::Viser(to.Beskeder().Vist(), "Cpr-nummeret er allerede brugt"));
            EXPECT_EQ(Antal(to.A(), kNy), "1");
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select navn from Medarbejdere where cpr_nr = ?",
                                         {kNy}),
                      "Anden");
        },
        false,
        {kEfterladteRaekker},
    }),
    aendringer::Registrer({
        "employees/CAnsatListe.cpp CAnsatListe::OpretMedarbejder",
        "archives the company",
        [](CToStationer& to) { aendringer::Firma(to, kSe, "Smeden"); },
        OpretNy,
        [](CToStationer& to) {
            aendringer::Koer(to.B(), "update Virksomhedsdata set ophoert = -1 where se_nr = ?",
                             {kSe});
        },
        [](CToStationer& to, bool gjort) {
            EXPECT_FALSE(gjort);
            // Exactly one message is expected, whatever its text: the user is told once why no
            // employee was created, and no row of kNy is left behind.
            EXPECT_EQ(to.Beskeder().Vist().size(), 1U) << to.Beskeder().Alle();
            EXPECT_EQ(Antal(to.A(), kNy), "0");
        },
        false,
        {kEfterladteRaekker},
    }),
    aendringer::Registrer({
        "employees/CSkattekortSide.cpp CSkattekortSide::SkrivSomVist",
        "changes the percentage of the card shown, which this page changes too",
        AnsatMedKort,
        [](CToStationer& to) {
            // The page is held by a shared pointer that the command copies, which keeps it alive
            // until the command runs. The fields are typed in the Danish way, "5.000,00" being
            // 5000: the amount goes from 4000 to 5000 and the rate from 38 to 39. Only the rate
            // collides with B's 40, yet the card must be refused whole.
            auto side = KortSide(to);
            SkattekortVaerdiFelter felter;
            felter.md = "5.000,00";
            felter._14dag = felter.uge = felter.dag = "0,00";
            felter.traekpct = "39";
            felter.frikort = "0,00";
            return [side, felter] { return side->CommitCard(felter); };
        },
        [](CToStationer& to) {
            aendringer::Koer(to.B(), "update Skattekort set traekpct = 40 where cpr_nr = ?",
                             {kCpr});
        },
        [](CToStationer& to, bool gjort) {
            EXPECT_FALSE(gjort);
            EXPECT_TRUE(aendringer::Viser(to.Beskeder().Vist(), "ændret fra en anden arbejdsstation"));
            // The other's percentage kept, and this page's amount not written over it.
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select count(*) from Skattekort where "
                                                 "cpr_nr = ? and traekpct = 40 and md = 4000",
                                         {kCpr}),
                      "1");
        },
    }),
    aendringer::Registrer({
        "employees/CSkattekortSide.cpp CSkattekortSide::DeleteSelected",
        "changes the rate and the deduction of the card shown",
        AnsatMedKort,
        [](CToStationer& to) {
            auto side = KortSide(to);
            return [side] { return side->DeleteSelected(); };
        },
        [](CToStationer& to) {
            aendringer::Koer(to.B(), "update Skattekort set traekpct = 40, md = 6000 where "
                                     "cpr_nr = ?",
                             {kCpr});
        },
        [](CToStationer& to, bool gjort) {
            EXPECT_FALSE(gjort);
            EXPECT_TRUE(aendringer::Viser(to.Beskeder().Vist(), "ændret fra en anden arbejdsstation"))
                << to.Beskeder().Alle();
            // Both of B's values must still be there, so the delete did not go through. The
            // numbers are stored as reals and turned into text by the join, hence "40.0" and not
            // "40".
            EXPECT_EQ(Kort(to.A(), "traekpct || '/' || md"), "40.0/6000.0");
        },
    }),
    aendringer::Registrer({
        "employees/CSkattekortSide.cpp CSkattekortSide::DeleteSelected",
        "deletes the card first",
        AnsatMedKort,
        [](CToStationer& to) {
            auto side = KortSide(to);
            return [side] { return side->DeleteSelected(); };
        },
        [](CToStationer& to) {
            aendringer::Koer(to.B(), "delete from Skattekort where cpr_nr = ?", {kCpr});
        },
        [](CToStationer& to, bool) {
            // The card the user deleted is gone, as the user asked: nothing to tell.
            EXPECT_EQ(Kort(to.A(), "count(*)"), "0");
            EXPECT_TRUE(to.Beskeder().Vist().empty()) << to.Beskeder().Alle();
        },
    }),
    aendringer::Registrer({
        "employees/CTFLinjeListe.cpp CTFLinjeListe::Save",
        "changes the text of the line whose amount the user changes",
        AnsatMedLinie,
        [](CToStationer& to) {
            auto liste = std::make_shared<CTFLinjeListe>(&to.A(), Medarbejder(to));
            CTillaegFradragData linie = liste->GetAt(0);
            linie.total = 250;
            liste->SetAt(0, linie);
            return [liste] { return liste->Save(); };
        },
        [](CToStationer& to) {
            aendringer::Koer(to.B(), "update Tillaeg_fradrag set text = ? where cpr_nr = ?",
                             {"Tillæg", kCpr});
        },
        [](CToStationer& to, bool gjort) {
            // B's text is kept: A's amount is written with it, or refused and told.
            EXPECT_EQ(Linie(to.A(), "text"), "Tillæg");
            // Either outcome is accepted, but not half of one: a store reported as done must have
            // written 250, and a refused one must have given exactly one message. B's text has to
            // stand in both.
            if (gjort)
                EXPECT_EQ(Linie(to.A(), "total"), "250");
            else
                EXPECT_EQ(to.Beskeder().Vist().size(), 1U) << to.Beskeder().Alle();
        },
    }),
    aendringer::Registrer({
        "employees/CTaellevaerkSide.cpp CTaellevaerkSide::Delete",
        "deletes the counter first",
        AnsatMedTaeller,
        [](CToStationer& to) {
            auto side = TaellerSide(to);
            // Makes sure that the counter has a stored value to begin with; otherwise the later
            // check that no Tael row is left would pass without proving anything.
            EXPECT_EQ(side->CountValues(0), 1);
            return [side] { return side->Delete(0); };
        },
        [](CToStationer& to) {
            aendringer::Koer(to.B(), "delete from Taellevaerk where navn = ?", {"Kilometer"});
        },
        [](CToStationer& to, bool) {
            // B's statement names only Taellevaerk, yet the employee's value in Tael must be gone
            // in the end too. At most one message is allowed, since the counter the user wanted
            // deleted is gone in either case.
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select count(*) from Taellevaerk"), "0");
            EXPECT_EQ(Taeller(to.A(), "select count(*) from Tael where cpr_nr = ?"), "0");
            EXPECT_LE(to.Beskeder().Vist().size(), 1U) << to.Beskeder().Alle();
        },
    }),
    aendringer::Registrer({
        "employees/CTaellevaerkSide.cpp CTaellevaerkSide::Start",
        "starts the counter for the employee too",
        [](CToStationer& to) {
            AnsatMedTaeller(to);
            // A row in Taeladm with an end date is what makes the counter stand still for the
            // employee, as the check of koerer confirms. Starting it means removing that row,
            // which is why B's change below is a delete.
            aendringer::Koer(to.A(), std::string("insert into Taeladm (refid, se_nr, cpr_nr, "
                                                 "ophoer) values (")
                                         + kTaellerId + ", ?, ?, ?)",
                             {kSe, kCpr, platform::CDateTime(2025, 12, 31)});
        },
        [](CToStationer& to) {
            auto side = TaellerSide(to);
            EXPECT_FALSE(side->GetRows()[0].koerer);
            return [side] { return side->Start(0); };
        },
        [](CToStationer& to) {
            aendringer::Koer(to.B(), "delete from Taeladm where cpr_nr = ?", {kCpr});
        },
        [](CToStationer& to, bool gjort) {
            // Running, as both asked: nothing to tell.
            EXPECT_TRUE(gjort);
            EXPECT_EQ(Taeller(to.A(), "select count(*) from Taeladm where cpr_nr = ?"), "0");
            EXPECT_TRUE(to.Beskeder().Vist().empty()) << to.Beskeder().Alle();
        },
    }),
    aendringer::Registrer({
        "employees/CTaellevaerkSide.cpp CTaellevaerkSide::Save",
        "stores another adjustment of the counter in the period",
        AnsatMedTaeller,
        [](CToStationer& to) {
            auto side = TaellerSide(to);
            // The user types 5 and B stores 7 in the same field. The check expects 7, so the two
            // are neither added up nor is B's value replaced, and the user is told once.
            side->SetAdjustment(0, 5);
            return [side] { return side->Save(); };
        },
        [](CToStationer& to) {
            aendringer::Koer(to.B(), "update Tael set opned = 7, ialt = 7 where cpr_nr = ?",
                             {kCpr});
        },
        [](CToStationer& to, bool gjort) {
            EXPECT_FALSE(gjort);
            EXPECT_EQ(Taeller(to.A(), "select opned from Tael where cpr_nr = ?"), "7");
            EXPECT_EQ(to.Beskeder().Vist().size(), 1U) << to.Beskeder().Alle();
        },
    }),
    aendringer::Registrer({
        "employees/CTfStockTabel.cpp CTfStockTabel::Insert",
        "adds a predefined line of its own",
        FirmaMedForuddef,
        [](CToStationer& to) {
            // The new line uses kode 1, the same as B's, and has neither key nor text. Both
            // inserts must stand: 1 line from the setup, 1 from B and 1 from A make the 3 counted
            // below, and a single "Andet" shows that B's line was not touched.
            return [&to] {
                CTfStockData linie;
                linie.se_nr = kSe;
                linie.kode = 1;
                return CTfStockTabel(&to.A()).Insert(linie) >= 0;
            };
        },
        [](CToStationer& to) {
            aendringer::Koer(to.B(), "insert into TF_Stock (persgrp, key, kode, se_nr, text) "
                                     "values (-1, 'C', 1, ?, 'Andet')",
                             {kSe});
        },
        [](CToStationer& to, bool gjort) {
            EXPECT_TRUE(gjort);
            EXPECT_EQ(Foruddef(to.A(), "select count(*) from TF_Stock"), "3");
            EXPECT_EQ(Foruddef(to.A(), "select count(*) from TF_Stock where text = 'Andet'"), "1");
        },
    }),
    aendringer::Registrer({
        "employees/CTfStockTabel.cpp CTfStockTabel::Delete",
        "deletes the line first",
        FirmaMedForuddef,
        [](CToStationer& to) {
            // The id is read without a condition because the setup stores one line; std::stoi
            // throws if there is none. The line as shown is read here, ahead of B's delete, and
            // handed to Delete for comparison.
            const int id = std::stoi(Foruddef(to.A(), "select id from TF_Stock"));
            const auto vist = CTfStockTabel(&to.A()).LaesVist(id);
            return [&to, vist] {
                return CTfStockTabel(&to.A()).Delete(*vist) == Raekkeudfald::Gjort;
            };
        },
        [](CToStationer& to) { aendringer::Koer(to.B(), "delete from TF_Stock"); },
        [](CToStationer& to, bool) {
            // The result is left unchecked on purpose: the line is gone as the user wanted, and
            // what matters is that no message bothers him.
            EXPECT_EQ(Foruddef(to.A(), "select count(*) from TF_Stock"), "0");
            EXPECT_TRUE(to.Beskeder().Vist().empty()) << to.Beskeder().Alle();
        },
    }),
    aendringer::Registrer({
        "employees/CTfStockTabel.cpp CTfStockTabel::GemRettet",
        "changes the line's key while the dialog edits its text",
        FirmaMedForuddef,
        [](CToStationer& to) {
            // Stands for opening the dialog: the view and the line are read now, and B's change
            // comes before the dialog is stored.
            platform::db::Stand stand = blik::Laes(to.A().GetDatabase());
            CTfStockData laest;
            EXPECT_TRUE(CTfStockTabel(&to.A()).ReadById(
                std::stoi(Foruddef(to.A(), "select id from TF_Stock")), laest));
            return [&to, laest, stand]() mutable {
                // rettet is a copy of what was read with one field changed, so comparing it with
                // laest shows that the user touched the text and not the key. B's "K" must
                // therefore be kept beside the new text, giving "K/Tantieme" and not "B/Tantieme".
                CTfStockData rettet = laest;
                rettet.text = "Tantieme";
                return CTfStockTabel(&to.A()).GemRettet(laest, rettet, stand) ==
                       Raekkeudfald::Gjort;
            };
        },
        [](CToStationer& to) { aendringer::Koer(to.B(), "update TF_Stock set key = 'K'"); },
        [](CToStationer& to, bool gjort) {
            EXPECT_TRUE(gjort) << to.Beskeder().Alle();
            EXPECT_EQ(Foruddef(to.A(), "select key || '/' || text from TF_Stock"), "K/Tantieme");
        },
    }),
    aendringer::Registrer({
        "employees/CTaellevaerkTabel.cpp CTaellevaerkTabel::GemRettet",
        "renames the counter while the definition dialog changes its texts",
        AnsatMedTaeller,
        [](CToStationer& to) {
            platform::db::Stand stand = blik::Laes(to.A().GetDatabase());
            CTaellevaerkData laest;
            EXPECT_TRUE(CTaellevaerkTabel(&to.A()).ReadById(
                std::stoi(Foruddef(to.A(), "select id from Taellevaerk")), laest));
            return [&to, laest, stand]() mutable {
                // As with the predefined line: laest and rettet differ in udpertxt alone, so the
                // old name in rettet is no change by the user and must not undo B's renaming. The
                // result is "Km kørt/Km".
                CTaellevaerkData rettet = laest;
                rettet.udpertxt = "Km";
                return CTaellevaerkTabel(&to.A()).GemRettet(laest, rettet, stand) ==
                       Raekkeudfald::Gjort;
            };
        },
        [](CToStationer& to) {
            aendringer::Koer(to.B(), "update Taellevaerk set navn = 'Km kørt'");
        },
        [](CToStationer& to, bool gjort) {
            EXPECT_TRUE(gjort) << to.Beskeder().Alle();
            EXPECT_EQ(Foruddef(to.A(), "select navn || '/' || udpertxt from Taellevaerk"),
                      "Km kørt/Km");
        },
    }),
    aendringer::Registrer({
        "employees/CLoenRegler.cpp CLoenRegler::GemFerietillaeg",
        "starts the next period while the supplement dialogs are open",
        FirmaMedAnsat,
        [](CToStationer& to) {
            // The line is worked out from the employee's period as it is now, and the view of the
            // database is captured together with it. GemFerietillaeg gets both later and must see
            // from them that the period has moved on.
            const CTillaegFradragData linie = CLoenRegler::FerietillaegLinje(
                Medarbejder(to), 100000.0, 1.0, 5, 2025, 4, 2026);
            return [&to, linie, blik = blik::Laes(to.A().GetDatabase())] {
                CTillaegFradragTabel tabel(&to.A());
                return CLoenRegler::GemFerietillaeg(&to.A(), blik, tabel, linie) ==
                       Raekkeudfald::Gjort;
            };
        },
        [](CToStationer& to) {
            // Dates are stored as day numbers, so adding to them moves the period: 1 to 31 January
            // becomes 1 to 28 February with 31 added to the start and 28 to the end.
            aendringer::Koer(to.B(), "update Medarbejdere set startdato = startdato + 31, "
                                     "slutdato = slutdato + 28 where cpr_nr = ?",
                             {kCpr});
        },
        [](CToStationer& to, bool gjort) {
            // The line would have gone to the period that was shown, no longer current.
            EXPECT_FALSE(gjort);
            EXPECT_EQ(Linie(to.A(), "count(*)"), "0");
        },
    }),
    aendringer::Registrer({
        "employees/BeskedTilFlere.cpp besked::ApplyToEmployees",
        "renames the employee and gives a message of its own",
        FirmaMedAnsat,
        [](CToStationer& to) {
            std::vector<VistAnsat> viste = FlereVist(to, {kCpr});
            return [&to, viste]() mutable {
                return besked::ApplyToEmployees(&to.A(), viste, kSe, "Hej", true).empty();
            };
        },
        [](CToStationer& to) {
            aendringer::Koer(to.B(), "update Medarbejdere set navn = 'Anden', besked = 'B' "
                                     "where cpr_nr = ?",
                             {kCpr});
        },
        [](CToStationer& to, bool gjort) {
            // The message both changed is refused and told, the other's kept whole.
            EXPECT_FALSE(gjort);
            EXPECT_TRUE(aendringer::Viser(to.Beskeder().Vist(), "Beskeden er ikke givet"))
                << to.Beskeder().Alle();
            // B's change has two fields and A collides with one of them, but the refusal writes
            // nothing of the employee: the name stays "Anden", and the message is "B" with no
            // "Hej" after it.
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select navn || '/' || besked from Medarbejdere "
                                                 "where cpr_nr = ? and nyeste = -1",
                                         {kCpr}),
                      "Anden/B");
        },
        true,
    }),
    aendringer::Registrer({
        "employees/BeskedTilFlere.cpp besked::ApplyToEmployees",
        "swaps the CPR numbers of a chosen employee and another with its CPR change",
        FirmaMedToAnsatte,
        [](CToStationer& to) {
            // Only Jens is chosen, read while he still has kCpr. After the swap that number leads
            // to Peter, whom the user never picked.
            std::vector<VistAnsat> viste = FlereVist(to, {kCpr});
            return [&to, viste]() mutable {
                return besked::ApplyToEmployees(&to.A(), viste, kSe, "Hej", true).empty();
            };
        },
        AndenByttesNumre,
        [](CToStationer& to, bool gjort) {
            // Peter, now under the number shown, does not get Jens's message.
            EXPECT_FALSE(gjort);
            // An empty message on both rows shows that neither Peter, who now has the number, nor
            // Jens, who has moved to kNy, was given "Hej". The refusal names the employee as he
            // was shown, Jens with kCpr, although the number is no longer his.
            BeggeSomByttet(to, "besked", "");
            EXPECT_TRUE(aendringer::Viser(to.Beskeder().Vist(), "01 01 80-1235  Jens"))
                << to.Beskeder().Alle();
        },
        true,
    }),
};

} // namespace
