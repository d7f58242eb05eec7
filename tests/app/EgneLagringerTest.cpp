// A store made on this workstation never makes its next command refuse: every command that
// checks the rows its screen showed goes through after the workstation's own store of those
// rows from another screen, and is refused when the other workstation stored them too.
#include "app/Aendringer.h"
#include "pay/ToStationerPerioder.h"

#include "companies/CArkiv.h"
#include "companies/CFirmaListe.h"
#include "companies/CFirmaOplysninger.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/Blik.h"
#include "data/CMedarbejdereTabel.h"
#include "data/MedarbejdereTestSupport.h"
#include "data/VistAnsat.h"
#include "employees/CAnsatListe.h"
#include "employees/CSkattekortSide.h"
#include "employees/CSkattekortTabel.h"
#include "employees/CStoreBededagBeregner.h"
#include "employees/CTfStockTabel.h"
#include "holiday/CFerieData.h"
#include "holiday/CFerieregnskabTabel.h"
#include "pay/CLoenperiode.h"
#include "pay/CPeriodeDatoer.h"
#include "payments/CBankOverfoersel.h"
#include "payentry/ArkTestSupport.h"
#include "payslips/CLoensedelKoersel.h"
#include "statistics/CDABarsel.h"
#include "statistics/CStatistikListe.h"

#include "platform/Clock.h"
#include "platform/db/Aendring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

using aendringer::CToStationer;
using platform::CDateTime;

namespace
{

using namespace toperioder;

// January computed and not yet printed.
void JanuarUdskrives(CToStationer& to)
{
    Januar(to);
    // Clearing bset leaves the payslip unmarked, so LoensedlenUdskrevet, the own store of several
    // cases built on this state, has something to write. The test stops when an own store leaves
    // the database as it was.
    aendringer::Koer(to.A(), "update Medarbejdere set bset = 0 where cpr_nr = ?", {kCpr});
}

// The employee list's "Udskriv nye lønafregninger" for the employee: its newest payslip
// marked handed out, the pay view left open.
void LoensedlenUdskrevet(CLoenDatabase& db)
{
    CMedarbejderData m;
    // A failed ASSERT leaves this helper alone, and the calling test goes on. The macro needs a
    // function returning void, which is why the helpers below that return a command use EXPECT
    // instead.
    ASSERT_TRUE(CMedarbejdereTabel(&db).ReadLatest(kSe, kCpr, m));
    // The row is read in the argument list, right before it is marked, so no other store of the
    // test falls between the reading and the mark. The case "a payslip's mark" does the opposite
    // and keeps a row read before the own store.
    EXPECT_TRUE(CLoensedelKoersel::MaerkUdleveret(&db, kSe, m,
                                                  CLoensedelKoersel::LaesRaekke(&db, kSe, m),
                                                  "Lønsedlen er ikke markeret."));
}

// The pay view stores other pay for the period shown.
void LoennenGemt(CToStationer& to, CLoenDatabase& db, double fastLoen)
{
    // A view of its own, not the one a command holds: what this store learns about the rows must
    // not reach the command's screen through a shared object.
    CLoenVisning visning(&db, to.Indstillinger());
    const std::vector<std::string> perioder =
        visning.Perioder(kSe, kCpr).value_or(std::vector<std::string>{});
    // value_or turns a failed read into an empty list, so this check catches both a failure and an
    // employee without periods before front() is called.
    ASSERT_FALSE(perioder.empty());
    CMedarbejderData m;
    CMedarbejdereExtraData extra;
    ASSERT_TRUE(visning.LaesPeriode(kSe, kCpr, perioder.front(), m, extra));
    // The copy stands for the extra data as stored. As extra is not changed after it, the pay in m
    // is the one change this store makes.
    const CMedarbejdereExtraData gemt = extra;
    // Three pay values tell the writers apart: 31000 comes from here as workstation A's own store,
    // 32000 from the command in PayViewStore or ArkRaekke, and 33000 from workstation B.
    m.fast_lon = fastLoen;
    EXPECT_TRUE(visning.Gem(m, extra, gemt, false));
}

// The pay view's store of the employee's first period, as the view read it.
std::function<bool()> PayViewStore(CToStationer& to)
{
    // The view and the two records sit in shared pointers because std::function copies its target,
    // and a copy has to work on the same view that read the rows.
    auto visning = std::make_shared<CLoenVisning>(&to.A(), to.Indstillinger());
    const std::vector<std::string> perioder =
        visning->Perioder(kSe, kCpr).value_or(std::vector<std::string>{});
    EXPECT_FALSE(perioder.empty());
    auto m = std::make_shared<CMedarbejderData>();
    auto extra = std::make_shared<CMedarbejdereExtraData>();
    EXPECT_TRUE(visning->LaesPeriode(kSe, kCpr, perioder.front(), *m, *extra));
    return [visning, m, extra] {
        // Taken when the command runs, but still what LaesPeriode gave, since this helper does not
        // write to extra in between. If the command is ever made to edit extra, the edit belongs
        // after this copy.
        const CMedarbejdereExtraData gemt = *extra;
        m->fast_lon = 32000;
        return visning->Gem(*m, *extra, gemt, false);
    };
}

// The data sheet with the employee's row open, other pay typed (in the month of the period,
// so that the row is not locked).
std::function<bool()> ArkRaekke(CToStationer& to)
{
    auto ark = testsupport::ArkIJanuar(&to.A(), to.Indstillinger(), kSe);
    // Row 0, column 18 gets the pay in Danish notation, where the dot separates thousands:
    // "32.000" is 32000.
    testsupport::Tast(*ark, 0, 18, "32.000");
    return [ark] {
        // The result is kept before the clock is reset. Whether the row is locked depends on the
        // month, so CommitRow has to run before the clock goes back to the present.
        const bool gjort = ark->CommitRow();
        platform::clock::Reset();
        return gjort;
    };
}

// Firma oplysninger: a new address, Ok.
void AdressenGemt(CToStationer& to)
{
    CFirmaOplysninger firma(&to.A(), &to.Indstillinger(), nullptr, kSe);
    ASSERT_TRUE(firma.Load());
    // Starting from the loaded fields keeps the rest of the company as it was read. A newly made
    // FirmaFelter would hand Ok default values for the fields not set here.
    FirmaFelter felter = firma.GetFelter();
    // Workstation B's andenAdresse writes the same column, adresse1, after this. In the "Flyt til
    // arkiv" case the address read back must then be B's "Hjemmevej 1" and not this one.
    felter.adresse1 = "Havnegade 2";
    felter.by = "Andetsted";
    EXPECT_TRUE(firma.Ok(felter));
}

// Firma oplysninger: another account, Ok.
void KontoenGemt(CToStationer& to)
{
    CFirmaOplysninger firma(&to.A(), &to.Indstillinger(), nullptr, kSe);
    ASSERT_TRUE(firma.Load());
    FirmaFelter felter = firma.GetFelter();
    // Differs both from the account typed in BankValgGemt and from the one workstation B writes,
    // so the bank tab's command meets an account it did not show.
    felter.konto = "5555555555";
    EXPECT_TRUE(firma.Ok(felter));
}

// The bank tab with the company read and another account typed.
std::function<bool()> BankValgGemt(CToStationer& to)
{
    auto vist = std::make_shared<VistFirma>();
    auto laest = std::make_shared<CFirmaData>();
    // One read fills both the record and vist, so the two belong to the same reading. The command
    // gets them unchanged later, whatever has happened to the row by then.
    EXPECT_TRUE(CVirksomhedsdataTabel(&to.A()).ReadBySeNr(kSe, laest.get(), vist.get()));
    return [&to, vist, laest] {
        // foer is derived from the record as read, not from the database at the time of the store.
        // valg differs from it in konto alone, so the pair shows what the user changed.
        const BankValg foer = BankValgAf(*laest);
        BankValg valg = foer;
        valg.konto = "1234567890";
        CFirmaData firma;
        return GemBankValg(&to.A(), *vist, *laest, foer, valg, firma) == BankGemning::Gemt;
    };
}

// Firma oplysninger open, another telephone number typed.
std::function<bool()> FirmaOplysningerOk(CToStationer& to)
{
    auto firma = std::make_shared<CFirmaOplysninger>(&to.A(), &to.Indstillinger(), nullptr, kSe);
    // Loading happens when the screen opens. The command below goes on from this object without a
    // second Load, like a window left open; loading again there would hide the own store that the
    // case is about.
    EXPECT_TRUE(firma->Load());
    return [firma] {
        FirmaFelter felter = firma->GetFelter();
        felter.telefon = "11223344";
        return firma->Ok(felter);
    };
}

// Finds the company's row in the list as it stands now and returns a command on that row: delete
// when slet is true, move to the archive otherwise. The command counts as gone through when the
// outcome is Gjort.
std::function<bool()> FirmaKommando(CToStationer& to, bool slet)
{
    FirmaRaekke vist;
    for (const FirmaRaekke& r : CFirmaListe(&to.A()).Hent(1))
        if (r.seNr == kSe)
            vist = r;
    // Without a match vist stays as it was made, and the miss is reported here instead of
    // surfacing later as a refusal that is hard to explain.
    EXPECT_EQ(vist.seNr, kSe);
    return [&to, vist, slet] {
        // The command makes a new list object, so the row shown is handed over in vist and is not
        // something the list remembers.
        CFirmaListe liste(&to.A());
        return (slet ? liste.Slet(vist, &to.Indstillinger()) : liste.Arkiver(vist))
               == FirmaUdfald::Gjort;
    };
}

// Gives the id of the predefined line. The query has no condition, so it fits a database with a
// single line, as the case below prepares. std::stoi throws when the text is not a number.
int ForuddefId(CToStationer& to)
{
    return std::stoi(aendringer::Vaerdi(to.A(), "select id from TF_Stock"));
}

// A tax card of the employee from the period's first day.
void Skattekort(CLoenDatabase& db, double md)
{
    CSkattekortData kort;
    kort.se_nr = kSe;
    kort.cpr_nr = kCpr;
    kort.dato = CDateTime(2026, 1, 1);
    kort.type = 2;
    kort.traekpct = 38;
    // The amount is the one value that differs between two calls: the case first stores 4000, and
    // its own store then writes 4200 for the same employee, date and type.
    kort.md = md;
    ASSERT_TRUE(CSkattekortTabel(&db).WriteCard(kort, true));
}

// The holiday ledger's dialogs, none of which the commands below open.
class CIngenDialoger : public IFerieDataDialoger
{
public:
    bool AskNytAar(int&) override { return false; }
    bool EditOpgoerelse(CFerieopgoerelse&, const std::string&) override { return false; }
    bool EditNedskrivning(CNedskrivFerie&) override { return false; }

private:
    bool DoClosePayView() override { return true; }
};

/// The holiday ledger on A, showing the employee's old-act year 2018.
struct CFerieSkaerm
{
    // Opening the screen loads the company and then selects the year. OnFjernAar and
    // OnNedskrivFerie are called without a year, so they depend on this selection.
    explicit CFerieSkaerm(CLoenDatabase& db) : data(&db, dialoger)
    {
        EXPECT_TRUE(data.Load(kSe));
        const auto& aarene = data.AarListe();
        const auto it = std::find(aarene.begin(), aarene.end(), 2018);
        // EXPECT and not ASSERT, because GoogleTest's ASSERT macros return from the function and
        // cannot be used in a constructor.
        EXPECT_NE(it, aarene.end());
        // SelectAar takes the place in the list, not the year: with 2020, 2019 and 2018 listed in
        // that order, 2018 is number 2.
        data.SelectAar(static_cast<int>(it - aarene.begin()));
    }
    // Must stay declared before data. Members are constructed in the order of declaration and
    // destroyed in reverse, so the dialogs exist when the constructor hands them to data, and they
    // outlive it.
    CIngenDialoger dialoger;
    CFerieData data;
};

// Prepares an employee with one holiday row, for 2018. The year has to match the one CFerieSkaerm
// looks for, or the screen opens without a year to work on.
void FerieAar2018(CToStationer& to)
{
    aendringer::Firma(to, kSe, "Smeden");
    aendringer::Ansat(to, kSe, kCpr);
    CFerieregnskabData r;
    r.cpr_nr = kCpr;
    r.se_nr = kSe;
    r.aar = 2018;
    r.godtg = 6000;
    r.dage = 25;
    ASSERT_EQ(CFerieregnskabTabel(&to.A()).WriteRow(r, true), 1);
}

// A command of the employee list on the employee as the list showed him.
std::function<bool()> ListeKommando(CToStationer& to,
                                    VistUdfald (*kommando)(CAnsatListe&, const VistAnsat&))
{
    AnsatRaekke vist;
    // value_or hands back a vector by value, so the loop runs over that vector and not over
    // something inside the temporary list object, which may be gone by then. A failed read gives
    // no rows and is caught by the check below.
    for (const AnsatRaekke& r :
         CAnsatListe(&to.A(), kSe).Hent(0).value_or(std::vector<AnsatRaekke>{}))
        if (r.cprNr == kCpr)
            vist = r;
    EXPECT_EQ(vist.cprNr, kCpr);
    // kommando is a plain function pointer, so the lambdas passed in the table can have no
    // captures. What they work on comes to them as the list and the employee.
    return [&to, vist, kommando] {
        CAnsatListe liste(&to.A(), kSe);
        return kommando(liste, vist.Vist()) == VistUdfald::Gjort;
    };
}

// The message for several employees, given to the employee as the pay view read him.
std::function<bool()> Besked(CToStationer& to, const std::string& tekst)
{
    // Serves in two roles. Kept, it is a command that has read the employee and runs later; called
    // at once, as in Besked(to, "Først")(), it is a complete store from another screen.
    return aendringer::Besked(to, to.A(), kSe, kCpr, tekst);
}

// DA-Barsel's scheme chosen for the employee as its list read him.
std::function<bool()> Ordning(CToStationer& to, int ordning)
{
    auto liste = std::make_shared<CDABarsel>(&to.A(), to.Indstillinger());
    liste->LoadCompanies(kSe);
    // The command picks the employee by row number 0, so the list has to hold exactly this one.
    EXPECT_EQ(liste->Rows().size(), 1U);
    return [liste, ordning] { return liste->SetOrdning({0}, ordning); };
}

// One case of the table. The test calls forbered, kig, egen, in every second round anden, and at
// last the command that kig returned. This order makes the command act on rows shown before the
// stores.
struct Kommando
{
    const char* navn;
    std::function<void(CToStationer&)> forbered;
    /// What the command's screen reads; returns the command, true when it went through.
    std::function<std::function<bool()>(CToStationer&)> kig;
    /// A store of the rows shown, from another screen of the same workstation (A).
    std::function<void(CToStationer&)> egen;
    /// The other workstation's store of the same rows.
    std::function<void(CToStationer&)> anden;
    /// Whether the command goes through after the own store: a payslip's mark does not,
    /// as the payslip no longer shows the row (told without naming another workstation).
    bool efterEgen = true;
    /// The command writes fields the other workstation's store leaves: it goes through, and
    /// the other's store is kept: the query's first value is then the one given.
    bool andreFelter = false;
    // The defaults fit andenLoen, which sets fast_lon to 33000, so a case with that store needs no
    // more than the two flags. The company list's move to the archive looks at another table and
    // gives its own query and value. Both are read just when andreFelter is true.
    const char* bevaretSql = "select fast_lon from Medarbejdere";
    const char* bevaret = "33000";
};

// January computed, then the company or the employee put in the archive.
void JanuarArkiveret(CToStationer& to, bool firma)
{
    // The updates below carry no condition and reach every row of their table, which fits the
    // single company and employee of these cases. Yes is stored as -1 in these columns.
    Januar(to);
    if (firma)
        aendringer::Koer(to.A(), "update Virksomhedsdata set ophoert = -1");
    else
        aendringer::Koer(to.A(), "update Medarbejdere set stoppet = -1");
}

// The archive's command on the company or the employee as it lists them.
std::function<bool()> ArkivKommando(CToStationer& to, const std::string& hvad)
{
    // hvad selects the command by text: "firma" and "ansat" delete, "tilbage" moves back. It also
    // decides which archive list is read and which number the line must carry.
    const bool firma = hvad == "firma";
    ArkivLinje vist;
    for (const ArkivLinje& linje :
         firma ? CArkiv(&to.A()).Firmaer() : CArkiv(&to.A()).Ophoerte(kSe, 0))
        vist = linje;
    // vist keeps the last line of the loop, so an empty archive, or another entry listed last,
    // shows up here.
    EXPECT_EQ(vist.nr, firma ? kSe : kCpr);
    return [&to, vist, hvad] {
        CArkiv arkiv(&to.A());
        if (hvad == "firma")
            return arkiv.SletFirma(vist, &to.Indstillinger()) == ArkivSletning::Slettet;
        if (hvad == "ansat")
            return arkiv.SletMedarbejder(kSe, vist) == ArkivSletning::Slettet;
        // Reached with "tilbage", as with any text other than the two above. Moving back answers
        // with a Raekkeudfald and the deletions with an ArkivSletning, so the outcomes are
        // compared separately.
        return arkiv.FlytMedarbejderTilbage(kSe, vist) == Raekkeudfald::Gjort;
    };
}

// Runs each case twice, on its own and with workstation B storing in between. The second round
// keeps the first honest: a command that checked nothing would pass the first, but would fail the
// second wherever B's store is to be refused.
TEST(EgneLagringer, NoCommandRefusesBecauseOfThisWorkstationsOwnStore)
{
    // A company without employees, for the cases that turn on the company's own row.
    const auto rentFirma = [](CToStationer& to) { aendringer::Firma(to, kSe, "Smeden"); };
    const auto andenAdresse = [](CToStationer& to) {
        aendringer::Koer(to.B(),
                         "update Virksomhedsdata set adresse1 = 'Hjemmevej 1' where se_nr = ?",
                         {kSe});
    };
    const auto andenLoen = [](CToStationer& to) {
        aendringer::Koer(to.B(), "update Medarbejdere set fast_lon = 33000 where cpr_nr = ?",
                         {kCpr});
    };
    const auto udskrevet = [](CToStationer& to) { LoensedlenUdskrevet(to.A()); };
    // Another screen of the workstation (the data sheet) stores the employee's pay.
    const auto loenGemt = [](CToStationer& to) { LoennenGemt(to, to.A(), 31000); };
    // The entries are filled by position in the order of Kommando's members. After the five fixed
    // ones come efterEgen, andreFelter, bevaretSql and bevaret, and what is left out keeps its
    // default. A lone "false" at the end is therefore efterEgen, and "true, true" sets
    // andreFelter.
    const Kommando kommandoer[] = {
        {"the company list's \"Flyt til arkiv\"", rentFirma,
         [](CToStationer& to) { return FirmaKommando(to, false); }, AdressenGemt, andenAdresse,
         true, true, "select adresse1 from Virksomhedsdata", "Hjemmevej 1"},
        {"the bank tab's store after Firma oplysninger stored the same account", rentFirma,
         BankValgGemt, KontoenGemt,
         [](CToStationer& to) {
             // B writes konto, the column the bank tab also stores, so the two stores cannot stand
             // side by side and the tab has to be refused.
             aendringer::Koer(to.B(),
                              "update Virksomhedsdata set konto = '9999999999' where se_nr = ?",
                              {kSe});
         }},
        {"Firma oplysninger's Ok after the bank tab stored another account", rentFirma,
         FirmaOplysningerOk, [](CToStationer& to) { EXPECT_TRUE(BankValgGemt(to)()); },
         [](CToStationer& to) {
             // B changes the telephone number, which is what the user typed in this window. The
             // own store touched the account instead, so the two rounds differ in whose change
             // meets the user's.
             aendringer::Koer(to.B(),
                              "update Virksomhedsdata set telefon = '99999999' where se_nr = ?",
                              {kSe});
         }},
        {"the company list's \"Slet\"", rentFirma,
         [](CToStationer& to) { return FirmaKommando(to, true); }, AdressenGemt, andenAdresse},
        {"the company list's \"Slet\" after the employee list made an employee", rentFirma,
         [](CToStationer& to) { return FirmaKommando(to, true); },
         [](CToStationer& to) { aendringer::Ansat(to, kSe, kCpr); },
         [](CToStationer& to) {
             // B leaves the company's row alone and adds a January pay line for the employee that
             // the own store has just made. Deleting the company must still be refused, so looking
             // at the company's row would not be enough.
             aendringer::Koer(to.B(), "insert into Tillaeg_fradrag (kode, cpr_nr, se_nr, "
                                      "startdato, slutdato, text, total) values (1, ?, ?, ?, ?, "
                                      "'Bonus', 10000)",
                              {kCpr, kSe, kJan.start, kJan.slut});
         }},
        {"the archive's \"Slet\" of a company",
         [](CToStationer& to) { JanuarArkiveret(to, true); },
         [](CToStationer& to) { return ArkivKommando(to, "firma"); }, loenGemt, andenLoen},
        {"the archive's \"Slet\" of an employee",
         [](CToStationer& to) { JanuarArkiveret(to, false); },
         [](CToStationer& to) { return ArkivKommando(to, "ansat"); }, loenGemt, andenLoen},
        {"the archive's \"Flyt tilbage som aktiv\"",
         [](CToStationer& to) { JanuarArkiveret(to, false); },
         [](CToStationer& to) { return ArkivKommando(to, "tilbage"); }, loenGemt, andenLoen,
         true, true},
        {"the pay view's \"Fjern ny lønperiode\"", JanuarOgFebruar, FjernNyeste, loenGemt,
         andenLoen},
        {"the pay view's \"Fjern ny lønperiode\" of the only period", JanuarUdskrives, ToemEneste,
         udskrevet, andenLoen},
        {"the pay view's \"Genåben periode\"", JanuarLukket, FjernNyeste, loenGemt,
         andenLoen},
        {"the pay view's \"Ret periode\"", JanuarUdskrives,
         RetTilDen30,
         udskrevet, andenLoen},
        {"the pay view's \"Afslut lønperiode\"", JanuarUdskrives,
         AfslutVist,
         udskrevet, andenLoen},
        {"the new-period dialog's OK", JanuarUdskrives,
         [](CToStationer& to) {
             auto regler = std::make_shared<CLoenperiode>(&to.A(), to.Indstillinger(), kJan, kSe,
                                                          std::vector<std::string>{kCpr}, true);
             // Setup runs while the dialog opens, before the own store, and the same object
             // answers OK afterwards.
             EXPECT_TRUE(regler->Setup());
             return [&to, regler] {
                 // Ok's answer is not enough here. The count, asked when Ok gave true, must be
                 // "2": the January row that was there and the February row just made.
                 return regler->Ok(kFeb)
                        && aendringer::Vaerdi(to.A(), "select count(*) from Medarbejdere where "
                                                      "cpr_nr = ?",
                                              {kCpr})
                               == "2";
             };
         },
         loenGemt,
         [](CToStationer& to) {
             // A line of January: the dialog knows the pay row by its id alone.
             aendringer::Koer(to.B(), "insert into Tillaeg_fradrag (kode, cpr_nr, se_nr, "
                                      "startdato, slutdato, text, total) values (1, ?, ?, ?, ?, "
                                      "'Bonus', 10000)",
                              {kCpr, kSe, kJan.start, kJan.slut});
         }},
        {"the pay view's store", JanuarUdskrives, PayViewStore, udskrevet, andenLoen},
        {"a payslip's mark", Januar,
         [](CToStationer& to) {
             CMedarbejderData m;
             EXPECT_TRUE(CMedarbejdereTabel(&to.A()).ReadLatest(kSe, kCpr, m));
             // Read when the payslip is shown and passed on unchanged. The pay stored in between
             // makes it differ from the row in the database, so the mark is refused in both
             // rounds, as the false at the end of this case says.
             const auto raekke = CLoensedelKoersel::LaesRaekke(&to.A(), kSe, m);
             return [&to, m, raekke] {
                 return CLoensedelKoersel::MaerkUdleveret(&to.A(), kSe, m, raekke,
                                                          "Lønsedlen er ikke markeret.");
             };
         },
         loenGemt, andenLoen, false},
        {"the Store bededag dialog's \"Indsæt tillæg\"", Januar,
         [](CToStationer& to) {
             const auto raekke = LaesVistAnsat(&to.A(), kSe, kCpr);
             EXPECT_TRUE(raekke.has_value());
             // value_or lets the command be built even when the check above has failed, so a
             // missing row is reported as a failed check and not thrown as an exception.
             const VistAnsat vist{kCpr, "", raekke.value_or(platform::db::VistRaekke{})};
             return [&to, vist] {
                 // Both ends of the range are January 2026, so it covers a single month.
                 return CStoreBededagBeregner(&to.A()).IndsaetTillaeg(kSe, vist, 2026, 1, 2026,
                                                                      1);
             };
         },
         loenGemt,
         [](CToStationer& to) {
             // The other workstation starts the employee's next period.
             aendringer::Koer(to.B(), "update Medarbejdere set nyeste = 0 where cpr_nr = ?",
                              {kCpr});
             // January has just lost its nyeste mark, so the February row does not go in beside an
             // older row still marked as the newest.
             CMedarbejderData m = testsupport::MakeMedarbejder(kSe, kCpr, true);
             m.startdato = kFeb.start;
             m.slutdato = kFeb.slut;
             m.dispdato = m.slutdato;
             ASSERT_TRUE(CMedarbejdereTabel(&to.B()).Save(m, true));
         }},
        {"the statistics list's \"Slet\"",
         [](CToStationer& to) {
             aendringer::Firma(to, kSe, "Smeden");
             // The screens that follow work on run 0 of the list, so the new run has to be number
             // 0.
             ASSERT_EQ(CStatistikListe(&to.A(), kSe).NewRun(), 0);
         },
         [](CToStationer& to) {
             auto liste = std::make_shared<CStatistikListe>(&to.A(), kSe);
             // The list is loaded once, when it is shown. The deletion uses the same list without
             // loading again and so goes by what the user saw.
             liste->LoadRuns();
             return [liste] { return liste->AskAndDeleteRun(0); };
         },
         [](CToStationer& to) {
             CStatistikListe anden(&to.A(), kSe);
             anden.LoadRuns();
             CStatinfoData run;
             ASSERT_TRUE(anden.LoadRun(0, run));
             // Own store and B's store must both give a year the list did not show. For a run of
             // 2026 this writes 2025, and B's "aar - 2" after it leaves 2023.
             run.aar -= 1;
             EXPECT_TRUE(anden.StoreRun(0, run));
         },
         [](CToStationer& to) { aendringer::Koer(to.B(), "update Statinfo set aar = aar - 2"); }},
        {"the predefined-line dialog's \"Slet\"",
         [](CToStationer& to) {
             aendringer::Firma(to, kSe, "Smeden");
             CTfStockData linie;
             linie.se_nr = kSe;
             linie.key = "B";
             linie.text = "Bonus";
             ASSERT_GE(CTfStockTabel(&to.A()).Insert(linie), 0);
         },
         [](CToStationer& to) {
             // The line as shown is captured here and handed to Delete later; the table object
             // made for the deletion has read nothing itself.
             const auto vist = CTfStockTabel(&to.A()).LaesVist(ForuddefId(to));
             return [&to, vist] {
                 return CTfStockTabel(&to.A()).Delete(*vist) == Raekkeudfald::Gjort;
             };
         },
         [](CToStationer& to) {
             // The dialog opened again stores another text.
             platform::db::Stand stand = blik::Laes(to.A().GetDatabase());
             // stand is taken before the line is read. The other way round, a store falling
             // between the two would already be in stand without being in laest.
             CTfStockData laest;
             ASSERT_TRUE(CTfStockTabel(&to.A()).ReadById(ForuddefId(to), laest));
             // laest stays untouched beside the corrected copy, because GemRettet is given both:
             // what was read and what it is to become.
             CTfStockData rettet = laest;
             rettet.text = "Tantieme";
             EXPECT_EQ(CTfStockTabel(&to.A()).GemRettet(laest, rettet, stand),
                       Raekkeudfald::Gjort);
         },
         [](CToStationer& to) { aendringer::Koer(to.B(), "update TF_Stock set key = 'K'"); }},
        {"the tax-card page's \"Slet\"",
         [](CToStationer& to) {
             aendringer::Firma(to, kSe, "Smeden");
             aendringer::Ansat(to, kSe, kCpr);
             Skattekort(to.A(), 4000);
         },
         [](CToStationer& to) {
             CMedarbejderData m;
             EXPECT_TRUE(CMedarbejdereTabel(&to.A()).ReadCurrent(kSe, kCpr, m));
             auto side = std::make_shared<CSkattekortSide>(&to.A());
             side->Load(m);
             // DeleteSelected works on the page's selection, so loading must have left a stored
             // card selected. Without this check a wrong selection would look like a refusal.
             EXPECT_TRUE(side->IsStoredSelected());
             return [side] { return side->DeleteSelected(); };
         },
         // The tax-card import stores another card of the same date.
         [](CToStationer& to) { Skattekort(to.A(), 4200); },
         [](CToStationer& to) { aendringer::Koer(to.B(), "update Skattekort set md = md + 1"); }},
        {"the holiday ledger's \"Fjern år\"", FerieAar2018,
         [](CToStationer& to) {
             // Opened before the stores and kept open, so the year is removed by a screen that has
             // seen neither of them.
             auto skaerm = std::make_shared<CFerieSkaerm>(to.A());
             return [skaerm] {
                 // The call's own answer is not used. Whether it went through is read from the
                 // screen's list: 2018 is gone after a removal and still there after a refusal.
                 skaerm->data.OnFjernAar();
                 const auto& aarene = skaerm->data.AarListe();
                 return std::find(aarene.begin(), aarene.end(), 2018) == aarene.end();
             };
         },
         // Another ledger screen of the workstation writes the year down.
         [](CToStationer& to) { CFerieSkaerm(to.A()).data.OnNedskrivFerie(); },
         [](CToStationer& to) {
             // A changed memo is enough for a refusal, as removing the year would take B's text
             // with it.
             aendringer::Koer(to.B(), "update Ferieregnskab set memo = 'B' where aar = 2018");
         }},
        {"the employee list's \"Slet\"", Januar,
         [](CToStationer& to) {
             return ListeKommando(to, [](CAnsatListe& liste, const VistAnsat& ansat) {
                 return liste.SletMedarbejder(ansat);
             });
         },
         loenGemt, andenLoen},
        {"the employee list's move to the terminated employees", Januar,
         [](CToStationer& to) {
             return ListeKommando(to, [](CAnsatListe& liste, const VistAnsat& ansat) {
                 return liste.FlytTilOphoerte(ansat);
             });
         },
         loenGemt, andenLoen},
        {"the employee list's \"Skift CPR-nummer\"", Januar,
         [](CToStationer& to) {
             return ListeKommando(to, [](CAnsatListe& liste, const VistAnsat& ansat) {
                 return liste.SkiftCpr(ansat, "0404804567");
             });
         },
         loenGemt,
         [](CToStationer& to) {
             // B deletes the employee's rows here instead of changing the pay, so there is no row
             // left to give the new number.
             aendringer::Koer(to.B(), "delete from Medarbejdere where cpr_nr = ?", {kCpr});
         }},
        {"the message for several employees", Januar,
         [](CToStationer& to) { return Besked(to, "Hej"); },
         [](CToStationer& to) { EXPECT_TRUE(Besked(to, "Først")()); },
         [](CToStationer& to) {
             // B writes besked, the very column the message goes into. A change of another column
             // would be kept beside the message, as the next test shows.
             aendringer::Koer(to.B(), "update Medarbejdere set besked = 'B' where cpr_nr = ?",
                              {kCpr});
         }},
        {"the pay view's store after the message for several employees", Januar,
         PayViewStore, [](CToStationer& to) { EXPECT_TRUE(Besked(to, "Først")()); }, andenLoen},
        {"the pay view's store after DA-Barsel's scheme", Januar, PayViewStore,
         [](CToStationer& to) { EXPECT_TRUE(Ordning(to, 2)()); }, andenLoen},
        {"the data sheet's row after DA-Barsel's scheme", Januar, ArkRaekke,
         [](CToStationer& to) { EXPECT_TRUE(Ordning(to, 2)()); }, andenLoen},
        {"DA-Barsel's scheme", Januar, [](CToStationer& to) { return Ordning(to, 1); },
         [](CToStationer& to) { EXPECT_TRUE(Ordning(to, 2)()); },
         [](CToStationer& to) {
             // Three values keep the writers apart: the command stores 1, the own store 2 and B 0.
             aendringer::Koer(to.B(), "update Medarbejdere set dabarsel = 0 where cpr_nr = ?",
                              {kCpr});
         }},
    };
    for (const Kommando& k : kommandoer)
    {
        for (const bool andenImellem : {false, true})
        {
            SCOPED_TRACE(std::string(k.navn) + (andenImellem ? ", B stores in between" : ""));
            // A new pair of workstations for each round, so rows and messages of one round cannot
            // affect the next.
            CToStationer to;
            {
                // The preparation is a change of its own, without a screen, and it ends with this
                // block, before the command's screen reads anything.
                const platform::db::CAendring forbered("forbered", platform::db::kUdenSkaerm);
                k.forbered(to);
            }
            // Has to come before the own store: the returned command carries what the screen
            // showed at this point.
            const std::function<bool()> kommando = k.kig(to);
            const std::string foer = to.Indhold();
            k.egen(to);
            // Guards against a case that proves nothing because its own store changed nothing. The
            // comparison sits inside ASSERT_TRUE, so a failure does not print the two contents. It
            // ends the whole test, and later cases are not run.
            ASSERT_TRUE(to.Indhold() != foer) << "the own store wrote nothing";
            if (andenImellem)
            {
                const platform::db::CAendring anden("den anden arbejdsstation", platform::db::kUdenSkaerm);
                k.anden(to);
            }
            // Takes the messages given so far, so that the Nye further down returns those of the
            // command.
            to.Beskeder().Nye();
            const bool gjort = kommando();
            // An ordinary case gives true alone and false after B's store. With andreFelter it
            // gives true both times, and with efterEgen false, the payslip's mark, it gives false
            // both times.
            EXPECT_EQ(gjort, (!andenImellem || k.andreFelter) && k.efterEgen)
                << to.Beskeder().Alle();
            if (andenImellem && k.andreFelter)
            {
                // Going through is half of the demand. B's value must still stand afterwards,
                // which fails if the command writes back the whole row it had read.
                EXPECT_EQ(aendringer::Vaerdi(to.A(), k.bevaretSql), k.bevaret)
                    << "the other workstation's store was not kept";
            }
            // Another workstation is named only when one acted.
            if (!andenImellem)
            {
                EXPECT_FALSE(aendringer::Viser(to.Beskeder().Nye(), "arbejdsstation"))
                    << to.Beskeder().Alle();
            }
        }
    }
}

// A command that writes some fields of a row goes on from its own screen's store: the other
// workstation's store of other fields after it is kept, and its store of the same field is
// refused.
TEST(EgneLagringer, AScreenThatWritesSomeFieldsKeepsItsOwnStoreWhenAnotherStoresOtherFields)
{
    // A screen that writes one column, with B's statement for that same column. The statement
    // takes the employee's number as its one parameter.
    struct Felt
    {
        const char* navn;
        std::function<std::function<bool()>(CToStationer&)> skaerm;
        /// What the other workstation stores in the field the screen writes.
        const char* sammeFelt;
    };
    const Felt felter[] = {
        {"the message for several employees", [](CToStationer& to) { return Besked(to, "Hej"); },
         "update Medarbejdere set besked = 'B' where cpr_nr = ?"},
        {"DA-Barsel's scheme", [](CToStationer& to) { return Ordning(to, 1); },
         "update Medarbejdere set dabarsel = 2 where cpr_nr = ?"},
    };
    for (const Felt& f : felter)
    {
        for (const bool sammeFelt : {false, true})
        {
            SCOPED_TRACE(std::string(f.navn) + (sammeFelt ? ", B stores the same field" : ""));
            CToStationer to;
            {
                const platform::db::CAendring forbered("forbered", platform::db::kUdenSkaerm);
                Januar(to);
            }
            const std::function<bool()> skaerm = f.skaerm(to);
            // The screen's own first store. It changes the row after the screen read it, and the
            // second call below has to go on from there.
            ASSERT_TRUE(skaerm());
            {
                const platform::db::CAendring anden("den anden arbejdsstation", platform::db::kUdenSkaerm);
                // Runs in both rounds, so there is a change of another column to keep whether or
                // not B also writes the screen's own.
                aendringer::Koer(to.B(), "update Medarbejdere set navn = 'Anden' where cpr_nr = ?",
                                 {kCpr});
                if (sammeFelt)
                    aendringer::Koer(to.B(), f.sammeFelt, {kCpr});
            }
            to.Beskeder().Nye();
            // The same command is run a second time without reading again. It has to tell its own
            // earlier store and B's name, which do not stand in its way, from B's store in its own
            // column, which does.
            EXPECT_EQ(skaerm(), !sammeFelt) << to.Beskeder().Alle();
            // B's name is expected in both rounds. After a store that went through, it shows that
            // the name read earlier was not written back; after a refusal, that nothing was
            // undone.
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select navn from Medarbejdere where cpr_nr = ? "
                                                 "and nyeste = -1",
                                         {kCpr}),
                      "Anden");
        }
    }
}

} // namespace
