/*
 * Checks how CStamdataRegler turns an employee record and its extra data into values for the
 * controls of a page, and back again. Load fills a StamdataFelter, the test changes it as a user
 * would, and Save writes it into the same two records, so later steps in a test build on what
 * earlier ones stored. Many controls hold a list position while the records hold a number or code,
 * and much of the checking concerns that translation. A refused field makes Save return false but
 * does not hold back the other fields.
 */
#include "common/DbTest.h"

#include "data/CFirmaSettings.h"
#include "data/CLandeListe.h"
#include "companies/CPostnrTabel.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereExtraData.h"
#include "data/CMedarbejdereExtraTabel.h"
#include "employees/CStamdataRegler.h"
#include "platform/ProgramFolder.h"

#include <fstream>
#include <iterator>

namespace
{

class StamdataReglerTest : public testsupport::DbTest
{
protected:
    // The base class goes first, before the context is pointed at the database. The context holds
    // plain pointers to members of the fixture, which therefore have to outlive the rules object a
    // test creates from it. The extra data is derived from the record, so the two numbers must be
    // set before SetFromMedarbejder.
    void SetUp() override
    {
        DbTest::SetUp();
        m_kontekst.database = &m_db;
        m_kontekst.lande = &m_lande;
        m_record.cpr_nr = "0101801235";
        m_record.se_nr = "12345678";
        m_extra.SetFromMedarbejder(m_record);
    }

    /// Load, let the test change the controls, save into the same period.
    template <class Edit>
    bool RoundTrip(CStamdataRegler& regler, Edit edit, bool editable = true)
    {
        StamdataFelter felter = regler.Load(m_record, m_extra, editable);
        edit(felter);
        return regler.Save(felter, m_record, m_extra);
    }

    CLandeListe m_lande;
    DataArkKontekst m_kontekst;
    CMedarbejderData m_record;
    CMedarbejdereExtraData m_extra;
};

TEST_F(StamdataReglerTest, DepartmentsAndStaffGroupsByCompany)
{
    CStamdataRegler regler(m_kontekst);
    // -1 means no department. Without company settings the list has a single entry, so -1 is shown
    // as position 0 in a disabled control and must come back as -1, not 0.
    m_record.afdeling = -1;
    StamdataFelter felter = regler.Load(m_record, m_extra, true);
    EXPECT_EQ(regler.GetAfdelingListe(), std::vector<std::string>{"Ingen afdelinger"});
    EXPECT_EQ(felter.afdelinger, std::vector<std::string>{"Ingen afdelinger"});
    EXPECT_EQ(felter.afdeling, 0);
    EXPECT_FALSE(felter.afdelingEnabled);
    ASSERT_TRUE(regler.Save(felter, m_record, m_extra));
    EXPECT_EQ(m_record.afdeling, -1);

    // A number the settings do not know is listed under its own name and kept.
    m_record.afdeling = 7;
    felter = regler.Load(m_record, m_extra, true);
    EXPECT_EQ(felter.afdelinger, (std::vector<std::string>{"Ingen afdeling", "Afdeling 7"}));
    // Position 0 is the "none" entry, so the unknown number 7 lands at position 1 and is saved as
    // 7 again.
    EXPECT_EQ(felter.afdeling, 1);
    EXPECT_TRUE(felter.afdelingEnabled);
    ASSERT_TRUE(regler.Save(felter, m_record, m_extra));
    EXPECT_EQ(m_record.afdeling, 7);

    CFirmaSettings firma("12345678");
    firma.afdelinger.push_back(std::make_unique<CAfdSettings>(5, "Lager"));
    firma.afdelinger.push_back(std::make_unique<CAfdSettings>(9, "Kontor"));
    firma.persgrupper.push_back(std::make_unique<CPersGrpSettings>(3, "Timelønnede"));
    // From here the lists come from the company: department 5 is at position 1 and 9 at position
    // 2.
    regler.SetFirma(&firma);
    EXPECT_EQ(regler.GetAfdelingListe(),
              (std::vector<std::string>{"Ingen afdeling", "Lager", "Kontor"}));
    m_record.afdeling = 9;
    // Group 4 is not among the company's groups, so it is appended after group 3 and gets position
    // 2.
    m_record.persgrp = 4;
    felter = regler.Load(m_record, m_extra, true);
    EXPECT_EQ(felter.afdeling, 2);
    EXPECT_TRUE(felter.afdelingEnabled);
    EXPECT_EQ(felter.persgrupper, (std::vector<std::string>{"Ingen personalegruppe",
                                                            "Timelønnede", "Personalegruppe 4"}));
    EXPECT_EQ(felter.persgrp, 2);
    // Position 1 in both lists now means the first entry of the settings, so Save must store 5 and
    // 3, the numbers behind the names, and not the positions.
    felter.afdeling = 1;
    felter.persgrp = 1;
    ASSERT_TRUE(regler.Save(felter, m_record, m_extra));
    EXPECT_EQ(m_record.afdeling, 5);
    EXPECT_EQ(m_record.persgrp, 3);
}

TEST_F(StamdataReglerTest, CountryTinAndGender)
{
    CStamdataRegler regler(m_kontekst);
    m_record.landkode = "SE";
    // The foreign flag is off on purpose: the TIN field is still shown, because the country code
    // is SE.
    m_record.udland = false;
    StamdataFelter felter = regler.Load(m_record, m_extra, true);
    EXPECT_TRUE(felter.tinShown);
    EXPECT_EQ(regler.LandKode(felter.land), "SE");
    EXPECT_FALSE(felter.koenEnabled);
    EXPECT_FALSE(regler.ShowTin(m_lande.FindKode("DK")));
    EXPECT_FALSE(regler.ShowTin(-1));
    // With no country chosen, Save falls back to DK instead of keeping SE.
    felter.land = -1;
    ASSERT_TRUE(regler.Save(felter, m_record, m_extra));
    EXPECT_EQ(m_record.landkode, "DK");
}

TEST_F(StamdataReglerTest, MailFormatAndPdfPasswordRule)
{
    CStamdataRegler regler(m_kontekst);
    // Format 0 means that none is stored, so the record's mailrentekst flag decides what is shown.
    // Saving the unchanged page then stores the choice as format 1.
    m_extra.mailFormat = 0;
    m_record.mailrentekst = true;
    StamdataFelter felter = regler.Load(m_record, m_extra, true);
    EXPECT_EQ(CStamdataRegler::MailFormater()[felter.mailFormat], "ren tekst");
    EXPECT_FALSE(felter.kodeordShown);
    ASSERT_TRUE(regler.Save(felter, m_record, m_extra));
    EXPECT_EQ(m_extra.mailFormat, 1);

    ASSERT_TRUE(RoundTrip(regler, [](StamdataFelter& f) {
        // Stored formats are one higher than list positions: position 3 is stored as 4, and
        // position 2 further down as 3.
        f.mailFormat = 3;
        f.kodeordValg = 1;
    }));
    EXPECT_EQ(m_extra.mailFormat, 4);
    EXPECT_EQ(m_extra.mailKodeord, "CPRNR6");
    EXPECT_TRUE(regler.Load(m_record, m_extra, true).kodeordShown);

    // Leaving the format that takes a password also clears the stored password rule.
    ASSERT_TRUE(RoundTrip(regler, [](StamdataFelter& f) { f.mailFormat = 2; }));
    EXPECT_EQ(m_extra.mailFormat, 3);
    EXPECT_EQ(m_extra.mailKodeord, "");
}

TEST_F(StamdataReglerTest, OwnPasswordIsNeverShownBackAndIsStoredSealed)
{
    CStamdataRegler regler(m_kontekst);
    ASSERT_TRUE(RoundTrip(regler, [](StamdataFelter& f) {
        f.mailFormat = 3;
        f.kodeordValg = CStamdataRegler::kEgetKodeord;
        // The blanks around the text are there to be trimmed by Save.
        f.egetKodeord = " Hemmelig-Løn42 ";
    }));
    EXPECT_EQ(m_extra.mailKodeord, "Hemmelig-Løn42");

    CMedarbejdereExtraTabel tabel(&m_db);
    ASSERT_TRUE(tabel.Save(m_extra, true));
    // The database is closed so that the file can be read as raw bytes. The search uses only the
    // ASCII part of the password, which makes the encoding of the Danish letter irrelevant. The
    // rules object still holds the password in plain form, so the sealing happens when the row is
    // stored.
    m_db.CloseAll();
    std::ifstream file(m_folder.File("loendb.mdb"), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), {}};
    EXPECT_EQ(bytes.find("Hemmelig"), std::string::npos);
    m_db.Open(m_folder.File("loendb.mdb").string(), false, "");

    // Reads through a new table object after reopening, which shows that the password can be
    // recovered from the file.
    CMedarbejdereExtraTabel again(&m_db);
    CMedarbejdereExtraData read;
    ASSERT_TRUE(again.ReadCurrent(m_extra.se_nr, m_extra.cpr_nr, read));
    EXPECT_EQ(read.mailKodeord, "Hemmelig-Løn42");

    // Shown as "own password" with an empty field; saving unchanged keeps it.
    m_extra = read;
    const StamdataFelter felter = regler.Load(m_record, m_extra, true);
    EXPECT_EQ(felter.kodeordValg, CStamdataRegler::kEgetKodeord);
    EXPECT_TRUE(felter.egetKodeord.empty());
    // An empty password field together with the "own password" choice means unchanged, not
    // cleared.
    ASSERT_TRUE(regler.Save(felter, m_record, m_extra));
    EXPECT_EQ(m_extra.mailKodeord, "Hemmelig-Løn42");
}

TEST_F(StamdataReglerTest, TooLongBankNumbersAreRefusedNotCut)
{
    CStamdataRegler regler(m_kontekst);
    m_record.reg_nr = "1234";
    m_record.bankkonti = "0000123456";
    ASSERT_TRUE(RoundTrip(regler, [](StamdataFelter& f) {
        // Short numbers are trimmed and filled with leading zeros: " 12 " becomes 0012 and 98765
        // becomes 0000098765, four and ten digits.
        f.regNr = " 12 ";
        f.kontoNr = "98765";
    }));
    EXPECT_EQ(m_record.reg_nr, "0012");
    EXPECT_EQ(m_record.bankkonti, "0000098765");

    m_messages.Expect("Reg.nr. må højst have 4 cifre");
    m_messages.Expect("Kontonummeret må højst have 10 cifre");
    // Both numbers are one digit too long. They keep their stored values and Save returns false,
    // yet the new name is stored.
    EXPECT_FALSE(RoundTrip(regler, [](StamdataFelter& f) {
        f.regNr = "12345";
        f.kontoNr = "12345678901";
        f.navn = "Ny Navn";
    }));
    EXPECT_EQ(m_record.reg_nr, "0012");
    EXPECT_EQ(m_record.bankkonti, "0000098765");
    EXPECT_EQ(m_record.navn, "Ny Navn");
}

TEST_F(StamdataReglerTest, BankNumbersAreDigitsOnlyAndTextsHoldNoControlCharacters)
{
    CStamdataRegler regler(m_kontekst);
    m_record.reg_nr = "0012";
    m_record.bankkonti = "0000098765";
    m_record.navn = "Gammel";
    m_messages.Expect("Reg.nr. må højst have 4 cifre og intet andet");
    m_messages.Expect("Kontonummeret må højst have 10 cifre og intet andet");
    EXPECT_FALSE(RoundTrip(regler, [](StamdataFelter& f) {
        // Both texts are short enough, so it is the comma and the quotation mark that get them
        // refused.
        f.regNr = "1,2";
        f.kontoNr = "98\"765";
    }));
    EXPECT_EQ(m_record.reg_nr, "0012");
    EXPECT_EQ(m_record.bankkonti, "0000098765");

    // Besides line breaks, the cases cover control character 1, a tab, and the UTF-8 bytes of
    // U+FFFE and U+FFFF, which are not characters. The same message is expected for all six.
    for (const char* navn : {"Ny\r\nNavn", "Ny\nNavn", "Ny\x01Navn", "Ny\tNavn",
                             "Ny\xEF\xBF\xBENavn", "Ny Navn\xEF\xBF\xBF"})
    {
        SCOPED_TRACE(navn);
        m_messages.Expect("Feltet \"Navn\" indeholder et linjeskift");
        EXPECT_FALSE(RoundTrip(regler, [navn](StamdataFelter& f) {
            f.navn = navn;
            f.stilling = "Bager";
        }));
        // The bad text keeps the stored one; the rest of the page is stored.
        EXPECT_EQ(m_record.navn, "Gammel");
        EXPECT_EQ(m_record.stilling, "Bager");
    }
}

TEST_F(StamdataReglerTest, PostCodeFromTheShippedList)
{
    // The files have to be in place before LoadAtStartup reads the list that LookupBy searches.
    ASSERT_TRUE(platform::EnsureReferenceFiles());
    CPostnrTabel(&m_db).LoadAtStartup();
    CStamdataRegler regler(m_kontekst);
    EXPECT_EQ(regler.LookupBy("8000"), "Aarhus C");
    EXPECT_EQ(regler.LookupBy("1"), std::nullopt);

    // Code and town share one stored text. It is split after the code, so the blank inside "Aarhus
    // C" stays in the town.
    m_record.postnr_by = "8000 Aarhus C";
    StamdataFelter felter = regler.Load(m_record, m_extra, true);
    EXPECT_EQ(felter.postnr, "8000");
    EXPECT_EQ(felter.by, "Aarhus C");
    // Without a code the town is stored alone, with no leading blank.
    felter.postnr = "";
    felter.by = "Ukendt sted";
    ASSERT_TRUE(regler.Save(felter, m_record, m_extra));
    EXPECT_EQ(m_record.postnr_by, "Ukendt sted");
}

TEST_F(StamdataReglerTest, HolidaySchemeListAndFlags)
{
    CStamdataRegler regler(m_kontekst);
    // The lower-case code still finds its scheme, and a discontinued scheme remains in the list so
    // that old data can be shown.
    m_extra.feriepengeUdbetaler = "acf";
    StamdataFelter felter = regler.Load(m_record, m_extra, true);
    EXPECT_EQ(felter.ordninger.at(2), "ACF (UDGÅET november 2018)");
    EXPECT_EQ(felter.ordning, 2);
    // What gets stored is the code behind position 3, not the text shown, and the save also leaves
    // the holiday-card flag set.
    felter.ordning = 3;
    ASSERT_TRUE(regler.Save(felter, m_record, m_extra));
    EXPECT_EQ(m_extra.feriepengeUdbetaler, "31378028");
    EXPECT_TRUE(m_record.feriekort);

    // No extra row and not editable: the employee's holiday-card flag decides.
    m_extra.cpr_nr.clear();
    m_record.feriekort = true;
    EXPECT_EQ(regler.Load(m_record, m_extra, false).ordning, 1);

    // With these two values, both the store bededag choice and the leaving control are switched
    // off.
    m_record.afloen_form = 1;
    m_record.slutdato = platform::CDateTime(2024, 1, 31);
    felter = regler.Load(m_record, m_extra, true);
    EXPECT_FALSE(felter.storeBededagShown);
    EXPECT_FALSE(felter.fratraedelseEnabled);
}

} // namespace
