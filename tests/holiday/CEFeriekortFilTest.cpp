#include "holiday/CEFeriekortFil.h"
#include "holiday/CEFeriekortMaanedXml.h"

#include "holiday/CFerieregnskabTabel.h"

#include "companies/CVirksomhedsdataTabel.h"

#include "data/CMedarbejdereExtraData.h"
#include "data/CMedarbejdereExtraTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "data/MedarbejdereTestSupport.h"
#include "holiday/FerieTestSupport.h"

#include <gtest/gtest.h>
#include <libxml/xmlschemas.h>

#include <fstream>
#include <sstream>

using platform::CDateTime;
using testsupport::kCpr;
using testsupport::kSeA;

namespace
{

/// True when the file is valid against the monthly report's schema.
bool ValidatesAgainstSchema(const std::string& file)
{
    const std::string xsd = std::string(MV_TEST_SOURCE_DIR) + "/holiday/data/eferiekort-maaned.xsd";
    xmlSchemaParserCtxtPtr parser = xmlSchemaNewParserCtxt(xsd.c_str());
    xmlSchemaPtr schema = xmlSchemaParse(parser);
    xmlSchemaFreeParserCtxt(parser);
    if (schema == nullptr)
        return false;
    xmlSchemaValidCtxtPtr valid = xmlSchemaNewValidCtxt(schema);
    const int rc = xmlSchemaValidateFile(valid, file.c_str(), 0);
    xmlSchemaFreeValidCtxt(valid);
    xmlSchemaFree(schema);
    return rc == 0;
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class EFeriekortFilTest : public testsupport::DatabaseTest
{
protected:
    EFeriekortFilTest() : m_medarbejdere(&m_db), m_extra(&m_db), m_regnskab(&m_db)
    {
        m_medarbejdere.CreateTable();
        m_extra.CreateTable();
        m_regnskab.CreateTable();
        CFirmaData firma = testsupport::MakeFirma(kSeA, "Bager & Søn");
        firma.cvr_nr = "12345678";
        testsupport::AddFirma(m_db, firma);
    }

    void AddEmployee(const std::string& ordning, const CDateTime& slut)
    {
        CMedarbejderData m = testsupport::MakeMedarbejder(kSeA, kCpr, true, slut);
        m.ansatdato = CDateTime(2010, 1, 1);
        m.bogf_ferie = 1000;
        m.feriepes_til_dato_sidste_periode = 2000;
        ASSERT_TRUE(m_medarbejdere.Save(m, true));
        CMedarbejdereExtraData extra;
        extra.SetFromMedarbejder(m);
        extra.feriepengeUdbetaler = ordning;
        ASSERT_TRUE(m_extra.Save(extra, true));
    }

    void AddLedger(double dage, double godtg, const CDateTime& tid, int aar = 2018)
    {
        CFerieregnskabData r;
        r.cpr_nr = kCpr;
        r.se_nr = kSeA;
        r.aar = aar;
        r.dage = dage;
        r.godtg = godtg;
        r.tid = tid;
        ASSERT_EQ(m_regnskab.WriteRow(r, true), 1);
    }

    static EFeriekortKilder Fixed()
    {
        return {[] { return CDateTime(2018, 4, 2, 10, 11, 12); }, [] { return 42; }};
    }

    CMedarbejdereTabel m_medarbejdere;
    CMedarbejdereExtraTabel m_extra;
    CFerieregnskabTabel m_regnskab;
};

TEST_F(EFeriekortFilTest, MonthlyFileByteForByte)
{
    AddEmployee("acf", CDateTime(2018, 3, 31));
    AddLedger(25, 6000, CDateTime(2018, 1, 5));
    AddLedger(20, 4800, CDateTime(2018, 3, 10, 9, 0));
    AddLedger(18, 4320, CDateTime(2018, 3, 31, 23, 59));
    AddLedger(17, 4080, CDateTime(2018, 4, 1));

    const auto file = m_folder.File("maaned.xml");
    CEFeriekortFil fil(&m_db, Fixed());
    std::string missing;
    bool ingen = true;
    ASSERT_TRUE(fil.CreateMonthlyFile(file.string(), kSeA, CDateTime(2018, 3, 1),
                                      CDateTime(2018, 3, 31), "FH2", 1, missing, ingen));
    EXPECT_FALSE(ingen);
    EXPECT_TRUE(missing.empty());

    // Built by hand from the layout: one accrual (March, 3 × 2,08 days, 2.000 + 1.000 kr)
    // and the two write-downs stamped in March; the row of 1 April is left out.
    const std::string udbetaling1 =
        "<Udbetaling><Udbetalingsformaal>UDB1</Udbetalingsformaal>"
        "<Foerste_Feriedag>2018-03-01</Foerste_Feriedag>"
        "<Perioden_udbetalt_Dage>5,00</Perioden_udbetalt_Dage>"
        "<Perioden_udbetalt_Beloeb>1200,00</Perioden_udbetalt_Beloeb></Udbetaling>";
    const std::string udbetaling2 =
        "<Udbetaling><Udbetalingsformaal>UDB1</Udbetalingsformaal>"
        "<Foerste_Feriedag>2018-03-01</Foerste_Feriedag>"
        "<Perioden_udbetalt_Dage>2,00</Perioden_udbetalt_Dage>"
        "<Perioden_udbetalt_Beloeb>480,00</Perioden_udbetalt_Beloeb></Udbetaling>";
    const std::string expected =
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?><Indberetninger><Hoved>"
        "<Identifikation><Transaktion>Optjening/Nedskrivning</Transaktion>"
        "<Modtager>ACF</Modtager><ACF_Version>1.5</ACF_Version>"
        "<Indberetningstype>Prod</Indberetningstype><Dannet_dato>2018-04-02</Dannet_dato>"
        "<Dannet_klokken>10:11:12</Dannet_klokken><Koersels_ID>2018040210111242</Koersels_ID>"
        "<Reference1></Reference1><Indberetter><Indberetter_Type>Medlemsvirksomhed"
        "</Indberetter_Type><Indberetter_Navn>Bager &amp; Søn</Indberetter_Navn>"
        "<Indberetter_CVRnr>12345678</Indberetter_CVRnr><Indberetter_SEnr>11111111"
        "</Indberetter_SEnr><Indberetter_Kontaktperson></Indberetter_Kontaktperson>"
        "</Indberetter><Reference2></Reference2><System><Genereret_Af>Mirvandtal"
        "</Genereret_Af><Version>2018</Version><UDBID>19570001</UDBID><SYSID>0001</SYSID>"
        "<OPDATO>2018-01-01</OPDATO></System></Identifikation></Hoved><Data><Indberetning>"
        "<Ident><Virksomheds_Navn>Bager &amp; Søn</Virksomheds_Navn>"
        "<Virksomheds_CVRnr>12345678</Virksomheds_CVRnr><Virksomheds_SEnr>11111111"
        "</Virksomheds_SEnr><Reference3></Reference3><MOFO_kode></MOFO_kode>"
        "<Loenperiode_Fra>2018-03-01</Loenperiode_Fra><Loenperiode_Til>2018-03-31"
        "</Loenperiode_Til></Ident><Loenmodtagere><Loenmodtager><Navn>Søren Ærø</Navn>"
        "<Medarbejdernummer>0101801235</Medarbejdernummer><CPR_nummer>0101801235"
        "</CPR_nummer><Tiltraadt_dato>2010-01-01</Tiltraadt_dato><Fratraadt_dato>"
        "</Fratraadt_dato><MOFO_kode></MOFO_kode><Reference4></Reference4><Bevaegelser>"
        "<Bevaegelse><Optjeningsaar>2018</Optjeningsaar><Valuta>DKK</Valuta><Udbetalinger>" +
        udbetaling1 + udbetaling2 +
        "</Udbetalinger><Saldo_overfoert_Dage>0,00</Saldo_overfoert_Dage>"
        "<Saldo_overfoert_Beloeb>0,00</Saldo_overfoert_Beloeb>"
        "<Feriesaldo_Dage>18,00</Feriesaldo_Dage><Feriesaldo_Beloeb>4320,00"
        "</Feriesaldo_Beloeb><Netto_til_ferie_ialt_Dage>18,00</Netto_til_ferie_ialt_Dage>"
        "<Netto_til_ferie_ialt_Beloeb>4320,00</Netto_til_ferie_ialt_Beloeb>"
        "<Netto_til_ferie_ialt_overfoert_Dage>0,00</Netto_til_ferie_ialt_overfoert_Dage>"
        "<Netto_til_ferie_ialt_overfoert_Beloeb>0,00</Netto_til_ferie_ialt_overfoert_Beloeb>"
        "<FH_kode>FH0</FH_kode><SHsaldo_Netto_Beloeb>0,00</SHsaldo_Netto_Beloeb>"
        "<SHsaldo_Brutto_Beloeb>0,00</SHsaldo_Brutto_Beloeb>"
        "<Feriefridagssaldo_Netto_Beloeb>0,00</Feriefridagssaldo_Netto_Beloeb>"
        "<Feriefridagssaldo_Brutto_Beloeb>0,00</Feriefridagssaldo_Brutto_Beloeb>"
        "<Fritvalgssaldo_Netto_Beloeb>0,00</Fritvalgssaldo_Netto_Beloeb>"
        "<Fritvalgssaldo_Brutto_Beloeb>0,00</Fritvalgssaldo_Brutto_Beloeb></Bevaegelse>"
        "</Bevaegelser></Loenmodtager></Loenmodtagere></Indberetning></Data>"
        "</Indberetninger>";
    EXPECT_EQ(ReadFile(file), expected);
    EXPECT_TRUE(ValidatesAgainstSchema(file.string()));

    // The accrual alone holds 3 × 2,08 days and the booked holiday pay to date.
    const auto& b = fil.Loenmodtagere()[0].bevaegelser[0];
    EXPECT_NEAR(b.saldoDage, 6.24, 1e-9);
    EXPECT_EQ(b.saldoBeloeb, 3000.0);
}

TEST_F(EFeriekortFilTest, OtherSchemesAndOtherYearsAreLeftOut)
{
    // "ACF" in capitals is not ACF: the pay row and the write-down both stay out.
    AddEmployee("ACF", CDateTime(2018, 3, 31));
    AddLedger(25, 6000, CDateTime(2018, 1, 5));
    AddLedger(20, 4800, CDateTime(2018, 3, 10));
    const auto file = m_folder.File("tom.xml");
    CEFeriekortFil fil(&m_db, Fixed());
    std::string missing;
    bool ingen = false;
    ASSERT_TRUE(fil.CreateMonthlyFile(file.string(), kSeA, CDateTime(2018, 3, 1),
                                      CDateTime(2018, 3, 31), "FH2", 1, missing, ingen));
    EXPECT_TRUE(ingen);
    EXPECT_NE(ReadFile(file).find("<Loenmodtagere></Loenmodtagere>"), std::string::npos);
    EXPECT_TRUE(ValidatesAgainstSchema(file.string()));
}

TEST_F(EFeriekortFilTest, AnUnwritableFileIsReportedAndLeftOut)
{
    AddEmployee("acf", CDateTime(2018, 3, 31));
    const auto file = m_folder.File("mangler") / "maaned.xml";
    CEFeriekortFil fil(&m_db, Fixed());
    std::string missing;
    bool ingen = false;
    m_messages.Expect("Der opstod en fejl ved dannelse af filen!");
    EXPECT_FALSE(fil.CreateMonthlyFile(file.string(), kSeA, CDateTime(2018, 3, 1),
                                       CDateTime(2018, 3, 31), "FH2", 1, missing, ingen));
    EXPECT_FALSE(std::filesystem::exists(file));
}

} // namespace
