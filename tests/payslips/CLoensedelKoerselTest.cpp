/*
 * Runs whole payslip runs against a real database and looks at what comes out: printed pages, text
 * files, PDFs, mails, and the mark that a payslip has been handed out. Employee stores the people,
 * Run builds a run over them in the order they were stored, and Printed reads the mark back. Many
 * tests then disturb a run with a full disk, a blocked folder, a failing read or a second
 * connection. What they check is that the other employees still get theirs, that the messages name
 * the trouble, and that nothing half made stays behind. Expected messages must be announced before
 * the run starts.
 */
#include "payslips/CLoensedelKoersel.h"

#include "bookkeeping/CEksportExcel.h"
#include "common/FolderFaults.h"
#include "common/SmtpTestServer.h"
#include "common/TabelLaesefejl.h"
#include "data/CFirmaSettings.h"
#include "payments/CBankOverfoersel.h"
#include "data/CSettingsExtraTabel.h"
#include "data/CMedarbejdereExtraTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "payslips/CMailLoensedler.h"
#include "payslips/LoensedelTestSupport.h"
#include "platform/FileIo.h"
#include "platform/db/CDaoException.h"
#include "platform/db/StepFailure.h"
#include "print/CRecordingDevice.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <utility>

#include <sys/wait.h>
#include <unistd.h>
#include "platform/db/Aendring.h"

namespace
{

using platform::CDateTime;
using platform::ui::Answer;

class LoensedelKoersel : public testsupport::LoensedelTest
{
protected:
    void SetUp() override
    {
        LoensedelTest::SetUp();
        // The company row has to be in the database before a run reads the company's details.
        CVirksomhedsdataTabel firmaer(&m_db);
        ASSERT_EQ(firmaer.Write(m_firma, true), 1);
    }

    /// Stores an employee's current row (printed mark clear) and its extra row.
    void Employee(const std::string& cpr, const std::string& navn, int beskedLinjer = 0,
                  bool dated = true, int mailFormat = 0, const std::string& kodeord = {})
    {
        // beskedLinjer makes the payslip longer, dated decides whether the row has a period at
        // all, and mailFormat with kodeord goes into the extra row, where the protected PDFs and
        // the mails find them.
        CMedarbejderData m = Row();
        m.cpr_nr = cpr;
        m.navn = navn;
        m.mailadr = "x@firma.dk";
        m.bset = false;
        for (int i = 0; i < beskedLinjer; ++i)
            m.besked += "Linje\n";
        if (!dated)
            m.startdato = m.slutdato = m.dispdato = CDateTime();
        CMedarbejdereTabel tabel(&m_db);
        ASSERT_TRUE(tabel.Save(m, false));
        CMedarbejdereExtraData x;
        x.SetFromMedarbejder(m);
        x.mailFormat = mailFormat;
        x.mailKodeord = kodeord;
        CMedarbejdereExtraTabel extra(&m_db);
        ASSERT_TRUE(extra.Save(x, false));
        m_cprs.push_back(cpr);
    }

    // Covers the employees stored so far, so call it after the last Employee. Each call gives a
    // fresh run, and the last argument tells whether it has more than one employee.
    CLoensedelKoersel Run() { return {&m_db, m_settings, nullptr, kSe, m_cprs, m_cprs.size() > 1}; }

    bool Printed(const std::string& cpr)
    {
        // Reads the row anew, so the answer is what the run stored. A failed read is reported as a
        // test failure, but the caller still gets a value back.
        CMedarbejderData m;
        CMedarbejdereTabel tabel(&m_db);
        EXPECT_TRUE(tabel.ReadCurrent(kSe, cpr, m));
        return m.bset;
    }

    void SetPdfFolders(const std::string& almindelig, const std::string& beskyttet)
    {
        // An empty path switches that kind of PDF off; the run then leaves it out of its status
        // too.
        CSettingsExtraTabel tabel(&m_db);
        tabel.SetValue("EXTRA_PDF_PATH", almindelig);
        tabel.SetValue("EXTRA_PDF_PATH_PROTECT", beskyttet);
    }

    static bool DrawsText(const CRecordingDevice& dc, const std::string& part)
    {
        // Looks in one drawn piece of text at a time, so words drawn in separate pieces are not
        // found as one phrase.
        for (const auto& item : dc.Items())
            if (item.text.find(part) != std::string::npos)
                return true;
        return false;
    }

    std::vector<std::string> m_cprs;
};

TEST_F(LoensedelKoersel, EveryEmployeeStartsOnANewPage)
{
    Employee("0101801111", "Anna Andersen");
    // 70 message lines are more than one page holds, so Bo takes two pages.
    Employee("0101802222", "Bo Berg", 70);
    Employee("0101803333", "Carl Carlsen");
    CLoensedelKoersel run = Run();
    ASSERT_TRUE(run.ForberedUdskrift());
    CRecordingDevice dc;
    int page = 1;
    // With -1 as the last argument the run goes through all pages and leaves the last page number
    // in page. Anna has page 1, Bo pages 2 and 3, and Carl page 4.
    run.Udskriv(&dc, true, page, -1);
    EXPECT_EQ(page, 4);
    for (const auto& [side, navn] : {std::pair{1, "Anna Andersen"}, std::pair{2, "Bo Berg"},
                                     std::pair{4, "Carl Carlsen"}})
    {
        SCOPED_TRACE(side);
        dc.Clear();
        run.Udskriv(&dc, true, page, side);
        EXPECT_TRUE(DrawsText(dc, navn));
    }
    dc.Clear();
    // Page 3 is the rest of Bo's message: its lines are there, but the name is not repeated.
    run.Udskriv(&dc, true, page, 3);
    EXPECT_FALSE(DrawsText(dc, "Bo Berg"));
    EXPECT_TRUE(DrawsText(dc, "Linje"));
    EXPECT_TRUE(Printed("0101801111"));
}

TEST_F(LoensedelKoersel, UndatedNewestPeriodIsNotPrinted)
{
    Employee("0101801111", "Anna Andersen", 0, false);
    // The only employee has no period, so there is nothing to print and the preparation itself
    // says no.
    EXPECT_FALSE(Run().ForberedUdskrift());
}

TEST_F(LoensedelKoersel, TextExportSeparatesPayslipsByFormFeeds)
{
    Employee("0101801111", "Anna Andersen");
    Employee("0101802222", "Bo Berg");
    Employee("0101804444", "Dorte Dam", 0, false);
    Employee("0101803333", "Carl Carlsen");
    const auto path = m_folder.File("loensedler.txt");
    m_messages.Expect("Eksporten er nu foretaget!");
    ASSERT_TRUE(Run().EksporterNye(path.string()));
    const std::string content = *platform::file::ReadAll(path);
    // The form feed stands between payslips and not after the last: three payslips give two. Dorte
    // has no period and leaves neither text nor an extra form feed.
    EXPECT_EQ(std::count(content.begin(), content.end(), '\f'), 2);
    EXPECT_EQ(content.find("Dorte Dam"), std::string::npos);
    EXPECT_LT(content.find("Anna Andersen"), content.find("Bo Berg"));
    EXPECT_NE(content.find("LØNAFREGNING\r\n"), std::string::npos);
    // Unlike printing, the text export does not set the mark.
    EXPECT_FALSE(Printed("0101801111"));
}

TEST_F(LoensedelKoersel, TextExportOfAPeriodReportsADatabaseError)
{
    Employee("0101801111", "Anna Andersen");
    {
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        m_db.GetDatabase().Execute("drop table Medarbejdere");
    }
    {
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        // The table is there again but without the columns the run asks for, so the database
        // reports a missing column and not a missing table.
        m_db.GetDatabase().Execute("create table Medarbejdere (x text)");
    }
    const auto path = m_folder.File("periode.txt");
    // Told once, with the employee and the cause.
    m_messages.Expect("Eksporten af lønafregninger mislykkedes!\n\nIkke eksporteret på grund "
                      "af en fejl:\n01 01 80-1111\n\nÅrsag:\nDatabasen meldte: no such column");
    EXPECT_FALSE(Run().EksporterPeriode(path.string(), CDateTime(2023, 1, 1),
                                        CDateTime(2023, 12, 31)));
    // A failed export must not leave an empty or partial file that could be taken for a finished
    // one.
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(LoensedelKoersel, MailRunCountsWhatWasNotSent)
{
    Employee("0101801111", "Anna Andersen");
    Employee("0101802222", "Bo Berg", 0, false);
    Employee("0101803333", "Carl Carlsen");
    Employee("0101804444", "Dorte Dam", 0, true, 4);
    std::vector<std::string> sent;
    m_messages.Expect("Mailen til Dorte Dam kunne ikke afsendes, da vedkommende ikke har");
    m_messages.Expect("3 mails blev ikke afsendt!");
    // The three not sent are Bo, who has no period, Carl, whose sending fails, and Dorte, whose
    // format needs a password she lacks. Only Anna and Carl reach the sending function, and a
    // failed sending leaves the mark clear.
    Run().MailNye([&](const std::string&, const std::string& cpr, const CDateTime&,
                      const std::string&)
                  {
                      sent.push_back(cpr);
                      return cpr == "0101803333" ? CMailLoensedler::kFejl
                                                 : CMailLoensedler::kSendt;
                  });
    EXPECT_EQ(sent, (std::vector<std::string>{"0101801111", "0101803333"}));
    EXPECT_TRUE(Printed("0101801111"));
    EXPECT_FALSE(Printed("0101803333"));
}

TEST_F(LoensedelKoersel, PdfRunStatusNamesTheFoldersInUse)
{
    Employee("0101801111", "Anna Andersen", 0, true, 4, "hemmelig");
    Employee("0101802222", "Bo Berg");
    const std::string beskyttet = m_folder.File("beskyttet").string();
    SetPdfFolders("", beskyttet);
    m_messages.Expect("1 af 2 mulige password-beskyttede PDF'er blev gemt");
    Run().GemPdfNye();
    // With only the protected folder set, the status is a single line and the ordinary PDFs are
    // not mentioned.
    EXPECT_EQ(m_messages.Shown().back().find('\n'), std::string::npos);

    const std::string almindelig = m_folder.File("pdf").string();
    SetPdfFolders(almindelig, beskyttet);
    m_messages.Expect("2 af 2 mulige PDF'er blev gemt i den mappe, der er valgt under "
                      "Opsætning - PDF.\n1 af 2 mulige password-beskyttede");
    // Payslips marked by an earlier run are taken again: the mark does not keep them out of the
    // count.
    Run().GemPdfNye();
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(almindelig))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 2);
    // A saved PDF counts as handed out; without a password the protected one is not made.
    EXPECT_TRUE(Printed("0101801111"));
    EXPECT_TRUE(Printed("0101802222"));
}

TEST_F(LoensedelKoersel, UnsavedPdfAsksWhetherToStop)
{
    Employee("0101801111", "Anna Andersen");
    Employee("0101802222", "Bo Berg");
    // A file where the company's folder should be: no PDF can be made there.
    const auto folder = m_folder.File("pdf");
    std::filesystem::create_directory(folder);
    ASSERT_TRUE(platform::file::WriteAllReplacing(folder / kSe, "x"));
    SetPdfFolders(folder.string(), "");
    // Answering No goes on to the next employee, so the question comes twice before the status
    // reports 0 of 2.
    m_messages.Expect("kan ikke dannes. Check om drevet og stien er tilgængelig. Afbryd?",
                      Answer::No);
    m_messages.Expect("kan ikke dannes", Answer::No);
    m_messages.Expect("0 af 2 mulige PDF'er blev gemt");
    Run().GemPdfNye();
    EXPECT_FALSE(Printed("0101801111"));
    EXPECT_FALSE(Printed("0101802222"));

    // Answering Yes stops the run at Anna: Bo raises no second question, and no status is
    // expected.
    m_messages.Expect("kan ikke dannes", Answer::Yes);
    Run().GemPdfNye();
    EXPECT_TRUE(m_messages.AllShown());
}

} // namespace

namespace
{

TEST_F(LoensedelKoersel, PdfOnAFullDiskCountsAsNotSaved)
{
    Employee("0101801111", "Anna Andersen");
    const auto folder = m_folder.File("pdf");
    SetPdfFolders(folder.string(), "");
    m_messages.Expect("1 af 1 mulige PDF'er blev gemt");
    Run().GemPdfNye();
    std::filesystem::path gemt;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            gemt = entry.path();
    ASSERT_FALSE(gemt.empty());
    // The first PDF is kept in memory to compare with after the failed run.
    const auto foer = platform::file::ReadAll(gemt);

    m_messages.Expect("kan ikke gemmes. Check om drevet og stien er tilgængelig. Afbryd?",
                      Answer::No);
    m_messages.Expect("0 af 1 mulige PDF'er blev gemt");
    {
        // No file may grow past 1024 bytes while this lives, which breaks the writing off partway
        // as a full disk would.
        testsupport::CFileSizeLimit fuld(1024);
        Run().GemPdfNye();
    }
    // The earlier PDF is unchanged byte for byte: a new one takes its place only once it is
    // completely written.
    EXPECT_EQ(platform::file::ReadAll(gemt), foer);
}

TEST_F(LoensedelKoersel, PdfsArePrivateAndAKilledRunLeavesNoTemporaryFile)
{
    namespace fs = std::filesystem;
    Employee("0101801111", "Anna Andersen");
    const fs::path folder = m_folder.File("pdf");
    SetPdfFolders(folder.string(), "");
    m_messages.Expect("1 af 1 mulige PDF'er blev gemt");
    Run().GemPdfNye();
    fs::path pdf;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            pdf = entry.path();
    ASSERT_FALSE(pdf.empty());
    const fs::path mappe = pdf.parent_path();
    // The folders the run made and the file are the user's own.
    EXPECT_EQ(fs::status(pdf).permissions() & fs::perms::all, fs::perms(0600));
    // The run creates three levels of folders, and each of them must be closed to other users, not
    // only the innermost.
    for (const fs::path& p : {folder, mappe.parent_path(), mappe})
        EXPECT_EQ(fs::status(p).permissions() & fs::perms::all, fs::perms(0700)) << p;

    // A run killed while it wrote: its temporary file with a payslip in it stays behind
    // (and its lock went with the process). Another copy writing now keeps its file.
    const pid_t pid = ::fork();
    // The child leaves through _exit, which skips destructors and exit handlers, so nothing tidies
    // up its temporary file. It writes 13 bytes, the full length of the text, and reports by its
    // exit code whether that worked.
    if (pid == 0)
    {
        std::string pattern;
        const int fd = platform::file::CreateTemporaryFor(mappe / "x.pdf", pattern, 0600);
        ::_exit(fd >= 0 && ::write(fd, "%PDF-1.4 Anna", 13) == 13 ? 0 : 1);
    }
    int status = 0;
    // Waiting here makes sure that the child is gone, and its lock with it, before the next run
    // looks at the folder.
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::string skrives;
    // The descriptor stays open until the test ends, so this file counts as in use while the run
    // below works.
    const platform::file::CUniqueFd anden(
        platform::file::CreateTemporaryFor(mappe / "y.pdf", skrives, 0600));
    ASSERT_TRUE(anden.IsOpen());
    // The user's own files beside them, named as copies of PDFs often are.
    const char* const egne[] = {"Kontrakt.pdf.backup", "Loenseddel jan.pdf.gammel",
                                "a.pdf.kopi01", "b.pdf.Ab12Cd", "c.pdf.mvtmp-Ab12C",
                                "d.txt.mvtmp-Ab12Cd"};
    // Two names come close to the real pattern: the one for c.pdf is a character short after
    // mvtmp-, and the one for d.txt does not belong to a PDF.
    for (const char* navn : egne)
        std::ofstream(mappe / navn) << "egen";
    // Counts the names that the file module itself recognises as temporary files for a PDF, so the
    // user's own files must not add to it.
    const auto temporaries = [&] {
        int n = 0;
        for (const auto& entry : fs::directory_iterator(mappe))
            n += platform::file::TemporaryTarget(entry.path().filename().string())
                         .value_or("")
                         .ends_with(".pdf")
                     ? 1
                     : 0;
        return n;
    };
    ASSERT_EQ(temporaries(), 2);

    m_messages.Expect("1 af 1 mulige PDF'er blev gemt");
    Run().GemPdfPeriode(CDateTime(2023, 1, 1), CDateTime(2023, 12, 31));
    // Of the two, the killed run's file has been cleared away. The one held open remains, and the
    // new run left none of its own.
    EXPECT_EQ(temporaries(), 1);
    EXPECT_TRUE(fs::exists(skrives));
    for (const char* navn : egne)
        EXPECT_EQ(platform::file::ReadAll(mappe / navn), "egen") << navn;
    EXPECT_EQ(fs::status(pdf).permissions() & fs::perms::all, fs::perms(0600));
}

TEST_F(LoensedelKoersel, AKeyFileThatCannotBeHadIsNamedAndStopsTheRun)
{
    Employee("0101801111", "Anna Andersen");
    Employee("0101802222", "Bo Berg");
    const auto folder = m_folder.File("pdf");
    SetPdfFolders(folder.string(), "");
    // Something that is no key file stands in its place.
    std::filesystem::remove(m_folder.File("secret.key"));
    // A folder under the key file's name exists but cannot be read as a file, which differs from a
    // key file that is simply absent.
    std::filesystem::create_directory(m_folder.File("secret.key"));
    // One message for two employees: the run stops at the first, as the next would meet the same
    // obstacle. It makes no company folder either.
    m_messages.Expect("Nøglefilen " + m_folder.File("secret.key").string() +
                      " findes, men den kan ikke læses");
    Run().GemPdfNye();
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_FALSE(Printed("0101801111"));
    EXPECT_FALSE(std::filesystem::exists(folder / kSe));
}

} // namespace

namespace
{

// Runs action once, on the first statement of the connection whose bound values mention
// part: what another copy of the program does while the run is at that point.
class CImens
{
public:
    CImens(sqlite3* db, std::string part, std::function<void()> action)
        : m_db(db), m_part(std::move(part)), m_action(std::move(action))
    {
        // SQLite calls Trace as a statement begins to run and hands it this object's address. The
        // object must therefore stay where it is, which is why it can't be copied.
        sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &CImens::Trace, this);
    }
    // Removes the callback before the object goes, as SQLite would otherwise call into memory that
    // is no longer valid.
    ~CImens() { sqlite3_trace_v2(m_db, 0, nullptr, nullptr); }
    CImens(const CImens&) = delete;
    CImens& operator=(const CImens&) = delete;
    bool Done() const { return !m_action; }

private:
    static int Trace(unsigned, void* self, void* stmt, void*)
    {
        auto* me = static_cast<CImens*>(self);
        if (!me->m_action)
            return 0;
        // Gives the statement with its bound values filled in, which is how a CPR number passed as
        // a parameter can be found. The text may be null when memory runs out, and it belongs to
        // the caller, who frees it with sqlite3_free.
        char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(stmt));
        const bool match = sql != nullptr && std::strstr(sql, me->m_part.c_str()) != nullptr;
        sqlite3_free(sql);
        // The action is taken out of the member before it is called. Statements it causes on the
        // same connection then find nothing to run, and Done turns true.
        if (match)
            std::exchange(me->m_action, nullptr)();
        return 0;
    }

    sqlite3* m_db;
    std::string m_part;
    std::function<void()> m_action;
};

TEST_F(LoensedelKoersel, PdfRunMarksEachPayslipAtOnceAndKeepsNoOtherCopyWaiting)
{
    Employee("0101801111", "Anna Andersen");
    Employee("0101802222", "Bo Berg");
    Employee("0101803333", "Carl Carlsen");
    SetPdfFolders(m_folder.File("pdf").string(), "");
    CLoenDatabase anden;
    // A second connection to the same database file plays the other copy of the program.
    anden.Open(m_db.GetName(), false, "");
    // Waits at most 50 ms for a lock. The action runs inside the run's own call, so a lock held by
    // the run could not be released meanwhile, and a longer wait would only delay the failure.
    anden.GetDatabase().SetBusyTimeout(50);

    // When the run reads the second employee, the other copy sees the first one's mark
    // (a run killed now keeps it) and stores at once.
    bool foersteMaerket = false;
    bool andenSkrev = false;
    CImens imens(m_db.GetDatabase().Handle(), "0101802222", [&] {
        CMedarbejderData m;
        EXPECT_TRUE(CMedarbejdereTabel(&anden).ReadCurrent(kSe, "0101801111", m));
        foersteMaerket = m.bset;
        try
        {
            platform::db::CTransaction transaktion(anden.GetDatabase());
            {
                const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
                // Writes to Carl's row, which the run has yet to reach, and to a column other than
                // the mark.
                anden.GetDatabase().Execute("update Medarbejdere set mailadr = ? where cpr_nr = ?",
                                            {"ny@firma.dk", "0101803333"});
            }
            transaktion.Commit();
            andenSkrev = true;
        }
        catch (const platform::db::CDaoException&)
        {
            // A write kept out by the run leaves andenSkrev false, which fails below.
        }
    });
    m_messages.Expect("3 af 3 mulige PDF'er blev gemt");
    Run().GemPdfNye();
    // Without this the two checks below could fail merely because the trigger text never turned
    // up.
    EXPECT_TRUE(imens.Done());
    EXPECT_TRUE(foersteMaerket);
    EXPECT_TRUE(andenSkrev);
    for (const char* cpr : {"0101801111", "0101802222", "0101803333"})
        EXPECT_TRUE(Printed(cpr)) << cpr;
    anden.CloseAll();
}

TEST_F(LoensedelKoersel, PdfRunReportsTheMarksThatFailed)
{
    Employee("0101801111", "Anna Andersen");
    Employee("0101802222", "Bo Berg");
    SetPdfFolders(m_folder.File("pdf").string(), "");
    // Comes after the employees are stored, since Employee writes to the same table.
    testsupport::FailOn(m_db.GetDatabase(), "Medarbejdere", "UPDATE");
    // Each failed mark is told once, naming the payslip and the cause, and the status
    // lists both.
    m_messages.Expect("Lønsedlen for 01 01 80-1111  Anna Andersen er gemt som PDF, men kunne "
                      "ikke markeres som udleveret.\n\nDatabasen meldte");
    m_messages.Expect("Lønsedlen for 01 01 80-2222  Bo Berg er gemt som PDF, men kunne ikke "
                      "markeres som udleveret.\n\nDatabasen meldte");
    // The count is of files, and both were written, so it says 2 of 2 although neither payslip
    // could be marked.
    m_messages.Expect("2 af 2 mulige PDF'er blev gemt");
    Run().GemPdfNye();
    const std::string& status = m_messages.Shown().back();
    EXPECT_NE(status.find("kunne ikke markeres som udleveret:\n01 01 80-1111  Anna Andersen\n"
                          "01 01 80-2222  Bo Berg"),
              std::string::npos)
        << status;
    EXPECT_FALSE(Printed("0101801111"));
}

} // namespace

namespace
{

TEST_F(LoensedelKoersel, FileRunsNameAFullDisk)
{
    Employee("0101801111", "Anna Andersen");
    // A small file system of its own can be filled without touching the real disk. Mounting it
    // needs rights that a normal user lacks, so the test is skipped there.
    testsupport::CSmallDisk disk(m_folder.File("disk"), 256 * 1024);
    if (!disk.Mounted())
        GTEST_SKIP() << "a file system of its own needs root";
    disk.Fill();
    const std::string fuld = " er fuld. Frigør plads på disken, og prøv igen.";

    // The PDF run: the payslip's folders are made, its file finds no room.
    SetPdfFolders(disk.Path().string(), "");
    // The path in the message ends with the company's number, as the folder for it could still be
    // made and only the file found no room.
    m_messages.Expect("kan ikke gemmes.\n\nDisken med mappen " + disk.Path().string() + "/"
                          + kSe,
                      Answer::No);
    m_messages.Expect("0 af 1 mulige PDF'er blev gemt");
    Run().GemPdfNye();
    // The cause stands between the refusal and the question, so the user reads about the full disk
    // before choosing whether to stop.
    EXPECT_NE(m_messages.Shown().at(0).find(fuld + "\n\nAfbryd?"), std::string::npos);

    // The Excel export.
    m_messages.Expect("Der opstod en fejl ved dannelse af filen!\n\nDisken med mappen "
                      + disk.Path().string() + fuld);
    CFirmaSettings firma(kSe);
    EXPECT_FALSE(CEksportExcel(&m_db, kSe, &firma)
                     .WriteFile(CDateTime(2000, 1, 1), CDateTime(2030, 12, 31),
                                disk.Path() / "loen.xlsx"));

    // The bank file, with the format's own text first.
    const CBankLinje linje{CBankLinje::Slags::Loen, "Anna", "0101801111", "7", "98765",
                           CDateTime(2025, 4, 4), CDateTime(2025, 4, 7), 250.75};
    const bankfiler::Afsender afsender{"1234", "0001234567", false, CDateTime(2025, 4, 1)};
    const auto bank = disk.Path() / "bank.txt";
    // The writer only returns false and shows no message; the text comes from BankFilFejl, with
    // the format's own words first and the cause after them.
    EXPECT_FALSE(SkrivBankFil(bankfiler::Format::Sdc, {linje}, afsender, bank));
    EXPECT_EQ(BankFilFejl(bankfiler::Format::Sdc, bank),
              std::string(bankfiler::Beskriv(bankfiler::Format::Sdc).fejl)
                  + "\n\nDisken med mappen " + disk.Path().string() + fuld);
    EXPECT_TRUE(m_messages.AllShown());

    // Nothing is left behind but the filler.
    int filer = 0;
    // Counts files at all depths. One is the filler itself, so any partial PDF, workbook, bank
    // file or temporary file would raise the number.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(disk.Path()))
        filer += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(filer, 1);
}

} // namespace

namespace
{

/// The text of every PDF under folder, and how many there are.
std::pair<int, std::string> PdfTekster(const std::filesystem::path& folder)
{
    std::pair<int, std::string> pdf;
    // With the error code, a folder that does not exist gives zero PDFs and an empty text in place
    // of an exception.
    std::error_code ec;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".pdf")
        {
            ++pdf.first;
            pdf.second += testsupport::PdfToText(entry.path());
        }
    return pdf;
}

// Every payslip run, with the reads of one employee failing in one table: he gets no page,
// text, PDF or mail and is named once with the cause, the others get theirs, and the run
// does not say that it did everything.
TEST_F(LoensedelKoersel, AnEmployeeWhoseRowsCannotBeReadGetsNothingAndIsNamedWithTheCause)
{
    Employee("0101801111", "Anna Andersen");
    Employee("0101802222", "Bo Berg");
    Employee("0101803333", "Carl Carlsen");
    using Case = testsupport::TabelLaesefejl;
    // Two tables and two error codes, so that both the place of the failure and the wording of its
    // cause vary.
    const Case cases[] = {
        {"Tillaeg_fradrag", SQLITE_IOERR, "Disken med databasen meldte en fejl."},
        {"MedarbejdereExtra", SQLITE_CORRUPT, "Databasefilen er beskadiget."},
    };
    const std::string bo = "01 01 80-2222  Bo Berg";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.table);
        // Runs run with Bo's reads failing: it shows the one message expected, which names
        // him under the heading and the cause once.
        const auto koer = [&](const std::string& besked, const std::string& overskrift,
                              const std::function<void()>& run) {
            SCOPED_TRACE(overskrift);
            // The number of messages so far; exactly one more may follow, however many reads fail
            // for Bo.
            const std::size_t foer = m_messages.Shown().size();
            m_messages.Expect(besked);
            {
                // Reads fail only for Bo's number and only inside this block, so the checks that
                // follow read the database undisturbed.
                platform::db::CPlannedStepFailure fejl({c.table, "0101802222", c.code});
                run();
                EXPECT_GT(platform::db::FailedSteps(), 0);
            }
            EXPECT_TRUE(m_messages.AllShown());
            ASSERT_EQ(m_messages.Shown().size(), foer + 1);
            const std::string& tekst = m_messages.Shown().back();
            EXPECT_NE(tekst.find("\n\n" + overskrift + ":\n" + bo + "\n\nÅrsag:\n" + c.cause),
                      std::string::npos)
                << tekst;
            // The first and the last place of the cause are the same, so it is told only once.
            EXPECT_EQ(tekst.find(c.cause), tekst.rfind(c.cause)) << tekst;
        };
        const auto andreMenIkkeBo = [&](const std::string& tekst) {
            EXPECT_NE(tekst.find("Anna Andersen"), std::string::npos) << tekst;
            EXPECT_NE(tekst.find("Carl Carlsen"), std::string::npos) << tekst;
            EXPECT_EQ(tekst.find("Bo Berg"), std::string::npos) << tekst;
        };

        // Printed: Anna on page 1, Carl on page 2.
        koer("2 af 3 lønsedler udskrives.", "Ikke udskrevet på grund af en fejl", [&] {
            CLoensedelKoersel run = Run();
            ASSERT_TRUE(run.ForberedUdskrift());
            CRecordingDevice dc;
            int page = 1;
            run.Udskriv(&dc, true, page, -1);
            // Bo leaves no empty page behind, so the two others fill pages 1 and 2.
            EXPECT_EQ(page, 2);
            for (int side = 1; side <= page; ++side)
            {
                dc.Clear();
                run.Udskriv(&dc, true, page, side);
                EXPECT_TRUE(DrawsText(dc, side == 1 ? "Anna Andersen" : "Carl Carlsen"));
                EXPECT_FALSE(DrawsText(dc, "Bo Berg"));
            }
        });

        // Text files of the newest payslips and of a period.
        const auto fil = m_folder.File(std::string("loensedler-") + c.table + ".txt");
        for (const bool periode : {false, true})
        {
            koer("Eksporten er nu foretaget!", "Ikke eksporteret på grund af en fejl", [&] {
                // The file is written and the message says so, but the return value is false
                // because one employee was left out.
                EXPECT_FALSE(periode ? Run().EksporterPeriode(fil.string(), CDateTime(2023, 1, 1),
                                                              CDateTime(2023, 12, 31))
                                     : Run().EksporterNye(fil.string()));
            });
            const std::string tekst = *platform::file::ReadAll(fil);
            andreMenIkkeBo(tekst);
            // Two payslips remain, so one form feed stands between them.
            EXPECT_EQ(std::count(tekst.begin(), tekst.end(), '\f'), 1);
        }

        // PDF files of the newest payslips and of a period, each run in a folder of its own.
        for (const bool periode : {false, true})
        {
            // A folder for each case and kind of run keeps earlier PDFs out of the count of 2.
            const auto mappe =
                m_folder.File(std::string("pdf-") + c.table + (periode ? "-periode" : ""));
            SetPdfFolders(mappe.string(), "");
            koer("2 af 3 mulige PDF'er blev gemt", "Ingen PDF gemt på grund af en fejl", [&] {
                if (periode)
                    Run().GemPdfPeriode(CDateTime(2023, 1, 1), CDateTime(2023, 12, 31));
                else
                    Run().GemPdfNye();
            });
            const auto [antal, tekst] = PdfTekster(mappe);
            EXPECT_EQ(antal, 2);
            andreMenIkkeBo(tekst);
        }

        // Mails through the SMTP server, one connection each.
        CMailLoensedler mailer(&m_db, m_settings);
        std::string mails;
        koer("1 mails blev ikke afsendt!", "Ikke afsendt på grund af en fejl", [&] {
            Run().MailNye([&](const std::string& se, const std::string& cpr,
                              const CDateTime& slut, const std::string& kode) {
                // Each mail gets a new server on a port of its own, so the settings must be
                // pointed at it before the mailer connects.
                testsupport::CSmtpTestServer server(testsupport::SmtpSvar());
                UseSmtp(server.Port());
                // The received text is collected only when the mailer reports success, so the
                // search for names below covers mails that were really delivered.
                const int result = mailer.SendLoensedel(se, cpr, slut, kode);
                if (result == CMailLoensedler::kSendt)
                    for (const std::string& del : server.Received())
                        mails += del;
                return result;
            });
        });
        andreMenIkkeBo(mails);

        EXPECT_TRUE(Printed("0101801111"));
        EXPECT_FALSE(Printed("0101802222"));
        {
            const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
            // Clears the marks between the cases. Otherwise Anna's mark from the first would make
            // the check on her pass in the second, whatever the runs did.
            m_db.GetDatabase().Execute("update Medarbejdere set bset = 0");
        }
    }
}

// What every payslip of the run is drawn from (here the counter definitions) cannot be
// read: the run makes nothing and says why, once.
TEST_F(LoensedelKoersel, ARunWhoseCommonRowsCannotBeReadMakesNothing)
{
    Employee("0101801111", "Anna Andersen");
    Employee("0101802222", "Bo Berg");
    const auto mappe = m_folder.File("pdf");
    SetPdfFolders(mappe.string(), "");
    const auto fil = m_folder.File("loensedler.txt");
    const std::string aarsag = "\n\nÅrsag:\nDisken med databasen meldte en fejl.";
    {
        // The failing read belongs to the company's number and not to an employee's, so it strikes
        // before any payslip can be made.
        platform::db::CPlannedStepFailure fejl({"Taellevaerk", kSe, SQLITE_IOERR});
        m_messages.Expect("Lønsedlerne kan ikke gemmes som PDF, da firmaets oplysninger eller "
                          "opsætning ikke kunne læses fra databasen."
                          + aarsag);
        Run().GemPdfNye();
        m_messages.Expect("Lønsedlerne kan ikke udskrives" + std::string(", da firmaets"));
        EXPECT_FALSE(Run().ForberedUdskrift());
        m_messages.Expect("Eksporten af nye lønafregninger mislykkedes!" + aarsag);
        EXPECT_FALSE(Run().EksporterNye(fil.string()));
    }
    EXPECT_TRUE(m_messages.AllShown());
    // Three runs, three messages: with two employees in each, a message per employee would give
    // more.
    EXPECT_EQ(m_messages.Shown().size(), 3u);
    // The run gives up before it creates its folder, so not even an empty one is left.
    EXPECT_FALSE(std::filesystem::exists(mappe));
    EXPECT_FALSE(std::filesystem::exists(fil));
    EXPECT_FALSE(Printed("0101801111"));
}

} // namespace
