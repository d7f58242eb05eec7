// The pay-entry sheet's races: each acts on the row and lines the sheet showed, read again
// under the write lock (tests/app/Aendringer.h runs them).
#include "app/Aendringer.h"

#include "employees/CAnsatListe.h"
#include "employees/CTillaegFradragTabel.h"
#include "payentry/ArkFelter.h"
#include "payentry/ArkTestSupport.h"
#include "payentry/CArkModel.h"
#include "payentry/CSletImport.h"
#include "payentry/ImportTestSupport.h"
#include "data/CMedarbejdereTabel.h"
#include "employees/CTFLinjeListe.h"
#include "pay/CPeriodeKontrol.h"

#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

using aendringer::CToStationer;
using aendringer::Traek;
using platform::CDateTime;

namespace
{

const std::string kSe = "11111111";
const std::string kCpr = "0101801235";
const Loenperiode kJan{CDateTime(2026, 1, 1), CDateTime(2026, 1, 31), CDateTime(2026, 1, 31)};

// An employee of January 2026 with one addition, "Tillæg" of 1 x 10.
void AnsatMedLinje(CToStationer& to)
{
    aendringer::Firma(to, kSe, "Smeden");
    aendringer::Ansat(to, kSe, kCpr);
    CTillaegFradragData l;
    l.kode = 1;
    l.se_nr = kSe;
    l.cpr_nr = kCpr;
    l.startdato = CDateTime(2026, 1, 1);
    l.slutdato = CDateTime(2026, 1, 31);
    l.text = "Tillæg";
    l.antal = 1;
    l.sats = 10;
    l.total = 10;
    ASSERT_TRUE(CTillaegFradragTabel(&to.A()).WriteRow(l, true));
}

// The sheet of the company as A's user sees it, in January 2026 (the row open for typing).
// The clock is the real one again once the write is made (Skriv).
std::shared_ptr<CArkModel> Ark(CToStationer& to)
{
    return testsupport::ArkIJanuar(&to.A(), to.Indstillinger(), kSe);
}
std::function<bool()> Skriv(std::shared_ptr<CArkModel> ark,
                            std::function<bool(CArkModel&)> skriv)
{
    return [ark, skriv] {
        const bool gjort = skriv(*ark);
        platform::clock::Reset();
        return gjort;
    };
}

using testsupport::Tast;

int SletKnap(const CArkModel& ark)
{
    const auto& felter = ark.Felter();
    for (std::size_t i = 0; i < felter.size(); ++i)
        if (felter[i].line == 1 && felter[i].kind == arkfelt::kButton
            && felter[i].text == arkfelt::KnapTekst(arkfelt::kSlet))
            return static_cast<int>(i);
    ADD_FAILURE() << "no delete button";
    return -1;
}

std::string Linje(CToStationer& to)
{
    return aendringer::Vaerdi(to.A(), "select group_concat(antal || ' x ' || sats, ', ') from "
                                      "Tillaeg_fradrag where cpr_nr = ?",
                              {kCpr});
}

// The other workstation changes the line's rate.
void NySats(CToStationer& to)
{
    aendringer::Koer(to.B(), "update Tillaeg_fradrag set sats = 20");
}
// The line as the other workstation left it, and A's change refused and told once.
void SatsenBlev(CToStationer& to, bool gjort)
{
    EXPECT_FALSE(gjort);
    EXPECT_EQ(Linje(to), "1.0 x 20.0");
    EXPECT_EQ(to.Beskeder().Vist().size(), 1u) << to.Beskeder().Alle();
    EXPECT_TRUE(aendringer::Viser(to.Beskeder().Vist(),
                                  "er ændret eller slettet fra en anden arbejdsstation"));
}

const std::string kNy = "0303803457";

// An import of the file's text in a format of those fields.
CImportLoenSettings Import(CToStationer& to, const std::vector<testsupport::TestFelt>& felter,
                           const std::string& tekst)
{
    CImportLoenSettings format = testsupport::ImportFormat(to.Mappe() / "import.txt", felter);
    std::ofstream(to.Mappe() / "import.txt", std::ios::binary)
        << platform::text::ToDos(tekst).bytes;
    return format;
}

// The import's question of the new period, with the other workstation's change made while
// it waits (set by the race's imens: the failure runs have none).
std::shared_ptr<testsupport::CScriptedPeriode> g_spoergsmaal;

// A bonus imported for two employees in their current period: the import's lines, to take
// back.
void Importeret(CToStationer& to)
{
    aendringer::Firma(to, kSe, "Smeden");
    aendringer::Ansat(to, kSe, kCpr);
    aendringer::Ansat(to, kSe, kNy);
    CImportLoenSettings format = Import(to, {{0}, {1}, {8}, {11, 0}},
                                        kSe + ";" + kCpr + ";Bonus;200\n" + kSe + ";" + kNy
                                            + ";Bonus;300\n");
    testsupport::CScriptedPeriode periode(&to.A(), to.Indstillinger());
    ASSERT_TRUE(CImportKoersel(&to.A(), to.Indstillinger(), periode).Koer(format));
}

// The sheet's row commit lays the typed pay over what was stored since the row was read:
// a field the user left keeps what the other store wrote, whichever workstation made it;
// pay the other workstation stored too is refused and named.
TEST(ArkCommitRow, LaysTheRowOverWhatWasStoredSinceItWasRead)
{
    struct Tilfaelde
    {
        const char* hvad;
        bool egen;
        const char* sql;
        bool gemt;
        const char* fastLoen;
        const char* besked;
    };
    const Tilfaelde tilfaelde[] = {
        {"this workstation's message for several employees", true, nullptr, true, "25000",
         "Først"},
        {"the other workstation's message", false,
         "update Medarbejdere set besked = 'Først' where cpr_nr = ?", true, "25000", "Først"},
        {"the other workstation's pay", false,
         "update Medarbejdere set fast_lon = 22222 where cpr_nr = ?", false, "22222", ""},
    };
    for (const Tilfaelde& t : tilfaelde)
    {
        SCOPED_TRACE(t.hvad);
        CToStationer to;
        AnsatMedLinje(to);
        auto ark = Ark(to);
        Tast(*ark, 0, 18, "25.000");
        if (t.egen)
            EXPECT_TRUE(aendringer::Besked(to, to.A(), kSe, kCpr, "Først")());
        else
            aendringer::Koer(to.B(), t.sql, {kCpr});
        to.Beskeder().Nye();
        EXPECT_EQ(ark->CommitRow(), t.gemt) << to.Beskeder().Alle();
        platform::clock::Reset();
        const std::vector<std::string> beskeder = to.Beskeder().Nye();
        if (t.gemt)
            EXPECT_TRUE(beskeder.empty()) << to.Beskeder().Alle();
        else
            EXPECT_TRUE(aendringer::Viser(beskeder, "Feltet «Fast løn» er ændret fra en anden "
                                                    "arbejdsstation"))
                << to.Beskeder().Alle();
        EXPECT_EQ(aendringer::Vaerdi(to.A(), "select fast_lon from Medarbejdere where cpr_nr = ?",
                                     {kCpr}),
                  t.fastLoen);
        EXPECT_EQ(aendringer::Vaerdi(to.A(), "select besked from Medarbejdere where cpr_nr = ?",
                                     {kCpr}),
                  t.besked);
    }
}

// The sheet's close on a row refused for the other workstation's pay: where the sheet can
// stay it stays, the typing in the row beside what the other stored; where it closes
// whatever comes, the row shows what is stored and the close goes on.
TEST(ArkGem, ARowRefusedForAnotherWorkstationsPayKeepsTheSheetWhereItCanStay)
{
    for (const lagring::Lukning lukning : {lagring::Lukning::KanBlive, lagring::Lukning::Tvungen})
    {
        const bool kanBlive = lukning == lagring::Lukning::KanBlive;
        SCOPED_TRACE(kanBlive ? "can stay" : "closes");
        CToStationer to;
        AnsatMedLinje(to);
        auto ark = Ark(to);
        aendringer::Koer(to.B(), "update Medarbejdere set fast_lon = 22222 where cpr_nr = ?",
                         {kCpr});
        Tast(*ark, 0, 18, "25.000");
        to.Beskeder().Nye();
        const lagring::Udfald udfald = ark->Gem(lukning);
        platform::clock::Reset();
        const std::vector<std::string> beskeder = to.Beskeder().Nye();
        EXPECT_EQ(beskeder.size(), 1u) << to.Beskeder().Alle();
        EXPECT_EQ(udfald, kanBlive ? lagring::Udfald::Afvist : lagring::Udfald::Gemt);
        EXPECT_EQ(aendringer::Viser(beskeder, "Fast løn: du har skrevet 25.000,00; gemt er nu "
                                              "22.222,00"),
                  kanBlive)
            << to.Beskeder().Alle();
        EXPECT_EQ(aendringer::Viser(beskeder, "De aktuelle data vises nu."), !kanBlive);
        const CArkGitterFelt* fastLoen = ark->FindLiveCell(0, 18);
        ASSERT_NE(fastLoen, nullptr);
        EXPECT_EQ(fastLoen->windowText, kanBlive ? "25.000,00" : "22.222,00");
        EXPECT_EQ(aendringer::Vaerdi(to.A(), "select fast_lon from Medarbejdere where cpr_nr = ?",
                                     {kCpr}),
                  "22222");
    }
}

// Pay another workstation stored while the sheet was open is merged into the sheet's store,
// shown in the row's edit boxes, and never taken back: "Ja" keeps it, and "Nej" on leaving
// takes back only what the sheet's user typed.
TEST(ArkRestore, TakesBackOnlyWhatTheSheetsUserTyped)
{
    for (const platform::ui::Answer svar : {platform::ui::Answer::Yes, platform::ui::Answer::No})
    {
        SCOPED_TRACE(svar == platform::ui::Answer::Yes ? "Ja" : "Nej");
        CToStationer to;
        AnsatMedLinje(to);
        aendringer::Koer(to.A(), "update Medarbejdere set fast_lon = 30000, antal_timer = 0 "
                                 "where cpr_nr = ?",
                         {kCpr});
        auto ark = Ark(to);
        aendringer::Koer(to.B(), "update Medarbejdere set fast_lon = 31000 where cpr_nr = ?",
                         {kCpr});
        Tast(*ark, 0, 19, "10");
        EXPECT_TRUE(ark->CommitRow()) << to.Beskeder().Alle();
        CArkGitterFelt* fastLoen = ark->FindLiveCell(0, 18);
        ASSERT_NE(fastLoen, nullptr);
        EXPECT_EQ(fastLoen->windowText, fastLoen->text) << "the edit box shows what is stored";
        // The user stays on the row and leaves it: the row is committed as it shows.
        EXPECT_TRUE(ark->CommitRow()) << to.Beskeder().Alle();
        to.Beskeder().Svar("Skal ændringerne for", svar);
        EXPECT_EQ(ark->Gem(lagring::Lukning::Tvungen), lagring::Udfald::Gemt)
            << to.Beskeder().Alle();
        platform::clock::Reset();
        EXPECT_EQ(aendringer::Vaerdi(to.A(), "select fast_lon from Medarbejdere where cpr_nr = ?",
                                     {kCpr}),
                  "31000");
        EXPECT_EQ(aendringer::Vaerdi(to.A(),
                                     "select antal_timer from Medarbejdere where cpr_nr = ?",
                                     {kCpr}),
                  svar == platform::ui::Answer::Yes ? "10" : "0");
    }
}

// A line both the sheet's user and another workstation changed refuses the row, is named
// with the field and both values, and the row's typing stays: the next commit stores it
// over what the other stored.
TEST(ArkCommitRow, ALineBothChangedIsNamedAndTheRowsTypingKept)
{
    CToStationer to;
    AnsatMedLinje(to);
    auto ark = Ark(to);
    Tast(*ark, 0, 18, "25.000");
    Tast(*ark, 1, arkfelt::kLinjeAntal, "7,5");
    NySats(to);
    to.Beskeder().Nye();
    EXPECT_FALSE(ark->CommitRow());
    const std::vector<std::string> beskeder = to.Beskeder().Nye();
    EXPECT_EQ(beskeder.size(), 1u) << to.Beskeder().Alle();
    EXPECT_TRUE(aendringer::Viser(beskeder, "Tillæg før skat «Tillæg» for "));
    EXPECT_TRUE(aendringer::Viser(beskeder, "er ændret fra en anden arbejdsstation"));
    EXPECT_TRUE(aendringer::Viser(beskeder, "Antal, sats og beløb: du har skrevet 7,50"));
    EXPECT_TRUE(aendringer::Viser(beskeder, "står stadig på skærmen"));
    EXPECT_EQ(Linje(to), "1.0 x 20.0");
    EXPECT_NE(aendringer::Vaerdi(to.A(), "select fast_lon from Medarbejdere where cpr_nr = ?",
                                 {kCpr}),
              "25000");
    // The typing stays in the row's edit boxes, the rate the other stored beside it.
    ASSERT_NE(ark->FindLiveCell(0, 18), nullptr);
    EXPECT_EQ(ark->FindLiveCell(0, 18)->windowText, "25.000,00");
    ASSERT_NE(ark->FindLiveCell(1, arkfelt::kLinjeAntal), nullptr);
    EXPECT_EQ(ark->FindLiveCell(1, arkfelt::kLinjeAntal)->windowText, "7,50");
    EXPECT_TRUE(ark->CommitRow()) << to.Beskeder().Alle();
    platform::clock::Reset();
    EXPECT_EQ(aendringer::Vaerdi(to.A(), "select fast_lon from Medarbejdere where cpr_nr = ?",
                                 {kCpr}),
              "25000");
    EXPECT_EQ(Linje(to), "7.5 x 10.0");
}

// The sheet and the pay lines page of one workstation never undo each other, whichever
// stores first, and another workstation's store of another employee's pay line makes
// neither refuse: each writes only the fields its user changed, over the line as it stands.
TEST(ArkOgLinjeside, TheSheetAndThePayLinesPageOfOneWorkstationKeepEachOthersStores)
{
    for (const bool arkFoerst : {true, false})
    {
        SCOPED_TRACE(arkFoerst ? "the sheet stores first" : "the page stores first");
        CToStationer to;
        AnsatMedLinje(to);
        aendringer::Ansat(to, kSe, kNy);
        aendringer::Koer(to.A(), "insert into Tillaeg_fradrag (kode, cpr_nr, se_nr, startdato, "
                                 "slutdato, text, total) select kode, ?, se_nr, startdato, "
                                 "slutdato, 'Andet', 5 from Tillaeg_fradrag",
                         {kNy});
        auto ark = Ark(to);
        CMedarbejderData m;
        ASSERT_TRUE(CMedarbejdereTabel(&to.A()).ReadCurrent(kSe, kCpr, m));
        CTFLinjeListe side(&to.A(), m);
        CTillaegFradragData linje = side.GetAt(0);
        linje.text = "Weekend";
        side.SetAt(0, linje);
        aendringer::Koer(to.B(), "update Tillaeg_fradrag set text = 'B' where cpr_nr = ?", {kNy});
        to.Beskeder().Nye();
        if (arkFoerst)
        {
            Tast(*ark, 1, arkfelt::kLinjeAntal, "7,5");
            EXPECT_TRUE(ark->CommitRow());
            EXPECT_TRUE(side.Save());
        }
        else
        {
            EXPECT_TRUE(side.Save());
            Tast(*ark, 1, arkfelt::kLinjeAntal, "7,5");
            EXPECT_TRUE(ark->CommitRow());
        }
        platform::clock::Reset();
        EXPECT_TRUE(to.Beskeder().Nye().empty()) << to.Beskeder().Alle();
        EXPECT_EQ(aendringer::Vaerdi(to.A(), "select text || ': ' || antal from Tillaeg_fradrag "
                                             "where cpr_nr = ?",
                                     {kCpr}),
                  "Weekend: 7.5");
    }
}

// Each commit of the sheet takes a new look with the row's lines read again, and shows them:
// the next commit of the row is judged from what the user then sees. What another workstation
// stored before the first commit is neither refused at the second (this workstation's own
// store made it the shown value) nor written over unseen (a line the first commit left, or
// one added elsewhere, shows as it stands).
TEST(ArkCommitRow, EachCommitTakesANewLookWithTheLinesAsTheyNowStand)
{
    struct Tilfaelde
    {
        const char* hvad;
        // The first commit's typing, the other workstation's store before it, the second.
        std::function<void(CArkModel&)> foerst;
        const char* andens;
        int linje;
        int felt;
        const char* vist;
        // The second commit's typing: into this field of the line.
        int igenFelt;
        const char* igen;
        const char* gemt;
    };
    const Tilfaelde tilfaelde[] = {
        {"another's text on the line typed in, then the text typed",
         [](CArkModel& a) { Tast(a, 1, arkfelt::kLinjeAntal, "7,5"); },
         "update Tillaeg_fradrag set text = 'B'", 1, arkfelt::kLinjeTekst, "B",
         arkfelt::kLinjeTekst, "C", "C: 7.5 x 10.0"},
        {"another's quantity on a line left, then its rate typed",
         [](CArkModel& a) { Tast(a, 0, 18, "25.000"); },
         "update Tillaeg_fradrag set antal = 3, total = 30", 1, arkfelt::kLinjeAntal, "3,00",
         arkfelt::kLinjeSats, "15", "Tillæg: 3.0 x 15.0"},
        {"a line another added, then its quantity typed",
         [](CArkModel& a) { Tast(a, 0, 18, "25.000"); },
         "insert into Tillaeg_fradrag (kode, cpr_nr, se_nr, startdato, slutdato, text, antal, "
         "sats, total) select kode, cpr_nr, se_nr, startdato, slutdato, 'Ny', 2, 10, 20 from "
         "Tillaeg_fradrag",
         2, arkfelt::kLinjeTekst, "Ny", arkfelt::kLinjeAntal, "4",
         "Tillæg: 1.0 x 10.0, Ny: 4.0 x 10.0"},
    };
    for (const Tilfaelde& t : tilfaelde)
    {
        SCOPED_TRACE(t.hvad);
        CToStationer to;
        AnsatMedLinje(to);
        auto ark = Ark(to);
        t.foerst(*ark);
        aendringer::Koer(to.B(), t.andens);
        to.Beskeder().Nye();
        EXPECT_TRUE(ark->CommitRow()) << to.Beskeder().Alle();
        const CArkGitterFelt* celle = ark->FindLiveCell(t.linje, t.felt);
        ASSERT_NE(celle, nullptr);
        EXPECT_EQ(celle->windowText, t.vist);
        Tast(*ark, t.linje, t.igenFelt, t.igen);
        EXPECT_TRUE(ark->CommitRow()) << to.Beskeder().Alle();
        platform::clock::Reset();
        EXPECT_TRUE(to.Beskeder().Nye().empty()) << to.Beskeder().Alle();
        EXPECT_EQ(aendringer::Vaerdi(to.A(), "select group_concat(text || ': ' || antal || ' x ' "
                                             "|| sats, ', ') from (select * from "
                                             "Tillaeg_fradrag where cpr_nr = ? order by id)",
                                     {kCpr}),
                  t.gemt);
    }
}

const bool registreret[] = {
    aendringer::Registrer({
        "payentry/CArkLinjer.cpp CArkModel::DeleteLine",
        "changes the line's rate",
        AnsatMedLinje,
        [](CToStationer& to) {
            auto ark = Ark(to);
            const int knap = SletKnap(*ark);
            return Skriv(ark, [knap](CArkModel& a) { return a.DeleteLine(knap); });
        },
        NySats,
        SatsenBlev,
    }),
    aendringer::Registrer({
        "payentry/CArkModel.cpp CArkModel::CommitRow",
        "changes the line's rate that the user changes the quantity of",
        AnsatMedLinje,
        [](CToStationer& to) {
            auto ark = Ark(to);
            Tast(*ark, 1, arkfelt::kLinjeAntal, "7,5");
            return Skriv(ark, [](CArkModel& a) { return a.CommitRow(); });
        },
        NySats,
        [](CToStationer& to, bool gjort) {
            // The amounts are one value: refused, named with both, nothing stored.
            EXPECT_FALSE(gjort);
            EXPECT_EQ(Linje(to), "1.0 x 20.0");
            EXPECT_EQ(to.Beskeder().Vist().size(), 1u) << to.Beskeder().Alle();
            EXPECT_TRUE(aendringer::Viser(to.Beskeder().Vist(),
                                          "Antal, sats og beløb: du har skrevet 7,50 × 10,00"))
                << to.Beskeder().Alle();
            EXPECT_TRUE(aendringer::Viser(to.Beskeder().Vist(), "gemt er nu 1,00 × 20,00"))
                << to.Beskeder().Alle();
        },
        false,
        // The pay record's amounts are computed again from the lines and the merged fields.
        {aendringer::Genberegnet()},
    }),
    aendringer::Registrer({
        "payentry/CArkModel.cpp CArkModel::CommitRow",
        "closes January and starts the next period after the sheet read the row",
        AnsatMedLinje,
        [](CToStationer& to) {
            auto ark = Ark(to);
            Tast(*ark, 0, 18, "25.000");
            return Skriv(ark, [](CArkModel& a) { return a.CommitRow(); });
        },
        [](CToStationer& to) {
            EXPECT_EQ(CPeriodeKontrol(&to.B(), to.Indstillinger()).ClosePeriod(kCpr, kSe, kJan),
                      CPeriodeKontrol::Lukning::Lukket);
        },
        [](CToStationer& to, bool gjort) {
            // Neither the closed January nor the new current row takes the sheet's row.
            EXPECT_FALSE(gjort);
            EXPECT_TRUE(aendringer::Viser(to.Beskeder().Vist(),
                                          "er blevet ændret fra en anden arbejdsstation"))
                << to.Beskeder().Alle();
            EXPECT_EQ(aendringer::Vaerdi(to.A(),
                                         "select count(*) from Medarbejdere where cpr_nr = ? "
                                         "and fast_lon = 25000",
                                         {kCpr}),
                      "0");
        },
        false,
        // The pay record's amounts are computed again from the merged fields.
        {aendringer::Genberegnet()},
    }),
    aendringer::Registrer({
        "payentry/CArkModel.cpp CArkModel::Restore",
        "changes the pay the sheet stored, before the user answers No on closing",
        AnsatMedLinje,
        [](CToStationer& to) {
            auto ark = Ark(to);
            Tast(*ark, 0, 18, "25.000");
            EXPECT_TRUE(ark->CommitRow());
            to.Beskeder().Svar("Skal ændringerne for", platform::ui::Answer::No);
            return Skriv(ark, [](CArkModel& a) {
                return a.Gem(lagring::Lukning::Tvungen) == lagring::Udfald::Gemt;
            });
        },
        [](CToStationer& to) {
            aendringer::Koer(to.B(), "update Medarbejdere set fast_lon = 22222 where cpr_nr = ?",
                             {kCpr});
        },
        [](CToStationer& to, bool gjort) {
            EXPECT_TRUE(gjort) << to.Beskeder().Alle();
            EXPECT_EQ(aendringer::Vaerdi(to.A(),
                                         "select fast_lon from Medarbejdere where cpr_nr = ?",
                                         {kCpr}),
                      "22222");
        },
        false,
        // What is taken back is computed again; the fields the user typed are taken back
        // only while they are as the sheet left them.
        {aendringer::Genberegnet()},
    }),
    aendringer::Registrer({
        "payentry/CArkModel.cpp CArkModel::Restore",
        "closes January after the sheet deleted its line, before the user answers No",
        AnsatMedLinje,
        [](CToStationer& to) {
            auto ark = Ark(to);
            EXPECT_TRUE(ark->DeleteLine(SletKnap(*ark)));
            // The row is stored with its lines as the user leaves it.
            EXPECT_TRUE(ark->CommitRow());
            to.Beskeder().Svar("Skal ændringerne for", platform::ui::Answer::No);
            return Skriv(ark, [](CArkModel& a) {
                return a.Gem(lagring::Lukning::Tvungen) == lagring::Udfald::Gemt;
            });
        },
        [](CToStationer& to) {
            EXPECT_EQ(CPeriodeKontrol(&to.B(), to.Indstillinger()).ClosePeriod(kCpr, kSe, kJan),
                      CPeriodeKontrol::Lukning::Lukket);
        },
        [](CToStationer& to, bool) {
            // January was closed without the line: it is not written back into it.
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select count(*) from Tillaeg_fradrag"), "0");
            EXPECT_TRUE(aendringer::Viser(to.Beskeder().Vist(),
                                          "lønperioden er afsluttet fra en anden "
                                          "arbejdsstation"))
                << to.Beskeder().Alle();
        },
        false,
        {aendringer::Genberegnet()},
    }),
    aendringer::Registrer({
        "payentry/CImportSkriv.cpp CImportKoersel::Skriv",
        "creates the employee the file names as new while the run asks for the new period",
        [](CToStationer& to) {
            aendringer::Firma(to, kSe, "Smeden");
            aendringer::Ansat(to, kSe, kCpr);
        },
        [](CToStationer& to) {
            g_spoergsmaal =
                std::make_shared<testsupport::CScriptedPeriode>(&to.A(), to.Indstillinger());
            return [&to, spoergsmaal = g_spoergsmaal] {
                // The file's period is February: the run asks for the employee's new one.
                CImportLoenSettings format = Import(
                    to, {{0}, {1}, {3, 3}, {4, 3}, {5, 3}, {8}, {11, 0}},
                    kSe + ";" + kNy + ";01-02-2026;28-02-2026;28-02-2026;Bonus;300\n" + kSe + ";"
                        + kCpr + ";01-02-2026;28-02-2026;28-02-2026;Bonus;200\n");
                return CImportKoersel(&to.A(), to.Indstillinger(), *spoergsmaal)
                    .Koer(format)
                    .has_value();
            };
        },
        [](CToStationer& to) {
            g_spoergsmaal->meanwhile = [&to] {
                ASSERT_TRUE(CAnsatListe(&to.B(), kSe)
                                .OpretMedarbejder(kNy, false, CDateTime(),
                                                  [](CMedarbejderData& m) {
                                                      m.navn = "Anna Anden";
                                                      m.fast_lon = 31000;
                                                  }));
            };
        },
        [](CToStationer& to, bool gjort) {
            EXPECT_FALSE(gjort);
            EXPECT_TRUE(aendringer::Viser(to.Beskeder().Vist(),
                                          "er oprettet fra en anden arbejdsstation"))
                << to.Beskeder().Alle();
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select group_concat(navn || ':' || fast_lon) "
                                                 "from Medarbejdere where cpr_nr = ?",
                                         {kNy}),
                      "Anna Anden:31000.0");
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select count(*) from Tillaeg_fradrag"), "0");
        },
        false,
        {
            aendringer::Genberegnet(),
            // The copies are rows under the number the run makes a new employee of, which
            // has no current row: an employee made new never inherits old rows.
            {Traek::NyRaekke, "MedarbejdereExtra",
             "leftovers of a number without a current employee are cleared when he is made"},
            {Traek::NyRaekke, "Tillaeg_fradrag",
             "leftovers of a number without a current employee are cleared when he is made"},
            // The run reads the employees the file names itself, after the move: it acts on
            // the rows that have the numbers then. A move while its question waits is
            // refused (ImportToArbejdsstationerTest).
            {Traek::CprFlyttet, "",
             "the run's own look comes after the move; the file names employees by number"},
        },
    }),
    aendringer::Registrer({
        "payentry/CSletImport.cpp CSletImport::Slet",
        "deletes one of the import's lines",
        Importeret,
        [](CToStationer& to) {
            auto slet = std::make_shared<CSletImport>(&to.A(), to.Indstillinger());
            slet->Load();
            return [slet] { return slet->Tilbagefoer(0).has_value(); };
        },
        [](CToStationer& to) {
            aendringer::Koer(to.B(), "delete from Tillaeg_fradrag where cpr_nr = ?", {kNy});
        },
        [](CToStationer& to, bool gjort) {
            EXPECT_TRUE(gjort) << to.Beskeder().Alle();
            EXPECT_TRUE(aendringer::Viser(to.Beskeder().Vist(),
                                          "Der blev slettet 1 tillæg/fradrag"))
                << to.Beskeder().Alle();
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select count(*) from Tillaeg_fradrag"), "0");
        },
        false,
        {aendringer::Genberegnet()},
    }),
};

} // namespace
