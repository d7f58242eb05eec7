#include "companies/CDosImport.h"

#include "CompanyDbTest.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "platform/FileIo.h"
#include "platform/Text.h"

#include <cstring>
#include <filesystem>
#include <limits>

namespace fs = std::filesystem;

namespace
{

/// A Kestrup file built byte by byte.
class CBytes
{
public:
    explicit CBytes(std::size_t size) : m_bytes(size, '\0') {}
    CBytes& U16(std::size_t at, unsigned v)
    {
        m_bytes[at] = static_cast<char>(v & 0xff);
        m_bytes[at + 1] = static_cast<char>(v >> 8);
        return *this;
    }
    CBytes& Byte(std::size_t at, unsigned v)
    {
        m_bytes[at] = static_cast<char>(v);
        return *this;
    }
    CBytes& Float(std::size_t at, float v)
    {
        std::memcpy(&m_bytes[at], &v, 4);
        return *this;
    }
    CBytes& Double(std::size_t at, double v)
    {
        std::memcpy(&m_bytes[at], &v, 8);
        return *this;
    }
    /// Text in the DOS code page.
    CBytes& Text(std::size_t at, const std::string& utf8)
    {
        const std::string dos = platform::text::ToDos(utf8).bytes;
        m_bytes.replace(at, dos.size(), dos);
        return *this;
    }
    CBytes& Date(std::size_t at, int y, int m, int d)
    {
        return U16(at, static_cast<unsigned>(y)).Byte(at + 2, m).Byte(at + 3, d);
    }
    void Write(const fs::path& path) const
    {
        fs::create_directories(path.parent_path());
        ASSERT_TRUE(platform::file::WriteAllReplacing(path, m_bytes));
    }

private:
    std::string m_bytes;
};

} // namespace

class CDosImportTest : public CompanyDbTest
{
protected:
    fs::path Kestrup() const { return m_folder.File("KESTRUP"); }

    void WriteFolder(std::size_t firmaerSize, const std::vector<std::string>& keys)
    {
        const std::size_t slots = firmaerSize <= 8000 ? 50 : 100;
        CBytes firmaer(firmaerSize);
        firmaer.U16(3, static_cast<unsigned>(keys.size())).Float(21, 8.0f).Float(33, 12.5f);
        for (std::size_t i = 0; i < keys.size(); ++i)
            firmaer.Text(41 + 100 * slots + 9 * i, keys[i]);
        firmaer.Write(Kestrup() / "FIRMAER.DAT");
        CBytes atp(13 * 4);
        for (std::size_t i = 0; i < 13; ++i)
            atp.Float(4 * i, static_cast<float>(100 + i));
        atp.Write(Kestrup() / "ATP_AUD.DAT");
    }

    void WriteCompany(const std::string& key, const std::string& navn,
                      const std::vector<std::string>& cprs)
    {
        const fs::path k = Kestrup() / (key + ".VIR");
        CBytes info(4792);
        info.Text(0, navn).Text(144, "12345678").Text(4366 + 7 * 3, "2000");
        for (std::size_t i = 0; i < cprs.size(); ++i)
            info.Text(162 + 42 * i + 31, cprs[i]);
        info.U16(4362, static_cast<unsigned>(cprs.size()));
        info.Write(k / "firminfo.dat");
        CBytes afd(3 * 51);
        afd.Text(0, "Kontor").Text(51, "Værksted").Text(102, "Lager");
        afd.Write(k / "afdeling.dat");
        CBytes tilfra(36);
        tilfra.Text(0, "  2Bøder").Text(30, "  4711");
        tilfra.Write(k / "tilfra.bgf");
    }

    void WriteEmployee(const std::string& key, const std::string& cpr, std::size_t size,
                       const std::function<void(CBytes&)>& fill = {})
    {
        CBytes lq(size);
        lq.Date(519, 2026, 11, 1).Date(540, 2026, 11, 30).Text(100, "Søren Ø").Text(348, "123");
        lq.Text(573 + 29 * 9, "Tillæg").Double(3517 + 8 * 2, 500.0);
        lq.Text(573 + 29 * 0, "Timer").Double(2845, 2).Double(2853, 150).Double(2861, 300);
        lq.Text(573 + 29 * 1, "Nul");
        lq.Double(2845 + 24 * 2, 5).Text(573 + 29 * 30, "").Byte(4137, 17).Byte(4138, 16);
        if (fill)
            fill(lq);
        lq.Write(Kestrup() / (key + ".VIR") / (cpr.substr(0, 8) + "." + cpr.substr(8)) /
                 "LQNOPL.DAT");
    }

    long Count(const char* sql)
    {
        platform::db::CDaoRecordset rs(&m_db.GetDatabase());
        rs.OpenSql(sql);
        return rs.GetFieldValue(0).AsLong();
    }

    void CreateLineTable()
    {
        using namespace platform::db;
        std::vector<CTestTabel::Felt> felter = {
            {"kode", dbInteger, 2}, {"cpr_nr", dbText, 10}, {"se_nr", dbText, 8},
            {"startdato", dbDate, 8}, {"slutdato", dbDate, 8}, {"text", dbText, 255},
            {"antal", dbDouble, 8}, {"sats", dbDouble, 8}, {"total", dbDouble, 8}};
        for (const char* flag : {"bKunTotal", "bFerie", "bSH", "bPens", "bAmbi", "bFast",
                                 "bSygedagp", "bATP", "bFritvalg", "bFerieberettiget"})
            felter.push_back({flag, dbBoolean, 1});
        MakeTable("Tillaeg_fradrag", felter);
    }

    CSettings m_settings;
};

TEST_F(CDosImportTest, SlotCountFollowsTheFileSizeAndOnlyTheNamedCompaniesAreKept)
{
    // 8001 bytes have 100 slots, whose keys lie past the end of such a short file.
    for (const auto& [size, slots] : {std::pair{8000u, 50}, std::pair{8001u, 100}})
    {
        SCOPED_TRACE(size);
        WriteFolder(size, {});
        CDosImport import(&m_db, &m_settings);
        ASSERT_TRUE(import.ReadFirmaer(Kestrup()));
        EXPECT_EQ(import.GetPladser(), slots);
    }
    for (const auto& [size, slots] : {std::pair{8000u, 50}, std::pair{11000u, 100}})
    {
        SCOPED_TRACE(size);
        WriteFolder(size, {"11111111", "22222222", "33333333"});
        CDosImport import(&m_db, &m_settings);
        ASSERT_TRUE(import.ReadFirmaer(Kestrup()));
        EXPECT_EQ(import.GetPladser(), slots);
        EXPECT_EQ(import.GetFirmaNoegler(),
                  (std::vector<std::string>{"11111111", "22222222", "33333333"}));
        EXPECT_DOUBLE_EQ(import.GetSatser().amb_pct, 8.0);
        EXPECT_DOUBLE_EQ(import.GetSatser().feriepenge_pct, 12.5);
    }
}

TEST_F(CDosImportTest, RatesReachTheSettingsOnlyWhenTheImportSucceeds)
{
    m_settings.SetDefaults();
    // FIRMAER.DAT reads, ATP_AUD.DAT is too short: nothing of the first file stays.
    WriteFolder(8000, {});
    CBytes(8000).Float(21, 99.0f).Float(33, 50.0f).Write(Kestrup() / "FIRMAER.DAT");
    CBytes(12 * 4).Write(Kestrup() / "ATP_AUD.DAT");
    EXPECT_FALSE(CDosImport(&m_db, &m_settings).Run(Kestrup()));
    EXPECT_DOUBLE_EQ(m_settings.amb_pct, 8.0);
    EXPECT_DOUBLE_EQ(m_settings.feriepenge_pct, 12.5);

    // A rate that is no number refuses the import.
    WriteFolder(8000, {});
    CBytes(8000).Float(21, std::numeric_limits<float>::quiet_NaN()).Write(
        Kestrup() / "FIRMAER.DAT");
    EXPECT_FALSE(CDosImport(&m_db, &m_settings).Run(Kestrup()));
    EXPECT_DOUBLE_EQ(m_settings.amb_pct, 8.0);
    EXPECT_DOUBLE_EQ(m_settings.atp_satser[kAtpA][0], 99.0);
}

TEST_F(CDosImportTest, KeysThatAreNoNumbersAreSkippedAndListed)
{
    WriteFolder(8000, {"../x", "11111111", "1234567"});
    WriteCompany("11111111", "Bager", {"0101011234", "../../y", "01010112345"});
    WriteEmployee("11111111", "0101011234", 4730);
    CDosImport import(&m_db, &m_settings);
    ASSERT_TRUE(import.Run(Kestrup()));
    EXPECT_EQ(import.GetFirmaNoegler(), std::vector<std::string>{"11111111"});
    EXPECT_EQ(import.GetSprunget(),
              (std::vector<std::string>{"Virksomhed ../x", "Virksomhed 1234567",
                                        "Medarbejder ../../y i virksomhed 11111111",
                                        "Medarbejder 01010112345 i virksomhed 11111111"}));
    EXPECT_EQ(Count("select count(*) from Medarbejdere"), 1);
}

TEST_F(CDosImportTest, MissingOrShortFilesFailTheRun)
{
    CDosImport import(&m_db, &m_settings);
    EXPECT_FALSE(CDosImport::HasFirmaer(Kestrup()));
    EXPECT_FALSE(import.Run(Kestrup()));
    WriteFolder(8000, {});
    EXPECT_TRUE(CDosImport::HasFirmaer(Kestrup()));
    CBytes(12 * 4).Write(Kestrup() / "ATP_AUD.DAT");
    EXPECT_FALSE(import.Run(Kestrup()));
}

TEST_F(CDosImportTest, ACompanyWithItsEmployeeIsImportedAndASecondRunReplacesIt)
{
    CreateLineTable();
    WriteFolder(8000, {"11111111"});
    WriteCompany("11111111", "Bager Ærø", {"0101011234", "0202021234"});
    WriteEmployee("11111111", "0101011234", 4730, [](CBytes& b) {
        b.Byte(4170, 1).Byte(4173, 1).Double(4594 + 24, 77.0).U16(4724, 2);
    });
    // Ends right after block 6: the tail keeps its defaults.
    WriteEmployee("11111111", "0202021234", 4714);

    for (int run = 0; run < 2; ++run)
    {
        SCOPED_TRACE(run);
        ASSERT_TRUE(CDosImport(&m_db, &m_settings).Run(Kestrup()));
        EXPECT_DOUBLE_EQ(m_settings.atp_satser[kAtpA][12], 112.0);
        ASSERT_EQ(m_settings.firmaer.size(), 1u);
        const CFirmaSettings& firma = *m_settings.firmaer[0];
        ASSERT_EQ(firma.afdelinger.size(), 3u);
        EXPECT_EQ(firma.afdelinger[1]->id, 2);
        EXPECT_EQ(firma.afdelinger[1]->navn, "Værksted");
        // 31 account positions, then the one further mapping.
        ASSERT_EQ(firma.bogfkntnumre.size(), 32u);
        EXPECT_EQ(firma.bogfkntnumre[3]->sFeltNavn, "a_skat");
        EXPECT_EQ(firma.bogfkntnumre[3]->sKnt, "2000");
        EXPECT_EQ(firma.bogfkntnumre[31]->iType, 3);
        EXPECT_EQ(firma.bogfkntnumre[31]->sNavn, "Bøder");
        EXPECT_EQ(firma.bogfkntnumre[31]->sKnt, "4711");

        CFirmaData data;
        ASSERT_TRUE(CVirksomhedsdataTabel(&m_db).ReadBySeNr("11111111", &data));
        EXPECT_EQ(data.navn, "Bager Ærø");
        EXPECT_EQ(Count("select count(*) from Virksomhedsdata"), 1);
        EXPECT_EQ(Count("select count(*) from Medarbejdere"), 2);
        EXPECT_EQ(Count("select count(*) from Tillaeg_fradrag"), 6);
    }

    CMedarbejdereTabel tabel(&m_db);
    CMedarbejderData r;
    ASSERT_TRUE(tabel.ReadCurrent("11111111", "0101011234", r));
    EXPECT_EQ(r.navn, "Søren Ø");
    EXPECT_EQ(r.reg_nr, "0123");
    EXPECT_EQ(r.afdeling, 2);
    EXPECT_DOUBLE_EQ(r.glAtp, -1);
    EXPECT_DOUBLE_EQ(r.glFeriepes, 77.0);
    ASSERT_TRUE(tabel.ReadCurrent("11111111", "0202021234", r));
    EXPECT_EQ(r.afdeling, -1);
    EXPECT_EQ(r.mp_beret, 1);
    EXPECT_DOUBLE_EQ(r.egen_sh_pct, 0);

    // Slot 9: kode 1, total only with the period's dates; slot 1 with total 0 gets no dates;
    // slot 0's code 17 gives bAmbi and no pension, slot 1's code 16 neither.
    struct Want { const char* text; double antal, total; bool kunTotal, dateret, ambi, pens; };
    const Want want[] = {{"Timer", 2, 300, false, true, true, false},
                         {"Nul", 0, 0, false, false, false, false},
                         {"Tillæg", 0, 500, true, true, false, true}};
    for (const Want& w : want)
    {
        SCOPED_TRACE(w.text);
        platform::db::CDaoRecordset rs(&m_db.GetDatabase());
        rs.OpenSql("select * from Tillaeg_fradrag where cpr_nr = ? and text = ?",
                   {"0101011234", w.text});
        ASSERT_FALSE(rs.IsEOF());
        EXPECT_EQ(rs.GetFieldValue("text").AsText(), w.text);
        EXPECT_EQ(rs.GetFieldValue("kode").AsLong(), 1);
        EXPECT_DOUBLE_EQ(rs.GetFieldValue("antal").AsDouble(), w.antal);
        EXPECT_DOUBLE_EQ(rs.GetFieldValue("total").AsDouble(), w.total);
        EXPECT_EQ(rs.GetFieldValue("bKunTotal").AsBool(), w.kunTotal);
        EXPECT_EQ(rs.GetFieldValue("slutdato").AsDate().GetYear(), w.dateret ? 2026 : 1950);
        EXPECT_EQ(rs.GetFieldValue("bAmbi").AsBool(), w.ambi);
        EXPECT_EQ(rs.GetFieldValue("bPens").AsBool(), w.pens);
    }
}

TEST_F(CDosImportTest, BankNumbersThatDoNotFitTheirColumnAreLeftOutAndNamedNeverCut)
{
    WriteFolder(8000, {"11111111"});
    WriteCompany("11111111", "Bager", {"0101011234"});
    // Each bank field of the file is one character wider than its column.
    WriteEmployee("11111111", "0101011234", 4730, [](CBytes& b) {
        b.Text(348, "01234").Text(353, "00123456789");   // leading zeros: they fit
        b.Text(395, "12345").Text(400, "12345678901");   // a digit too many
        b.Text(442, " 987 ").Text(447, "1234567890");    // blanks around, exactly full
        b.Text(489, "12a4").Text(494, "");               // not a number; empty
    });
    CDosImport import(&m_db, &m_settings);
    ASSERT_TRUE(import.Run(Kestrup()));

    CMedarbejderData r;
    ASSERT_TRUE(CMedarbejdereTabel(&m_db).ReadCurrent("11111111", "0101011234", r));
    EXPECT_EQ(r.reg_nr, "1234");
    EXPECT_EQ(r.bankkonti, "0123456789");
    EXPECT_EQ(r.pens_reg_nr, "0000");
    EXPECT_EQ(r.pens_bankkonti, "0000000000");
    EXPECT_EQ(r.kapital_reg_nr, "0987");
    EXPECT_EQ(r.kapital_bankkonti, "1234567890");
    EXPECT_EQ(r.amp_reg_nr, "0000");
    EXPECT_EQ(r.amp_bankkonti, "0000000000");
    EXPECT_EQ(import.GetAfvist(),
              (std::vector<std::string>{
                  "Medarbejder 0101011234 i virksomhed 11111111: Pension reg.nr. \"12345\" er "
                  "ikke et tal med højst 4 cifre",
                  "Medarbejder 0101011234 i virksomhed 11111111: Pension kontonr. "
                  "\"12345678901\" er ikke et tal med højst 10 cifre",
                  "Medarbejder 0101011234 i virksomhed 11111111: AMP reg.nr. \"12a4\" er ikke "
                  "et tal med højst 4 cifre"}));
}

TEST_F(CDosImportTest, AnEmployeeTheCompanyListsTwiceIsStoredOnceAndTheSecondIsNamed)
{
    WriteFolder(8000, {"11111111"});
    WriteCompany("11111111", "Bager", {"0101011234", "0101011234"});
    WriteEmployee("11111111", "0101011234", 4730);
    CDosImport import(&m_db, &m_settings);
    ASSERT_TRUE(import.Run(Kestrup()));

    EXPECT_EQ(Count("select count(*) from Medarbejdere where cpr_nr = '0101011234' and "
                    "nyeste = -1"),
              1);
    EXPECT_EQ(import.GetIkkeGemt(),
              (std::vector<std::string>{"Medarbejder 0101011234 i virksomhed 11111111: "
                                        "Cpr-nummeret er allerede brugt!"}));
}
