/*
 * Saves the mail settings to a test database and reads them back, checking that one row is kept
 * and that the password cannot be read from it. The password is sealed with a key that lies in a
 * file in the test folder, so the row and the key file are needed together. Helpers read the table
 * directly, past Load, to see what is really stored. The last test opens the same database a
 * second time to act as another workstation, and follows how an edit is merged or refused.
 */
#include "print/CSmtpSettingsTabel.h"

#include "common/DbTest.h"
#include "common/TestSupport.h"
#include "data/CBase64.h"
#include "platform/Secret.h"
#include "platform/db/Aendring.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

namespace
{

class SmtpSettingsTabelTest : public testsupport::DbTest
{
protected:
    // Gives -1 when the query fails, so a missing table is not mistaken for an empty one.
    long Rows()
    {
        CSmtpSettingsTabel t(&m_db);
        long n = -1;
        if (t.OpenSql(t.TableSql("select count(*) from %s"), false) == 1)
            n = t.Recordset().GetFieldValue(0).AsLong();
        t.Close();
        return n;
    }
    // Reads the password column as it is stored, still sealed. A failed query and a missing row
    // both give an empty text.
    std::string StoredPassword()
    {
        CSmtpSettingsTabel t(&m_db);
        std::string s;
        if (t.OpenSql(t.TableSql("select initsekvens from %s"), false) == 1 && t.HasRows())
            s = t.Recordset().GetFieldValue(0).AsText();
        t.Close();
        return s;
    }
    // Fills the eight members that ExpectSame compares, with Danish letters in several of them to
    // catch character set errors.
    static CMailData Sample()
    {
        CMailData d;
        d.bruges = true;
        d.frommail = "løn@firma.dk";
        d.bcc = "kopi@firma.dk";
        d.hostaddress = "send.one.com";
        d.hostport = 2525;
        d.brugernavn = "søren@firma.dk";
        d.kodeord = "Hemmeligt æøå 1";
        d.tilladUkrypteret = true;
        return d;
    }
};

// A new member of CMailData must be added both here and in Sample, or its loss in the table goes
// unnoticed.
void ExpectSame(const CMailData& a, const CMailData& b)
{
    EXPECT_EQ(a.bruges, b.bruges);
    EXPECT_EQ(a.frommail, b.frommail);
    EXPECT_EQ(a.bcc, b.bcc);
    EXPECT_EQ(a.hostaddress, b.hostaddress);
    EXPECT_EQ(a.hostport, b.hostport);
    EXPECT_EQ(a.brugernavn, b.brugernavn);
    EXPECT_EQ(a.kodeord, b.kodeord);
    EXPECT_EQ(a.tilladUkrypteret, b.tilladUkrypteret);
}

TEST_F(SmtpSettingsTabelTest, NewInstallationLoadsNothing)
{
    CSmtpSettingsTabel tabel(&m_db);
    CMailData d;
    // A value to recognise: when there is no row, Load returns false and must leave the caller's
    // record alone, though the table exists afterwards.
    d.hostaddress = "urørt";
    EXPECT_FALSE(tabel.Load(d));
    EXPECT_EQ(d.hostaddress, "urørt");
    EXPECT_TRUE(tabel.TableExists());
    EXPECT_EQ(Rows(), 0);
}

TEST_F(SmtpSettingsTabelTest, RoundTripKeepsOneRowAndSealsThePassword)
{
    const std::string kodeord74(74, 'k');
    struct Case
    {
        int port;
        std::string kodeord;
    };
    // 65000 is above 32767 and would come back as -536 if read as a signed 16-bit number. An empty
    // password must survive as well, and 74 characters is the longest that is accepted.
    const Case cases[] = {{2525, "Hemmeligt æøå 1"}, {65000, ""}, {25, kodeord74}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.port);
        CMailData d = Sample();
        d.hostport = c.port;
        d.kodeord = c.kodeord;
        CSmtpSettingsTabel tabel(&m_db);
        ASSERT_TRUE(tabel.Save(d));
        CMailData back;
        ASSERT_TRUE(tabel.Load(back));
        ExpectSame(back, d);
        EXPECT_EQ(Rows(), 1);
        // Neither the password nor its Base64 text is in the database.
        const std::string stored = StoredPassword();
        // The stored text uses a marker in place of Base64 padding, which must be turned back
        // before decoding.
        const std::string plain = CBase64().Decode(CBase64::MarkerToPadding(stored));
        EXPECT_EQ(plain.find("Hemmeligt"), std::string::npos);
        // "Hemmeligt" is nine bytes, which encode to twelve characters without padding. A password
        // merely encoded would begin with exactly those, so the search would find them.
        EXPECT_EQ(stored.find(CBase64().Encode("Hemmeligt")), std::string::npos);
    }
    EXPECT_EQ(std::filesystem::status(m_folder.File(platform::secret::kKeyFileName))
                  .permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(SmtpSettingsTabelTest, RefusedRowsLeaveTheTableAsItWas)
{
    CSmtpSettingsTabel tabel(&m_db);
    ASSERT_TRUE(tabel.Save(Sample()));
    CMailData lang = Sample();
    // One character above the longest accepted password; the sender below is one above the
    // column's 100. Both refusals must leave the earlier row whole, so a save may not clear the
    // table and then give up.
    lang.kodeord = std::string(75, 'k');
    EXPECT_FALSE(tabel.Save(lang));
    CMailData bred = Sample();
    bred.frommail = std::string(101, 'a');
    EXPECT_FALSE(tabel.Save(bred));
    CMailData back;
    ASSERT_TRUE(tabel.Load(back));
    ExpectSame(back, Sample());
}

TEST_F(SmtpSettingsTabelTest, TwoOldRowsBecomeOne)
{
    CSmtpSettingsTabel tabel(&m_db);
    ASSERT_EQ(tabel.CreateTable(), 1);
    {
        // Two rows, as an older copy could leave them.
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        for (const char* host : {"a.dk", "b.dk"})
            m_db.GetDatabase().Execute("insert into SMTPSettings (hostaddress) values (?)",
                                       {host});
    }
    ASSERT_EQ(Rows(), 2);
    CMailData d = Sample();
    d.bruges = false;
    // Save replaces whatever rows there are, so the count drops from two to one.
    ASSERT_TRUE(tabel.Save(d));
    EXPECT_EQ(Rows(), 1);
    CMailData back;
    ASSERT_TRUE(tabel.Load(back));
    ExpectSame(back, d);
}

TEST_F(SmtpSettingsTabelTest, AnOlderTableGetsTheUnencryptedLoginColumnOff)
{
    {
        // This table lacks the column for unencrypted login. Load has to cope with that, and Save
        // must be able to store the value afterwards.
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        m_db.GetDatabase().Execute(
            "create table SMTPSettings (bruges bit, frommail text(100), bcc text(100), "
            "hostaddress text(100), hostport short, brugernavn text(100), initsekvens text(255))");
        m_db.GetDatabase().Execute("insert into SMTPSettings (hostaddress) values (?)", {"a.dk"});
    }
    CSmtpSettingsTabel tabel(&m_db);
    CMailData back;
    // Set to true beforehand, so that the false below must come from Load and not from the
    // record's initial value.
    back.tilladUkrypteret = true;
    ASSERT_TRUE(tabel.Load(back));
    EXPECT_EQ(back.hostaddress, "a.dk");
    EXPECT_FALSE(back.tilladUkrypteret);
    ASSERT_TRUE(tabel.Save(Sample()));
    ASSERT_TRUE(tabel.Load(back));
    ExpectSame(back, Sample());
}

TEST_F(SmtpSettingsTabelTest, AnotherKeyGivesAnEmptyPassword)
{
    CSmtpSettingsTabel tabel(&m_db);
    ASSERT_TRUE(tabel.Save(Sample()));
    // The row stays while its key disappears. The password can no longer be opened and comes back
    // empty, but the other settings still load.
    std::filesystem::remove(m_folder.File(platform::secret::kKeyFileName));
    ASSERT_TRUE(platform::secret::Seal("x")); // makes a new key
    CMailData back;
    ASSERT_TRUE(tabel.Load(back));
    EXPECT_EQ(back.kodeord, "");
    EXPECT_EQ(back.brugernavn, Sample().brugernavn);
}

} // namespace

TEST_F(SmtpSettingsTabelTest, AChangeIsLaidOverAnotherWorkstationsStoreOrRefusedWhole)
{
    CMailData data;
    data.hostaddress = "smtp.a.dk";
    data.brugernavn = "a";
    data.kodeord = "k";
    data.frommail = "a@a.dk";
    ASSERT_TRUE(CSmtpSettingsTabel(&m_db).Save(data));
    // Holds the row as it was read, which is the basis for telling what has changed here and what
    // has changed elsewhere.
    fletning::Laest<CMailData> laest;
    ASSERT_TRUE(CSmtpSettingsTabel(&m_db).Load(laest));
    // Opens the same database again, changes the stored row and closes. An ASSERT in here leaves
    // only the lambda, not the test.
    const auto andetSted = [&](const std::function<void(CMailData&)>& aendr) {
        CLoenDatabase anden;
        anden.Open(m_db.GetName(), false, "");
        CSmtpSettingsTabel tabel(&anden);
        CMailData d;
        ASSERT_TRUE(tabel.Load(d));
        aendr(d);
        ASSERT_TRUE(tabel.Save(d));
        anden.CloseAll();
    };
    const auto gemt = [&] {
        CMailData d;
        EXPECT_TRUE(CSmtpSettingsTabel(&m_db).Load(d));
        return d;
    };
    // The sender changed elsewhere, the copy here: both kept.
    andetSted([](CMailData& d) { d.frommail = "b@b.dk"; });
    // The edit starts from the row as read, so bcc is the one difference. After a successful save
    // both rettet and laest hold the merged row, and the next save is compared with that.
    CMailData rettet = laest.raekke;
    rettet.bcc = "kopi@a.dk";
    ASSERT_EQ(CSmtpSettingsTabel(&m_db).GemIndstillinger(laest, rettet),
              fletning::Udfald::Gemt);
    EXPECT_EQ(gemt().frommail, "b@b.dk");
    EXPECT_EQ(gemt().bcc, "kopi@a.dk");
    EXPECT_EQ(rettet.frommail, "b@b.dk");
    EXPECT_EQ(laest.raekke.bcc, "kopi@a.dk");
    // The server changed elsewhere, its login here: refused and told once, the stored row
    // handed back.
    andetSted([](CMailData& d) { d.hostaddress = "smtp.b.dk"; });
    // Server, port, user name, password and unencrypted login are judged as one group, since a
    // login belongs to its server. Different members were changed, but merging them would send the
    // new user name to a server it was not meant for.
    rettet.brugernavn = "ny";
    testsupport::CScriptedMessages beskeder;
    beskeder.Expect("Mailserver, port, brugernavn, kodeord og ukrypteret login er ændret fra en "
                    "anden arbejdsstation");
    EXPECT_EQ(CSmtpSettingsTabel(&m_db).GemIndstillinger(laest, rettet),
              fletning::Udfald::Modstrid);
    EXPECT_TRUE(beskeder.AllShown());
    EXPECT_EQ(rettet.hostaddress, "smtp.b.dk");
    EXPECT_EQ(laest.raekke.brugernavn, "a");
    EXPECT_EQ(gemt().brugernavn, "a");
    EXPECT_EQ(gemt().hostaddress, "smtp.b.dk");
}
