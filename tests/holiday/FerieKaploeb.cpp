// The holiday screens' races: the ledger's year removal and write-downs act on the rows the
// list showed, read again under the write lock; the card dialog and the company texts write
// only what their user changed (tests/app/Aendringer.h runs them).
#include "app/Aendringer.h"
#include "companies/Omnummerering.h"

#include <gtest/gtest.h>
#include "data/CMedarbejdereExtraData.h"
#include "data/CMedarbejdereExtraTabel.h"
#include "holiday/CEFeriekortKoersel.h"
#include "holiday/CEFeriekortRedigering.h"
#include "holiday/CEFeriekortTabel.h"
#include "holiday/CFerieData.h"
#include "holiday/CFerieKontoBeloeb.h"
#include "holiday/CFerienedskrivTabel.h"
#include "holiday/CFerieregnskabTabel.h"
#include "holiday/CNedskrivFerie.h"

#include <algorithm>
#include <memory>

using aendringer::CToStationer;

namespace
{

const std::string kSe = "11111111";
const std::string kCpr = "0101801235";
// An old-act year, whose write-downs are ledger rows, and an ended new-act year.
constexpr int kGammelt = 2018;
constexpr int kNyt = 2024;
// Part of the message a refused write shows; the races search for it to tell a refusal from a
// change that went through.
constexpr const char* kAndenStation = "ændret fra en anden arbejdsstation";

// B's change made while A's dialog is open, armed by the race's imens; failure runs leave it
// empty.
std::function<void()>& IDialogen()
{
    // One slot shared by the race that arms it and the dialog that runs it, handed out by
    // reference so that the dialog can also empty it.
    static std::function<void()> imens;
    return imens;
}

/// The ledger's dialogs: a write-down of three days paid out now, "Nyt optjeningsår" as set;
/// the statement is not asked for.
class CDialoger : public IFerieDataDialoger
{
public:
    bool AskNytAar(int& aar) override
    {
        aar = nytAar;
        return nytAar != 0;
    }
    bool EditOpgoerelse(CFerieopgoerelse&, const std::string&) override { return false; }
    // Only the first showing is answered; a later one counts as cancelled, so a command that opens
    // the dialog again after a refusal comes to an end.
    bool EditNedskrivning(CNedskrivFerie& n) override
    {
        if (++m_vist > 1)
            return false;
        // Emptied before it is called, so B's change runs once. It runs after the dialog got its
        // write-down and before A's entry, which places B's write between A's reading and A's
        // writing.
        if (IDialogen())
            std::exchange(IDialogen(), nullptr)();
        n.dageTil = "3";
        n.Udregn();
        n.udbetal = true;
        return true;
    }

    /// The year "Nyt optjeningsår" is answered with; 0: cancelled.
    int nytAar = 0;

private:
    bool DoClosePayView() override { return true; }
    int m_vist = 0;
};

/// The ledger screen as its user sees it, on A.
struct CSkaerm
{
    // data is given dialoger, so dialoger has to be declared first: members are built in the order
    // of declaration and destroyed in reverse.
    explicit CSkaerm(CToStationer& to) : data(&to.A(), dialoger) {}
    CDialoger dialoger;
    CFerieData data;
};

/// The company with its employee, paid by the employer's own holiday cards.
void FirmaMedAnsat(CToStationer& to)
{
    aendringer::Firma(to, kSe, "Smeden");
    aendringer::Ansat(to, kSe, kCpr);
    CMedarbejdereExtraData extra;
    extra.cpr_nr = kCpr;
    extra.se_nr = kSe;
    extra.feriepengeUdbetaler = "egen";
    // A failed ASSERT ends only this helper; the race that called it goes on with its next step.
    ASSERT_TRUE(CMedarbejdereExtraTabel(&to.A()).Save(extra, true));
}

// Writes to the station passed in, so it serves both the setup on A and the change on B. Every row
// gets the same tid, which therefore cannot tell two rows of a year apart.
void Ledger(CLoenDatabase& db, int aar, double godtg, double dage)
{
    CFerieregnskabData r;
    r.cpr_nr = kCpr;
    r.se_nr = kSe;
    r.aar = aar;
    r.godtg = godtg;
    r.dage = dage;
    r.tid = platform::CDateTime(2025, 5, 1);
    ASSERT_EQ(CFerieregnskabTabel(&db).WriteRow(r, true), 1);
}

// New-act write-downs have a table of their own, and the year is fixed to kNyt. The memo, A or B,
// tells whose row is found afterwards.
void Nedskrivning(CLoenDatabase& db, double godtg, double dage, const std::string& memo)
{
    CFerienedskrivData w;
    w.cpr_nr = kCpr;
    w.se_nr = kSe;
    w.aar = kNyt;
    w.godtg = godtg;
    w.dage = dage;
    w.memo = memo;
    w.brutto = true;
    w.tid = platform::CDateTime(2025, 6, 1);
    ASSERT_EQ(CFerienedskrivTabel(&db).WriteRow(w, true), 1);
}

/// A's ledger screen on the year, as its user looks at it.
std::shared_ptr<CSkaerm> Vis(CToStationer& to, int aar)
{
    // Drops a change that an earlier race may have left armed, so that it cannot fire in this
    // race's dialog.
    IDialogen() = nullptr;
    // Shared ownership lets the returned write step keep the screen alive after the look has
    // ended, and keeps the lambda copyable, as std::function requires.
    auto skaerm = std::make_shared<CSkaerm>(to);
    EXPECT_TRUE(skaerm->data.Load(kSe));
    const auto& aarene = skaerm->data.AarListe();
    const auto it = std::find(aarene.begin(), aarene.end(), aar);
    EXPECT_NE(it, aarene.end());
    // SelectAar takes the position in AarListe, not the year itself.
    skaerm->data.SelectAar(static_cast<int>(it - aarene.begin()));
    return skaerm;
}

/// The look and the write of a ledger command that adds (flere) or removes a row of the
/// year: done when the list then shows more or fewer rows, and no refusal was told (after
/// one the list is shown anew, and may have changed as much).
std::function<std::function<bool()>(CToStationer&)> Kommando(int aar, void (CFerieData::*kommando)(),
                                                             bool flere)
{
    // Captured by value, because the lambda runs after Kommando has returned. The outer call is
    // the look and loads the list; the inner one is the write and starts from that list, whatever
    // B has changed in between.
    return [=](CToStationer& to) {
        auto skaerm = Vis(to, aar);
        return [skaerm, kommando, flere, &to] {
            // Counted from the list as A saw it. When B deletes the newest row and A is refused,
            // the list still shrinks once it is shown anew, so the count alone would report
            // success; the message check settles it.
            const std::size_t foer = skaerm->data.Raekker().size();
            (skaerm->data.*kommando)();
            const std::size_t efter = skaerm->data.Raekker().size();
            return (flere ? efter > foer : efter < foer)
                   && !aendringer::Viser(to.Beskeder().Vist(), kAndenStation);
        };
    };
}

std::string Antal(CLoenDatabase& db, const std::string& tabel, int aar)
{
    // A table name cannot be bound as a parameter and is joined into the text, while the year is
    // bound. The value comes back as text, hence the comparisons with "1" and "2".
    return aendringer::Vaerdi(db, "select count(*) from " + tabel + " where aar = ?", {aar});
}

std::string Firmafelt(CLoenDatabase& db, const std::string& felt)
{
    return aendringer::Vaerdi(db, "select " + felt + " from Virksomhedsdata where se_nr = ?",
                              {kSe});
}

// Touches a column that the company races below do not write, so B's address and A's own change
// must both survive.
void AndenMail(CToStationer& to)
{
    aendringer::Koer(to.B(), "update Virksomhedsdata set mailadr = ? where se_nr = ?",
                     {"b@smeden.dk", kSe});
}

// Each entry names the code under test and B's action, followed by four steps: the setup, A's
// look, which returns A's write, B's change, and the check. The check receives the result of A's
// write as gjort. The races are registered while this array is initialised, during static
// initialisation.
const bool registreret[] = {
    aendringer::Registrer({
        "holiday/CFerieData.cpp CFerieData::OnNytAar",
        "adds the same year to the employee's ledger",
        FirmaMedAnsat,
        [](CToStationer& to) {
            // Vis cannot be used here, since the year is not in the ledger yet and there would be
            // nothing to select.
            auto skaerm = std::make_shared<CSkaerm>(to);
            EXPECT_TRUE(skaerm->data.Load(kSe));
            skaerm->dialoger.nytAar = kGammelt;
            return [skaerm, &to] {
                skaerm->data.OnNytAar();
                // B's row puts the year in the list as well, so finding it proves nothing until
                // the message is ruled out.
                const auto& aarene = skaerm->data.AarListe();
                return std::find(aarene.begin(), aarene.end(), kGammelt) != aarene.end()
                       && !aendringer::Viser(to.Beskeder().Vist(), "fra en anden arbejdsstation");
            };
        },
        [](CToStationer& to) { Ledger(to.B(), kGammelt, 4800, 20); },
        [](CToStationer& to, bool gjort) {
            // The year is not doubled: the other's row stays alone, and A is told.
            EXPECT_FALSE(gjort);
            EXPECT_EQ(Antal(to.A(), "Ferieregnskab", kGammelt), "1");
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select godtg from Ferieregnskab"), "4800");
            EXPECT_TRUE(aendringer::Viser(to.Beskeder().Vist(), "fra en anden arbejdsstation"))
                << to.Beskeder().Alle();
        },
    }),
    aendringer::Registrer({
        "holiday/CFerieData.cpp CFerieData::OnFjernAar",
        "writes the old-act year down",
        [](CToStationer& to) {
            FirmaMedAnsat(to);
            Ledger(to.A(), kGammelt, 6000, 25);
        },
        [](CToStationer& to) {
            auto skaerm = Vis(to, kGammelt);
            // No message check is needed: B's write-down leaves the year in the ledger, so it can
            // only disappear through A's removal.
            return [skaerm] {
                skaerm->data.OnFjernAar();
                const auto& aarene = skaerm->data.AarListe();
                return std::find(aarene.begin(), aarene.end(), kGammelt) == aarene.end();
            };
        },
        [](CToStationer& to) { Ledger(to.B(), kGammelt, 4800, 20); },
        [](CToStationer& to, bool gjort) {
            EXPECT_FALSE(gjort);
            // The statement of 6000 and B's write-down of 4800 both remain; removing the year
            // would have deleted a row A never saw.
            EXPECT_EQ(Antal(to.A(), "Ferieregnskab", kGammelt), "2");
            EXPECT_TRUE(aendringer::Viser(to.Beskeder().Vist(), kAndenStation))
                << to.Beskeder().Alle();
        },
    }),
    aendringer::Registrer({
        "holiday/CFerieDataNedskriv.cpp CFerieData::OnSletNedskrivning",
        "removes the newest write-down of the old-act year first",
        [](CToStationer& to) {
            FirmaMedAnsat(to);
            // The first row is the statement and the second a write-down to 20 days and 4800, five
            // days less at 240 each.
            Ledger(to.A(), kGammelt, 6000, 25);
            Ledger(to.A(), kGammelt, 4800, 20);
        },
        Kommando(kGammelt, &CFerieData::OnSletNedskrivning, false),
        [](CToStationer& to) {
            // Deletes the very row A means to remove, which leaves the 6000 row last.
            aendringer::Koer(to.B(), "delete from Ferieregnskab where godtg = 4800");
        },
        [](CToStationer& to, bool gjort) {
            // The statement, now the newest row, is not taken for the write-down shown.
            EXPECT_FALSE(gjort);
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select godtg from Ferieregnskab"), "6000");
            EXPECT_TRUE(aendringer::Viser(to.Beskeder().Vist(), kAndenStation))
                << to.Beskeder().Alle();
        },
    }),
    aendringer::Registrer({
        "holiday/CFerieDataNedskriv.cpp CFerieData::RedigerGammel",
        "writes the old-act year's balance down while the dialog is open",
        [](CToStationer& to) {
            FirmaMedAnsat(to);
            Ledger(to.A(), kGammelt, 6000, 25);
            Ledger(to.A(), kGammelt, 4800, 20);
        },
        [](CToStationer& to) {
            auto skaerm = Vis(to, kGammelt);
            return [skaerm, &to] {
                skaerm->data.OnRedigerNedskrivning();
                // Three days of 25 written down: the list shows 22 left.
                return skaerm->data.Raekker().back().dage == "22,00" &&
                       !aendringer::Viser(to.Beskeder().Vist(), kAndenStation);
            };
        },
        [](CToStationer& to) {
            // Only arms the change; it runs when A's dialog opens, after the list was loaded. The
            // lambda holds a reference to the stations, which must outlive the dialog.
            IDialogen() = [&to] {
                // 18 days at 240 are 4320, the same daily amount as before. The memo lets the
                // check find B's row by something other than its figures.
                aendringer::Koer(to.B(), "update Ferieregnskab set dage = 18, godtg = 4320, "
                                         "memo = 'B' where godtg = 4800");
            };
        },
        [](CToStationer& to, bool gjort) {
            // Money and days are one value: changed on both, A's is refused and told.
            EXPECT_FALSE(gjort);
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select dage from Ferieregnskab where memo = "
                                                 "'B'"),
                      "18");
            EXPECT_TRUE(aendringer::Viser(to.Beskeder().Vist(), kAndenStation))
                << to.Beskeder().Alle();
        },
    }),
    aendringer::Registrer({
        "holiday/CFerieDataNedskriv.cpp CFerieData::OnSletNedskrivning",
        "writes the year down again",
        [](CToStationer& to) {
            FirmaMedAnsat(to);
            Ledger(to.A(), kNyt, 5000, 25);
            Nedskrivning(to.A(), 200, 1, "A");
        },
        Kommando(kNyt, &CFerieData::OnSletNedskrivning, false),
        [](CToStationer& to) { Nedskrivning(to.B(), 400, 2, "B"); },
        [](CToStationer& to, bool gjort) {
            // The write-down shown is no longer the newest: both stay.
            EXPECT_FALSE(gjort);
            // A removal that simply took the newest row would have deleted B's.
            EXPECT_EQ(Antal(to.A(), "Ferienedskriv", kNyt), "2");
            EXPECT_TRUE(aendringer::Viser(to.Beskeder().Vist(), kAndenStation))
                << to.Beskeder().Alle();
        },
    }),
    aendringer::Registrer({
        "holiday/CFerieDataNedskriv.cpp CFerieData::SkrivNyRaekke",
        "writes the year down too",
        [](CToStationer& to) {
            FirmaMedAnsat(to);
            Ledger(to.A(), kNyt, 5000, 25);
        },
        Kommando(kNyt, &CFerieData::OnNedskrivFerie, true),
        [](CToStationer& to) { Nedskrivning(to.B(), 400, 2, "B"); },
        [](CToStationer& to, bool gjort) {
            // Adding a row does not depend on the rows shown, so this is no conflict: A's three
            // days and B's two stand side by side, five of the 25.
            EXPECT_TRUE(gjort);
            EXPECT_EQ(Antal(to.A(), "Ferienedskriv", kNyt), "2");
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select dage from Ferienedskriv where memo = ?",
                                         {"B"}),
                      "2");
        },
    }),
    aendringer::Registrer({
        "holiday/CFerieDataNedskriv.cpp CFerieData::WritePayout",
        "changes the write-down while the dialog is open",
        [](CToStationer& to) {
            FirmaMedAnsat(to);
            Ledger(to.A(), kNyt, 5000, 25);
            Nedskrivning(to.A(), 200, 1, "A");
        },
        [](CToStationer& to) {
            auto skaerm = Vis(to, kNyt);
            return [skaerm] {
                skaerm->data.OnRedigerNedskrivning();
                // Three days of 25 written down, paid out: the list shows 22 left.
                return skaerm->data.Raekker().back().dage == "22,00";
            };
        },
        [](CToStationer& to) {
            IDialogen() = [&to] {
                aendringer::Koer(to.B(), "update Ferienedskriv set dage = 2, godtg = 400");
            };
        },
        [](CToStationer& to, bool gjort) {
            EXPECT_FALSE(gjort);
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select dage from Ferienedskriv"), "2");
            // The dialog asked for payment now, so a refused write-down must leave no payout line
            // behind either, or days would be paid that are not written down.
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select count(*) from Tillaeg_fradrag"), "0");
            EXPECT_TRUE(aendringer::Viser(to.Beskeder().Vist(), kAndenStation))
                << to.Beskeder().Alle();
        },
    }),
    aendringer::Registrer({
        "holiday/CEFeriekortKoersel.cpp CEFeriekortKoersel::Filnavn",
        "changes the company's mail address",
        [](CToStationer& to) { aendringer::Firma(to, kSe, "Smeden"); },
        [](CToStationer& to) {
            auto koersel = std::make_shared<CEFeriekortKoersel>(
                &to.A(), to.Indstillinger(), kSe, EFeriekortKilder::Standard());
            EXPECT_EQ(koersel->GemtFilnavn(), "");
            return [koersel] {
                std::string navn;
                // The name is given without its ending; the check finds it stored as kort.xml.
                return koersel->Filnavn("kort", navn) == Raekkeudfald::Gjort;
            };
        },
        AndenMail,
        [](CToStationer& to, bool gjort) {
            // B changed another column of the same row, so A's write goes through and must not put
            // the old address back.
            EXPECT_TRUE(gjort);
            EXPECT_EQ(Firmafelt(to.A(), "eferiekort_filnavn"), "kort.xml");
            EXPECT_EQ(Firmafelt(to.A(), "mailadr"), "b@smeden.dk");
        },
    }),
    aendringer::Registrer({
        "holiday/CEFeriekortKoersel.cpp CEFeriekortKoersel::Filnavn",
        "exchanges the SE numbers of Bageren, shown, and Slagteren",
        omnummerering::ToFirmaer,
        [](CToStationer& to) {
            auto koersel = std::make_shared<CEFeriekortKoersel>(
                &to.A(), to.Indstillinger(), omnummerering::kBageren,
                EFeriekortKilder::Standard());
            EXPECT_EQ(koersel->GemtFilnavn(), "");
            return [koersel] {
                std::string navn;
                return koersel->Filnavn("kort", navn) == Raekkeudfald::Gjort;
            };
        },
        omnummerering::Byt,
        [](CToStationer& to, bool gjort) {
            // Bageren's name is not stored on Slagteren, now under Bageren's old number.
            EXPECT_FALSE(gjort);
            // Looked up by company name, since the numbers have changed places; both are checked
            // so that a name stored on either one shows.
            for (const char* navn : {"Bageren", "Slagteren"})
                EXPECT_EQ(omnummerering::Felt(to.A(), navn, "eferiekort_filnavn"), "") << navn;
        },
    }),
    aendringer::Registrer({
        "holiday/CFerieKontoBeloeb.cpp CFerieKontoBeloeb::SaveCompanyText",
        "exchanges the SE numbers of Bageren, shown, and Slagteren",
        omnummerering::ToFirmaer,
        [](CToStationer& to) {
            auto beloeb = std::make_shared<CFerieKontoBeloeb>(&to.A(), omnummerering::kBageren);
            auto felter = std::make_shared<CFerieKontoTekster>();
            // Read before the swap; the write then uses the same beloeb and felter, so it starts
            // from what A saw.
            EXPECT_TRUE(beloeb->LaesTekster(*felter));
            return [beloeb, felter] {
                felter->betalingslinje = "Reg. 1234 konto 567890";
                return beloeb->SaveCompanyText(*felter) == Raekkeudfald::Gjort;
            };
        },
        omnummerering::Byt,
        [](CToStationer& to, bool gjort) {
            EXPECT_FALSE(gjort);
            for (const char* navn : {"Bageren", "Slagteren"})
                EXPECT_EQ(omnummerering::Felt(to.A(), navn, "feriebetalingslinje"), "") << navn;
        },
    }),
    aendringer::Registrer({
        "holiday/CFerieKontoBeloeb.cpp CFerieKontoBeloeb::SaveCompanyText",
        "changes the company's mail address",
        [](CToStationer& to) { aendringer::Firma(to, kSe, "Smeden"); },
        [](CToStationer& to) {
            auto beloeb = std::make_shared<CFerieKontoBeloeb>(&to.A(), kSe);
            auto felter = std::make_shared<CFerieKontoTekster>();
            EXPECT_TRUE(beloeb->LaesTekster(*felter));
            return [beloeb, felter] {
                felter->betalingslinje = "Reg. 1234 konto 567890";
                return beloeb->SaveCompanyText(*felter) == Raekkeudfald::Gjort;
            };
        },
        AndenMail,
        [](CToStationer& to, bool gjort) {
            EXPECT_TRUE(gjort);
            EXPECT_EQ(Firmafelt(to.A(), "feriebetalingslinje"), "Reg. 1234 konto 567890");
            EXPECT_EQ(Firmafelt(to.A(), "mailadr"), "b@smeden.dk");
        },
    }),
    aendringer::Registrer({
        "holiday/CEFeriekortTabel.cpp CEFeriekortTabel::Save",
        "fetches the card's figures anew",
        [](CToStationer& to) {
            FirmaMedAnsat(to);
            CEFeriekortData kort;
            kort.cpr_nr = kCpr;
            kort.se_nr = kSe;
            kort.aar = kNyt;
            kort.Feriedage_ialt = 25;
            kort.Netto_feriepenge_beloeb = 3000;
            kort.Feriegodtgoerelse_ialt_beloeb = 5000;
            ASSERT_TRUE(CEFeriekortTabel(&to.A()).Save(kort, true));
        },
        [](CToStationer& to) {
            auto kort = std::make_shared<CEFeriekortRedigering>(&to.A(), to.Indstillinger(),
                                                                kCpr, kSe, kNyt);
            kort->Aabn();
            EXPECT_EQ(kort->Kort().Feriedage_ialt, 25);
            // A enters 20 days against the card's 25, while B's change concerns another figure of
            // the same card.
            return [kort] { return kort->Gem(20, 2500); };
        },
        [](CToStationer& to) {
            aendringer::Koer(to.B(), "update EFeriekort set Feriegodtgoerelse_ialt_beloeb = 5100");
        },
        [](CToStationer& to, bool gjort) {
            // B changed only the total, yet A's days are not stored either: the card counts as one
            // value, unlike the company's fields, where changes to different columns are both
            // kept.
            EXPECT_FALSE(gjort);
            // One query checks both sides: 5100 is B's total kept, and 25 shows that A's 20 days
            // were not written. The columns are joined as text, in which a real number keeps a
            // decimal, as in 5100.0.
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select Feriegodtgoerelse_ialt_beloeb || '/' || "
                                                 "Feriedage_ialt from EFeriekort"),
                      "5100.0/25.0");
            EXPECT_TRUE(aendringer::Viser(to.Beskeder().Vist(), kAndenStation))
                << to.Beskeder().Alle();
        },
    }),
};

} // namespace
