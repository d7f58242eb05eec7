#include "data/MedarbejdereTestSupport.h"

#include "data/CSettings.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CMedarbejdereExtraTabel.h"
#include "data/CSettingsExtraTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "employees/CSkattekortTabel.h"
#include "taxreport/CFerieKilde.h"
#include "taxreport/CIndberetningFil.h"

#include "platform/Clock.h"
#include "platform/FileIo.h"
#include "platform/Text.h"
#include "platform/db/CDaoException.h"
#include "platform/db/StepFailure.h"

#include "common/FolderFaults.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>

using platform::CDateTime;
using platform::text::PadRight;

namespace
{
constexpr const char* kSeA = "12345678";
constexpr const char* kSeB = "87654321";

/// Ledger figures of one leaving employee by earning year; unless given, 2021 gross, the
/// employer's own scheme.
class CFakeFerie : public IFerieKilde
{
public:
    explicit CFakeFerie(std::map<int, Saldo> bo = {{2021, {3000.0, 5.0, true}}})
        : m_bo(std::move(bo))
    {
    }
    std::vector<int> ListAabneOptjeningsaar(const CDateTime&) override
    {
        std::vector<int> aar;
        for (const auto& [optjeningsaar, saldo] : m_bo)
            aar.push_back(optjeningsaar);
        aar.push_back(2022);
        return aar;
    }
    Saldo GetSaldo(const std::string&, const std::string& cpr, int aar) override
    {
        const auto it = m_bo.find(aar);
        if (cpr == "0202802222" && it != m_bo.end())
            return it->second;
        return {};
    }
    double SumFerieudbetalinger(const std::string&, const std::string&,
                                const CDateTime&) override
    {
        return 0.0;
    }

private:
    std::map<int, Saldo> m_bo;
};

class IndberetningFilTest : public testsupport::DatabaseTest
{
protected:
    IndberetningFilTest()
    {
        m_settings.sEindkomstSeNr = kSeA;
        taxreport::SetFerieKilde(std::make_shared<CFakeFerie>());
        CVirksomhedsdataTabel firmaer(&m_db);
        firmaer.CreateTable();
        for (const char* se : {kSeA, kSeB})
        {
            CFirmaData firma;
            firma.se_nr = se;
            firma.navn = "Firma";
            firma.cvr_nr = "11223344";
            EXPECT_EQ(firmaer.Write(firma, true), 1);
        }
        m_medarbejdere.CreateTable();
        m_extra.CreateTable();
    }
    ~IndberetningFilTest() override { taxreport::SetFerieKilde(nullptr); }

    CMedarbejderData Row(const char* se, const char* cpr, const char* navn, CDateTime start,
                         CDateTime slut)
    {
        CMedarbejderData m = testsupport::MakeMedarbejder(se, cpr, true, slut);
        m.navn = navn;
        m.startdato = start;
        m.dispdato = slut;
        m.ansatdato = CDateTime(2020, 1, 1);
        m.reg_nr = "1234";
        m.bankkonti = "567890";
        m.afloen_form = 1;
        m.lontimer = 160;
        m.bangivlontimer = true;
        return m;
    }
    /// A November employee living in Sweden, with the address record's fields.
    CMedarbejderData InSweden(const char* se, const char* cpr, const char* navn,
                              CDateTime foedsel)
    {
        CMedarbejderData m = Row(se, cpr, navn, CDateTime(2026, 11, 1), CDateTime(2026, 11, 30));
        m.udland = true;
        m.landkode = "SE";
        m.adresse1 = "Storgatan 1";
        m.postnr_by = "11122 Stockholm";
        m.foedsel = foedsel;
        return m;
    }
    void Save(const CMedarbejderData& m)
    {
        ASSERT_TRUE(m_medarbejdere.Save(m, true)) << m_medarbejdere.GetSaveError();
    }
    /// Generates the report's file, which must fail with the message: no file, no stamp.
    void ExpectNoFileAndNoStamp(int id, const std::string& message, bool interaktiv)
    {
        m_messages.Expect(message);
        CIndberetningFil fil(&m_db, &m_settings);
        const auto path = m_folder.File("eIndkomst.txt");
        EXPECT_FALSE(
            fil.GenerateFil(platform::db::Stand::VedSkrivning(),
                            id, path, true, false, interaktiv, nullptr, CDateTime(2026, 12, 1)));
        EXPECT_FALSE(std::filesystem::exists(path));
        CLetloendataData row;
        ASSERT_TRUE(CLetloendataTabel(&m_db).ReadById(id, row));
        EXPECT_EQ(row.datosend.GetOleDate(), 0.0);
        EXPECT_TRUE(m_messages.AllShown());
    }
    /// A November report of the given type over both companies; company B is released.
    int MakeReport(int type = 0)
    {
        const int id = MakeReport("261201080000", CDateTime(2026, 11, 1),
                                  CDateTime(2026, 11, 30), {kSeB, kSeA}, type);
        CLetloenCPRdataData released;
        released.refid = id;
        released.senr = kSeB;
        released.cpr = CLetloenCPRdataData::kAlle;
        EXPECT_TRUE(CLetloenCPRdataTabel(&m_db).Save(released, true));
        return id;
    }
    /// An income report of the period over the companies, none released.
    int MakeReport(const std::string& hovedident, CDateTime start, CDateTime slut,
                   std::initializer_list<const char*> seNumre, int type = 0)
    {
        CLetloendataTabel register_(&m_db);
        register_.CreateTable();
        CLetloendataData rapport;
        rapport.hovedident = hovedident;
        rapport.type = type;
        rapport.bLet = false;
        rapport.brugdato = 1;
        rapport.start = start;
        rapport.slut = slut;
        EXPECT_TRUE(register_.Save(rapport, true));
        const int id = register_.ReadMode(false).back().id;
        CLetloenSEdataTabel se(&m_db);
        se.CreateTable();
        for (const char* seNr : seNumre)
            EXPECT_TRUE(se.Save({id, seNr, ""}, true));
        CLetloenCPRdataTabel(&m_db).CreateTable();
        return id;
    }
    /// A tax-card request report with the given requests stored.
    int MakeAnmodning(const std::vector<CLetloenCPRdataData>& anmodninger)
    {
        const int id = MakeReport(2);
        CLetloenCPRdataTabel cpr(&m_db);
        for (CLetloenCPRdataData a : anmodninger)
        {
            a.refid = id;
            EXPECT_TRUE(cpr.Save(a, true));
        }
        return id;
    }
    std::string Read(const std::filesystem::path& path)
    {
        return platform::file::ReadAll(path).value_or("<missing>");
    }

    CSettings m_settings;
    CMedarbejdereTabel m_medarbejdere{&m_db};
    CMedarbejdereExtraTabel m_extra{&m_db};
};

std::string L(int n, const std::string& body)
{
    return platform::text::Format("%.7d", n) + body + "\r\n";
}
} // namespace

TEST_F(IndberetningFilTest, FileOfTwoCompaniesEqualsTheHandBuiltFile)
{
    // Company A: a monthly employee and a salaried employee leaving mid-month, paid in
    // their own group; company B (released): an employee living in Sweden.
    CMedarbejderData a = Row(kSeA, "0101801111", "Anna Ø", CDateTime(2026, 11, 1),
                             CDateTime(2026, 11, 30));
    a.a_indkomst = 30000;
    a.a_skat = 9000.5;
    a.ambi = 2400;
    a.atp = 99;
    a.atpsats = 0;
    Save(a);
    CMedarbejderData b = Row(kSeA, "0202802222", "Bo", CDateTime(2026, 11, 1),
                             CDateTime(2026, 11, 15));
    b.afloen_form = 0;
    b.ophoerdato = CDateTime(2026, 11, 15);
    b.a_indkomst = 15000;
    b.lontimer = 80;
    Save(b);
    CMedarbejdereExtraData bExtra;
    bExtra.SetFromMedarbejder(b);
    bExtra.feriepengeUdbetaler = "egen";
    ASSERT_TRUE(m_extra.Save(bExtra, true));
    CMedarbejderData c = InSweden(kSeB, "0303803333", "Carl", CDateTime(1980, 3, 3));
    c.a_indkomst = 1000;
    Save(c);
    // Bo's ledger also holds net holiday pay of 2019, still his when he leaves.
    taxreport::SetFerieKilde(std::make_shared<CFakeFerie>(std::map<int, IFerieKilde::Saldo>{
        {2019, {1875.5, 12.5, false}}, {2021, {3000.0, 5.0, true}}}));

    const int id = MakeReport();
    CIndberetningFil fil(&m_db, &m_settings);
    const auto path = m_folder.File("eIndkomst.txt");
    const CDateTime stempel(2026, 12, 14, 10, 11, 12);
    ASSERT_TRUE(fil.GenerateFil(platform::db::Stand::VedSkrivning(),
                                id, path, true, false, false, nullptr, stempel));

    // The serial continues from the last five digits of the report's ident.
    const std::string ident = "261201080001";
    auto pad = [](const std::string& s, std::size_t n) {
        return platform::text::ToCp1252(PadRight(s, n)).bytes;
    };
    auto e2101 = [&](const std::string& cpr, const std::string& ophoer) {
        const std::string vis = cpr.substr(0, 2) + " " + cpr.substr(2, 2) + " " +
                                cpr.substr(4, 2) + "-" + cpr.substr(6);
        // No tax card: 1 January of the current year, main-card flag "2".
        return "2101" + cpr + "00000000" + pad(vis, 15) + "20200101" + ophoer + "00000" +
               "00000" + "1234" + "0000567890" + "2" +
               platform::clock::Today().Format("%Y") + "0101" + pad(vis, 50) + " ";
    };
    auto e6000 = [&](const std::string& cpr, bool udland) {
        const std::string vis = cpr.substr(0, 2) + " " + cpr.substr(2, 2) + " " +
                                cpr.substr(4, 2) + "-" + cpr.substr(6);
        // Without a TIN the country field stays blank.
        return "6000" "00000000" + (udland ? std::string(10, '0') : cpr) + "00000000" +
               pad(vis, 15) + std::string(27, ' ') + "  " + "0000" + std::string(10, ' ');
    };
    std::string want;
    int n = 1;
    want += L(n++, "1000" "20261214" "101112" "12345678" "11223344" "01" "000000" +
                       pad("Mirvandtal", 20) + pad("2025v1", 20) + ident + "00012.0" "P" +
                       std::string(32, ' ') + "E");
    // Company A: both employees' 2101 first, then one section per group (by dates).
    want += L(n++, "2001" + std::string(16, ' ') + "12345678" " " "DKK");
    want += L(n++, e2101("0202802222", "20261115"));
    want += L(n++, e2101("0101801111", "00000000"));
    want += L(n++, "5000 " + ident + "0002" + std::string(16, ' ') +
                       "20261101" "20261115" "20261115" " B000" "00");
    want += L(n++, e6000("0202802222", false));
    want += L(n++, "6001" "0013" "0000015000000000" "+");
    // The employer's own scheme: the company is the holiday-pay payer.
    want += L(n++, "6002" "0209" "0012345678");
    want += L(n++, "6005" "0200" "00008000" "+");
    // The leaver's holiday pay under the employer's own scheme: 2019 net, 1,875.50 kr for
    // 12.5 days, and 2021 gross.
    want += L(n++, "6102" "0000001875500000" "+" "1250" "+" "2019" "20261115");
    want += L(n++, "6202" "0000003000000000" "+" "0500" "+" "2021" "20261115");
    want += L(n++, "5000 " + ident + "0003" + std::string(16, ' ') +
                       "20261101" "20261130" "20261130" " B000" "00");
    want += L(n++, e6000("0101801111", false));
    want += L(n++, "6001" "0013" "0000030000000000" "+");
    want += L(n++, "6001" "0015" "0000009000500000" "+");
    want += L(n++, "6001" "0016" "0000002400000000" "+");
    want += L(n++, "6001" "0046" "0000000297000000" "+");
    want += L(n++, "6004" "0045" + pad("A", 58));
    want += L(n++, "6005" "0200" "00016000" "+");
    // Company B, released: its employee abroad with an address record.
    want += L(n++, "2001" + std::string(16, ' ') + "87654321" "A" "DKK");
    want += L(n++, e2101("0303803333", "00000000"));
    want += L(n++, "5000 " + ident + "0004" + std::string(16, ' ') +
                       "20261101" "20261130" "20261130" " B000" "00");
    want += L(n++, e6000("0303803333", true));
    want += L(n++, "8001" "19800303" "1" "SE" + pad("Carl", 40) + pad("Storgatan 1", 40) +
                       pad("11122", 9) + pad("Stockholm", 35));
    want += L(n++, "6001" "0013" "0000001000000000" "+");
    want += L(n++, "6005" "0200" "00016000" "+");
    want += L(n, "9999" + platform::text::Format("%.7d", n));
    EXPECT_EQ(Read(path), want);

    CLetloendataTabel register_(&m_db);
    CLetloendataData row;
    ASSERT_TRUE(register_.ReadById(id, row));
    EXPECT_EQ(row.indberetHovedIdent, ident);
    EXPECT_EQ(row.datosend, stempel);
    EXPECT_DOUBLE_EQ(row.a_indkomst, 46000);
    EXPECT_DOUBLE_EQ(row.a_skat, 9000.5);
    EXPECT_DOUBLE_EQ(row.atp, 297);
    // 1,875.50 + 3,000 kr for 12.5 + 5 days.
    EXPECT_DOUBLE_EQ(row.feriep, 4875.5);
    EXPECT_DOUBLE_EQ(row.feriedage, 17.5);
    CLetloenSEdataTabel se(&m_db);
    const auto firmaer = se.ReadReport(id);
    ASSERT_EQ(firmaer.size(), 2u);
    EXPECT_EQ(firmaer[0].ident, ident + "0002");
    EXPECT_EQ(firmaer[1].ident, ident + "0004");
}

/// The amounts of the 6001 records of a file by CPR number, income code of the 6000
/// record before them and field number, e.g. "0101801111/0000/13".
std::map<std::string, double> Beloeb6001(const std::string& file)
{
    std::map<std::string, double> beloeb;
    std::string cpr, kode;
    std::size_t pos = 0;
    while (pos < file.size())
    {
        const std::size_t end = file.find("\r\n", pos);
        const std::string body = file.substr(pos + 7, end - pos - 7);
        pos = end + 2;
        if (body.compare(0, 4, "6000") == 0)
        {
            cpr = body.substr(12, 10);
            kode = body.substr(74, 4);
        }
        else if (body.compare(0, 4, "6001") == 0)
        {
            const double v = std::stod(body.substr(8, 10) + "." + body.substr(18, 6));
            beloeb[cpr + "/" + kode + "/" + std::to_string(std::stoi(body.substr(4, 4)))] =
                body[24] == '-' ? -v : v;
        }
    }
    return beloeb;
}

TEST_F(IndberetningFilTest, EveryAmountFieldTakesItsOwnColumns)
{
    // Every source column holds a value no other column holds and none is 0, so a term
    // dropped, doubled or taken from another column changes a field.
    CMedarbejderData a = Row(kSeA, "0101801111", "Anna", CDateTime(2026, 11, 1),
                             CDateTime(2026, 11, 30));
    a.a_indkomst = 30011;
    a.ejambi = 1021;
    a.feriepenge = 302;
    a.sh_til_beskat = 403;
    a.sh_ubeskat_til_beskat = 504;
    a.mpsyg = 5;
    a.fv_til_beskat = 606;
    a.fv_ubeskat_til_beskat = 707;
    a.mpsyg_grund = 37;
    a.dagpenge = 48;
    a.rejse = 59;
    a.koersel = 61;
    a.a_skat = 9000;
    a.fv_beskat_a_skat = 11;
    a.fv_ubeskat_a_skat = 12;
    a.bogf_ferie_a_skat = 13;
    a.sh_beskat_a_skat = 14;
    a.sh_ubeskat_a_skat = 15;
    a.ambi = 2400;
    a.fv_beskat_ambi = 21;
    a.fv_ubeskat_ambi = 22;
    a.bogf_ambi_ferie = 23;
    a.sh_beskat_ambi = 24;
    a.sh_ubeskat_ambi = 25;
    a.mp = 31;
    a.mpf = 32;
    a.fribil = 1901;
    a.multimedie = 2002;
    a.kostlogi = 2103;
    a.sundhed = 2604;
    a.b_indkomst = 3605;
    a.b_indk_ejam = 3806;
    a.atp = 97;
    a.atpsats = 1;
    a.felt50 = 5007;
    a.felt51 = 5108;
    a.felt52 = 5209;
    a.felt53 = 5310;
    a.felt55 = 5511;
    a.fritlf = 5412;
    a.jubigrat = 700;
    a.fratraed_godtg = 600;
    a.amp_egen = 140;
    a.pens_egen = 1400;
    a.kapital_egen = 14000;
    a.amp_firma = 180;
    a.pens_firma = 1800;
    a.kapital_firma = 18000;
    a.bogf_ferie = 2020;
    a.bogf_optj_ferie = 2121;
    Save(a);
    // The employer pays the holiday pay itself: it leaves the A-income and is reported as
    // earned holiday pay.
    CMedarbejderData b = Row(kSeA, "0404804444", "Bo", CDateTime(2026, 11, 1),
                             CDateTime(2026, 11, 30));
    b.a_indkomst = 20000;
    b.feriepenge = 1234;
    b.bogf_optj_ferie = 2468;
    b.bogf_ferie = 1357;
    Save(b);
    CMedarbejdereExtraData bExtra;
    bExtra.SetFromMedarbejder(b);
    bExtra.feriepengeUdbetaler = "egen";
    ASSERT_TRUE(m_extra.Save(bExtra, true));

    const int id = MakeReport();
    CIndberetningFil fil(&m_db, &m_settings);
    const auto path = m_folder.File("eIndkomst.txt");
    ASSERT_TRUE(fil.GenerateFil(platform::db::Stand::VedSkrivning(),
                                id, path, true, false, false, nullptr,
                                CDateTime(2026, 12, 14, 10, 11, 12)));
    const std::map<std::string, double> want = {
        // Sick-pay SP base and daily benefits, travel allowance and mileage under their
        // own income codes.
        {"0101801111/0103/14", 37},
        {"0101801111/0104/14", 48},
        {"0101801111/0108/48", 59},
        {"0101801111/0109/48", 61},
        // 30,011 - 1,021 + 302 + 403 + 504 - 5 + 606 + 707.
        {"0101801111/0000/13", 31507},
        // AM-free A-income less SP base and daily benefits: 1,021 - (37 + 48).
        {"0101801111/0000/14", 936},
        // 9,000 + 11 + 12 + 13 + 14 + 15.
        {"0101801111/0000/15", 9065},
        // 2,400 + 21 + 22 + 23 + 24 + 25.
        {"0101801111/0000/16", 2515},
        {"0101801111/0000/19", 1901},
        {"0101801111/0000/20", 2002},
        {"0101801111/0000/21", 2103},
        {"0101801111/0000/26", 2604},
        {"0101801111/0000/36", 3605},
        {"0101801111/0000/38", 3806},
        // The whole ATP contribution: 3 x 97 + 5.
        {"0101801111/0000/46", 296},
        {"0101801111/0000/50", 5007},
        {"0101801111/0000/51", 5108},
        {"0101801111/0000/52", 5209},
        {"0101801111/0000/53", 5310},
        {"0101801111/0000/55", 5511},
        // Jubilee gratuity with severance pay: 700 + 600.
        {"0101801111/0000/69", 1300},
        // Own pensions 140 + 1,400 + 14,000; the employer's 180 + 1,800 + 18,000.
        {"0101801111/0000/147", 15540},
        {"0101801111/0000/148", 19980},
        {"0101801111/0000/202", 2020},
        {"0101801111/0000/248", 403},
        {"0404804444/0000/13", 20000},
        {"0404804444/0000/198", 2468},
    };
    EXPECT_EQ(Beloeb6001(Read(path)), want);

    CLetloendataTabel register_(&m_db);
    CLetloendataData row;
    ASSERT_TRUE(register_.ReadById(id, row));
    // A-income with the AM-free part: 31,507 + 1,021 + 20,000.
    EXPECT_DOUBLE_EQ(row.a_indkomst, 52528);
    EXPECT_DOUBLE_EQ(row.a_skat, 9065);
    EXPECT_DOUBLE_EQ(row.ambi, 2515);
    EXPECT_DOUBLE_EQ(row.mp, 63);
    EXPECT_DOUBLE_EQ(row.atp, 296);
    // Holiday pay booked to the fund by both employees: 2,020 + 1,357.
    EXPECT_DOUBLE_EQ(row.feriep, 3377);
}

TEST_F(IndberetningFilTest, TheWithdrawalOfALeaversFrozenHolidayPayIsAMinusAmount)
{
    // Bo, salaried, leaves in August 2020 with his holiday pay at FerieKonto: the holiday
    // pay of the transition year reported earlier (12.5 % of July's 21,234 = 2,654.25) is
    // taken back in a section of its own, field 210 as a minus amount.
    m_settings.feriepenge_pct = 12.5;
    CSettingsExtraTabel(&m_db).SetValue(CSettingsExtraTabel::kWithdraw210211, "1");
    for (const int maaned : {7, 8})
    {
        CMedarbejderData b = Row(kSeA, "0202802222", "Bo", CDateTime(2020, maaned, 1),
                                 CDateTime(2020, maaned, 31));
        b.nyeste = maaned == 8;
        b.afloen_form = 0;
        b.fast_lon = 21234;
        b.a_indkomst = 21234;
        if (maaned == 8)
            b.ophoerdato = CDateTime(2020, 8, 14);
        Save(b);
        CMedarbejdereExtraData extra;
        extra.SetFromMedarbejder(b);
        extra.nyeste = b.nyeste;
        extra.feriepengeUdbetaler = "33088566";
        ASSERT_TRUE(m_extra.Save(extra, true));
    }
    const int id =
        MakeReport("200901080000", CDateTime(2020, 8, 1), CDateTime(2020, 8, 31), {kSeA});

    CIndberetningFil fil(&m_db, &m_settings);
    const auto path = m_folder.File("eIndkomst.txt");
    ASSERT_TRUE(fil.GenerateFil(platform::db::Stand::VedSkrivning(),
                                id, path, true, false, false, nullptr,
                                CDateTime(2020, 9, 10, 8, 9, 10)));
    const auto beloeb = Beloeb6001(Read(path));
    ASSERT_EQ(beloeb.count("0202802222/0000/210"), 1u);
    EXPECT_DOUBLE_EQ(beloeb.at("0202802222/0000/210"), -2654.25);
}

TEST_F(IndberetningFilTest, PayHoursAreWrittenWithTheirSignAndOnlyZeroIsTold)
{
    // Own pay hours typed as -37 (a correction) go into field 200 as minus hours; the
    // message about pay hours of 0 names the employee with 0 hours alone.
    const struct
    {
        const char* cpr;
        const char* navn;
        double timer;
        const char* felt200;
    } ansatte[] = {
        {"0101801111", "Anna", -37, "6005" "0200" "00003700" "-"},
        {"0202802222", "Bo", 0, "6005" "0200" "00000000" "+"},
        {"0303803333", "Carl", 37.5, "6005" "0200" "00003750" "+"},
    };
    for (const auto& a : ansatte)
    {
        CMedarbejderData m =
            Row(kSeA, a.cpr, a.navn, CDateTime(2026, 11, 1), CDateTime(2026, 11, 30));
        m.a_indkomst = 1000;
        m.lontimer = a.timer;
        Save(m);
    }
    const int id = MakeReport();
    CIndberetningFil fil(&m_db, &m_settings);
    const auto path = m_folder.File("eIndkomst.txt");
    ASSERT_TRUE(fil.GenerateFil(platform::db::Stand::VedSkrivning(),
                                id, path, true, false, false, nullptr,
                                CDateTime(2026, 12, 14, 10, 11, 12)));
    const std::string file = Read(path);
    for (const auto& a : ansatte)
    {
        SCOPED_TRACE(a.navn);
        EXPECT_NE(file.find(a.felt200), std::string::npos);
    }
    EXPECT_NE(fil.GetNulLoentimerTekst().find("Bo"), std::string::npos);
    EXPECT_EQ(fil.GetNulLoentimerTekst().find("Anna"), std::string::npos);
    EXPECT_EQ(fil.GetNulLoentimerTekst().find("Carl"), std::string::npos);
}

TEST_F(IndberetningFilTest, ReversalFileRefersToTheSectionsItTakesBack)
{
    CMedarbejderData a = Row(kSeA, "0101801111", "Anna", CDateTime(2026, 11, 1),
                             CDateTime(2026, 11, 30));
    a.a_indkomst = 30000;
    Save(a);
    const int reported = MakeReport();
    ASSERT_TRUE(CIndberetningFil(&m_db, &m_settings)
                    .GenerateFil(platform::db::Stand::VedSkrivning(),
                                 reported, m_folder.File("a.txt"), true, false, false, nullptr,
                                 CDateTime(2026, 12, 14, 10, 0, 0)));
    std::string sektionA;
    for (const CLetloenSEdataData& firma : CLetloenSEdataTabel(&m_db).ReadReport(reported))
        if (firma.senr == kSeA)
            sektionA = firma.ident;
    ASSERT_EQ(sektionA.size(), 16u);

    // The reversal of that report for company A.
    CLetloendataTabel register_(&m_db);
    CLetloendataData row;
    row.hovedident = "261201080100";
    row.type = 1;
    row.refid = reported;
    row.bLet = false;
    row.brugdato = 1;
    row.start = CDateTime(2026, 11, 1);
    row.slut = CDateTime(2026, 11, 30);
    ASSERT_TRUE(register_.Save(row, true));
    const int id = register_.ReadMode(false).back().id;
    ASSERT_TRUE(CLetloenSEdataTabel(&m_db).Save({id, kSeA, ""}, true));
    const auto path = m_folder.File("tilbage.txt");
    ASSERT_TRUE(CIndberetningFil(&m_db, &m_settings)
                    .GenerateFil(platform::db::Stand::VedSkrivning(),
                                 id, path, true, false, false, nullptr,
                                 CDateTime(2026, 12, 15, 9, 0, 0)));
    CLetloendataData gemt;
    ASSERT_TRUE(register_.ReadById(id, gemt));
    ASSERT_EQ(gemt.indberetHovedIdent.size(), 12u);

    // Start record, the company, one 4101 naming the reversed section, end record.
    const std::string fil = Read(path);
    std::vector<std::string> linjer;
    for (std::size_t pos = 0; pos < fil.size();)
    {
        const std::size_t end = fil.find("\r\n", pos);
        ASSERT_NE(end, std::string::npos) << fil;
        linjer.push_back(fil.substr(pos, end - pos));
        pos = end + 2;
    }
    ASSERT_EQ(linjer.size(), 4u) << fil;
    EXPECT_EQ(linjer[0].substr(0, 11), "00000011000");
    EXPECT_EQ(linjer[1], "0000002" "2001" + std::string(16, ' ') + "12345678" " " "DKK");
    EXPECT_EQ(linjer[2], "0000003" "4101" + gemt.indberetHovedIdent + "0002" + sektionA +
                             " J0000000000");
    EXPECT_EQ(linjer[3], "0000004" "9999" "0000004");
    // A reversal stores no amounts of its own.
    EXPECT_DOUBLE_EQ(gemt.a_indkomst, 0);
}

TEST_F(IndberetningFilTest, UnreadableEmployeeLeavesNoFileAndNoStamp)
{
    Save(Row(kSeA, "0101801111", "Anna", CDateTime(2026, 11, 1), CDateTime(2026, 11, 30)));
    // The second employee has a closed row in the period but no current row.
    CMedarbejderData closed =
        Row(kSeA, "0202802222", "Bo", CDateTime(2026, 11, 1), CDateTime(2026, 11, 30));
    closed.nyeste = false;
    Save(closed);
    const int id = MakeReport();

    m_messages.Expect("02 02 80-2222");
    CIndberetningFil fil(&m_db, &m_settings);
    const auto path = m_folder.File("eIndkomst.txt");
    EXPECT_FALSE(fil.GenerateFil(platform::db::Stand::VedSkrivning(),
                                 id, path, true, false, true, nullptr, CDateTime(2026, 12, 1)));
    EXPECT_FALSE(std::filesystem::exists(path));
    CLetloendataTabel register_(&m_db);
    CLetloendataData row;
    ASSERT_TRUE(register_.ReadById(id, row));
    EXPECT_EQ(row.datosend.GetOleDate(), 0.0);
    EXPECT_EQ(row.indberetHovedIdent, "");
    EXPECT_TRUE(m_messages.AllShown());
}

TEST_F(IndberetningFilTest, AFileThatCannotBeWrittenNamesItsCause)
{
    Save(Row(kSeA, "0101801111", "Anna", CDateTime(2026, 11, 1), CDateTime(2026, 11, 30)));
    const int id = MakeReport();
    testsupport::CSmallDisk disk(m_folder.File("disk"), 64 * 1024);
    if (!disk.Mounted())
        GTEST_SKIP() << "a file system of its own needs root";
    disk.Fill();
    struct Case
    {
        std::filesystem::path path;
        std::string cause;
    };
    const Case cases[] = {
        {disk.Path() / "eIndkomst.txt", "Disken med mappen " + disk.Path().string() + " er fuld"},
        {m_folder.File("mangler") / "eIndkomst.txt",
         "Mappen " + m_folder.File("mangler").string() + " findes ikke"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        m_messages.Expect(c.cause);
        CIndberetningFil fil(&m_db, &m_settings);
        EXPECT_FALSE(
            fil.GenerateFil(platform::db::Stand::VedSkrivning(),
                            id, c.path, true, false, true, nullptr, CDateTime(2026, 12, 1)));
        EXPECT_EQ(m_messages.Shown().back().find("Findes mappen?"), std::string::npos);
    }
    EXPECT_TRUE(m_messages.AllShown());
}

TEST_F(IndberetningFilTest, AReadErrorMidwayLeavesNoFileAndNoStamp)
{
    Save(Row(kSeA, "0101801111", "Anna", CDateTime(2026, 11, 1), CDateTime(2026, 11, 30)));
    Save(Row(kSeA, "0202802222", "Bo", CDateTime(2026, 11, 1), CDateTime(2026, 11, 30)));
    const int id = MakeReport();

    testsupport::CLaesefejlFor fejl("0202802222");
    ExpectNoFileAndNoStamp(id, "Lønrækkerne kunne ikke læses.", true);
}

TEST_F(IndberetningFilTest, AnEmployeeWhoseRowsCannotBeReadRefusesTheFileNamingThemAndTheCause)
{
    // A report short of one employee would under-report the period and be stored as sent:
    // the whole file is refused, the employee and the cause named once.
    Save(Row(kSeA, "0101801111", "Anna", CDateTime(2026, 11, 1), CDateTime(2026, 11, 30)));
    Save(Row(kSeA, "0202802222", "Bo", CDateTime(2026, 11, 1), CDateTime(2026, 11, 30)));
    Save(Row(kSeA, "0303803333", "Cia", CDateTime(2026, 11, 1), CDateTime(2026, 11, 30)));
    const int id = MakeReport();
    struct Case
    {
        const char* sql;
        int code;
        const char* cause;
        bool named;
    };
    const Case cases[] = {
        // The employee's tax cards: theirs alone, so they are named.
        {"from Skattekort", SQLITE_CORRUPT, "Databasefilen er beskadiget.", true},
        // The current rows, read a few hundred employees a statement: the cause is given.
        {"from Medarbejdere", SQLITE_IOERR, "Disken med databasen meldte en fejl.", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.sql);
        m_messages.Expect("Filen er ikke dannet.");
        CIndberetningFil fil(&m_db, &m_settings);
        const auto path = m_folder.File("eIndkomst.txt");
        {
            platform::db::CPlannedStepFailure fejl({c.sql, "0202802222", c.code});
            EXPECT_FALSE(fil.GenerateFil(platform::db::Stand::VedSkrivning(),
                                         id, path, true, false, true, nullptr,
                                         CDateTime(2026, 12, 1)));
            EXPECT_GT(platform::db::FailedSteps(), 0);
        }
        ASSERT_TRUE(m_messages.AllShown());
        const std::string& besked = m_messages.Shown().back();
        EXPECT_EQ(besked.find("\n12 34 56 78 - 02 02 80-2222  Bo\n") != std::string::npos,
                  c.named)
            << besked;
        EXPECT_EQ(besked.find("Anna"), std::string::npos) << besked;
        const std::size_t aarsag = besked.find(c.cause);
        EXPECT_NE(aarsag, std::string::npos) << besked;
        EXPECT_EQ(besked.find(c.cause, aarsag + 1), std::string::npos) << besked;
        EXPECT_FALSE(std::filesystem::exists(path));
        CLetloendataData row;
        ASSERT_TRUE(CLetloendataTabel(&m_db).ReadById(id, row));
        EXPECT_EQ(row.datosend.GetOleDate(), 0.0);
    }
}

TEST_F(IndberetningFilTest, ALeaversHolidayPayWithoutARecordIsNeitherTotalledNorWarnedQuietly)
{
    // Gross figures of 2021 under FerieKonto get no 6102 record (they must be net).
    CMedarbejderData b = Row(kSeA, "0202802222", "Bo", CDateTime(2026, 11, 1),
                             CDateTime(2026, 11, 15));
    b.afloen_form = 0;
    b.ophoerdato = CDateTime(2026, 11, 15);
    b.a_indkomst = 15000;
    Save(b);
    CMedarbejdereExtraData extra;
    extra.SetFromMedarbejder(b);
    extra.feriepengeUdbetaler = "33088566";
    ASSERT_TRUE(m_extra.Save(extra, true));
    const int id = MakeReport();

    CIndberetningFil fil(&m_db, &m_settings);
    CLetloendataData totaler;
    const auto path = m_folder.File("beloeb.txt");
    ASSERT_TRUE(fil.GenerateFil(platform::db::Stand::VedSkrivning(),
                                id, path, false, false, false, &totaler, std::nullopt));
    EXPECT_EQ(Read(path).find("6102"), std::string::npos);
    EXPECT_EQ(totaler.feriep, 0.0);
    EXPECT_EQ(totaler.feriedage, 0.0);
    EXPECT_TRUE(m_messages.Shown().empty());
}

TEST_F(IndberetningFilTest, ALeaverWhoseLastPeriodCannotBeReadIsNotAskedAbout)
{
    // Bo is reported for November; his leaving date stands in December's current row.
    CMedarbejderData nov = Row(kSeA, "0202802222", "Bo", CDateTime(2026, 11, 1),
                               CDateTime(2026, 11, 30));
    nov.afloen_form = 0;
    nov.nyeste = false;
    Save(nov);
    CMedarbejderData dec = Row(kSeA, "0202802222", "Bo", CDateTime(2026, 12, 1),
                               CDateTime(2026, 12, 31));
    dec.afloen_form = 0;
    dec.ophoerdato = CDateTime(2026, 12, 15);
    Save(dec);
    const int id = MakeReport();
    const auto path = m_folder.File("eIndkomst.txt");
    {
        // Read, November leads to the question about a leaving date set later.
        m_messages.Expect("først sat i en senere periode", platform::ui::Answer::No);
        CIndberetningFil fil(&m_db, &m_settings);
        EXPECT_TRUE(fil.GenerateFil(platform::db::Stand::VedSkrivning(),
                                    id, path, false, false, true, nullptr, std::nullopt));
        EXPECT_TRUE(m_messages.AllShown());
    }
    // Unread, it was taken for no earlier period and the user still asked about Bo; the
    // file is refused all the same, naming him and the cause.
    m_messages.Expect("Filen er ikke dannet.");
    CIndberetningFil fil(&m_db, &m_settings);
    {
        platform::db::CPlannedStepFailure fejl(
            {"slutdato > 0 and slutdato <", "0202802222", SQLITE_IOERR});
        EXPECT_FALSE(fil.GenerateFil(platform::db::Stand::VedSkrivning(),
                                     id, m_folder.File("igen.txt"), true, false, true, nullptr,
                                     CDateTime(2026, 12, 1)));
        EXPECT_GT(platform::db::FailedSteps(), 0);
    }
    ASSERT_TRUE(m_messages.AllShown());
    EXPECT_NE(m_messages.Shown().back().find("Bo"), std::string::npos)
        << m_messages.Shown().back();
    EXPECT_NE(m_messages.Shown().back().find("Disken med databasen meldte en fejl."),
              std::string::npos);
}

TEST_F(IndberetningFilTest, HolidayFiguresThatCannotBeReadLeaveNoFileAndNoStamp)
{
    // The holiday source fails as a locked ledger would.
    class CLaastFerie : public CFakeFerie
    {
    public:
        Saldo GetSaldo(const std::string&, const std::string&, int) override
        {
            throw platform::db::CDaoException(3218, "Could not update; currently locked.");
        }
    };
    taxreport::SetFerieKilde(std::make_shared<CLaastFerie>());
    CMedarbejderData b = Row(kSeA, "0202802222", "Bo", CDateTime(2026, 11, 1),
                             CDateTime(2026, 11, 15));
    b.afloen_form = 0;
    b.ophoerdato = CDateTime(2026, 11, 15);
    Save(b);
    CMedarbejdereExtraData extra;
    extra.SetFromMedarbejder(b);
    extra.feriepengeUdbetaler = "33088566";
    ASSERT_TRUE(m_extra.Save(extra, true));
    ExpectNoFileAndNoStamp(MakeReport(), "Oplysningerne til filen kunne ikke læses fra databasen.",
                           false);
}

namespace
{
CLetloenCPRdataData Anmodning(const char* se, const char* cpr, int kind, CDateTime fra)
{
    CLetloenCPRdataData a;
    a.senr = se;
    a.cpr = cpr;
    a.skattekort = kind;
    a.anvendfra = fra;
    return a;
}
} // namespace

TEST_F(IndberetningFilTest, TaxCardRequestFileHoldsOne2101PerRequestOfItsKind)
{
    Save(Row(kSeA, "0101801111", "Anna", CDateTime(2026, 11, 1), CDateTime(2026, 11, 30)));
    Save(Row(kSeA, "0202802222", "Bo", CDateTime(2026, 11, 1), CDateTime(2026, 11, 30)));
    Save(Row(kSeA, "0303803333", "Carl", CDateTime(2026, 11, 1), CDateTime(2026, 11, 30)));
    Save(Row(kSeA, "0404804444", "Dora", CDateTime(2026, 11, 1), CDateTime(2026, 11, 30)));
    Save(InSweden(kSeB, "0505805555", "Eva", CDateTime(1980, 5, 5)));
    // Carl holds a secondary card valid at his latest period: a re-request takes its date.
    CSkattekortTabel kort(&m_db);
    kort.CreateTable();
    CSkattekortData card;
    card.se_nr = kSeA;
    card.cpr_nr = "0303803333";
    card.dato = CDateTime(2025, 6, 1);
    card.type = 4;
    ASSERT_TRUE(kort.WriteCard(card, true));

    const int id = MakeAnmodning({Anmodning(kSeA, "0101801111", 0, CDateTime(2026, 12, 1)),
                Anmodning(kSeA, "0202802222", 1, CDateTime(2027, 1, 1)),
                Anmodning(kSeA, "0303803333", 3, CDateTime(2027, 2, 1)),
                // A re-request of a main card that has no card on file keeps its own date.
                Anmodning(kSeA, "0404804444", 2, CDateTime(2027, 3, 1)),
                Anmodning(kSeB, "0505805555", 0, CDateTime(2026, 12, 1))});
    const auto path = m_folder.File("skattekort.txt");
    ASSERT_TRUE(CIndberetningFil(&m_db, &m_settings)
                    .GenerateFil(platform::db::Stand::VedSkrivning(),
                                 id, path, true, false, false, nullptr,
                                 CDateTime(2026, 12, 14, 10, 11, 12)));

    auto pad = [](const std::string& s, std::size_t n) {
        return platform::text::ToCp1252(PadRight(s, n)).bytes;
    };
    auto e2101 = [&](const std::string& cpr, const char* hoved, const char* dato, char mark) {
        const std::string vis = cpr.substr(0, 2) + " " + cpr.substr(2, 2) + " " +
                                cpr.substr(4, 2) + "-" + cpr.substr(6);
        return "2101" + cpr + "00000000" + pad(vis, 15) + "20200101" "00000000" "00000" +
               "00000" + "1234" + "0000567890" + hoved + dato + pad(vis, 50) +
               std::string(1, mark);
    };
    std::string want;
    int n = 1;
    want += L(n++, "1000" "20261214" "101112" "12345678" "11223344" "01" "000000" +
                       pad("Mirvandtal", 20) + pad("2025v1", 20) + "261201080001" +
                       "00012.0" "P" + std::string(32, ' ') + "E");
    want += L(n++, "2001" + std::string(16, ' ') + "12345678" " " "DKK");
    want += L(n++, e2101("0101801111", "1", "20261201", ' '));
    want += L(n++, e2101("0202802222", "2", "20270101", ' '));
    want += L(n++, e2101("0303803333", "2", "20250601", 'R'));
    want += L(n++, e2101("0404804444", "1", "20270301", 'R'));
    want += L(n++, "2001" + std::string(16, ' ') + "87654321" " " "DKK");
    want += L(n++, e2101("0505805555", "1", "20261201", ' '));
    want += L(n++, "8001" "19800505" "1" "SE" + pad("Eva", 40) + pad("Storgatan 1", 40) +
                       pad("11122", 9) + pad("Stockholm", 35));
    want += L(n, "9999" + platform::text::Format("%.7d", n));
    EXPECT_EQ(Read(path), want);

    // A request stores no amounts and no section idents.
    CLetloendataData gemt;
    ASSERT_TRUE(CLetloendataTabel(&m_db).ReadById(id, gemt));
    EXPECT_DOUBLE_EQ(gemt.a_indkomst, 0);
    for (const CLetloenSEdataData& firma : CLetloenSEdataTabel(&m_db).ReadReport(id))
        EXPECT_EQ(firma.ident, "") << firma.senr;
}

TEST_F(IndberetningFilTest, TaxCardRequestForAnEmployeeWithoutPayRowsMakesNoFile)
{
    Save(Row(kSeA, "0101801111", "Anna", CDateTime(2026, 11, 1), CDateTime(2026, 11, 30)));
    const int id = MakeAnmodning({Anmodning(kSeA, "0101801111", 0, CDateTime(2026, 12, 1)),
                Anmodning(kSeA, "0909809999", 0, CDateTime(2026, 12, 1))});
    m_messages.Expect("09 09 80-9999");
    const auto path = m_folder.File("skattekort.txt");
    EXPECT_FALSE(CIndberetningFil(&m_db, &m_settings)
                     .GenerateFil(platform::db::Stand::VedSkrivning(),
                                  id, path, true, false, true, nullptr,
                                  CDateTime(2026, 12, 14)));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(m_messages.AllShown());
}

namespace
{
// The register's totals of the mixed quarter's file.
constexpr const char* kBlandetTotaler = "263875.85 100218.23 21667.00 1800.00 3444.90 2100.00 4.86";
} // namespace

TEST_F(IndberetningFilTest, AMixedQuarterGivesTheFileItAlwaysGave)
{
    // Three months across the change of holiday act (July and August 2020 in the
    // transition year, September under the new act), reported by end date over two
    // companies: closed and current rows, two rows of one employee in one period, half-month
    // periods, B-income and AM-free holiday pay groups, a leaver, totals to date carried
    // from earlier periods, holiday-pay payers that change by period, and one person
    // employed in both companies. The file is compared byte for byte with the one this
    // fixture has always given (tests/taxreport/data/blandet-kvartal.txt).
    const auto month = [](int m) {
        return std::pair{CDateTime(2020, m, 1), CDateTime(2020, m, m == 9 ? 30 : 31)};
    };
    const auto row = [&](const char* se, const char* cpr, const char* navn, CDateTime start,
                         CDateTime slut, bool nyeste, double indkomst) {
        CMedarbejderData m = Row(se, cpr, navn, start, slut);
        m.nyeste = nyeste;
        m.a_indkomst = indkomst;
        m.a_skat = std::round(indkomst * 0.37 * 100) / 100;
        m.ambi = std::round(indkomst * 0.08);
        m.atp = 94.65;
        return m;
    };
    const auto extra = [&](const CMedarbejderData& m, const char* udbetaler, const char* tin,
                           bool ingenForhold) {
        CMedarbejdereExtraData x;
        x.SetFromMedarbejder(m);
        x.nyeste = m.nyeste;
        x.feriepengeUdbetaler = udbetaler;
        x.tin = tin;
        x.ingenForholdTimerLoen = ingenForhold;
        ASSERT_TRUE(m_extra.Save(x, true));
    };
    CSkattekortTabel kort(&m_db);
    kort.CreateTable();
    const auto card = [&](const char* se, const char* cpr, int type) {
        CSkattekortData c;
        c.se_nr = se;
        c.cpr_nr = cpr;
        c.dato = CDateTime(2020, 1, 1);
        c.type = type;
        c.md = type == 2 ? 4200 : 0;
        ASSERT_TRUE(kort.WriteCard(c, true));
    };

    // Anna: monthly, with a jubilee gratuity in August over a gratuity paid earlier in the
    // year, and a different payer of holiday pay each month.
    for (int m = 7; m <= 9; ++m)
    {
        auto [start, slut] = month(m);
        CMedarbejderData a = row(kSeA, "0101801111", "Anna Ø", start, slut, m == 9,
                                 31234.56 + m);
        a.feriepenge = 1250.5 * (m - 6);
        a.bogf_optj_ferie = 3333.33;
        a.ekstraferieindkomst = 125.25;
        a.pens_egen = 1111.11;
        a.pens_firma = 2222.22;
        a.fribil = m == 8 ? 4500 : 0;
        if (m == 8)
        {
            a.jubigrat = 12000;
            a.jubigrat_til_dato_sidste_periode = 7000;
        }
        Save(a);
        extra(a, m == 7 ? "egen" : m == 8 ? "33088566" : "acf", "", m == 9);
    }
    card(kSeA, "0101801111", 2);

    // Bo: salaried, two rows in July (a correction paid in the same period), leaving on
    // 14 August in his current row; his holiday pay is his employer's own.
    for (const double beloeb : {28000.0, -1500.25})
    {
        auto [start, slut] = month(7);
        CMedarbejderData b = row(kSeA, "0202802222", "Bo", start, slut, false, beloeb);
        b.afloen_form = 0;
        b.bogf_ferie = beloeb > 0 ? 2100 : 0;
        b.sh_til_beskat = 400.4;
        b.mp = 300;
        b.mpf = 600;
        Save(b);
    }
    {
        auto [start, slut] = month(8);
        CMedarbejderData b = row(kSeA, "0202802222", "Bo", start, slut, true, 14000);
        b.afloen_form = 0;
        b.ophoerdato = CDateTime(2020, 8, 14);
        b.fratraed_godtg = 5000;
        b.fratraed_godtg_til_dato_sidste_periode = 6000;
        b.bangivdage = true;
        b.iangivdage = 10;
        Save(b);
        extra(b, "egen", "", false);
    }
    card(kSeA, "0202802222", 3);

    // Carl: B-income only in July, AM-free holiday pay in August, ordinary pay in September.
    {
        auto [start, slut] = month(7);
        CMedarbejderData c = row(kSeA, "0303803333", "Carl", start, slut, false, 0);
        c.a_skat = 0;
        c.ambi = 0;
        c.atp = 0;
        c.b_indkomst = 8000;
        c.b_indk_ejam = 500;
        Save(c);
    }
    {
        auto [start, slut] = month(8);
        CMedarbejderData c = row(kSeA, "0303803333", "Carl", start, slut, false, 0);
        c.ejambi = 4321.5;
        c.ferie_lon = 4321.5;
        c.ambi = 0;
        c.atp = 0;
        Save(c);
    }
    {
        auto [start, slut] = month(9);
        CMedarbejderData c = row(kSeA, "0303803333", "Carl", start, slut, true, 22000);
        c.koersel = 1234;
        c.rejse = 567;
        c.kostlogi = 890;
        Save(c);
        extra(c, "", "DE123456789", false);
    }
    card(kSeA, "0303803333", 2);

    // Dora: half-month periods.
    const std::pair<CDateTime, CDateTime> halve[] = {
        {CDateTime(2020, 7, 1), CDateTime(2020, 7, 15)},
        {CDateTime(2020, 7, 16), CDateTime(2020, 7, 31)},
        {CDateTime(2020, 8, 1), CDateTime(2020, 8, 15)}};
    for (std::size_t k = 0; k < std::size(halve); ++k)
    {
        CMedarbejderData d = row(kSeA, "0404804444", "Dora", halve[k].first, halve[k].second,
                                 k + 1 == std::size(halve), 9876.54 + k);
        d.lontimer = 75;
        d.mpsyg = 12.5;
        d.mpsyg_grund = 100;
        d.dagpenge = 250;
        Save(d);
    }
    card(kSeA, "0404804444", 2);

    // Anna again, at company B, in August and September.
    for (int m = 8; m <= 9; ++m)
    {
        auto [start, slut] = month(m);
        CMedarbejderData a = row(kSeB, "0101801111", "Anna Ø", start, slut, m == 9, 5000 * m);
        a.sundhed = 300;
        a.multimedie = 275;
        Save(a);
    }
    card(kSeB, "0101801111", 4);

    const int id = MakeReport("201001080000", CDateTime(2020, 7, 1), CDateTime(2020, 9, 30),
                              {kSeA, kSeB});

    CIndberetningFil fil(&m_db, &m_settings);
    const auto path = m_folder.File("eIndkomst.txt");
    ASSERT_TRUE(fil.GenerateFil(platform::db::Stand::VedSkrivning(),
                                id, path, true, false, false, nullptr,
                                CDateTime(2020, 10, 5, 8, 9, 10)));
    const std::filesystem::path golden =
        std::filesystem::path(MV_TEST_SOURCE_DIR) / "taxreport/data/blandet-kvartal.txt";
    EXPECT_EQ(Read(path), Read(golden));
    CLetloendataData gemt;
    ASSERT_TRUE(CLetloendataTabel(&m_db).ReadById(id, gemt));
    EXPECT_EQ(platform::text::Format("%.2f %.2f %.2f %.2f %.2f %.2f %.2f", gemt.a_indkomst,
                                     gemt.a_skat, gemt.ambi, gemt.mp, gemt.atp, gemt.feriep,
                                     gemt.feriedage),
              std::string(kBlandetTotaler));
}

TEST_F(IndberetningFilTest, EachReportDateTakesTheRowsItAlwaysTook)
{
    // A quarter reported by start date, by end date and by disposition date, over rows paid
    // out early in the next month: some rows lie in the quarter by one date and not by
    // another, some are dated by their disposition date, an employee has two rows in one
    // period (one of them outside the quarter by its start date), one employee's current
    // row is outside it, and at the second company an employee has two current rows. Each
    // file is compared byte for byte with the one this fixture has always given
    // (tests/taxreport/data/datovalg-<date>.txt). The two current rows come from a file
    // whose employee table could not be given the index that keeps them apart.
    testsupport::DropCurrentRowIndex(m_db);
    const char* firma = kSeA;
    const auto row = [&](const char* cpr, const char* navn, CDateTime start, CDateTime slut,
                         CDateTime disp, bool brugdisp, bool nyeste, double indkomst) {
        CMedarbejderData m = Row(firma, cpr, navn, start, slut);
        m.dispdato = disp;
        m.brugdisp = brugdisp;
        m.nyeste = nyeste;
        m.a_indkomst = indkomst;
        m.a_skat = std::round(indkomst * 0.38 * 100) / 100;
        m.ambi = std::round(indkomst * 0.08);
        m.atp = 94.65;
        Save(m);
    };
    // Eva: monthly, paid on the 5th of the next month; June to September.
    for (int m = 6; m <= 9; ++m)
    {
        const CDateTime start(2020, m, 1);
        const CDateTime slut(2020, m, CDateTime::DaysInMonth(2020, m));
        row("0505805555", "Eva", start, slut, CDateTime(2020, m + 1, 5), m % 2 == 0, m == 9,
            20000 + 100 * m);
    }
    // Finn: a June period paid on 3 July, twice: dated by its disposition date, and a
    // correction dated by its start date.
    row("0606806666", "Finn", CDateTime(2020, 6, 16), CDateTime(2020, 6, 30),
        CDateTime(2020, 7, 3), true, false, 12000);
    row("0606806666", "Finn", CDateTime(2020, 6, 16), CDateTime(2020, 6, 30),
        CDateTime(2020, 7, 3), false, false, -750.5);
    row("0606806666", "Finn", CDateTime(2020, 8, 1), CDateTime(2020, 8, 31),
        CDateTime(2020, 8, 31), false, false, 18000);
    // Finn's current row is in October, after the quarter.
    row("0606806666", "Finn", CDateTime(2020, 10, 1), CDateTime(2020, 10, 31),
        CDateTime(2020, 10, 31), false, true, 18500);
    // Gert, at the second company: a closed July, and two current rows (August, and
    // September written over it as a new row).
    firma = kSeB;
    row("0707807777", "Gert", CDateTime(2020, 7, 1), CDateTime(2020, 7, 31),
        CDateTime(2020, 7, 31), false, false, 15000);
    row("0707807777", "Gert", CDateTime(2020, 8, 1), CDateTime(2020, 8, 31),
        CDateTime(2020, 8, 31), false, true, 15500);
    row("0707807777", "Gert", CDateTime(2020, 9, 1), CDateTime(2020, 9, 30),
        CDateTime(2020, 9, 30), false, true, 16000);

    CSkattekortTabel kort(&m_db);
    kort.CreateTable();
    for (const auto& [kortSe, cpr] : {std::pair{kSeA, "0505805555"},
                                      std::pair{kSeA, "0606806666"},
                                      std::pair{kSeB, "0707807777"}})
    {
        CSkattekortData c;
        c.se_nr = kortSe;
        c.cpr_nr = cpr;
        c.dato = CDateTime(2020, 1, 1);
        c.type = 2;
        c.md = 4200;
        ASSERT_TRUE(kort.WriteCard(c, true));
    }
    CLetloendataTabel register_(&m_db);
    register_.CreateTable();
    CLetloenSEdataTabel se(&m_db);
    se.CreateTable();
    CLetloenCPRdataTabel(&m_db).CreateTable();
    for (const int brugdato : {0, 1, 2})
    {
        SCOPED_TRACE(brugdato);
        CLetloendataData rapport;
        rapport.hovedident = "201001080000";
        rapport.brugdato = brugdato;
        rapport.start = CDateTime(2020, 7, 1);
        rapport.slut = CDateTime(2020, 9, 30);
        ASSERT_TRUE(register_.Save(rapport, true));
        const int id = register_.ReadMode(false).back().id;
        ASSERT_TRUE(se.Save({id, kSeA, ""}, true));
        ASSERT_TRUE(se.Save({id, kSeB, ""}, true));
        CIndberetningFil fil(&m_db, &m_settings);
        const auto path = m_folder.File("eIndkomst.txt");
        ASSERT_TRUE(fil.GenerateFil(platform::db::Stand::VedSkrivning(),
                                    id, path, false, false, false, nullptr,
                                    CDateTime(2020, 10, 5, 8, 9, 10)));
        const std::filesystem::path golden =
            std::filesystem::path(MV_TEST_SOURCE_DIR) /
            ("taxreport/data/datovalg-" + std::to_string(brugdato) + ".txt");
        EXPECT_EQ(Read(path), Read(golden));
    }
}

TEST_F(IndberetningFilTest, APeriodWithoutAllItsDatesFromTwoThousandFourIsNamedAndNoFileMade)
{
    // Written as 00000000, a date 0 would be read as 1899: the record would carry the
    // fields of a report before 2017 and be refused by Skat. Such a period is named; each
    // case adds its employee to those before.
    struct Case
    {
        const char* name;
        const char* cpr;
        CDateTime start, slut, disp;
        bool brugdisp;
        int brugdato;
        const char* besked;
    };
    const Case cases[] = {
        {"prepaid without an end date", "0101801111", CDateTime(2026, 11, 1), CDateTime(),
         CDateTime(), false, 0,
         "Filen er ikke dannet.\n12 34 56 78: Lønperioden med startdato 01-11-2026, slutdato "
         "(ingen) og dispositionsdato (ingen) (01 01 80-1111) kan ikke indberettes: en periode "
         "skal have alle tre datoer, fra 1. januar 2004 og frem. Ret periodens datoer."},
        {"without a disposition date", "0202802222", CDateTime(2026, 11, 1),
         CDateTime(2026, 11, 30), CDateTime(), true, 1,
         "Lønperioden med startdato 01-11-2026, slutdato 30-11-2026 og dispositionsdato "
         "(ingen) (02 02 80-2222)"},
        {"started before 2004", "0303803333", CDateTime(2003, 11, 1), CDateTime(2026, 11, 30),
         CDateTime(2026, 11, 30), true, 1, "Lønperioden med startdato 01-11-2003"},
    };
    const int id =
        MakeReport("261201080000", CDateTime(2026, 11, 1), CDateTime(2026, 11, 30), {kSeA});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CMedarbejderData m = Row(kSeA, c.cpr, "Anna", c.start, c.slut);
        m.dispdato = c.disp;
        m.brugdisp = c.brugdisp;
        m.a_indkomst = 20000;
        Save(m);
        CLetloendataTabel register_(&m_db);
        CLetloendataData rapport;
        ASSERT_TRUE(register_.ReadById(id, rapport));
        rapport.brugdato = c.brugdato;
        ASSERT_TRUE(register_.Save(rapport, false));
        ExpectNoFileAndNoStamp(id, c.besked, false);
    }
}
