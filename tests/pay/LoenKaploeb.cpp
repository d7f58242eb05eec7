// The pay view's commands' races: each acts on the period the view showed, read again under
// the write lock (tests/app/Aendringer.h runs them).
#include "app/Aendringer.h"
#include "data/Blik.h"
#include "pay/ToStationerPerioder.h"

#include "data/CMedarbejdereTabel.h"
#include "employees/CTillaegFradragData.h"
#include "employees/CTillaegFradragTabel.h"
#include "employees/SkattekortTestSupport.h"
#include "holiday/CFerieregnskabTabel.h"
#include "pay/AfslutPeriode.h"
#include "pay/CFratraedelsesferie.h"
#include "pay/PeriodeDialoger.h"
#include "pay/CLoenperiode.h"
#include "pay/CLoenVisning.h"
#include "pay/CNyLoenperiode.h"
#include "pay/CPeriodeDatoer.h"
#include "pay/CPeriodeFjern.h"
#include "pay/CPeriodeKontrol.h"
#include "payentry/ArkFelter.h"
#include "payentry/ArkTestSupport.h"
#include "payentry/CArkModel.h"

#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

using aendringer::CToStationer;
using platform::CDateTime;

namespace
{

using namespace toperioder;

// The pay view of a workstation with a period read, as the user sees it.
struct Visning
{
    std::unique_ptr<CLoenVisning> visning;
    CMedarbejderData record;
    CMedarbejdereExtraData extra;
    CMedarbejdereExtraData gemtExtra;
};
std::shared_ptr<Visning> Vis(CToStationer& to, CLoenDatabase& db)
{
    auto v = std::make_shared<Visning>();
    v->visning = std::make_unique<CLoenVisning>(&db, to.Indstillinger());
    const std::vector<std::string> perioder =
        v->visning->Perioder(kSe, kCpr).value_or(std::vector<std::string>{});
    EXPECT_FALSE(perioder.empty());
    EXPECT_TRUE(!perioder.empty()
                && v->visning->LaesPeriode(kSe, kCpr, perioder.front(), v->record, v->extra));
    v->gemtExtra = v->extra;
    return v;
}

std::string Vaerdi(CToStationer& to, const std::string& sql)
{
    return aendringer::Vaerdi(to.A(), sql, {kCpr});
}

// A date as the tables store it.
std::string Dato(const CDateTime& dato)
{
    return std::to_string(static_cast<long>(dato.GetOleDate()));
}

// The employee's pay rows: current or not, and end date, newest first.
std::string Perioder(CToStationer& to)
{
    return Vaerdi(to, "select group_concat(nyeste || ':' || slutdato, ' ') from (select nyeste, "
                      "slutdato from Medarbejdere where cpr_nr = ? order by slutdato desc)");
}

// February current, January closed.
std::string FebruarEfterJanuar()
{
    return "-1:" + Dato(kFeb.slut) + " 0:" + Dato(kJan.slut);
}

// The holiday allowance of a leaving employee for the accrual year 2025, 25 days earned.
constexpr int kFerieAar = 2025;
std::string SystemNedskrivninger(CToStationer& to)
{
    return aendringer::Vaerdi(to.A(),
                              "select count(*) from Ferienedskriv where cpr_nr = ? and memo = ?",
                              {kCpr, std::string(CFratraedelsesferie::kMemo)});
}

// The data sheet's current period, as read before the user gives the year and the pay.
CMedarbejderData Aktuel(CLoenDatabase& db)
{
    CMedarbejderData periode;
    EXPECT_TRUE(CMedarbejdereTabel(&db).ReadCurrent(kSe, kCpr, periode));
    return periode;
}
bool Fratraedelse(CToStationer& to, CLoenDatabase& db, const CMedarbejderData& periode)
{
    return CFratraedelsesferie(&db, to.Indstillinger())
               .Run(periode, "33088566", kFerieAar, 100000.0, 12.5)
               .udfald
           == CFratraedelsesferie::Udfald::Linjer;
}

// The other workstation removes January, starts it again with the same dates and stores
// Fast løn 31.000: another row where the shown one was.
void JanuarIgen(CToStationer& to)
{
    EXPECT_EQ(CPeriodeFjern(&to.B()).EmptyOnlyPeriod(kSe, kCpr, Viste(to, to.B())),
              CPeriodeFjern::Udfald::Fjernet);
    EXPECT_TRUE(CNyLoenperiode(&to.B(), to.Indstillinger())
                    .Start(kSe, {kCpr}, Viste(to, to.B()).aktuel, kJan));
    std::shared_ptr<Visning> b = Vis(to, to.B());
    b->record.fast_lon = 31000;
    EXPECT_TRUE(b->visning->Gem(b->record, b->extra, b->gemtExtra, false));
    EXPECT_EQ(Perioder(to), "-1:" + Dato(kJan.slut));
}

// The other workstation adds a line "Bonus" of 10.000 to the period.
void Bonus(CToStationer& to, const Loenperiode& periode)
{
    CTillaegFradragData linje;
    linje.cpr_nr = kCpr;
    linje.se_nr = kSe;
    linje.kode = 1;
    linje.text = "Bonus";
    linje.antal = 1;
    linje.sats = 10000;
    linje.total = 10000;
    linje.startdato = periode.start;
    linje.slutdato = periode.slut;
    EXPECT_TRUE(CTillaegFradragTabel(&to.B()).WriteRow(linje, true));
}

std::string Bonuslinjer(CToStationer& to)
{
    return Vaerdi(to, "select count(*) from Tillaeg_fradrag where cpr_nr = ? and text = 'Bonus'");
}

// Told that the period's lines changed elsewhere, and B's line kept, the periods as they were.
void LinjenBlev(CToStationer& to, bool gjort, const std::string& perioder)
{
    EXPECT_FALSE(gjort);
    EXPECT_EQ(to.Beskeder().Vist().size(), 1u) << to.Beskeder().Alle();
    EXPECT_TRUE(aendringer::Viser(to.Beskeder().Vist(), "er ændret fra en anden arbejdsstation, siden de blev vist her (tillæg og fradrag)"))
        << to.Beskeder().Alle();
    EXPECT_EQ(Bonuslinjer(to), "1");
    EXPECT_EQ(Perioder(to), perioder);
}

// The new-period dialog starts the period on the rows it read when it opened, or not at
// all: what the other workstation did meanwhile to them is kept and the user told.
TEST(NyLoenperiodeDialog, StartsOnlyOnTheRowsItReadWhenItOpened)
{
    struct Tilfaelde
    {
        const char* hvad;
        std::function<void(CToStationer&)> imens;
        std::function<void(CToStationer&)> tjek;
    };
    const Tilfaelde tilfaelde[] = {
        {"adds a line to January", [](CToStationer& to) { Bonus(to, kJan); },
         [](CToStationer& to) { EXPECT_EQ(Bonuslinjer(to), "1"); }},
        {"removes January and starts it again with other pay", JanuarIgen,
         [](CToStationer& to) {
             EXPECT_EQ(Vaerdi(to, "select fast_lon from Medarbejdere where cpr_nr = ?"),
                       "31000");
         }},
    };
    for (const Tilfaelde& t : tilfaelde)
    {
        SCOPED_TRACE(t.hvad);
        CToStationer to;
        Januar(to);
        CLoenperiode regler(&to.A(), to.Indstillinger(), kJan, kSe, {kCpr}, true);
        ASSERT_TRUE(regler.Setup());
        t.imens(to);
        to.Beskeder().Nye();
        EXPECT_TRUE(regler.Ok(kFeb));
        EXPECT_EQ(Perioder(to), "-1:" + Dato(kJan.slut));
        EXPECT_TRUE(aendringer::Viser(to.Beskeder().Nye(), "perioden allerede var ændret"))
            << to.Beskeder().Alle();
        t.tjek(to);
    }
}

// The message for several employees stored from the employee list of workstation db.
void Besked(CToStationer& to, CLoenDatabase& db, const std::string& tekst)
{
    EXPECT_TRUE(aendringer::Besked(to, db, kSe, kCpr, tekst)());
}

// The pay view's store lays the user's edit over what was stored since the view read the
// row: a field the user left keeps what the other store wrote; a field both changed keeps
// the user's value when the other store was this workstation's own, and is refused, named,
// when another workstation made it; so is a store whose calculation would write over what
// the other workstation stored.
TEST(LoenVisningGem, LaysTheUsersEditOverWhatWasStoredSinceTheRead)
{
    struct Tilfaelde
    {
        const char* hvad;
        std::function<void(CToStationer&)> imens;
        bool gemt;
        const char* fastLoen;
        const char* besked;
        const char* besked2 = nullptr;
    };
    const Tilfaelde tilfaelde[] = {
        {"this workstation's message for several employees", [](CToStationer& to) {
             Besked(to, to.A(), "Først");
         }, true, "31000", "Først"},
        {"this workstation's other screen stores other pay",
         [](CToStationer& to) {
             std::shared_ptr<Visning> a = Vis(to, to.A());
             a->record.fast_lon = 30500;
             EXPECT_TRUE(a->visning->Gem(a->record, a->extra, a->gemtExtra, false));
         },
         true, "31000", ""},
        {"the other workstation's message", [](CToStationer& to) { Besked(to, to.B(), "B"); },
         true, "31000", "B"},
        // Only the other workstation's fields are its own: Fast løn, changed here alone,
        // takes the user's value.
        {"this workstation's other screen stores other pay, then the other workstation a "
         "message",
         [](CToStationer& to) {
             std::shared_ptr<Visning> a = Vis(to, to.A());
             a->record.fast_lon = 30500;
             EXPECT_TRUE(a->visning->Gem(a->record, a->extra, a->gemtExtra, false));
             Besked(to, to.B(), "B");
         },
         true, "31000", "B"},
        {"the other workstation's other pay",
         [](CToStationer& to) {
             std::shared_ptr<Visning> b = Vis(to, to.B());
             b->record.fast_lon = 32000;
             EXPECT_TRUE(b->visning->Gem(b->record, b->extra, b->gemtExtra, false));
         },
         false, "32000", "", "Fast løn: du har skrevet 31.000"},
        // An amount the calculation writes is no one's: computed again from the merged row.
        {"the other workstation's A-tax, written as it stands",
         [](CToStationer& to) {
             aendringer::Koer(to.B(), "update Medarbejdere set a_skat = 1 where cpr_nr = ?",
                              {kCpr});
         },
         true, "31000", ""},
    };
    for (const Tilfaelde& t : tilfaelde)
    {
        SCOPED_TRACE(t.hvad);
        CToStationer to;
        Januar(to);
        aendringer::Koer(to.A(), "update Medarbejdere set fast_lon = 30000, besked = '' "
                                 "where cpr_nr = ?",
                         {kCpr});
        std::shared_ptr<Visning> a = Vis(to, to.A());
        t.imens(to);
        to.Beskeder().Nye();
        a->record.fast_lon = 31000;
        EXPECT_EQ(a->visning->Gem(a->record, a->extra, a->gemtExtra, false), t.gemt)
            << to.Beskeder().Alle();
        // Every store in between left something the view shows again.
        EXPECT_EQ(a->visning->Flettet(), t.gemt);
        EXPECT_EQ(Vaerdi(to, "select fast_lon from Medarbejdere where cpr_nr = ?"), t.fastLoen);
        EXPECT_EQ(Vaerdi(to, "select besked from Medarbejdere where cpr_nr = ?"), t.besked);
        if (t.gemt)
        {
            EXPECT_TRUE(to.Beskeder().Nye().empty()) << to.Beskeder().Alle();
            EXPECT_EQ(a->record.besked, t.besked);
            // The row as stored is what the next store starts from.
            a->record.fast_lon = 31500;
            EXPECT_TRUE(a->visning->Gem(a->record, a->extra, a->gemtExtra, false))
                << to.Beskeder().Alle();
            EXPECT_EQ(Vaerdi(to, "select besked from Medarbejdere where cpr_nr = ?"), t.besked);
        }
        else
        {
            EXPECT_TRUE(aendringer::Viser(to.Beskeder().Nye(), t.besked2))
                << to.Beskeder().Alle();
            EXPECT_EQ(a->record.fast_lon, 31000) << "the edit is given back as it was";
        }
    }
}

// The period's extra row is laid over what was stored in it since the read, as the row is.
// Another workstation's pay in one field, this one's in another: both are kept, and every
// amount is that of a fresh calculation of the two together.
TEST(LoenVisningGem, AnotherWorkstationsPayIsKeptAndTheAmountsFollowBoth)
{
    for (const bool bIndkomst : {false, true})
    {
        SCOPED_TRACE(bIndkomst ? "B-indkomst" : "Akkordløn");
        CToStationer to;
        Januar(to);
        aendringer::Koer(to.A(), "update Medarbejdere set fast_lon = 30000 where cpr_nr = ?",
                         {kCpr});
        std::shared_ptr<Visning> a = Vis(to, to.A());
        std::shared_ptr<Visning> b = Vis(to, to.B());
        b->record.fast_lon = 31000;
        ASSERT_TRUE(b->visning->Gem(b->record, b->extra, b->gemtExtra, false));
        to.Beskeder().Nye();
        (bIndkomst ? a->record.b_indkomst : a->record.akkord_lon) = 2500;
        EXPECT_TRUE(a->visning->Gem(a->record, a->extra, a->gemtExtra, false))
            << to.Beskeder().Alle();
        EXPECT_TRUE(to.Beskeder().Nye().empty()) << to.Beskeder().Alle();
        EXPECT_EQ(Vaerdi(to, "select fast_lon from Medarbejdere where cpr_nr = ? and nyeste = -1"),
                  "31000");
        EXPECT_EQ(Vaerdi(to, std::string("select ") + (bIndkomst ? "b_indkomst" : "akkord_lon")
                                 + " from Medarbejdere where cpr_nr = ? and nyeste = -1"),
                  "2500");
        CMedarbejderData gemt;
        ASSERT_TRUE(CMedarbejdereTabel(&to.A()).ReadCurrent(kSe, kCpr, gemt));
        CMedarbejderData frisk = gemt;
        ASSERT_TRUE(a->visning->Beregn(frisk));
        EXPECT_DOUBLE_EQ(gemt.udbetaling, frisk.udbetaling);
        EXPECT_DOUBLE_EQ(gemt.a_skat, frisk.a_skat);
        EXPECT_DOUBLE_EQ(a->record.fast_lon, 31000) << "the view shows the other's pay";
    }
}

// A's screen on the employee, read before the other workstation stores: the pay view or the
// pay-entry sheet, through the functions their windows call.
struct Skaerm
{
    /// Types the amount into the member's field.
    std::function<void(double CMedarbejderData::*, double)> tast;
    /// The window's store: true when stored.
    std::function<bool()> gem;
    /// The edit as the screen holds it, and the row it judges the edit against.
    std::function<CMedarbejderData()> redigeret;
    std::function<CMedarbejderData()> laest;
    /// The text a field of the sheet's columns shows.
    std::function<std::string(int kode)> felt;
};

Skaerm Loenvisning(CToStationer& to)
{
    std::shared_ptr<Visning> a = Vis(to, to.A());
    return {[a](double CMedarbejderData::*m, double v) { a->record.*m = v; },
            [a] {
                const bool gemt = a->visning->Gem(a->record, a->extra, a->gemtExtra, false);
                // As the view's store takes the extra row it now judges the edit against.
                if (!gemt && a->visning->RettelserBevaret())
                    a->gemtExtra = a->visning->GemtExtraNu();
                return gemt;
            },
            [a] { return a->record; }, [a] { return a->visning->GemtNu(); },
            [a](int kode) {
                bool laast = false;
                return arkfelt::VisTekst(kode, &a->record, nullptr, laast);
            }};
}

Skaerm Indtastningsark(CToStationer& to)
{
    auto ark = testsupport::ArkIJanuar(&to.A(), to.Indstillinger(), kSe);
    ark->Valg() = {{0, 2, 18, 21}, 0, false};
    ark->LoadSheet();
    return {[ark](double CMedarbejderData::*m, double v) {
                testsupport::Tast(*ark, 0, m == &CMedarbejderData::fast_lon ? 18 : 21,
                                  CBeloebFormat().Format(v));
            },
            [ark] { return ark->CommitRow(); }, [ark] { return ark->Working(); },
            [ark] { return ark->Stored(); },
            [ark](int kode) {
                const CArkGitterFelt* celle = ark->FindLiveCell(0, kode);
                return celle != nullptr ? celle->windowText : std::string("?");
            }};
}

// A store refused because the other workstation stored the same pay fields keeps the user's
// typing on the screen, beside what is stored now: the message names each field with both
// values, the fields the user left show the other's values, and the screen's read becomes
// the row as stored now, so that the next store, made having seen the other's values, writes
// the typing over them and keeps the rest of what the other stored.
TEST(LoenVisningOgArk, ARefusedStoreKeepsTheTypingBesideWhatIsStored)
{
    using D = CMedarbejderData;
    struct Tilfaelde
    {
        const char* hvad;
        std::vector<std::pair<double D::*, double>> andres;
        std::vector<std::pair<double D::*, double>> egne;
        std::vector<std::string> besked;
    };
    const Tilfaelde tilfaelde[] = {
        {"Fast løn",
         {{&D::fast_lon, 30500}},
         {{&D::fast_lon, 31000}},
         {"Feltet «Fast løn» er ændret fra en anden arbejdsstation",
          "\nFast løn: du har skrevet 31.000,00; gemt er nu 30.500,00\n"}},
        {"Fast løn and Akkordløn",
         {{&D::fast_lon, 30500}, {&D::akkord_lon, 1200}},
         {{&D::fast_lon, 31000}, {&D::akkord_lon, 1500}},
         {"Felterne nedenfor er ændret fra en anden arbejdsstation",
          "\nFast løn: du har skrevet 31.000,00; gemt er nu 30.500,00\n",
          "\nAkkordløn: du har skrevet 1.500,00; gemt er nu 1.200,00\n"}},
    };
    const std::pair<const char*, Skaerm (*)(CToStationer&)> skaerme[] = {
        {"the pay view", Loenvisning}, {"the pay-entry sheet", Indtastningsark}};
    for (const auto& [skaermnavn, aabn] : skaerme)
        for (const Tilfaelde& t : tilfaelde)
        {
            SCOPED_TRACE(std::string(skaermnavn) + ": " + t.hvad);
            CToStationer to;
            Januar(to);
            aendringer::Koer(to.A(), "update Medarbejdere set fast_lon = 30000, akkord_lon = 1000 "
                                     "where cpr_nr = ?",
                             {kCpr});
            const Skaerm a = aabn(to);
            {
                std::shared_ptr<Visning> b = Vis(to, to.B());
                for (const auto& [felt, vaerdi] : t.andres)
                    b->record.*felt = vaerdi;
                b->record.navn = "Anna Bager";
                b->record.stilling = "Bager";
                ASSERT_TRUE(b->visning->Gem(b->record, b->extra, b->gemtExtra, false));
            }
            to.Beskeder().Nye();
            for (const auto& [felt, vaerdi] : t.egne)
                a.tast(felt, vaerdi);

            EXPECT_FALSE(a.gem());
            const std::vector<std::string> beskeder = to.Beskeder().Nye();
            ASSERT_EQ(beskeder.size(), 1u) << to.Beskeder().Alle();
            for (const std::string& del : t.besked)
                EXPECT_NE(beskeder.front().find(del), std::string::npos) << beskeder.front();
            EXPECT_NE(beskeder.front().find(fletning::kBevaret), std::string::npos);
            EXPECT_EQ(beskeder.front().find("De aktuelle data vises nu"), std::string::npos);
            // The typing stays, the fields left show what the other stored, and the amounts
            // are computed from both.
            for (const auto& [felt, vaerdi] : t.egne)
                EXPECT_DOUBLE_EQ(a.redigeret().*felt, vaerdi);
            EXPECT_EQ(a.felt(18), "31.000,00");
            EXPECT_EQ(a.felt(2), "Anna Bager");
            EXPECT_EQ(a.redigeret().stilling, "Bager");
            CMedarbejderData frisk = a.redigeret();
            ASSERT_TRUE(CLoenVisning(&to.A(), to.Indstillinger()).Beregn(frisk));
            EXPECT_DOUBLE_EQ(a.redigeret().udbetaling, frisk.udbetaling);
            EXPECT_DOUBLE_EQ(a.redigeret().a_skat, frisk.a_skat);
            // The screen's read is the row as stored now; nothing of A's was stored.
            EXPECT_DOUBLE_EQ(a.laest().fast_lon, 30500);
            EXPECT_EQ(a.laest().stilling, "Bager");
            EXPECT_EQ(Vaerdi(to, "select fast_lon from Medarbejdere where cpr_nr = ?"), "30500");

            // Stored again: the typing over what the other stored.
            EXPECT_TRUE(a.gem()) << to.Beskeder().Alle();
            EXPECT_TRUE(to.Beskeder().Nye().empty()) << to.Beskeder().Alle();
            CMedarbejderData gemt;
            ASSERT_TRUE(CMedarbejdereTabel(&to.A()).ReadCurrent(kSe, kCpr, gemt));
            for (const auto& [felt, vaerdi] : t.egne)
                EXPECT_DOUBLE_EQ(gemt.*felt, vaerdi);
            EXPECT_EQ(gemt.navn, "Anna Bager");
            EXPECT_EQ(gemt.stilling, "Bager");
            frisk = gemt;
            ASSERT_TRUE(CLoenVisning(&to.A(), to.Indstillinger()).Beregn(frisk));
            EXPECT_DOUBLE_EQ(gemt.udbetaling, frisk.udbetaling);
            platform::clock::Reset();
        }
}

TEST(LoenVisningGem, TheExtraRowKeepsWhatAnotherWorkstationStoredInIt)
{
    CToStationer to;
    Januar(to);
    const std::string tin = "select tin || '/' || mailFormat from MedarbejdereExtra where "
                            "cpr_nr = ? and nyeste = -1";
    std::shared_ptr<Visning> a = Vis(to, to.A());
    aendringer::Koer(to.B(), "update MedarbejdereExtra set tin = 'B' where cpr_nr = ?", {kCpr});
    a->extra.mailFormat = 1;
    EXPECT_TRUE(a->visning->Gem(a->record, a->extra, a->gemtExtra, false))
        << to.Beskeder().Alle();
    EXPECT_EQ(Vaerdi(to, tin), "B/1");
    EXPECT_EQ(a->extra.tin, "B");
    EXPECT_TRUE(a->visning->Flettet()) << "the view shows the other's field";

    // Both change the same field: refused, named with both values, and the other's value
    // stays; the typing is kept, and stored by the next store.
    a->gemtExtra = a->extra;
    aendringer::Koer(to.B(), "update MedarbejdereExtra set tin = 'B2' where cpr_nr = ?", {kCpr});
    a->extra.tin = "A";
    to.Beskeder().Nye();
    EXPECT_FALSE(a->visning->Gem(a->record, a->extra, a->gemtExtra, false));
    const std::vector<std::string> beskeder = to.Beskeder().Nye();
    EXPECT_TRUE(aendringer::Viser(beskeder, "Feltet «tin» er ændret fra en anden arbejdsstation"))
        << to.Beskeder().Alle();
    EXPECT_TRUE(aendringer::Viser(beskeder, "tin: du har skrevet \"A\"; gemt er nu \"B2\""))
        << to.Beskeder().Alle();
    EXPECT_EQ(Vaerdi(to, tin), "B2/1");
    EXPECT_EQ(a->extra.tin, "A") << "the edit is kept";
    ASSERT_TRUE(a->visning->RettelserBevaret());
    EXPECT_EQ(a->visning->GemtExtraNu().tin, "B2");
    a->gemtExtra = a->visning->GemtExtraNu();
    EXPECT_TRUE(a->visning->Gem(a->record, a->extra, a->gemtExtra, false))
        << to.Beskeder().Alle();
    EXPECT_EQ(Vaerdi(to, tin), "A/1");
}

const bool registreret[] = {
    aendringer::Registrer({
        "pay/CPeriodeFjern.cpp Fjern",
        "\"Fjern ny lønperiode\": adds a line \"Bonus\" of 10.000 to the new period",
        JanuarOgFebruar,
        FjernNyeste,
        [](CToStationer& to) { Bonus(to, kFeb); },
        [](CToStationer& to, bool gjort) { LinjenBlev(to, gjort, FebruarEfterJanuar()); },
    }),
    aendringer::Registrer({
        "pay/CPeriodeFjern.cpp Fjern",
        "emptying the only period: adds a line \"Bonus\" of 10.000 to it",
        Januar,
        ToemEneste,
        [](CToStationer& to) { Bonus(to, kJan); },
        [](CToStationer& to, bool gjort) { LinjenBlev(to, gjort, "-1:" + Dato(kJan.slut)); },
    }),
    aendringer::Registrer({
        "pay/CLoenVisning.cpp CLoenVisning::Gem",
        "stores other pay for the same period",
        Januar,
        [](CToStationer& to) {
            std::shared_ptr<Visning> a = Vis(to, to.A());
            return [a] {
                a->record.fast_lon = 31000;
                return a->visning->Gem(a->record, a->extra, a->gemtExtra, false);
            };
        },
        [](CToStationer& to) {
            std::shared_ptr<Visning> b = Vis(to, to.B());
            b->record.fast_lon = 32000;
            EXPECT_TRUE(b->visning->Gem(b->record, b->extra, b->gemtExtra, false));
        },
        [](CToStationer& to, bool gjort) {
            EXPECT_FALSE(gjort);
            EXPECT_TRUE(
                aendringer::Viser(to.Beskeder().Vist(), "ændret fra en anden arbejdsstation"))
                << to.Beskeder().Alle();
            EXPECT_EQ(Vaerdi(to, "select fast_lon from Medarbejdere where cpr_nr = ?"), "32000");
        },
        false,
        // The pay typed by both is refused above; an amount the calculation writes is
        // computed again from the merged fields.
        {aendringer::Genberegnet()},
    }),
    aendringer::Registrer({
        "pay/CNyLoenperiode.cpp CNyLoenperiode::StartEn",
        "starts the same new period",
        Januar,
        [](CToStationer& to) {
            // The periods as the new-period dialog read them, passed on as its OK does.
            const VistePerioder vist = Viste(to, to.A());
            return [&to, vist] {
                CNyLoenperiode start(&to.A(), to.Indstillinger());
                const auto id = [](const std::optional<platform::db::VistRaekke>& r) {
                    return r ? r->id : 0;
                };
                const VisteAnsatte viste{
                    vist.aktuel, vist.stand,
                    {{kCpr, {id(vist.aktuelRaekke), id(vist.forrigeRaekke)}}}};
                return start.Start(kSe, {kCpr}, vist.aktuel, kFeb, &viste)
                       && start.GetResultat().startet.size() == 1;
            };
        },
        [](CToStationer& to) {
            EXPECT_TRUE(CNyLoenperiode(&to.B(), to.Indstillinger())
                            .Start(kSe, {kCpr}, Viste(to, to.B()).aktuel, kFeb));
        },
        [](CToStationer& to, bool gjort) {
            EXPECT_FALSE(gjort);
            EXPECT_TRUE(aendringer::Viser(to.Beskeder().Vist(), "perioden allerede var ændret"))
                << to.Beskeder().Alle();
            EXPECT_EQ(Perioder(to), FebruarEfterJanuar());
        },
        false,
        {aendringer::Genberegnet()},
    }),
    aendringer::Registrer({
        "pay/CPeriodeDatoer.cpp CPeriodeDatoer::Change",
        "moves the same period to other dates",
        Januar,
        RetTilDen30,
        [](CToStationer& to) {
            const Loenperiode ny{kJan.start, CDateTime(2026, 1, 29), CDateTime(2026, 1, 29)};
            EXPECT_EQ(CPeriodeDatoer(&to.B(), to.Indstillinger())
                          .Change(kSe, kCpr, Viste(to, to.B()), ny),
                      CPeriodeDatoer::Udfald::Flyttet);
        },
        [](CToStationer& to, bool gjort) {
            EXPECT_FALSE(gjort);
            EXPECT_EQ(to.Beskeder().Vist().size(), 1u) << to.Beskeder().Alle();
            EXPECT_EQ(Vaerdi(to, "select slutdato from Medarbejdere where cpr_nr = ?"),
                      Dato(CDateTime(2026, 1, 29)));
        },
    }),
    aendringer::Registrer({
        "pay/CPeriodeFjern.cpp Fjern",
        "\"Fjern ny lønperiode\": takes the same new period back first",
        JanuarOgFebruar,
        [](CToStationer& to) {
            const VistePerioder vist = Viste(to, to.A());
            return [&to, vist] {
                std::string navn;
                return CPeriodeFjern(&to.A()).DropNewestPeriod(kSe, kCpr, vist, navn)
                       == CPeriodeFjern::Udfald::Fjernet;
            };
        },
        [](CToStationer& to) {
            std::string navn;
            EXPECT_EQ(CPeriodeFjern(&to.B()).DropNewestPeriod(kSe, kCpr, Viste(to, to.B()), navn),
                      CPeriodeFjern::Udfald::Fjernet);
        },
        [](CToStationer& to, bool gjort) {
            EXPECT_FALSE(gjort);
            EXPECT_EQ(to.Beskeder().Vist().size(), 1u) << to.Beskeder().Alle();
            EXPECT_TRUE(aendringer::Viser(to.Beskeder().Vist(), "er ændret fra en anden "
                                                                "arbejdsstation"));
            // January is current again, as the other workstation left it; nothing more went.
            EXPECT_EQ(Perioder(to), "-1:" + Dato(kJan.slut));
        },
    }),
    aendringer::Registrer({
        "pay/CPeriodeFjern.cpp Fjern",
        "\"Fjern ny lønperiode\": removes January, starts it again (same dates) and stores "
        "Fast løn 31.000",
        Januar,
        [](CToStationer& to) {
            const VistePerioder vist = Viste(to, to.A());
            return [&to, vist] {
                return CPeriodeFjern(&to.A()).EmptyOnlyPeriod(kSe, kCpr, vist)
                       == CPeriodeFjern::Udfald::Fjernet;
            };
        },
        JanuarIgen,
        [](CToStationer& to, bool gjort) {
            // The January shown is gone: B's January stays whole; told once.
            EXPECT_FALSE(gjort);
            EXPECT_EQ(to.Beskeder().Vist().size(), 1u) << to.Beskeder().Alle();
            EXPECT_TRUE(aendringer::Viser(to.Beskeder().Vist(), "er ændret fra en anden "
                                                                "arbejdsstation"));
            EXPECT_EQ(Perioder(to), "-1:" + Dato(kJan.slut));
            EXPECT_EQ(Vaerdi(to, "select fast_lon from Medarbejdere where cpr_nr = ?"), "31000");
        },
    }),
    aendringer::Registrer({
        "pay/CPeriodeDatoer.cpp CPeriodeDatoer::Change",
        "\"Ret periode\": stores other pay for the same period",
        Januar,
        RetTilDen30,
        [](CToStationer& to) {
            std::shared_ptr<Visning> b = Vis(to, to.B());
            b->record.fast_lon = 31000;
            EXPECT_TRUE(b->visning->Gem(b->record, b->extra, b->gemtExtra, false));
        },
        [](CToStationer& to, bool gjort) {
            EXPECT_FALSE(gjort);
            EXPECT_EQ(to.Beskeder().Vist().size(), 1u) << to.Beskeder().Alle();
            EXPECT_EQ(Vaerdi(to, "select slutdato from Medarbejdere where cpr_nr = ?"),
                      Dato(kJan.slut));
            EXPECT_EQ(Vaerdi(to, "select fast_lon from Medarbejdere where cpr_nr = ?"), "31000");
        },
    }),
    aendringer::Registrer({
        "pay/CLoenVisning.cpp CLoenVisning::OpretExtra",
        "reads the same period first and makes its extra row",
        [](CToStationer& to) {
            Januar(to);
            aendringer::Koer(to.A(), "delete from MedarbejdereExtra");
        },
        [](CToStationer& to) {
            const platform::db::Stand laest = blik::Laes(to.A().GetDatabase());
            auto record = std::make_shared<CMedarbejderData>(Aktuel(to.A()));
            return [&to, record, laest] {
                CMedarbejdereExtraData extra;
                CLoenVisning(&to.A(), to.Indstillinger()).OpretExtra(*record, extra, laest);
                return Vaerdi(to, "select count(*) from MedarbejdereExtra where cpr_nr = ?")
                       == "1";
            };
        },
        [](CToStationer& to) { Vis(to, to.B()); },
        [](CToStationer& to, bool gjort) {
            // One extra row, the one made first.
            EXPECT_TRUE(gjort) << to.Beskeder().Alle();
            EXPECT_EQ(Vaerdi(to, "select count(*) from MedarbejdereExtra where cpr_nr = ?"),
                      "1");
        },
    }),
    aendringer::Registrer({
        "pay/CPeriodeFjern.cpp Fjern",
        "emptying the only period: starts a new period first",
        Januar,
        [](CToStationer& to) {
            const VistePerioder vist = Viste(to, to.A());
            return [&to, vist] {
                return CPeriodeFjern(&to.A()).EmptyOnlyPeriod(kSe, kCpr, vist)
                       == CPeriodeFjern::Udfald::Fjernet;
            };
        },
        [](CToStationer& to) {
            EXPECT_TRUE(CNyLoenperiode(&to.B(), to.Indstillinger()).Start(kSe, {kCpr}, kJan, kFeb));
        },
        [](CToStationer& to, bool gjort) {
            EXPECT_FALSE(gjort);
            EXPECT_EQ(to.Beskeder().Vist().size(), 1u) << to.Beskeder().Alle();
            EXPECT_EQ(Perioder(to), FebruarEfterJanuar());
        },
    }),
    aendringer::Registrer({
        "pay/CPeriodeKontrol.cpp CPeriodeKontrol::ClosePeriod",
        "\"Afslut lønperiode\" of every employee in the period: closes the same period first",
        Januar,
        [](CToStationer& to) {
            // The dialog's list of open periods; its "Afslut periode" on the one period.
            const std::vector<afslutperiode::AabenPeriode> perioder =
                afslutperiode::LaesAabnePerioder(&to.A(), kSe);
            EXPECT_EQ(perioder.size(), 1u);
            return [&to, perioder] {
                testsupport::CIngenDialoger dialoger;
                return !perioder.empty()
                       && afslutperiode::Afslut(&to.A(), to.Indstillinger(), kSe,
                                                perioder.front(), dialoger)
                              >= 1;
            };
        },
        [](CToStationer& to) {
            EXPECT_EQ(CPeriodeKontrol(&to.B(), to.Indstillinger())
                          .ClosePeriod(kCpr, kSe, Viste(to, to.B()).aktuel),
                      CPeriodeKontrol::Lukning::Lukket);
        },
        [](CToStationer& to, bool gjort) {
            // Closed already: the run's report says it closed none.
            EXPECT_FALSE(gjort);
            EXPECT_TRUE(aendringer::Viser(to.Beskeder().Vist(), "Ingen medarbejdere fik"))
                << to.Beskeder().Alle();
            EXPECT_EQ(Perioder(to), "0:" + Dato(kJan.slut) + " -1:0");
        },
        false,
        {aendringer::Genberegnet(),
         {aendringer::Traek::NyRaekke, "MedarbejdereExtra",
          "the run books the current period's extra row whichever workstation made it (a pay "
          "view makes it when it first shows the period), and makes the next one from it"}},
    }),
    aendringer::Registrer({
        "pay/CPeriodeKontrol.cpp CPeriodeKontrol::ClosePeriod",
        "\"Afslut lønperiode\" of the pay view: removes January, starts it again (same dates) "
        "and stores Fast løn 31.000",
        Januar,
        AfslutVist,
        JanuarIgen,
        [](CToStationer& to, bool gjort) {
            // Not the January shown: B's January stays current and whole (the pay view tells
            // it as closed or changed elsewhere).
            EXPECT_FALSE(gjort);
            EXPECT_EQ(Perioder(to), "-1:" + Dato(kJan.slut));
            EXPECT_EQ(Vaerdi(to, "select fast_lon from Medarbejdere where cpr_nr = ?"), "31000");
        },
        false,
        {aendringer::Genberegnet()},
    }),
    aendringer::Registrer({
        "pay/CFratraedelsesferie.cpp CFratraedelsesferie::Run",
        "runs the same holiday allowance for the year",
        [](CToStationer& to) {
            Januar(to);
            CFerieregnskabData optjent;
            optjent.cpr_nr = kCpr;
            optjent.se_nr = kSe;
            optjent.aar = kFerieAar;
            optjent.dage = 25.0;
            optjent.godtg = 20000.0;
            ASSERT_EQ(CFerieregnskabTabel(&to.A()).WriteRow(optjent, true), 1);
        },
        [](CToStationer& to) {
            const CMedarbejderData periode = Aktuel(to.A());
            return [&to, periode] { return Fratraedelse(to, to.A(), periode); };
        },
        [](CToStationer& to) { EXPECT_TRUE(Fratraedelse(to, to.B(), Aktuel(to.B()))); },
        [](CToStationer& to, bool gjort) {
            // A second run replaces what the first wrote: one write-down, one pair of lines.
            EXPECT_TRUE(gjort);
            EXPECT_EQ(SystemNedskrivninger(to), "1");
            EXPECT_EQ(Vaerdi(to, "select count(*) from Tillaeg_fradrag where cpr_nr = ? and "
                                 "text like '%eriegodtgørelse for%'"),
                      "2");
        },
    }),
};

} // namespace
