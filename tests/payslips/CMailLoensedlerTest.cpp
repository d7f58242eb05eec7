/*
 * Checks how a payslip goes out by mail: the format chosen, the escaping, the attachment, the
 * address check and the result codes. A test changes the fixture's employee row, stores it and
 * then sends, since the mailer is given only the database, the settings and the keys of the
 * period. With an SMTP server set up, the test reads the mail that server received. Without one, a
 * replaced shell runner catches the command line meant for the mail program.
 */
#include "payslips/CMailLoensedler.h"

#include "common/SmtpTestServer.h"
#include "data/CMedarbejdereExtraTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "payslips/LoensedelTestSupport.h"
#include "platform/shell/Shell.h"
#include "print/CSmtpSettingsTabel.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

using testsupport::CSmtpTestServer;

using testsupport::SmtpSvar;

class MailLoensedler : public testsupport::LoensedelTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, and the company is written before any test sends. The
        // employee row is only filled in here, so a test can still change it before Store writes
        // it.
        LoensedelTest::SetUp();
        CVirksomhedsdataTabel firmaer(&m_db);
        ASSERT_EQ(firmaer.Write(m_firma, true), 1);
        m_row = Row();
        m_row.mailadr = "jens@firma.dk";
        m_row.besked = "Husk <b>julefrokost</b> & \"gaver\"";
    }

    /// Stores the row and an extra row of that format.
    void Store(int format)
    {
        CMedarbejdereTabel tabel(&m_db);
        ASSERT_TRUE(tabel.Save(m_row, false));
        CMedarbejdereExtraData x;
        // The extra row is derived from m_row, so changes to m_row must be made before Store is
        // called.
        x.SetFromMedarbejder(m_row);
        x.mailFormat = format;
        CMedarbejdereExtraTabel extra(&m_db);
        ASSERT_TRUE(extra.Save(x, false));
    }

    int Send()
    {
        CMailLoensedler mailer(&m_db, m_settings);
        return mailer.SendLoensedel(kSe, kCpr, m_row.slutdato, "");
    }

    /// The mail data the server received.
    static std::string Data(CSmtpTestServer& server)
    {
        // Of all the entries received, the one with a subject header is taken as the mail. Without
        // one the result is empty, and searches for expected text then fail.
        for (const std::string& entry : server.Received())
            if (entry.find("Subject:") != std::string::npos)
                return entry;
        return {};
    }

    static bool TempFolderEmpty()
    {
        // is_empty throws if the folder does not exist, so an empty folder is required here, not a
        // missing one.
        return std::filesystem::is_empty(CMailLoensedler::TempFolder());
    }

    CMedarbejderData m_row;
};

TEST_F(MailLoensedler, FormatFollowsExtraRowThenTextFlag)
{
    struct Case
    {
        int stored;
        bool mailrentekst;
        int format;
    };
    // A stored 0 leaves the choice to the text flag: 2 (HTML) without it, 1 (plain text) with it.
    // 3 and 4 win over the flag. The unknown 7 becomes 1 even though the flag is off, where 0
    // would have given 2.
    for (const Case c : {Case{0, false, 2}, Case{0, true, 1}, Case{3, true, 3}, Case{4, false, 4},
                         Case{7, false, 1}})
        EXPECT_EQ(CMailLoensedler::MailFormat(c.stored, c.mailrentekst), c.format) << c.stored;
}

TEST_F(MailLoensedler, HtmlBodyIsEscaped)
{
    Store(0);
    CSmtpTestServer server(SmtpSvar());
    UseSmtp(server.Port());
    EXPECT_EQ(Send(), CMailLoensedler::kSendt);
    const std::string data = Data(server);
    EXPECT_NE(data.find("Content-Type: text/html"), std::string::npos);
    EXPECT_NE(data.find("&lt;b&gt;julefrokost&lt;/b&gt; &amp; &quot;gaver&quot;"),
              std::string::npos)
        << data;
    // This searches the whole mail, so the mail's own markup may not contain this tag either.
    EXPECT_EQ(data.find("<b>"), std::string::npos);
    EXPECT_TRUE(TempFolderEmpty());
}

TEST_F(MailLoensedler, TextBodyWhenTheEmployeeWantsPlainText)
{
    m_row.mailrentekst = true;
    Store(0);
    CSmtpTestServer server(SmtpSvar());
    UseSmtp(server.Port());
    EXPECT_EQ(Send(), CMailLoensedler::kSendt);
    const std::string data = Data(server);
    EXPECT_EQ(data.find("text/html"), std::string::npos);
    // Plain text carries the message as typed; escaping it here would show the employee entities
    // such as &lt;.
    EXPECT_NE(data.find("Husk <b>julefrokost</b>"), std::string::npos) << data;
    EXPECT_NE(data.find("Til udbetaling fredag 31/3"), std::string::npos) << data;
}

TEST_F(MailLoensedler, PdfFormatAttachesThePayslip)
{
    Store(3);
    CSmtpTestServer server(SmtpSvar());
    UseSmtp(server.Port());
    EXPECT_EQ(Send(), CMailLoensedler::kSendt);
    const std::string data = Data(server);
    EXPECT_NE(data.find("Content-Type: application/pdf"), std::string::npos);
    // The attachment's name is an encoded word, its "." encoded as well.
    EXPECT_NE(data.find("31-3-2023=2Epdf?=\""), std::string::npos) << data;
    EXPECT_TRUE(TempFolderEmpty());
}

TEST_F(MailLoensedler, RefusedMailIsReportedAndLeavesNoFile)
{
    Store(3);
    // 554 is a permanent SMTP refusal. The expected message is registered before sending, and the
    // temporary PDF must be gone after a failure too.
    CSmtpTestServer server(SmtpSvar("554 afvist\r\n"));
    UseSmtp(server.Port());
    m_messages.Expect("Fejl ved afsendelse af mail til: 01 01 80-1235  Jens Hansen\n");
    EXPECT_EQ(Send(), CMailLoensedler::kFejl);
    EXPECT_TRUE(TempFolderEmpty());
}

TEST_F(MailLoensedler, AddressIsCheckedBeforeAnythingIsSent)
{
    // In turn: a line break that would start a header of its own, two @ signs, a space where the @
    // belongs, and no @ at all.
    for (const char* bad : {"jens@firma.dk>\r\nBcc: x@y", "a@b@c", "jens firma.dk", "jens"})
    {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(CMailLoensedler::IsValidAddress(bad));
    }
    EXPECT_TRUE(CMailLoensedler::IsValidAddress("jens.hansen@firma.dk"));
    m_row.mailadr = "jens@firma.dk>\r\nRCPT TO:<x@y.dk";
    Store(1);
    m_messages.Expect("er ikke gyldig");
    EXPECT_EQ(Send(), CMailLoensedler::kFejl);
    m_row.mailadr.clear();
    Store(1);
    // An empty address has its own result, distinct from the failure given for an invalid one.
    EXPECT_EQ(Send(), CMailLoensedler::kIngenAdresse);
}

TEST_F(MailLoensedler, WithoutSmtpTheMailProgramGetsIt)
{
    Store(3);
    std::vector<std::string> got;
    platform::shell::SetRunner([&](const std::vector<std::string>& argv)
                               {
                                   got = argv;
                                   return 0;
                               });
    const int result = Send();
    // The runner refers to the local vector, so it is removed before the assertions, which may
    // leave the test early.
    platform::shell::SetRunner({});
    EXPECT_EQ(result, CMailLoensedler::kOverdraget);
    // Guards the indexing from the end below: option, file path, recipient.
    ASSERT_GE(got.size(), 8u);
    EXPECT_EQ(got[0], "xdg-email");
    EXPECT_EQ(got.back(), "jens@firma.dk");
    EXPECT_EQ(got[got.size() - 3], "--attach");
    // Unlike after an SMTP send, the file must remain, because the mail program opens it after the
    // call has returned.
    EXPECT_TRUE(std::filesystem::exists(got[got.size() - 2]));
}

TEST_F(MailLoensedler, ClosedPeriodTakesItsOwnPayslipAndTextsAndTheCurrentRecipient)
{
    // The current March row: PDF to jens@firma.dk. The closed February period kept the
    // address of then.
    Store(3);
    CMedarbejderData feb = Row();
    feb.nyeste = false;
    feb.startdato = platform::CDateTime(2023, 2, 1);
    feb.slutdato = platform::CDateTime(2023, 2, 28);
    feb.dispdato = platform::CDateTime(2023, 2, 27);
    feb.mailadr = "gammel@firma.dk";
    ASSERT_TRUE(CMedarbejdereTabel(&m_db).Save(feb, true));
    std::vector<std::string> got;
    platform::shell::SetRunner([&](const std::vector<std::string>& argv) {
        got = argv;
        return 0;
    });
    CMailLoensedler mailer(&m_db, m_settings);
    // Called directly because Send would ask for the end date in m_row, which is March's.
    const int result = mailer.SendLoensedel(kSe, kCpr, feb.slutdato, "");
    platform::shell::SetRunner({});
    EXPECT_EQ(result, CMailLoensedler::kOverdraget);
    ASSERT_GE(got.size(), 4u);
    // Gives the argument following an option, or an empty string if the option is absent or last,
    // so a check fails instead of reading past the end.
    auto after = [&](const char* option) {
        const auto it = std::find(got.begin(), got.end(), option);
        return it != got.end() && it + 1 != got.end() ? *(it + 1) : std::string();
    };
    EXPECT_EQ(got.back(), "jens@firma.dk");
    EXPECT_EQ(after("--subject"),
              "Smedien ApS: Løn for 1/2 - 28/2. Til disposition 27/2. Jens Hansen");
    EXPECT_NE(after("--body").find("Lønafregning for perioden 1/2 2023 - 28/2 2023 med "
                                   "udbetaling mandag 27/2 2023 er vedhæftet som PDF."),
              std::string::npos)
        << after("--body");
    // The attached payslip is February's.
    const std::string pdf = testsupport::PdfToText(after("--attach"));
    EXPECT_NE(pdf.find("onsdag 1/2 2023 - tirsdag 28/2 2023"), std::string::npos) << pdf;
    EXPECT_NE(pdf.find("Til udbetaling mandag 27/2"), std::string::npos) << pdf;
}

} // namespace
