/*
 * Checks the XML file that CWebEksport builds for one company, from the form of single values up
 * to the whole document. The fixture creates the tables, one company and a fixed clock; a test
 * adds its rows, runs the export, and either compares the text exactly or parses it and gathers
 * decoded values with Collect. Build hands the document back as a string, while Run writes it to a
 * path and tells the user. The last test makes reading fail at different points and expects no
 * document at all.
 */
#include "bookkeeping/CWebEksport.h"

#include "data/CFirmaSettings.h"
#include "data/CSettings.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CBase64.h"
#include "data/CMedarbejdereExtraData.h"
#include "data/CMedarbejdereExtraTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "data/MedarbejdereTestSupport.h"
#include "employees/CSkattekortTabel.h"
#include "employees/CTfStockTabel.h"
#include "employees/CTillaegFradragTabel.h"
#include "holiday/CFerieregnskabTabel.h"
#include "platform/Clock.h"
#include "platform/FileIo.h"
#include "platform/Text.h"
#include "statistics/CStatTabeller.h"
#include "statistics/CStatistikTabel.h"

#include "platform/db/StepFailure.h"
#include "platform/db/Aendring.h"

#include <sqlite3.h>

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <sys/stat.h>

using platform::CDateTime;
using testsupport::kSeA;

namespace
{

// The expected form of a text value: Windows-1252 bytes first, then Base64. The order matters for
// Danish letters: "æ" is two bytes in UTF-8 but the single byte E6 here, which gives "5g==".
std::string B64(const std::string& utf8)
{
    return CBase64().Encode(platform::text::ToCp1252(utf8).bytes);
}

// The tag name stays plain text; just the value is encoded.
std::string E(const std::string& name, const std::string& value)
{
    return "<" + name + ">" + B64(value) + "</" + name + ">";
}

/// The decoded values of the named leaf elements under a node, in document order.
void Collect(xmlNode* node, const std::string& name, std::vector<std::string>& out)
{
    // Looks at the children, not at the node passed in, so the root itself is not matched. A null
    // node gives an empty result.
    for (xmlNode* n = node ? node->children : nullptr; n; n = n->next)
    {
        if (n->type != XML_ELEMENT_NODE)
            continue;
        if (name == reinterpret_cast<const char*>(n->name))
        {
            // libxml2 returns a copy that the caller must free, and it may be null, hence the
            // check before decoding.
            xmlChar* c = xmlNodeGetContent(n);
            out.push_back(platform::text::FromCp1252(
                CBase64().Decode(c ? reinterpret_cast<const char*>(c) : "")));
            xmlFree(c);
        }
        // Goes down into matched elements too. An outer value is added before the inner ones,
        // which keeps document order.
        Collect(n, name, out);
    }
}

class WebEksportTest : public testsupport::DatabaseTest
{
protected:
    // The statistics tables are not created here; the test that needs them does so itself. The
    // clock is fixed because the export leaves out supplement lines by their age, so results would
    // otherwise change with the day of the run.
    WebEksportTest() : m_medarbejdere(&m_db)
    {
        CVirksomhedsdataTabel(&m_db).CreateTable();
        m_medarbejdere.CreateTable();
        CMedarbejdereExtraTabel(&m_db).CreateTable();
        CSkattekortTabel(&m_db).CreateTable();
        CFerieregnskabTabel(&m_db).CreateTable();
        CTillaegFradragTabel(&m_db).CreateTable();
        CTfStockTabel(&m_db).CreateTable();
        CFirmaData firma;
        firma.se_nr = kSeA;
        firma.navn = "Bageren";
        EXPECT_EQ(CVirksomhedsdataTabel(&m_db).Write(firma, true), 1);
        m_settings.firmaer.push_back(std::make_unique<CFirmaSettings>(kSeA));
        platform::clock::Set(CDateTime(2025, 6, 15));
    }

    // A failed build is reported but does not stop the test, which goes on with whatever is in the
    // string.
    std::string Build()
    {
        std::string out;
        EXPECT_TRUE(CWebEksport(&m_db, m_settings).Build(kSeA, out));
        return out;
    }

    CMedarbejdereTabel m_medarbejdere;
    CSettings m_settings;
};

TEST_F(WebEksportTest, ValueForms)
{
    // The encoded text is "-7,00": decimal comma and two decimals.
    EXPECT_EQ(CWebEksport::Encode(CWebEksport::AmountText(-7.0)), "LTcsMDA=");
    // Dates are written as day, month, year and time without separators: 1 March 2024 becomes
    // 01032024000000.
    EXPECT_EQ(CWebEksport::Encode(CWebEksport::DateText(CDateTime(2024, 3, 1))),
              "MDEwMzIwMjQwMDAwMDA=");
    EXPECT_EQ(CWebEksport::Encode("æ"), "5g==");
    // Rounding to two decimals gives zero, but the minus sign stays.
    EXPECT_EQ(CWebEksport::AmountText(-0.004), "-0,00");
    // No thousands separator, unlike the amounts on screen.
    EXPECT_EQ(CWebEksport::AmountText(1000000.0), "1000000,00");
    // Day zero of the OLE date count is 30 December 1899. It is written as that date and not left
    // blank.
    EXPECT_EQ(CWebEksport::DateText(CDateTime(0.0)), "30121899000000");
}

TEST_F(WebEksportTest, CompanyWithoutEmployeesEqualsTheFileBuiltByHand)
{
    // Written by hand from the layout: empty lists, the general settings in their order,
    // the company record, then five empty sections.
    std::string want =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><mirvEksport><mirvEksportVersion>1.0"
        "</mirvEksportVersion><firmaer><firma><firmaSettings><afdelinger></afdelinger>"
        "<persgrupper></persgrupper><bogfkntnumre></bogfkntnumre><bogfafdkntnumre>"
        "</bogfafdkntnumre></firmaSettings><generelSettings>";
    for (const char* a : {"sats_f_20", "sats_e_20", "sats_EU", "feriepenge_pct", "sh_pct"})
        want += E(a, "0,00");
    for (const char* i : {"iXRude", "iYRude", "iTopMargin", "iBottomMargin", "iLeftMargin",
                          "iRightMargin", "iBrevhoved", "iBundPkt_atp", "iBundPkt_ferie",
                          "iBundPkt_feriepes", "iBundPkt_sh", "iBundPkt_shbeskat",
                          "iBundPkt_koersel", "iBundPkt_km", "iBundPkt_timer",
                          "iBundPkt_kapital", "iBundPkt_amp", "iBundPkt_pens",
                          "iBundPkt_bindkomst", "iBundPkt_saerlig", "iBundPkt_ejambi",
                          "iBundPkt_kostlogi", "iBundPkt_fribil", "iBundPkt_fritlf_multimedie"})
        want += E(i, "0");
    want += "<sFontName></sFontName>" + E("iFontPointSize", "0") + E("bPensAfFritvalg", "0") +
            "</generelSettings><firmadata>" + E("navn", "Bageren");
    CFirmaData stored;
    // The company is read back from the table, so the expected values are those the export will
    // meet, including whatever the table does to fields left unset.
    ASSERT_TRUE(CVirksomhedsdataTabel(&m_db).ReadBySeNr(kSeA, &stored));
    for (const auto& [name, value] :
         std::vector<std::pair<std::string, std::string>>{
             {"adresse1", stored.adresse1}, {"adresse2", stored.adresse2},
             {"postnr_by", stored.postnr_by}, {"telefon", stored.telefon},
             {"regnr", stored.regnr}, {"konto", stored.konto},
             {"sHTSKundenr", stored.hts_kundenr}, {"sHTSOvKode", stored.hts_ovkode},
             {"ds_kode", stored.ds_kode}, {"da_kode", stored.da_kode},
             {"cvr_nr", stored.cvr_nr}, {"MO_kode", stored.mo_kode},
             {"feriepengeUdbetaler", stored.feriepengeUdbetaler},
             {"bBankPens", stored.bankpens ? "1" : "0"},
             {"bFeriekort", stored.feriekort ? "1" : "0"}, {"bOphoert", "0"}})
        want += E(name, value);
    want += "</firmadata><medarbejdere></medarbejdere><tf></tf><tfstock></tfstock>"
            "<skattekortData></skattekortData><ferieregnskabData></ferieregnskabData>"
            "</firma></firmaer></mirvEksport>";
    // Zeroed settings, so that the hand-built values are known.
    CSettings zero;
    zero.firmaer.push_back(std::make_unique<CFirmaSettings>(kSeA));
    std::string out;
    ASSERT_TRUE(CWebEksport(&m_db, zero).Build(kSeA, out));
    // The whole text is compared, so an element that is added, renamed or moved makes this fail.
    EXPECT_EQ(out, want);
}

TEST_F(WebEksportTest, EmployeesAndLinesFollowTheRules)
{
    // Anne: current row without dates after a closed March; no employment date.
    CMedarbejderData marts = testsupport::MakeMedarbejder(kSeA, "0101801235", false,
                                                          CDateTime(2025, 3, 31));
    marts.startdato = CDateTime(2025, 3, 1);
    ASSERT_TRUE(m_medarbejdere.Save(marts, true));
    CMedarbejderData anne;
    anne.se_nr = kSeA;
    anne.cpr_nr = "0101801235";
    // Control characters travel inside the Base64 value: the XML stays well-formed.
    anne.navn = "Anne\r\nÆrø\x01";
    anne.nyeste = true;
    // 2000 bytes become 2668 Base64 characters, long enough to show whether the encoder wraps its
    // lines; the check for line breaks below relies on it.
    anne.besked = std::string(2000, 'b');
    anne.afloen_periode = 4;
    ASSERT_TRUE(m_medarbejdere.Save(anne, true));
    CMedarbejdereExtraData extra;
    extra.se_nr = kSeA;
    extra.cpr_nr = "0101801235";
    // This value stands for a rule and not for a password: the export writes the last four digits
    // of the CPR number, here 1235.
    extra.mailKodeord = "CPRNR4";
    ASSERT_TRUE(CMedarbejdereExtraTabel(&m_db).Save(extra, true));
    // Bo: a chosen mail password is not exported.
    CMedarbejderData bo = testsupport::MakeMedarbejder(kSeA, "0202802346", true,
                                                       CDateTime(2025, 5, 31));
    bo.ansatdato = CDateTime(2020, 8, 1);
    ASSERT_TRUE(m_medarbejdere.Save(bo, true));
    // The same record is reused for Bo; just the CPR number and the password differ.
    extra.cpr_nr = "0202802346";
    extra.mailKodeord = "hemmeligt";
    ASSERT_TRUE(CMedarbejdereExtraTabel(&m_db).Save(extra, true));

    CTillaegFradragTabel tf(&m_db);
    // The total is 100 plus the id, so an exported amount tells which line it came from: 102,00 is
    // id 2. The start is the first day of the month in which the line ends.
    auto line = [&](const char* cpr, const char* text, int id, const CDateTime& slut) {
        CTillaegFradragData l;
        l.se_nr = kSeA;
        l.cpr_nr = cpr;
        l.kode = 1;
        l.text = text;
        l.id = id;
        l.total = 100.0 + id;
        l.startdato = CDateTime(slut.GetYear(), slut.GetMonth(), 1);
        l.slutdato = slut;
        ASSERT_TRUE(tf.WriteRow(l, true));
    };
    // Of one text and code only the higher id; a newest line ended 500 days ago hides both.
    line("0101801235", "Bonus", 1, CDateTime(2025, 3, 31));
    line("0101801235", "Bonus", 2, CDateTime(2025, 4, 30));
    // With the clock at 15 June 2025 this is 1 February 2024, exactly on the limit, so the test
    // also fixes that 500 days counts as too old.
    const CDateTime cutoff(platform::clock::Now().GetOleDate() - 500.0);
    line("0101801235", "Gammel", 3, CDateTime(2020, 1, 31));
    line("0101801235", "Gammel", 4, cutoff);
    // Recent enough to be exported, but its number belongs to no employee. Such a line is left out
    // and reported by number and text.
    line("12345", "Forkert", 5, CDateTime(2025, 4, 30));

    CTfStockData stock;
    stock.se_nr = kSeA;
    stock.text = "Kantine";
    stock.total = 40.0;
    ASSERT_TRUE(CTfStockTabel(&m_db).WriteRow(stock, true));

    const auto path = m_folder.File("web.xml");
    m_messages.Expect("Eksporten er foretaget, og filen kan nu indlæses i web-versionen!");
    CWebEksport eksport(&m_db, m_settings);
    ASSERT_TRUE(eksport.Run(kSeA, path));
    // Counts Bo's password alone; Anne's rule is exported and so not counted as hidden.
    EXPECT_EQ(eksport.GetSkjulteKodeord(), 1);
    EXPECT_EQ(eksport.GetUdeladteLinjer(), (std::vector<std::string>{"12345 Forkert"}));
    struct stat st{};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The file holds CPR numbers and pay, so the owner alone may read and write it.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const std::string file = platform::file::ReadAll(path).value_or("");
    // Covers the whole file: neither the layout nor the encoded values may bring in a line break,
    // although Anne's name contains one.
    EXPECT_EQ(file.find_first_of("\r\n"), std::string::npos);

    // XML_PARSE_NONET keeps the parser from fetching anything over the network.
    xmlDoc* doc = xmlReadMemory(file.data(), static_cast<int>(file.size()), nullptr, nullptr,
                                XML_PARSE_NONET);
    ASSERT_NE(doc, nullptr);
    xmlNode* root = xmlDocGetRootElement(doc);
    auto values = [&](const char* name) {
        std::vector<std::string> v;
        Collect(root, name, v);
        return v;
    };
    // One element per employee in the whole document, so the closed March row does not make Anne
    // appear twice.
    EXPECT_EQ(values("cpr_nr"), (std::vector<std::string>{"0101801235", "0202802346"}));
    // Anne: the earliest start date; the year of the latest earlier period.
    EXPECT_EQ(values("ansatdato"),
              (std::vector<std::string>{"01032025000000", "01082020000000"}));
    EXPECT_EQ(values("lonsum_aar"), (std::vector<std::string>{"2025", "2025"}));
    // Bo's element is still written, but with no value.
    EXPECT_EQ(values("mailKodeord"), (std::vector<std::string>{"1235", ""}));
    EXPECT_EQ(values("besked")[0], std::string(2000, 'b'));
    // Index 0 is the company's own navn, which stands before the employees in the document. The
    // decoded name must come back with its control characters intact.
    EXPECT_EQ(values("navn")[1], "Anne\r\nÆrø\x01");
    // Code 4 leaves the element out: only Bo's.
    EXPECT_EQ(values("afloen_periode").size(), 1u);
    EXPECT_EQ(values("atp_kvartal"), (std::vector<std::string>{"0,00", "0,00"}));
    std::vector<std::string> totals;
    Collect(root, "total", totals);
    // First the employee's line, then the stock line, in the order of their sections. Neither
    // 101,00 nor the two old lines may show up.
    EXPECT_EQ(totals, (std::vector<std::string>{"102,00", "40,00"}));
    // The predefined line has no fixed-pay flag.
    EXPECT_EQ(values("bFast").size(), 1u);
    EXPECT_EQ(values("iPersGrp").size(), 3u);
    xmlFreeDoc(doc);
}

TEST_F(WebEksportTest, StatisticsAttributesAndTheCompanysNewestSpell)
{
    CMedarbejderData m = testsupport::MakeMedarbejder(kSeA, "0101801235", true,
                                                      CDateTime(2025, 5, 31));
    ASSERT_TRUE(m_medarbejdere.Save(m, true));
    CStatistikTabel statistik(&m_db);
    statistik.CreateTable();
    CStatistikData attributter;
    attributter.se_nr = kSeA;
    attributter.cpr_nr = "0101801235";
    attributter.dato = CDateTime(2024, 1, 1);
    attributter.jobstatus = 9;
    attributter.disco08 = "522310";
    ASSERT_GT(statistik.Save(attributter, true), 0);
    CStatinfoTabel runs(&m_db);
    runs.CreateTable();
    CStatcprTabel spells(&m_db);
    spells.CreateTable();

    // Builds the document anew on each call, so it sees the rows saved since the last one.
    auto values = [&](const char* name) {
        const std::string file = Build();
        xmlDoc* doc = xmlReadMemory(file.data(), static_cast<int>(file.size()), nullptr,
                                    nullptr, XML_PARSE_NONET);
        std::vector<std::string> v;
        Collect(xmlDocGetRootElement(doc), name, v);
        xmlFreeDoc(doc);
        return v;
    };
    // Attributes without a spell: the seven elements, no stat_paaTid or stat_aflform.
    EXPECT_EQ(values("stat_jobstatus"), (std::vector<std::string>{"9"}));
    EXPECT_EQ(values("stat_disco08"), (std::vector<std::string>{"522310"}));
    EXPECT_TRUE(values("stat_aflform").empty());

    // A spell in another company's run is not this company's.
    CStatinfoData other;
    other.se_nr = "87654321";
    ASSERT_GT(runs.Save(other, true), 0);
    CStatinfoData own;
    own.se_nr = kSeA;
    ASSERT_GT(runs.Save(own, true), 0);
    // Sorted by id so that the runs come in the order they were saved: ids[0] is the other
    // company's, ids[1] this company's. The spell carries no company number here and is tied to
    // one through its run.
    const auto ids = runs.ReadAll("select * from %s order by id", {});
    ASSERT_EQ(ids.size(), 2u);
    CStatcprData spell;
    spell.cpr_nr = "0101801235";
    spell.statid = ids[0].id;
    // Differs from the 3 used below, so the value in the file shows which run was followed.
    spell.aflform = 81;
    ASSERT_GT(spells.Save(spell, true), 0);
    EXPECT_TRUE(values("stat_aflform").empty());
    spell.statid = ids[1].id;
    spell.aflform = 3;
    spell.ansatpaatid = true;
    ASSERT_GT(spells.Save(spell, true), 0);
    EXPECT_EQ(values("stat_aflform"), (std::vector<std::string>{"3"}));
    EXPECT_EQ(values("stat_paaTid"), (std::vector<std::string>{"1"}));
}

} // namespace

// Each case expects Build to return false and leave the string empty, so a caller cannot mistake
// half a document for a whole one. The failures sit in blocks of their own to keep one from
// reaching into the next.
TEST_F(WebEksportTest, ASectionThatCannotBeReadWholeStopsTheExport)
{
    CMedarbejderData m = testsupport::MakeMedarbejder(kSeA, "0303803456", true,
                                                      CDateTime(2025, 5, 31));
    ASSERT_TRUE(m_medarbejdere.Save(m, true));
    std::string out;
    {
        // An engine failure while the employees are read.
        testsupport::CLaesefejlFor fejl("0303803456");
        EXPECT_FALSE(CWebEksport(&m_db, m_settings).Build(kSeA, out));
        EXPECT_TRUE(out.empty());
    }
    {
        // The employee's extra record: its values would be written as the defaults.
        platform::db::CPlannedStepFailure fejl({"MedarbejdereExtra", "0303803456", SQLITE_IOERR});
        m_messages.Expect("Tabellen MedarbejdereExtra kunne ikke læses. Disken med databasen "
                          "meldte en fejl.");
        EXPECT_FALSE(CWebEksport(&m_db, m_settings).Build(kSeA, out));
        // Ties the refusal to the planned failure and not to some other cause.
        EXPECT_GT(platform::db::FailedSteps(), 0);
        EXPECT_TRUE(out.empty());
        EXPECT_TRUE(m_messages.AllShown());
    }
    {
        // A section's table that cannot be opened: no file without its rows.
        {
            // The change is closed by the inner block before the export starts reading.
            const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
            m_db.GetDatabase().Execute("drop table TF_Stock", {});
            // SQLite accepts a view on a table that does not exist and reports the error when the
            // view is used. The name TF_Stock is thus present but cannot be read. This case must
            // stay last, as the table is gone for the rest of the test.
            m_db.GetDatabase().Execute("create view TF_Stock as select * from Mangler", {});
        }
        m_messages.Expect("Couldn't create fields in new table!", platform::ui::Answer::Ok);
        m_messages.Expect("Tabellen TF_Stock kunne ikke læses", platform::ui::Answer::Ok);
        EXPECT_FALSE(CWebEksport(&m_db, m_settings).Build(kSeA, out));
        EXPECT_TRUE(out.empty());
        EXPECT_TRUE(m_messages.AllShown());
    }
}
