#include "pay/CLoenVisningUdskrift.h"

#include "data/CSettingsExtraTabel.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CMedarbejdereExtraTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "payslips/CMailLoensedler.h"
#include "payslips/LoensedelTestSupport.h"
#include "platform/FileIo.h"
#include "print/CRecordingDevice.h"

#include <gtest/gtest.h>
#include <tuple>

namespace
{

using platform::CDateTime;
using platform::ui::Answer;
namespace fs = std::filesystem;

class LoenVisningUdskrift : public testsupport::LoensedelTest
{
protected:
    // The base set-up comes first because the company row is written through the fixture's
    // database. If the write fails, ASSERT_EQ ends the set-up and Google Test skips the test body.
    void SetUp() override
    {
        LoensedelTest::SetUp();
        ASSERT_EQ(CVirksomhedsdataTabel(&m_db).Write(m_firma, true), 1);
    }

    /// Stores an employee's current row (not printed) and its extra row.
    CMedarbejderData Employee(const std::string& cpr, const std::string& navn, bool dated = true,
                              int mailFormat = 0, const std::string& kodeord = {},
                              int beskedLinjer = 0)
    {
        CMedarbejderData m = Row();
        m.cpr_nr = cpr;
        m.navn = navn;
        // The row starts unmarked so that a test can read it back and see whether printing marked
        // it.
        m.bset = false;
        // Each round adds one line to the message; 70 rounds are enough to push a payslip onto a
        // second page.
        for (int i = 0; i < beskedLinjer; ++i)
            m.besked += "Linje\n";
        // Clearing all three dates gives an employee between periods, whom the print list leaves
        // out and Mail() refuses.
        if (!dated)
            m.startdato = m.slutdato = m.dispdato = CDateTime();
        // EXPECT is used here since ASSERT macros only compile in functions that return void, and
        // this one returns the row.
        EXPECT_TRUE(CMedarbejdereTabel(&m_db).Save(m, false));
        // The extra row lives in the shared member m_x, so each call replaces the values from the
        // call before. A test that needs an older extra row must copy it first.
        m_x.SetFromMedarbejder(m);
        m_x.mailFormat = mailFormat;
        m_x.mailKodeord = kodeord;
        EXPECT_TRUE(CMedarbejdereExtraTabel(&m_db).Save(m_x, false));
        return m;
    }

    void SetPdfFolders(const std::string& almindelig, const std::string& beskyttet)
    {
        CSettingsExtraTabel tabel(&m_db);
        tabel.SetValue(CSettingsExtraTabel::kPdfPath, almindelig);
        tabel.SetValue(CSettingsExtraTabel::kPdfPathProtect, beskyttet);
    }

    static std::vector<fs::path> Files(const fs::path& folder)
    {
        std::vector<fs::path> files;
        // With the error code, a folder that does not exist gives an empty list instead of an
        // exception. The search is recursive, so files in subfolders are counted too.
        std::error_code ec;
        for (const auto& e : fs::recursive_directory_iterator(folder, ec))
            if (e.is_regular_file())
                files.push_back(e.path());
        return files;
    }

    static bool DrawsText(const CRecordingDevice& dc, const std::string& part)
    {
        // The text must lie within a single drawn item; a phrase split over two items is not
        // found.
        for (const auto& item : dc.Items())
            if (item.text.find(part) != std::string::npos)
                return true;
        return false;
    }

    // Every call makes a new object, so a print list or start pages never carry over between
    // calls. The several-mode tests therefore keep one object for the whole sequence.
    CLoenVisningUdskrift Output() { return {&m_db, m_settings, nullptr, kSe}; }

    CMedarbejdereExtraData m_x;
    // Callbacks set here stay in place for the later calls of the same test until they are
    // replaced.
    LoenVisningSkaerm m_skaerm;
};

TEST_F(LoenVisningUdskrift, SeveralModePrintsEachDatedEmployeeFromANewPage)
{
    Employee("0101801111", "Anna Andersen");
    Employee("0101802222", "Bo Berg", false);
    Employee("0101803333", "Carl Carlsen", true, 0, {}, 70);
    Employee("0101804444", "Dorte Dam");
    CLoenVisningUdskrift out = Output();
    out.ByggUdskriftsliste({"0101801111", "0101802222", "0101803333", "0101804444"});
    EXPECT_EQ(out.GetUdskriftsliste(),
              (std::vector<std::string>{"0101801111", "0101803333", "0101804444"}));

    CRecordingDevice dc;
    int page = 0;
    // Page -1 runs through the whole list and records where each employee starts. Anna fills page
    // 1, Carl pages 2 and 3, and Dorte page 4, which is also the number left in page.
    out.TegnFlere(dc, true, page, -1);
    // Carl's long message takes two pages: start pages 1, 2 and 4.
    EXPECT_EQ(out.GetStartSider(), (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(page, 4);
    for (const auto& [side, navn] : {std::pair{1, "Anna Andersen"}, std::pair{2, "Carl Carlsen"},
                                     std::pair{4, "Dorte Dam"}})
    {
        SCOPED_TRACE(side);
        // Emptying the device first means the check sees only what this one page drew.
        dc.Clear();
        out.TegnFlere(dc, true, page, side);
        EXPECT_TRUE(DrawsText(dc, navn));
    }
    // Page 3 is the second page of Carl's payslip.
    dc.Clear();
    out.TegnFlere(dc, true, page, 3);
    EXPECT_FALSE(DrawsText(dc, "Carl Carlsen"));
    EXPECT_TRUE(DrawsText(dc, "Linje"));

    // Printing in several mode marks nobody.
    CMedarbejderData m;
    // The row is read back from the database, since a mark set by printing would not show in a
    // local copy.
    ASSERT_TRUE(CMedarbejdereTabel(&m_db).ReadCurrent(kSe, "0101801111", m));
    EXPECT_FALSE(m.bset);
    out.SlutUdskrift();
    EXPECT_TRUE(out.GetStartSider().empty());
}

// Both employees get the same amount and differ only in feriepengeUdbetaler, so different texts on
// pages 1 and 2 must come from each employee's own extra row.
TEST_F(LoenVisningUdskrift, SeveralModeDrawsEachEmployeeWithTheirOwnHolidayScheme)
{
    for (const auto& [cpr, navn, udbetaler] :
         {std::tuple{"0101801111", "Anna Andersen", "egen"},
          std::tuple{"0101802222", "Bo Berg", "FerieKonto"}})
    {
        CMedarbejderData m = Row();
        m.cpr_nr = cpr;
        m.navn = navn;
        m.feriepenge = 1250;
        ASSERT_TRUE(CMedarbejdereTabel(&m_db).Save(m, false));
        // A new extra row in each round keeps the first employee's values out of the second.
        CMedarbejdereExtraData x;
        x.SetFromMedarbejder(m);
        x.feriepengeUdbetaler = udbetaler;
        ASSERT_TRUE(CMedarbejdereExtraTabel(&m_db).Save(x, false));
    }
    CLoenVisningUdskrift out = Output();
    out.ByggUdskriftsliste({"0101801111", "0101802222"});
    CRecordingDevice dc;
    int page = 0;
    out.TegnFlere(dc, true, page, -1);
    ASSERT_EQ(out.GetStartSider(), (std::vector<int>{1, 2}));
    dc.Clear();
    out.TegnFlere(dc, true, page, 1);
    EXPECT_TRUE(DrawsText(dc, "Feriepenge for perioden (brutto / ubeskattet)"));
    EXPECT_FALSE(DrawsText(dc, "FerieKonto"));
    dc.Clear();
    out.TegnFlere(dc, true, page, 2);
    EXPECT_TRUE(DrawsText(dc, "Feriepenge netto (afregnes via FerieKonto)"));
}

TEST_F(LoenVisningUdskrift, NoCompanyDrawsAndSavesNothing)
{
    const CMedarbejderData m = Employee(kCpr, "Anna Andersen");
    EXPECT_GE(CVirksomhedsdataTabel(&m_db).ExecuteSql("delete from Virksomhedsdata"), 0);
    CRecordingDevice dc;
    int page = 1;
    Output().Tegn(dc, true, page, -1, m, m_x);
    EXPECT_TRUE(dc.Items().empty());
    // The callback answers like a cancelled dialog, which would also make GemSomPdf return false.
    // The flag is what proves that the dialog was never reached.
    bool asked = false;
    m_skaerm.vaelgPdfFil = [&] {
        asked = true;
        return std::optional<std::string>();
    };
    EXPECT_FALSE(Output().GemSomPdf(m, m_x, m_skaerm));
    EXPECT_FALSE(asked);
}

TEST_F(LoenVisningUdskrift, ConfiguredFolders)
{
    const fs::path almindelig = m_folder.File("pdf");
    const fs::path beskyttet = m_folder.File("beskyttet");

    // Both folders, password format with a password: one file in each folder.
    CMedarbejderData m = Employee(kCpr, "Anna Andersen", true, 4, "Hemmelig42");
    SetPdfFolders(almindelig.string(), beskyttet.string());
    std::vector<std::string> noter;
    m_skaerm.visNote = [&](const std::string& t) { noter.push_back(t); };
    EXPECT_TRUE(Output().GemSomPdf(m, m_x, m_skaerm));
    EXPECT_EQ(noter, std::vector<std::string>{"Gemmer..."});
    // The count is asserted because front() on an empty list is undefined.
    ASSERT_EQ(Files(almindelig).size(), 1u);
    const auto protectedFiles = Files(beskyttet);
    ASSERT_EQ(protectedFiles.size(), 1u);
    EXPECT_NE(testsupport::PdfToText(Files(almindelig).front()).find("Anna Andersen"),
              std::string::npos);
    int status = 0;
    // Reading without the password must fail, and reading with it below must succeed. The failure
    // alone could also mean a damaged file.
    testsupport::PdfToText(protectedFiles.front(), {}, false, &status);
    EXPECT_NE(status, 0);
    EXPECT_NE(testsupport::PdfToText(protectedFiles.front(), "Hemmelig42").find("Anna Andersen"),
              std::string::npos);

    // Password format without a password: only the plain file and no message.
    fs::remove_all(almindelig);
    fs::remove_all(beskyttet);
    m = Employee(kCpr, "Anna Andersen", true, 4, "");
    EXPECT_TRUE(Output().GemSomPdf(m, m_x, m_skaerm));
    EXPECT_EQ(Files(almindelig).size(), 1u);
    EXPECT_TRUE(Files(beskyttet).empty());

    // Only the protected folder and no password format: no file, and the message.
    fs::remove_all(almindelig);
    m = Employee(kCpr, "Anna Andersen", true, 2, "");
    SetPdfFolders("", beskyttet.string());
    m_messages.Expect("Der blev ikke dannet nogen password-beskyttet PDF. Medarbejderen mangler "
                      "et kodeord.");
    EXPECT_FALSE(Output().GemSomPdf(m, m_x, m_skaerm));
    EXPECT_TRUE(Files(beskyttet).empty());
    // The plain folder was removed above, so finding it again would mean that the call had
    // recreated it.
    EXPECT_FALSE(fs::exists(almindelig));
    EXPECT_TRUE(m_messages.AllShown());
}

TEST_F(LoenVisningUdskrift, ConfiguredFolderThatCannotBeUsed)
{
    const CMedarbejderData m = Employee(kCpr, "Anna Andersen");
    // A file where the company's folder should be.
    const fs::path folder = m_folder.File("pdf");
    fs::create_directory(folder);
    // The output uses a subfolder named kSe. A regular file with that name blocks it, although the
    // parent folder exists and is usable.
    ASSERT_TRUE(platform::file::WriteAllReplacing(folder / kSe, "x"));
    SetPdfFolders(folder.string(), "");
    m_messages.Expect("kan ikke dannes. Er drevet og stien tilgængelig?");
    EXPECT_FALSE(Output().GemSomPdf(m, m_x, m_skaerm));
    EXPECT_TRUE(m_messages.AllShown());
}

TEST_F(LoenVisningUdskrift, ChosenFile)
{
    const fs::path path = m_folder.File("anna.pdf");
    // No folders are configured in this test, so the file name comes from this callback.
    m_skaerm.vaelgPdfFil = [&] { return std::optional<std::string>(path.string()); };

    // Unprotected: no question for an employee without the password format.
    CMedarbejderData m = Employee(kCpr, "Anna Andersen");
    EXPECT_TRUE(Output().GemSomPdf(m, m_x, m_skaerm));
    EXPECT_NE(testsupport::PdfToText(path).find("Anna Andersen"), std::string::npos);
    fs::remove(path);

    // The password changed in a later period: Yes takes the newest password.
    m = Employee(kCpr, "Anna Andersen", true, 4, "Nyeste1");
    // The database holds Nyeste1 while the copy passed to the call holds Gammel1. This difference
    // triggers the second question, and opening the file with Nyeste1 shows which password was
    // used.
    CMedarbejdereExtraData shown = m_x;
    shown.mailKodeord = "Gammel1";
    m_messages.Expect("Gem PDF med kodeordsbeskyttelse?", Answer::Yes);
    m_messages.Expect("Kodeordet er ændret i senere lønperioder.", Answer::Yes);
    EXPECT_TRUE(Output().GemSomPdf(m, shown, m_skaerm));
    EXPECT_NE(testsupport::PdfToText(path, "Nyeste1").find("Anna Andersen"), std::string::npos);

    // Protected without any password: the message, no file.
    fs::remove(path);
    m = Employee(kCpr, "Anna Andersen", true, 4, "");
    // The start value -1 differs from the expected 0, so the check also proves that the callback
    // ran.
    int lukket = -1;
    m_skaerm.lukNote = [&](int ms) { lukket = ms; };
    m_messages.Expect("Gem PDF med kodeordsbeskyttelse?", Answer::Yes);
    m_messages.Expect("Der mangler et kodeord. Det kan sættes under Stamdata-fanebladet.");
    EXPECT_FALSE(Output().GemSomPdf(m, m_x, m_skaerm));
    EXPECT_EQ(lukket, 0);
    EXPECT_FALSE(fs::exists(path));

    // Cancel at the question or in the file dialog ends the command.
    m_messages.Expect("Gem PDF med kodeordsbeskyttelse?", Answer::Cancel);
    EXPECT_FALSE(Output().GemSomPdf(m, m_x, m_skaerm));
    // Going back to an employee without the password format avoids the question, leaving the file
    // dialog as the only place to cancel.
    m = Employee(kCpr, "Anna Andersen");
    m_skaerm.vaelgPdfFil = [] { return std::optional<std::string>(); };
    EXPECT_FALSE(Output().GemSomPdf(m, m_x, m_skaerm));

    // A name that cannot be written.
    m_skaerm.vaelgPdfFil = [&] {
        // The folder mangler is not created in this test, so the file cannot be opened for
        // writing.
        return std::optional<std::string>((m_folder.File("mangler") / "x.pdf").string());
    };
    m_messages.Expect("Lønafregningen kan ikke gemmes under navnet");
    EXPECT_FALSE(Output().GemSomPdf(m, m_x, m_skaerm));
    EXPECT_TRUE(m_messages.AllShown());
}

TEST_F(LoenVisningUdskrift, Mail)
{
    struct Sent
    {
        std::string cpr;
        CDateTime slut;
        std::string kodeord;
    };
    std::vector<Sent> sent;
    // The lambda captures result by reference, so assigning a new value changes what the next mail
    // call reports.
    int result = CMailLoensedler::kSendt;
    const CLoenVisningUdskrift::MailFunktion send =
        [&](const std::string&, const std::string& cpr, const CDateTime& slut,
            const std::string& kodeord) {
            sent.push_back({cpr, slut, kodeord});
            return result;
        };

    CMedarbejderData m = Employee(kCpr, "Anna Andersen", true, 4, "Hemmelig42");
    EXPECT_TRUE(Output().Mail(m, m_x, send, m_skaerm));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].kodeord, "Hemmelig42");
    EXPECT_EQ(sent[0].slut, m.slutdato);

    // Handed to the mail program counts as accepted; a failure and a missing address not.
    result = CMailLoensedler::kOverdraget;
    EXPECT_TRUE(Output().Mail(m, m_x, send, m_skaerm));
    result = CMailLoensedler::kFejl;
    EXPECT_FALSE(Output().Mail(m, m_x, send, m_skaerm));
    result = CMailLoensedler::kIngenAdresse;
    // Of the four results tried, only the missing address has a message queued.
    m_messages.Expect("Der er ikke angivet en e-mailadresse for den valgte medarbejder!");
    EXPECT_FALSE(Output().Mail(m, m_x, send, m_skaerm));

    // Password format without a password: nothing is sent.
    m = Employee(kCpr, "Anna Andersen", true, 4, "");
    m_messages.Expect("Mailen kan ikke sendes, da medarbejderen ikke har noget kodeord.");
    EXPECT_FALSE(Output().Mail(m, m_x, send, m_skaerm));

    // Between periods: nothing is sent.
    m = Employee(kCpr, "Anna Andersen", false);
    EXPECT_FALSE(Output().Mail(m, m_x, send, m_skaerm));
    // The four entries are the calls that returned kSendt, kOverdraget, kFejl and kIngenAdresse.
    // The missing password and the missing dates both stopped before the mail function was called.
    EXPECT_EQ(sent.size(), 4u);
    EXPECT_TRUE(m_messages.AllShown());
}

} // namespace
