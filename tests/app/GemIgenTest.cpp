// Every screen that stores more than once while it stays open, with two workstations on one
// file: the screen stores a field, the other workstation stores another field of the row the
// screen shows (before the first store, right after its commit, or after it), the screen
// stores its field again. What the other stored is kept, shown by the screen, and nothing is
// refused; one workstation alone storing twice is never refused either.
#include "app/Aendringer.h"
#include "common/SqlTrin.h"
#include "employees/Taellerfixtur.h"
#include "payentry/ArkTestSupport.h"

#include "bookkeeping/COekonomiskTabel.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereExtraData.h"
#include "data/CMedarbejdereTabel.h"
#include "data/MedarbejdereTestSupport.h"
#include "data/VistAnsat.h"
#include "employees/BeskedTilFlere.h"
#include "employees/CForuddefTFLinje.h"
#include "employees/CSkattekortSide.h"
#include "employees/CSkattekortTabel.h"
#include "employees/CTFLinjeListe.h"
#include "employees/CTaellevaerkSide.h"
#include "employees/CTfStockTabel.h"
#include "employees/CTillaegFradragTabel.h"
#include "holiday/CFerieData.h"
#include "holiday/CFerieKontoBeloeb.h"
#include "holiday/CFerieregnskabTabel.h"
#include "holiday/CNedskrivFerie.h"
#include "pay/CLoenVisning.h"
#include "payments/CBankOverfoersel.h"
#include "statistics/CDABarsel.h"
#include "statistics/CStatEdit.h"
#include "statistics/CStatRefresh.h"
#include "statistics/CStatistikListe.h"
#include "statistics/CStatistikSide.h"
#include "statistics/CStatistikTabel.h"
#include "taxreport/CLetRegler.h"

#include "platform/Clock.h"
#include "platform/db/Aendring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using aendringer::CToStationer;

namespace
{

const std::string kSe = "11111111";
const std::string kCpr = "0101801235";

/// When the other workstation stores its field.
enum class Naar
{
    /// After A's screen read, before its first store.
    Foer,
    /// Right after the commit of A's first store, before A takes its new look.
    VedCommit,
    /// After A's first store, before its second.
    Efter,
    /// No other workstation: A's own other screen stores b between A's two stores.
    Alene,
};

/// A screen open on workstation A.
struct Aaben
{
    /// The user gives the field the screen changes its value of the round (1, 2) and stores;
    /// true when it was stored.
    std::function<bool(int runde)> gem;
    /// What the screen shows of the other workstation's field; none for a screen that does
    /// not show it.
    std::function<std::string()> vist;
};

struct Skaerm
{
    const char* navn;
    /// What both workstations find, written through A.
    std::function<void(CToStationer&)> forbered;
    /// A opens the screen: its read and look.
    std::function<Aaben(CToStationer&)> aabn;
    /// The other workstation stores its field of the row the screen shows.
    const char* anden;
    /// The screen's field and the other's, as stored.
    const char* sqlA;
    const char* sqlB;
    /// The screen's field after its second store, the other's as it stored it and as the
    /// screen shows it.
    const char* a;
    const char* b;
    const char* bVist;
    /// A fault the screen shows at these timings, left to a change of the screen itself: they
    /// are left out until it is mended (and this is cleared).
    std::vector<Naar> fejlVed = {};
    const char* fejl = nullptr;
};

CMedarbejderData Medarbejder(CLoenDatabase& db)
{
    CMedarbejderData m;
    EXPECT_TRUE(CMedarbejdereTabel(&db).ReadCurrent(kSe, kCpr, m));
    return m;
}

void KunFirma(CToStationer& to)
{
    aendringer::Firma(to, kSe, "Smeden");
}

void FirmaMedAnsat(CToStationer& to)
{
    aendringer::Firma(to, kSe, "Smeden");
    aendringer::Ansat(to, kSe, kCpr);
}

// The pay view on the employee's period: fixed pay typed.
Aaben LoenVisning(CToStationer& to)
{
    auto visning = std::make_shared<CLoenVisning>(&to.A(), to.Indstillinger());
    const std::vector<std::string> perioder =
        visning->Perioder(kSe, kCpr).value_or(std::vector<std::string>{});
    EXPECT_FALSE(perioder.empty());
    auto m = std::make_shared<CMedarbejderData>();
    auto extra = std::make_shared<CMedarbejdereExtraData>();
    EXPECT_TRUE(visning->LaesPeriode(kSe, kCpr, perioder.front(), *m, *extra));
    return {[visning, m, extra](int runde) {
                const CMedarbejdereExtraData gemt = *extra;
                m->fast_lon = 31000 + runde * 1000;
                return visning->Gem(*m, *extra, gemt, false);
            },
            [m] { return m->stilling; }};
}

void AnsatMedLinje(CToStationer& to)
{
    FirmaMedAnsat(to);
    const CMedarbejderData m = Medarbejder(to.A());
    CTillaegFradragData linje;
    linje.kode = 1;
    linje.cpr_nr = kCpr;
    linje.se_nr = kSe;
    linje.startdato = m.startdato;
    linje.slutdato = m.slutdato;
    linje.text = "Bonus";
    linje.total = 100;
    linje.bKunTotal = true;
    ASSERT_GT(CTillaegFradragTabel(&to.A()).InsertRow(linje), 0);
}

// The line page: the line's text typed.
Aaben LinjeSide(CToStationer& to)
{
    auto liste = std::make_shared<CTFLinjeListe>(&to.A(), Medarbejder(to.A()));
    return {[liste](int runde) {
                CTillaegFradragData linje = liste->GetAt(0);
                linje.text = "Bonus " + std::to_string(runde);
                liste->SetAt(0, linje);
                return liste->Save();
            },
            [liste] { return std::to_string(liste->GetAt(0).bFerie); }};
}

// "Besked til flere" in the employee list, for the one employee.
Aaben BeskedTilFlere(CToStationer& to)
{
    auto viste = std::make_shared<std::vector<VistAnsat>>(
        CLoenVisning(&to.A(), to.Indstillinger()).LaesFlere(kSe, {kCpr}).viste);
    return {[&to, viste](int runde) {
                return besked::ApplyToEmployees(&to.A(), *viste, kSe,
                                                "Husk " + std::to_string(runde), true)
                    .empty();
            },
            nullptr};
}

// The counters page: the adjustment typed.
Aaben TaellerSide(CToStationer& to)
{
    auto side = std::make_shared<CTaellevaerkSide>(&to.A());
    side->FillList(kSe);
    side->Load(Medarbejder(to.A()), true);
    EXPECT_EQ(side->GetCount(), 1);
    return {[side](int runde) {
                side->SetAdjustment(0, 4 + runde);
                return side->Save();
            },
            [side] { return side->GetRows().at(0).kommentar; }};
}

void AnsatMedKort(CToStationer& to)
{
    FirmaMedAnsat(to);
    CSkattekortData kort;
    kort.cpr_nr = kCpr;
    kort.se_nr = kSe;
    kort.dato = platform::CDateTime(2026, 1, 1);
    kort.type = 2;
    kort.traekpct = 38;
    kort.md = 4000;
    ASSERT_TRUE(CSkattekortTabel(&to.A()).WriteCard(kort, true));
}

// The tax-card page on the valid card: the monthly deduction typed over the fields as shown.
// The company with one predefined line.
void FirmaMedForuddef(CToStationer& to)
{
    aendringer::Firma(to, kSe, "Smeden");
    CTfStockData linje;
    linje.se_nr = kSe;
    linje.key = "B";
    linje.text = "Bonus";
    linje.kode = 1;
    ASSERT_GT(CTfStockTabel(&to.A()).Insert(linje), 0);
}

// The predefined-line dialog's line: its text typed.
Aaben ForuddefLinje(CToStationer& to)
{
    struct Dialog
    {
        explicit Dialog(CLoenDatabase* db) : tabel(db), linje(tabel) {}
        CTfStockTabel tabel;
        CForuddefTFLinje linje;
    };
    auto dialog = std::make_shared<Dialog>(&to.A());
    const int id = std::stoi(aendringer::Vaerdi(to.A(), "select id from TF_Stock"));
    EXPECT_TRUE(dialog->linje.Laes(id));
    return {[dialog](int runde) {
                CTfStockData rettet = dialog->linje.Vist();
                rettet.text = "Bonus " + std::to_string(runde);
                return dialog->linje.Gem(rettet) == Raekkeudfald::Gjort;
            },
            [dialog] { return dialog->linje.Vist().key; }};
}

Aaben SkattekortSide(CToStationer& to)
{
    auto side = std::make_shared<CSkattekortSide>(&to.A());
    side->Load(Medarbejder(to.A()));
    EXPECT_TRUE(side->IsStoredSelected());
    return {[side](int runde) {
                SkattekortVaerdiFelter felter = side->Felter(side->GetSelection());
                felter.md = std::to_string(4000 + runde * 100);
                return side->CommitCard(felter);
            },
            [side] { return side->Felter(side->GetSelection()).uge; }};
}

void Indberetning(CToStationer& to)
{
    KunFirma(to);
    CLetRegler regler(&to.A(), &to.Indstillinger(), false, kSe, [] {});
    regler.Init();
    ASSERT_TRUE(regler.NyRapport());
    ASSERT_EQ(regler.GemRapport(), lagring::Udfald::Gemt);
}

// The income report: the extra file name typed.
Aaben LetRegler(CToStationer& to)
{
    auto regler = std::make_shared<CLetRegler>(&to.A(), &to.Indstillinger(), false, kSe, [] {});
    regler->Init();
    return {[regler](int runde) {
                regler->felter.gemOgsaa = true;
                regler->felter.ekstraFilnavn = "kopi" + std::to_string(runde) + ".txt";
                return regler->GemRapport() == lagring::Udfald::Gemt;
            },
            [regler] { return std::to_string(regler->felter.brugdato); }};
}

void Statistik(CToStationer& to)
{
    KunFirma(to);
    CStatinfoData run;
    run.se_nr = kSe;
    run.type = 1;
    run.aar = 2024;
    run.kvt = 2;
    ASSERT_GT(CStatinfoTabel(&to.A()).Save(run, true), 0);
}

// The statistics list dialog on its run: the remark typed.
Aaben StatistikListe(CToStationer& to)
{
    auto liste = std::make_shared<CStatistikListe>(&to.A(), kSe);
    auto run = std::make_shared<CStatinfoData>();
    liste->LoadRuns();
    EXPECT_TRUE(liste->LoadRun(0, *run));
    return {[liste, run](int runde) {
                run->bemaerk = "Til DA " + std::to_string(runde);
                return liste->StoreRun(0, *run);
            },
            [run] { return std::to_string(run->modtager); }};
}

void Forbindelse(CToStationer& to)
{
    COekonomiskData data;
    data.aftalenr = 1234;
    data.brugerid = "bruger";
    data.kladdenr = 1;
    data.kladdenavn = "Løn";
    ASSERT_TRUE(COekonomiskTabel(&to.A()).Save(data));
}

// The e-conomic dialog: another journal chosen.
Aaben Economic(CToStationer& to)
{
    auto laest = std::make_shared<fletning::Laest<COekonomiskData>>();
    EXPECT_TRUE(COekonomiskTabel(&to.A()).Load(*laest));
    auto data = std::make_shared<COekonomiskData>(laest->raekke);
    return {[&to, laest, data](int runde) {
                data->kladdenr = 1 + runde;
                data->kladdenavn = "Kladde " + std::to_string(runde);
                return COekonomiskTabel(&to.A()).GemForbindelse(*laest, *data)
                       == fletning::Udfald::Gemt;
            },
            [data] { return std::to_string(data->aftalenr); }};
}

// The pay-entry sheet on the employee's row: fixed pay typed.
Aaben Ark(CToStationer& to)
{
    auto ark = testsupport::ArkIJanuar(&to.A(), to.Indstillinger(), kSe);
    return {[ark](int runde) {
                testsupport::Tast(*ark, 0, 18, runde == 1 ? "32.000" : "33.000");
                return ark->CommitRow();
            },
            [ark] { return ark->Stored().stilling; }};
}

// The bank tab: its choices as the tab shows them from the company row it read, the letter's
// signature typed.
Aaben Bank(CToStationer& to)
{
    auto vistFirma = std::make_shared<VistFirma>();
    auto firma = std::make_shared<CFirmaData>();
    EXPECT_TRUE(CVirksomhedsdataTabel(&to.A()).ReadBySeNr(kSe, firma.get(), vistFirma.get()));
    return {[&to, vistFirma, firma](int runde) {
                const BankValg vist = BankValgAf(*firma);
                BankValg valg = vist;
                valg.underskrift = "Underskrift " + std::to_string(runde);
                const CFirmaData laest = *firma;
                return GemBankValg(&to.A(), *vistFirma, laest, vist, valg, *firma)
                       == BankGemning::Gemt;
            },
            [firma] { return std::to_string(firma->bankpens); }};
}

/// The holiday ledger's write-down dialog: the days written down are the round's.
class CFerieDialoger : public IFerieDataDialoger
{
public:
    bool AskNytAar(int&) override { return false; }
    bool EditOpgoerelse(CFerieopgoerelse&, const std::string&) override { return false; }
    bool EditNedskrivning(CNedskrivFerie& n) override
    {
        n.dageTil = std::to_string(runde);
        n.Udregn();
        return true;
    }
    int runde = 0;

private:
    bool DoClosePayView() override { return true; }
};

constexpr int kGammeltAar = 2018;

void FerieRegnskab(CToStationer& to)
{
    FirmaMedAnsat(to);
    for (const auto& [godtg, dage] : {std::pair{6000.0, 25.0}, std::pair{4800.0, 20.0}})
    {
        CFerieregnskabData r;
        r.cpr_nr = kCpr;
        r.se_nr = kSe;
        r.aar = kGammeltAar;
        r.godtg = godtg;
        r.dage = dage;
        r.tid = platform::CDateTime(2025, 5, 1);
        ASSERT_EQ(CFerieregnskabTabel(&to.A()).WriteRow(r, true), 1);
    }
}

// The holiday ledger on an old-act year: its balance written down ("Rediger nedskrivning").
Aaben Ferie(CToStationer& to)
{
    struct Ledger
    {
        explicit Ledger(CLoenDatabase* db) : data(db, dialoger) {}
        CFerieDialoger dialoger;
        CFerieData data;
    };
    auto skaerm = std::make_shared<Ledger>(&to.A());
    EXPECT_TRUE(skaerm->data.Load(kSe));
    const std::vector<int>& aarene = skaerm->data.AarListe();
    const auto aar = std::find(aarene.begin(), aarene.end(), kGammeltAar);
    EXPECT_NE(aar, aarene.end());
    skaerm->data.SelectAar(static_cast<int>(aar - aarene.begin()));
    return {[skaerm](int runde) {
                skaerm->dialoger.runde = runde;
                const std::string foer = skaerm->data.Raekker().back().dage;
                skaerm->data.OnRedigerNedskrivning();
                return skaerm->data.Raekker().back().dage != foer;
            },
            [skaerm] { return skaerm->data.Raekker().back().memo; }};
}

// DA-Barsel's list of the quarter: the employee's scheme chosen.
Aaben DABarsel(CToStationer& to)
{
    auto liste = std::make_shared<CDABarsel>(&to.A(), to.Indstillinger());
    liste->LoadCompanies(kSe);
    EXPECT_EQ(liste->Rows().size(), 1U);
    return {[liste](int runde) { return liste->SetOrdning({0}, runde); }, nullptr};
}

// The run with the spell of an employee paid in August.
void StatistikMedPeriode(CToStationer& to)
{
    Statistik(to);
    CMedarbejderData m = testsupport::MakeMedarbejder(kSe, kCpr, true,
                                                      platform::CDateTime(2024, 8, 31));
    m.ansatdato = platform::CDateTime(2019, 1, 1);
    m.brugdisp = false;
    m.fast_lon = 30000.0;
    ASSERT_TRUE(CMedarbejdereTabel(&to.A()).Save(m, true));
    const std::vector<CStatinfoData> runs = CStatinfoTabel(&to.A()).ReadAll("select * from %s", {});
    ASSERT_EQ(runs.size(), 1U);
    ASSERT_TRUE(RefreshRun(&to.A(), runs.front()));
}

std::shared_ptr<CStatEdit> StatRedigering(CToStationer& to)
{
    const std::vector<CStatinfoData> runs = CStatinfoTabel(&to.A()).ReadAll("select * from %s", {});
    auto edit = std::make_shared<CStatEdit>(&to.A(), kSe, runs.at(0).id);
    EXPECT_EQ(edit->Open(), CStatEdit::Aabning::Aabnet);
    edit->LoadEmployee(0);
    edit->LoadSpell(0);
    return edit;
}

// The statistics edit form on the employee's spell: the salary form chosen.
Aaben StatPeriode(CToStationer& to)
{
    auto edit = StatRedigering(to);
    return {[edit](int runde) {
                edit->Spell().aflform = runde;
                return edit->SaveSpell();
            },
            [edit] { return std::to_string(edit->Spell().ansatpaatid); }};
}

// The spell with a correction of its first field stored, so that its row is there for the
// other workstation to store the fetched value in.
void StatistikMedRettelse(CToStationer& to)
{
    StatistikMedPeriode(to);
    auto edit = StatRedigering(to);
    ASSERT_TRUE(edit->SaveFieldValue(0, edit->Shown().vaerdier.at(0).udtr, 50.0));
}

// The statistics edit form on the spell's first field: its correction typed, the fetched
// value as the form shows it.
Aaben StatFelt(CToStationer& to)
{
    auto edit = StatRedigering(to);
    return {[edit](int runde) {
                return edit->SaveFieldValue(0, edit->Shown().vaerdier.at(0).udtr, 100.0 * runde);
            },
            [edit] { return std::to_string(edit->Shown().vaerdier.at(0).udtr); }};
}

void AnsatMedStatistik(CToStationer& to)
{
    FirmaMedAnsat(to);
    CStatistikData raekke;
    raekke.se_nr = kSe;
    raekke.cpr_nr = kCpr;
    raekke.dato = platform::CDateTime(2026, 1, 1);
    raekke.vilkaar = 1;
    raekke.disco08 = "512010";
    raekke.jobstatus = 9;
    ASSERT_NE(CStatistikTabel(&to.A()).Save(raekke, true), -1);
}

// The statistics page of the employee's data sheet: the weekly hours typed into the fields
// as the page shows them.
Aaben StatistikSide(CToStationer& to)
{
    struct Side
    {
        explicit Side(CLoenDatabase& db) : side(&db)
        {
            EXPECT_TRUE(CMedarbejdereTabel(&db).ReadCurrent(kSe, kCpr, periode));
            side.Load(periode, true, side.CountPeriods(periode), felter);
        }
        CStatistikSide side;
        CMedarbejderData periode;
        CStatistikSideFelter felter;
    };
    auto side = std::make_shared<Side>(to.A());
    return {[side](int runde) {
                side->felter.normaluge = std::to_string(40 + runde);
                return side->side.Save(side->periode, side->felter);
            },
            [side] {
                return side->felter.jobstatus < 0
                           ? std::string("ingen")
                           : std::to_string(CStatistikSide::kJobstatus[side->felter.jobstatus]);
            }};
}

// The holiday account amounts form: the payment line typed into the texts as the form shows
// them.
Aaben FerieKonto(CToStationer& to)
{
    auto beloeb = std::make_shared<CFerieKontoBeloeb>(&to.A(), kSe);
    auto felter = std::make_shared<CFerieKontoTekster>();
    EXPECT_TRUE(beloeb->LaesTekster(*felter));
    return {[beloeb, felter](int runde) {
                felter->betalingslinje = "Reg. 1234 konto " + std::to_string(runde);
                return beloeb->SaveCompanyText(*felter) == Raekkeudfald::Gjort;
            },
            [felter] { return felter->mailInfo; }};
}

// The screens, each with the field its user changes (a) and one of the same row the other
// workstation stores (b). Not here:
// - screens that store as they close ("OK", "Luk vinduet", "Gem og afslut") and so store
//   again only after a refusal, from the row as stored: the company dialog, the departments
//   and staff groups, the mail settings, the ATP and DA-Barsel rates, the holiday card, the
//   counter's definition, the PDF settings; the year totals, which read and show the next
//   year after each store; the pension export, which reads the company anew at each export;
// - screens whose rules and look live in the window, which this test cannot drive without a
//   display: the printout fields (the field list of "Egne udskrifter") and the pay dialog's
//   holiday supplement.
const Skaerm kSkaerme[] = {
    {"Løn (lønvisningen)", FirmaMedAnsat, LoenVisning,
     "update Medarbejdere set stilling = 'Smed'",
     "select fast_lon from Medarbejdere", "select stilling from Medarbejdere",
     "33000", "Smed", "Smed"},
    {"Tillæg og fradrag (linjesiden)", AnsatMedLinje, LinjeSide,
     "update Tillaeg_fradrag set bFerie = -1",
     "select text from Tillaeg_fradrag", "select bFerie from Tillaeg_fradrag",
     "Bonus 2", "-1", "1"},
    {"Besked til flere", FirmaMedAnsat, BeskedTilFlere,
     "update Medarbejdere set stilling = 'Smed'",
     "select besked from Medarbejdere", "select stilling from Medarbejdere",
     "Husk 1\r\nHusk 2", "Smed", nullptr},
    {"Tællerværk (siden)",
     [](CToStationer& to) { taellerfixtur::AnsatMedTaeller(to, kSe, kCpr); }, TaellerSide,
     "update Tael set kommentar = 'Fra B'",
     "select opned from Tael", "select kommentar from Tael",
     "6", "Fra B", "Fra B"},
    {"Foruddefinerede tillæg og fradrag", FirmaMedForuddef, ForuddefLinje,
     "update TF_Stock set key = 'K'",
     "select text from TF_Stock", "select key from TF_Stock",
     "Bonus 2", "K", "K"},
    {"Skattekort (siden)", AnsatMedKort, SkattekortSide,
     "update Skattekort set uge = 900",
     "select md from Skattekort", "select uge from Skattekort",
     "4200", "900", "900"},
    {"Indberetning", Indberetning, LetRegler,
     "update Letloendata set brugdato = 2",
     "select filnavn from Letloendata", "select brugdato from Letloendata",
     "kopi2.txt", "2", "2"},
    {"Statistik (listen over kørsler)", Statistik, StatistikListe,
     "update Statinfo set modtager = 2",
     "select bemaerk from Statinfo", "select modtager from Statinfo",
     "Til DA 2", "2", "2"},
    {"e-conomic", Forbindelse, Economic,
     "update oekonomisk set aftalenr = 5678",
     "select kladdenavn from oekonomisk", "select aftalenr from oekonomisk",
     "Kladde 2", "5678", "5678"},
    {"Lønindtastning (arket)", FirmaMedAnsat, Ark,
     "update Medarbejdere set stilling = 'Smed'",
     "select fast_lon from Medarbejdere", "select stilling from Medarbejdere",
     "33000", "Smed", "Smed"},
    {"Bankoverførsel (bankfanen)", KunFirma, Bank,
     "update Virksomhedsdata set bankpens = -1",
     "select underskrift from Virksomhedsdata", "select bankpens from Virksomhedsdata",
     "Underskrift 2", "-1", "1"},
    {"Ferieregnskab (gammel ferielov)", FerieRegnskab, Ferie,
     "update Ferieregnskab set memo = 'Fra B' where godtg <> 6000",
     "select dage from Ferieregnskab where godtg <> 6000",
     "select memo from Ferieregnskab where godtg <> 6000",
     "23", "Fra B", "Fra B"},
    {"Statistik (siden i medarbejderdata)", AnsatMedStatistik, StatistikSide,
     "update Statistik set jobstatus = 3",
     "select normaluge from Statistik", "select jobstatus from Statistik",
     "42", "3", "3"},
    {"Feriekonto (beløb og tekster)", KunFirma, FerieKonto,
     "update Virksomhedsdata set mailadr = 'b@smeden.dk'",
     "select feriebetalingslinje from Virksomhedsdata", "select mailadr from Virksomhedsdata",
     "Reg. 1234 konto 2", "b@smeden.dk", "b@smeden.dk"},
    {"DA-Barsel", FirmaMedAnsat, DABarsel,
     "update Medarbejdere set stilling = 'Smed'",
     "select dabarsel from Medarbejdere", "select stilling from Medarbejdere",
     "2", "Smed", nullptr},
    {"Statistik (redigering, periode)", StatistikMedPeriode, StatPeriode,
     "update Statcpr set ansatpaatid = -1",
     "select aflform from Statcpr", "select ansatpaatid from Statcpr",
     "2", "-1", "1"},
    {"Statistik (redigering, felt)", StatistikMedRettelse, StatFelt,
     "update Statrec set udtr = 55",
     "select korr from Statrec", "select udtr from Statrec",
     "200", "55", "55.000000"},
};

const char* Navn(Naar naar)
{
    switch (naar)
    {
    case Naar::Foer: return "the other stores before the first store";
    case Naar::VedCommit: return "the other stores right after the first store's commit";
    case Naar::Efter: return "the other stores between the two stores";
    case Naar::Alene: return "one workstation alone stores b from another screen";
    }
    return "";
}

// The first store with the other workstation's store run on a thread of its own (another
// program, outside this workstation's change) right after the commit of its first write.
bool GemMedAndenVedCommit(CToStationer& to, const Aaben& aaben, const char* anden)
{
    const auto skriver = [](const std::string& sql) {
        const std::size_t start = sql.find_first_not_of(" \t\r\n");
        return start != std::string::npos
               && (sql.compare(start, 6, "INSERT") == 0 || sql.compare(start, 6, "UPDATE") == 0
                   || sql.compare(start, 6, "DELETE") == 0);
    };
    const testsupport::CSqlTrin trin(to.A().GetDatabase().Handle(), skriver, false, [&to, anden] {
        to.A().GetDatabase().AfterCommit([&to, anden] {
            std::thread([&to, anden] { aendringer::Koer(to.B(), anden); }).join();
        });
    });
    const bool gemt = aaben.gem(1);
    EXPECT_TRUE(trin.Koert()) << "the store wrote nothing";
    return gemt;
}

TEST(GemIgen, EveryScreenKeepsWhatAnotherStoredBetweenItsStores)
{
    for (const Skaerm& s : kSkaerme)
    {
        for (const Naar naar : {Naar::Foer, Naar::VedCommit, Naar::Efter, Naar::Alene})
        {
            if (std::find(s.fejlVed.begin(), s.fejlVed.end(), naar) != s.fejlVed.end())
            {
                std::cerr << "Left out: " << s.navn << ", " << Navn(naar) << ": " << s.fejl
                          << "\n";
                continue;
            }
            SCOPED_TRACE(std::string(s.navn) + ": " + Navn(naar));
            CToStationer to;
            {
                const platform::db::CAendring forbered("forbered", platform::db::kUdenSkaerm);
                s.forbered(to);
            }
            if (naar == Naar::Alene)
                to.BErA();
            const Aaben aaben = s.aabn(to);
            if (naar == Naar::Foer)
                aendringer::Koer(to.B(), s.anden);
            if (naar == Naar::VedCommit)
                EXPECT_TRUE(GemMedAndenVedCommit(to, aaben, s.anden)) << to.Beskeder().Alle();
            else
                EXPECT_TRUE(aaben.gem(1)) << to.Beskeder().Alle();
            if (naar == Naar::Efter || naar == Naar::Alene)
                aendringer::Koer(to.B(), s.anden);
            EXPECT_TRUE(aaben.gem(2)) << to.Beskeder().Alle();
            EXPECT_TRUE(to.Beskeder().Vist().empty()) << to.Beskeder().Alle();
            EXPECT_EQ(aendringer::Vaerdi(to.A(), s.sqlA), s.a);
            EXPECT_EQ(aendringer::Vaerdi(to.A(), s.sqlB), s.b);
            if (aaben.vist)
            {
                EXPECT_EQ(aaben.vist(), s.bVist);
            }
            platform::clock::Reset();
        }
    }
}

} // namespace
