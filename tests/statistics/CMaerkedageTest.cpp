#include "statistics/CAarsTotal.h"
#include "statistics/CMaerkedage.h"

#include "common/DbTest.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "employees/CTillaegFradragTabel.h"
#include "print/CUdskrift.h"

#include <gtest/gtest.h>
#include <sstream>

using platform::CDateTime;

namespace
{

const std::string kSe = "11111111";

class MaerkedageTest : public testsupport::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        ASSERT_EQ(CMedarbejdereTabel(&m_db).CreateTable(), 1);
        ASSERT_EQ(CTillaegFradragTabel(&m_db).CreateTable(), 1);
        CVirksomhedsdataTabel firmaer(&m_db, "");
        ASSERT_EQ(firmaer.CreateTable(), 1);
        CFirmaData f;
        f.se_nr = kSe;
        f.navn = "Anders";
        ASSERT_EQ(firmaer.Write(f, true), 1);
    }
    CMedarbejderData Ansat(const std::string& cpr, const std::string& navn,
                           const CDateTime& foedsel, const CDateTime& ansat, bool nyeste = true)
    {
        CMedarbejderData r;
        r.se_nr = kSe;
        r.cpr_nr = cpr;
        r.navn = navn;
        r.foedsel = foedsel;
        r.ansatdato = ansat;
        r.nyeste = nyeste;
        return r;
    }
    void Gem(const CMedarbejderData& r) { ASSERT_TRUE(CMedarbejdereTabel(&m_db).Save(r, true)); }
    std::vector<std::string> Liste(MaerkeListe liste, int aar)
    {
        CMaerkedage m(&m_db, kSe);
        EXPECT_TRUE(m.Laes(liste));
        return m.Linjer(liste, aar);
    }
};

TEST_F(MaerkedageTest, TheFourLists)
{
    Gem(Ansat("1701851111", "Bo", CDateTime(1985, 1, 17), CDateTime(2020, 12, 1)));
    Gem(Ansat("0302742222", "Eva", CDateTime(1974, 2, 2), CDateTime(2025, 3, 1)));
    Gem(Ansat("0301903333", "Ib", CDateTime(1990, 1, 3), CDateTime()));
    auto stop = Ansat("0101804444", "Stoppet", CDateTime(1980, 1, 1), CDateTime(2015, 1, 1));
    stop.stoppet = true;
    Gem(stop);
    Gem(Ansat("0101705555", "Gammel", CDateTime(1970, 1, 1), CDateTime(2015, 1, 1), false));

    using V = std::vector<std::string>;
    EXPECT_EQ(Liste(MaerkeListe::Anciennitet, 2025),
              (V{"17.01.85\tBo\t5\t01/12 2020", "03.02.74\tEva\t0\t01/03 2025"}));
    EXPECT_EQ(Liste(MaerkeListe::Jubilaeer, 2025),
              (V{"17.01.85\tBo\t5\t01/12", "03.02.74\tEva\t0\t01/03"}));
    EXPECT_EQ(Liste(MaerkeListe::Jubilaeer, 2026), V{});
    EXPECT_EQ(Liste(MaerkeListe::Foedselsdage, 2025),
              (V{"03.01.90\tIb\t03/01", "17.01.85\tBo\t17/01", "03.02.74\tEva\t02/02"}));
    EXPECT_EQ(Liste(MaerkeListe::RundeFoedselsdage, 2025), (V{"17.01.85\tBo\t40\t17/01"}));
    EXPECT_EQ(Liste(MaerkeListe::RundeFoedselsdage, 2024), (V{"03.02.74\tEva\t50\t02/02"}));
    EXPECT_EQ(Liste(MaerkeListe::RundeFoedselsdage, 2026), V{});

    CMaerkedage m(&m_db, kSe);
    ASSERT_TRUE(m.Laes(MaerkeListe::Jubilaeer));
    std::ostringstream text;
    CUdskrift writer(nullptr, false, 80);
    writer.SetTextFile(&text);
    int page = 1;
    m.Skriv(writer, page, 1, MaerkeListe::Jubilaeer, CDateTime(2025, 1, 10));
    for (const char* want : {"SE-nr: 11 11 11 11         Virksomhed: Anders",
                             "Liste over medarbejdere med jubilæum i 2025", "Jubilæum"})
        EXPECT_NE(text.str().find(want), std::string::npos) << want << "\n" << text.str();
}

TEST_F(MaerkedageTest, AnnualTotalsPerEmployee)
{
    for (int month : {3, 6, 9})
    {
        auto r = Ansat("0101801111", month == 9 ? "Anna Ny" : "Anna", CDateTime(1980, 1, 1),
                       CDateTime(2020, 1, 1), month == 9);
        r.startdato = CDateTime(2024, month, 1);
        r.slutdato = CDateTime(2024, month, 28);
        r.dagpenge = 100;
        r.pens = 10;
        r.pens_til_dato_sidste_periode = (month / 3 - 1) * 10;
        Gem(r);
    }
    CAarsTotal total(&m_db, kSe);
    const auto liste = total.LaesMedarbejdere(2024);
    ASSERT_EQ(liste.size(), 1u);
    EXPECT_EQ(liste[0].second, "01 01 80-1111  Anna Ny");

    CTillaegFradragTabel tf(&m_db);
    auto linje = [&](int kode, const std::string& text, double t) {
        CTillaegFradragData l;
        l.se_nr = kSe;
        l.cpr_nr = "0101801111";
        l.slutdato = CDateTime(2024, 6, 28);
        l.kode = kode;
        l.text = text;
        l.antal = 1;
        l.sats = t;
        l.total = t;
        return l;
    };
    const auto samlet = CAarsTotal::Saml({linje(1, "Bonus", 100), linje(1, "BONUS", 50),
                                          linje(3, "Bonus", 7), linje(2, "Kantine", 20)});
    ASSERT_EQ(samlet.size(), 3u);
    EXPECT_DOUBLE_EQ(samlet[0].total, 150);
    EXPECT_DOUBLE_EQ(samlet[0].antal, 2);
    EXPECT_EQ(samlet[1].kode, 3);
    EXPECT_EQ(CAarsTotal::LinjeTekst("Fri\tbil\r\nanden linje"), "Fribil");

    std::ostringstream text;
    CUdskrift writer(nullptr, false, 100);
    writer.SetTextFile(&text);
    int page = 1;
    total.Skriv(writer, page, 1, 2024, {"0101801111", "0202802222"});
    const std::string s = text.str();
    for (const char* want : {"01 01 80-1111  Anna Ny", "Ansættelsesdato: 01/01 2020      "
                             "Ophørsdato: ej opgivet", "Fastlønnet med månedsløn",
                             "Arbejdsgiverbetalte dagpenge for 1. og 2. ledighedsdag", "300,00",
                             "ATP + arbejdsgiveradministrerede pensionsordninger", "30,00",
                             "02 02 80-2222  ingen data"})
        EXPECT_NE(s.find(want), std::string::npos) << want << "\n" << s;
    EXPECT_EQ(s.find("Fri telefon"), std::string::npos);
}

} // namespace
