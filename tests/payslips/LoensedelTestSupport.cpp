/*
 * Gives the payslip tests a database with a company, a sample employee row, scripted mail server
 * replies and the payslip as plain text. SetUp fills the settings, the company and the table
 * object, and Kilder hands out plain pointers to them, so its result is usable only until
 * TearDown. Tekst draws a row through the real print job into a string, while AddLine and UseSmtp
 * store rows the code under test can then find in the database.
 */
#include "payslips/LoensedelTestSupport.h"

#include "employees/CTillaegFradragData.h"
#include "print/CSmtpSettingsTabel.h"

#include <gtest/gtest.h>

namespace testsupport
{

// A blank is held back until the next character shows whether it counts: it is dropped at the
// start of the text, beside a line break and at the end. "  A   12 \n  B" becomes "A 12\nB". Tabs
// are kept as they are.
std::string Squash(const std::string& text)
{
    std::string out;
    bool blank = false;
    for (const char c : text)
    {
        if (c == ' ')
        {
            blank = true;
            continue;
        }
        if (blank && c != '\n' && !out.empty() && out.back() != '\n')
            out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

// One reply for each step of a single login and mail, in protocol order: greeting, EHLO, login
// with its two prompts, sender, recipient, DATA, the message and QUIT. A second recipient would
// have no reply of its own.
std::vector<std::string> SmtpSvar(const char* dataReply)
{
    return {"220 velkommen\r\n", "250-mail.test\r\n250 AUTH LOGIN\r\n", "334 VXNlcm5hbWU6\r\n",
            "334 UGFzc3dvcmQ6\r\n", "235 ok\r\n", "250 ok\r\n", "250 ok\r\n", "354 go\r\n",
            dataReply, "221 bye\r\n"};
}

void LoensedelTest::UseSmtp(int port)
{
    CMailData s;
    s.bruges = true;
    s.frommail = "loen@firma.dk";
    s.hostaddress = "127.0.0.1";
    s.hostport = port;
    s.brugernavn = "bruger";
    s.kodeord = "hemmeligt";
    // The plain test server offers no STARTTLS.
    s.tilladUkrypteret = true;
    CSmtpSettingsTabel tabel(&m_db);
    ASSERT_TRUE(tabel.Save(s));
}

void LoensedelTest::SetUp()
{
    DbTest::SetUp();
    m_settings.SetDefaults();
    m_firma.se_nr = kSe;
    m_firma.navn = "Smedien ApS";
    m_firma.adresse1 = "Havnevej 1";
    m_firma.postnr_by = "8000 Aarhus C";
    m_tabeller = std::make_unique<LoensedelTabeller>(&m_db);
}

void LoensedelTest::TearDown()
{
    // The tables were built on m_db, so they go before the base class takes the database down.
    m_tabeller.reset();
    DbTest::TearDown();
}

CMedarbejderData LoensedelTest::Row() const
{
    CMedarbejderData m;
    m.se_nr = kSe;
    m.cpr_nr = kCpr;
    m.nyeste = true;
    m.navn = "Jens Hansen";
    m.adresse1 = "Bygade 2";
    m.postnr_by = "8200 Aarhus N";
    m.afdeling = -1;
    m.startdato = platform::CDateTime(2023, 3, 1);
    m.slutdato = platform::CDateTime(2023, 3, 31);
    m.dispdato = platform::CDateTime(2023, 3, 31);
    m.fast_lon = 25000;
    m.ferie_lon = 25000;
    m.a_indkomst = 25000;
    m.udbetaling = 15000;
    return m;
}

LoensedelKilder LoensedelTest::Kilder()
{
    LoensedelKilder k;
    k.settings = &m_settings;
    k.firma = &m_firma;
    k.tabeller = m_tabeller.get();
    k.seNr = kSe;
    return k;
}

std::string LoensedelTest::Tekst(const CMedarbejderData& m, const CMedarbejdereExtraData* extra,
                                 int width)
{
    std::ostringstream out;
    CLoensedelUdskrift job(&m_db);
    job.SetTekstFil(&out);
    LoensedelKilder k = Kilder();
    k.tekstBredde = width;
    int page = 1;
    job.DrawLoensedel(nullptr, false, page, 1, m, extra, k, "");
    return Squash(out.str());
}

void LoensedelTest::AddLine(const CMedarbejderData& m, int kode, const std::string& text,
                            double antal, double sats, double total, bool kunTotal)
{
    CTillaegFradragData line;
    line.kode = kode;
    line.se_nr = m.se_nr;
    line.cpr_nr = m.cpr_nr;
    line.startdato = m.startdato;
    line.slutdato = m.slutdato;
    line.text = text;
    line.antal = antal;
    line.sats = sats;
    line.total = total;
    line.bKunTotal = kunTotal;
    // A failed assertion leaves only this helper; the calling test is marked as failed but runs
    // on.
    ASSERT_TRUE(m_tabeller->tillaegFradrag.WriteRow(line, true));
}

} // namespace testsupport
