#include "statistics/CDABarsel.h"

#include "app/CSettings.h"
#include "common/DbTest.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "print/CUdskrift.h"

#include <gtest/gtest.h>
#include <sstream>

using platform::CDateTime;

namespace
{

const std::string kSeA = "11111111";
const std::string kSeB = "22222222";

class DABarselTest : public testsupport::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        ASSERT_EQ(CMedarbejdereTabel(&m_db).CreateTable(), 1);
        CVirksomhedsdataTabel firmaer(&m_db, "");
        ASSERT_EQ(firmaer.CreateTable(), 1);
        for (const auto& [se, navn] : {std::pair{kSeA, "Anders"}, std::pair{kSeB, "Bodil"}})
        {
            CFirmaData f;
            f.se_nr = se;
            f.navn = navn;
            ASSERT_EQ(firmaer.Write(f, true), 1);
        }
        m_settings.SetDefaults();
        // A table of its own: 1,00 in every band but 4,56 a week under 9 hours.
        m_settings.daBarsel_fra = CDateTime(2000, 1, 1);
        m_settings.daBarsel_satser.fill(1.0);
        m_settings.daBarsel_satser[11] = 4.56;
    }

    CMedarbejderData Raekke(const std::string& se, const std::string& cpr, const CDateTime& start,
                            const CDateTime& slut, int dabarsel, bool nyeste)
    {
        CMedarbejderData r;
        r.se_nr = se;
        r.cpr_nr = cpr;
        r.navn = "Navn " + cpr.substr(6);
        r.foedsel = CDateTime(1980, 1, 1);
        r.startdato = start;
        r.slutdato = slut;
        r.dispdato = slut;
        r.dabarsel = dabarsel;
        r.nyeste = nyeste;
        r.afloen_periode = 0;
        r.atp_aud_timer = 160;
        r.atp = 99;
        return r;
    }
    void Gem(const CMedarbejderData& r) { ASSERT_TRUE(CMedarbejdereTabel(&m_db).Save(r, true)); }

    CDABarsel Aaben(std::vector<std::string> valgte, bool kunAlder = true)
    {
        CDABarsel d(&m_db, m_settings);
        d.LaesFirmaer("");
        for (auto& f : d.Firmaer())
            f.valgt = std::find(valgte.begin(), valgte.end(), f.seNr) != valgte.end();
        d.LaesKvartaler();
        d.VaelgKvartal(0, kunAlder);
        return d;
    }

    CSettings m_settings;
};

TEST_F(DABarselTest, AgeFilterByBirthdaysInTheQuarter)
{
    struct Case
    {
        CDateTime foedsel;
        CDateTime foerste;
        CDateTime sidste;
        bool med;
    };
    const Case cases[] = {
        {CDateTime(2006, 2, 15), CDateTime(2024, 1, 1), CDateTime(2024, 3, 31), true},
        {CDateTime(2006, 2, 15), CDateTime(2023, 10, 1), CDateTime(2023, 12, 31), false},
        {CDateTime(1958, 10, 1), CDateTime(2025, 7, 1), CDateTime(2025, 9, 30), true},
        {CDateTime(1958, 10, 1), CDateTime(2025, 10, 1), CDateTime(2025, 12, 31), false},
        {CDateTime(2000, 10, 1), CDateTime(2018, 10, 1), CDateTime(2018, 12, 31), true},
        {CDateTime(2000, 10, 1), CDateTime(2018, 7, 1), CDateTime(2018, 9, 30), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.foedsel.Format("%d-%m-%Y") + " " + c.foerste.Format("%d-%m-%Y"));
        EXPECT_EQ(CDABarsel::IAlder(c.foedsel, c.foerste, c.sidste), c.med);
    }
}

TEST_F(DABarselTest, QuarterRowsSumsSchemesAndOrder)
{
    // A period across the quarter's start counts by its end date.
    Gem(Raekke(kSeA, "0101800009", CDateTime(2024, 9, 25), CDateTime(2024, 10, 8), 0, false));
    Gem(Raekke(kSeA, "0101800009", CDateTime(2024, 11, 1), CDateTime(2024, 11, 30), 1, true));
    auto ti = Raekke(kSeA, "0101800010", CDateTime(2024, 11, 1), CDateTime(2024, 11, 30), 2, true);
    ti.medarbnr = "10";
    Gem(ti);
    auto ni = Raekke(kSeB, "0101800099", CDateTime(2024, 9, 1), CDateTime(2024, 9, 30), 0, true);
    Gem(ni);

    CDABarsel d = Aaben({kSeA, kSeB});
    ASSERT_EQ(d.Kvartaler().size(), 2u);
    EXPECT_EQ(d.Kvartaler()[0], std::make_pair(2024, 3));
    EXPECT_EQ(d.Kvartaler()[1], std::make_pair(2024, 2));
    ASSERT_EQ(d.Raekker().size(), 2u);
    const CDABarselRaekke& a = d.Raekker()[0];
    EXPECT_DOUBLE_EQ(a.bidrag, 2.0);
    EXPECT_DOUBLE_EQ(a.atp, 594.0);
    EXPECT_EQ(a.ordning, 1);

    // Medarb.nr as numbers: 9 before 10.
    Gem(Raekke(kSeA, "0101800001", CDateTime(2024, 12, 1), CDateTime(2024, 12, 31), 0, true));
    CMedarbejdereTabel(&m_db).ExecuteSql(
        "update Medarbejdere set medarbnr = '9' where cpr_nr = '0101800001'");
    d.LaesMedarbejdere(true);
    const auto orden = d.Orden(1);
    ASSERT_EQ(orden.size(), 3u);
    EXPECT_EQ(d.Raekker()[orden[0]].medarbNr, "");
    EXPECT_EQ(d.Raekker()[orden[1]].medarbNr, "9");
    EXPECT_EQ(d.Raekker()[orden[2]].medarbNr, "10");

    // "Frivillig" on one employee: the current row only.
    ASSERT_TRUE(d.SaetOrdning({0}, 2));
    CMedarbejderData gl;
    CMedarbejdereTabel tabel(&m_db);
    ASSERT_TRUE(tabel.ReadBySql(tabel.TableSql("select * from %s where cpr_nr = ? and nyeste = 0"),
                                {std::string("0101800009")}, gl));
    EXPECT_EQ(gl.dabarsel, 0);
    ASSERT_TRUE(tabel.ReadCurrent(kSeA, "0101800009", gl));
    EXPECT_EQ(gl.dabarsel, 2);
}

TEST_F(DABarselTest, ReportFileAndPrintout)
{
    auto a = Raekke(kSeA, "0101801111", CDateTime(2024, 4, 1), CDateTime(2024, 4, 30), 1, true);
    a.navn = std::string(36, 'x'); // cut to 34
    a.afloen_periode = 2;
    a.atp_aud_timer = 8;
    a.atp = 99;
    Gem(a);
    auto b = Raekke(kSeA, "0202802222", CDateTime(2024, 4, 1), CDateTime(2024, 4, 30), 2, true);
    b.navn = "Bødker";
    b.atp = 33;
    Gem(b);
    Gem(Raekke(kSeA, "0303803333", CDateTime(2024, 5, 1), CDateTime(2024, 5, 31), 0, true));

    CDABarsel d = Aaben({kSeA});
    d.TaelMedarbejdere();
    EXPECT_EQ(d.Firmaer()[0].antal, 3);
    const std::string want =
        "0011111111DAB     20240702101500000000\r\n"
        "01111111111" "20242\r\n"
        "02111111110101801111" "20242" + std::string(34, 'x') + "000000456000029700O\r\n"
        "02111111110202802222" "20242" "B\xF8" "dker" + std::string(28, ' ') +
        "000000100000009900F\r\n"
        "0311111111" "20242" "00003" "00000002" "000000000556\r\n"
        "99000000010000000200000001000000000556\r\n";
    EXPECT_EQ(d.DabFil(kSeA, "20240702101500000000"), want);

    std::ostringstream text;
    CUdskrift writer(nullptr, false, 100);
    writer.SetTextFile(&text);
    int page = 1;
    d.Skriv(writer, page, 1, d.Orden(0), CDateTime(2024, 7, 2));
    const std::string s = text.str();
    for (const char* want2 : {"INDBERETNING TIL DA-BARSEL", "Udskrevet 2/7-24", "11 11 11 11",
                              "Antal medarbejdere i perioden:   3", "Obligatorisk", "Frivillig",
                              "5,56", "396,00"})
        EXPECT_NE(s.find(want2), std::string::npos) << want2 << "\n" << s;
}

} // namespace
