// The statistics screens' races: each writes only what its user changed over the rows as
// they stand under the write lock (tests/app/Aendringer.h runs them).
#include "app/Aendringer.h"

#include "data/CMedarbejdereTabel.h"
#include "data/MedarbejdereTestSupport.h"
#include "statistics/CStatEdit.h"
#include "statistics/CStatRefresh.h"
#include "statistics/CUdtraekStatistik.h"

#include <gtest/gtest.h>

#include <memory>

using aendringer::CToStationer;
using platform::CDateTime;

namespace
{

const std::string kSe = "11111111";
const std::string kCpr = "0101801235";
constexpr int kFelt = 36;

// The run, as the list of runs shows it.
CStatinfoData Koersel(CLoenDatabase& db)
{
    const std::vector<CStatinfoData> runs =
        CStatinfoTabel(&db).ReadAll("select * from %s order by id", {});
    EXPECT_EQ(runs.size(), 1u);
    return runs.empty() ? CStatinfoData() : runs.front();
}

// A company's statistics run of 2024, second quarter.
void Kvartal(CToStationer& to)
{
    aendringer::Firma(to, kSe, "Smeden");
    CStatinfoData run;
    run.se_nr = kSe;
    run.type = 1;
    run.aar = 2024;
    run.kvt = 2;
    ASSERT_GT(CStatinfoTabel(&to.A()).Save(run, true), 0);
}

// The run with the spell of an employee paid in August.
void KvartalMedPeriode(CToStationer& to)
{
    Kvartal(to);
    CMedarbejderData m = testsupport::MakeMedarbejder(kSe, kCpr, true, CDateTime(2024, 8, 31));
    m.ansatdato = CDateTime(2019, 1, 1);
    m.brugdisp = false;
    m.fast_lon = 30000.0;
    ASSERT_TRUE(CMedarbejdereTabel(&to.A()).Save(m, true));
    ASSERT_TRUE(RefreshRun(&to.A(), Koersel(to.A())));
}

CStatcprData Periode(CLoenDatabase& db)
{
    const std::vector<CStatcprData> perioder =
        CStatcprTabel(&db).ReadAll("select * from %s order by id", {});
    EXPECT_EQ(perioder.size(), 1u);
    return perioder.empty() ? CStatcprData() : perioder.front();
}

// The extract dialog of the run for the field, with the fixed source at the index ticked.
std::shared_ptr<CUdtraekStatistik> Udtraek(CLoenDatabase& db, std::size_t kilde)
{
    auto udtraek = std::make_shared<CUdtraekStatistik>(&db, Koersel(db), kCpr, kFelt);
    udtraek->Load();
    udtraek->Shown().at(kilde).valgt = true;
    return udtraek;
}

const bool registreret[] = {
    aendringer::Registrer({
        "statistics/CStatTabel.cpp Save",
        "changes the spell's salary form",
        KvartalMedPeriode,
        [](CToStationer& to) {
            auto edit = std::make_shared<CStatEdit>(&to.A(), kSe, Koersel(to.A()).id);
            EXPECT_EQ(edit->Open(), CStatEdit::Aabning::Aabnet);
            edit->LoadEmployee(0);
            edit->LoadSpell(0);
            edit->Spell().ansatdato = CDateTime(2020, 2, 1);
            return [edit] { return edit->SaveSpell(); };
        },
        [](CToStationer& to) {
            CStatcprData periode = Periode(to.B());
            periode.aflform = 1;
            ASSERT_NE(CStatcprTabel(&to.B()).Save(periode, false), -1);
        },
        [](CToStationer& to, bool gjort) {
            EXPECT_TRUE(gjort) << to.Beskeder().Alle();
            const CStatcprData gemt = Periode(to.A());
            EXPECT_EQ(gemt.aflform, 1);
            EXPECT_EQ(gemt.ansatdato, CDateTime(2020, 2, 1));
        },
    }),
    aendringer::Registrer({
        "statistics/CUdtraekStatistik.cpp CUdtraekStatistik::Store",
        "ticks another source of the run-wide extract",
        Kvartal,
        [](CToStationer& to) {
            auto udtraek = Udtraek(to.A(), 2);
            return [udtraek] { return udtraek->Store(); };
        },
        [](CToStationer& to) { ASSERT_TRUE(Udtraek(to.B(), 3)->Store()); },
        [](CToStationer& to, bool gjort) {
            EXPECT_TRUE(gjort) << to.Beskeder().Alle();
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select group_concat(tekst, ', ') from (select "
                                                 "tekst from Statudtr where cprnr = '' "
                                                 "order by tekst)"),
                      "Fast løn, Timeløn");
        },
    }),
};

} // namespace
