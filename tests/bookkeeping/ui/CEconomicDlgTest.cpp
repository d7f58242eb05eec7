/*
 * Drives the e-conomic dialog from code, without showing it modally, and checks its web calls and
 * the connection row it keeps in the database. Each test builds the dialog, fills it with
 * TransferDataToWindow, changes controls directly, calls a handler, SaveValues or EndModal, and
 * then reads the row back through COekonomiskTabel. An expected message is announced to m_messages
 * before the step that shows it. The first test answers the web calls from a local server. The
 * later ones concern the store: a hidden password, a row changed by a second connection, and
 * SQLite steps made to fail.
 */
#include "ui/WxTesting.h"

#include "app/ui/AppFixture.h"
#include "bookkeeping/ui/CEconomicDlg.h"
#include "common/HttpTestServer.h"
#include "common/SmtpTestServer.h"
#include "platform/FileIo.h"
#include "platform/db/StepFailure.h"

#include <sqlite3.h>

#include <functional>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

using platform::CDateTime;

namespace
{
constexpr const char* kStart =
    "<?xml version=\"1.0\"?><soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/"
    "envelope/\"><soap:Body>";
constexpr const char* kEnd = "</soap:Body></soap:Envelope>";
} // namespace

class EconomicDlgTest : public AppFixture
{
protected:
    // Puts the body between the envelope's start and end and saves it under the operation's name
    // in the server's folder, which must exist by then. A failed ASSERT here leaves only this
    // helper, not the test that called it.
    void Reply(const std::string& op, const std::string& body)
    {
        ASSERT_TRUE(platform::file::WriteAllReplacing(
            m_folder.File("web/reply-" + op + ".xml"), std::string(kStart) + body + kEnd));
    }

    /// The connection as stored now.
    COekonomiskData gemt()
    {
        COekonomiskData d;
        // EXPECT and not ASSERT, since ASSERT returns without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(COekonomiskTabel(m_app.GetDatabase()).Load(d));
        return d;
    }

    /// Another workstation changes the stored connection.
    void andetSted(const std::function<void(COekonomiskData&)>& aendr)
    {
        // A connection of its own to the same database, so the dialog under test gets no notice of
        // the change and can find it only in the stored row.
        CLoenDatabase anden;
        anden.Open(m_app.GetDatabase()->GetName(), false, "");
        COekonomiskTabel tabel(&anden);
        COekonomiskData d;
        // The row is loaded first and saved whole, so the fields the callback leaves alone keep
        // their stored values.
        ASSERT_TRUE(tabel.Load(d));
        aendr(d);
        ASSERT_TRUE(tabel.Save(d));
        anden.CloseAll();
    }
};

TEST_F(EconomicDlgTest, FetchesJournalsAndExportsTheVoucher)
{
    // The folder comes first: the certificate, the server and the canned replies all use it.
    std::filesystem::create_directories(m_folder.File("web"));
    testsupport::CTestCertificate certificate(m_folder.File("web"));
    testsupport::CHttpTestServer server(m_folder.File("web"), &certificate);
    EconomicOpsaetning o;
    o.endpoint = server.Url() + "MirvandToEcon.asmx";
    o.navnerum = "https://ws.mirvand.dk/";
    // The server presents the certificate made above, so the dialog is given that file as its CA.
    o.caFil = certificate.certFile.string();
    o.adgangsside = "https://e.example/r.aspx";
    o.appToken = "APP";
    // Journals 100 "Løn" and 200 "Drift".
    Reply("Kladder2", "<R><S><N><i>cMTAw</i><i>cMjAw</i></N><M><s>cTPhu</s><s>dRHJpZnQ</s></M>"
                      "</S></R>");
    Reply("Poster2", "<R><S>succes</S></R>");

    CBogfLinie line;
    line.label = "A-skat";
    line.account = "7200";
    line.debit = false;
    line.amount = 100.0;
    const std::vector<CBogfLinie> lines = {line};
    CEconomicDlg dlg(m_app.GetDatabase(), CDateTime(2025, 3, 5), lines, nullptr, o);
    // wx makes this call when a dialog is shown. This one never is, so the test must fill the
    // controls itself.
    dlg.TransferDataToWindow();
    auto* adresse = dynamic_cast<wxTextCtrl*>(dlg.FindWindow(CEconomicDlg::ID_ADRESSE));
    EXPECT_EQ(adresse->GetValue().utf8_string(), "https://e.example/r.aspx?appPublicToken=APP");

    // The token field is still empty, so the fetch stops with a message and no journals are
    // listed.
    m_messages.Expect("Udfyld først Adgangs-ID.");
    dlg.OnHentKassekladder();
    // The spaces around the token are deliberate: the row read back below holds "Tok1" without
    // them.
    dynamic_cast<wxTextCtrl*>(dlg.FindWindow(CEconomicDlg::ID_TOKEN))->ChangeValue(" Tok1 ");
    // A token is there now, but no journal has been fetched or chosen, so the export is refused as
    // well.
    m_messages.Expect("Vælg først en kassekladde.");
    dlg.OnEksporterBilag();

    dlg.OnHentKassekladder();
    auto* kladde = dynamic_cast<wxChoice*>(dlg.FindWindow(CEconomicDlg::ID_KLADDE));
    // ASSERT, because the lines below index into the list and need both entries.
    ASSERT_EQ(kladde->GetCount(), 2u);
    EXPECT_TRUE(kladde->IsEnabled());
    EXPECT_EQ(kladde->GetString(0).utf8_string(), "Løn");
    // Picks the second entry, "Drift", number 200. SetSelection sends no event, so the dialog can
    // learn of the choice only by reading the control.
    kladde->SetSelection(1);
    m_messages.Expect("Posteringerne er oprettet i kladden i e-conomic");
    dlg.OnEksporterBilag();
    // The request must carry the journal's number, not its position 1 in the list. If the request
    // file is missing, the search runs on an empty string and fails here too.
    EXPECT_NE(platform::file::ReadAll(m_folder.File("web/request-Poster2.xml"))
                  .value_or("")
                  .find("<kladde>200</kladde>"),
              std::string::npos);

    // Closing stores the values (EndModal saves them); the token is read back whole.
    ASSERT_TRUE(dlg.SaveValues());
    COekonomiskData stored;
    ASSERT_TRUE(COekonomiskTabel(m_app.GetDatabase()).Load(stored));
    EXPECT_EQ(stored.token, "Tok1");
    EXPECT_EQ(stored.kladdenr, 200);
    EXPECT_EQ(stored.kladdenavn, "Drift");

    // An empty reply: the fetch fails and no journal stays chosen.
    ASSERT_TRUE(platform::file::WriteAllReplacing(m_folder.File("web/reply-Kladder2.xml"), ""));
    m_messages.Expect("ukendt fejl");
    dlg.OnHentKassekladder();
    EXPECT_FALSE(kladde->IsEnabled());
    // The number was 200 after the export; a failed fetch resets it, so no voucher can go to a
    // journal that is no longer listed.
    EXPECT_EQ(dlg.GetData().kladdenr, 0);
}

TEST_F(EconomicDlgTest, StoredPasswordIsNeverShownAndCanBeRemoved)
{
    COekonomiskData data;
    data.brugertype = 2;
    data.aftalenr = 4711;
    data.brugerid = "bruger";
    data.kodeord = "hemmelig";
    ASSERT_TRUE(COekonomiskTabel(m_app.GetDatabase()).Save(data));
    // Reads the password from the database at every call, so the checks below see what was stored
    // and not what the dialog holds.
    const auto stored = [&] {
        COekonomiskData d;
        EXPECT_TRUE(COekonomiskTabel(m_app.GetDatabase()).Load(d));
        return d.kodeord;
    };

    const std::vector<CBogfLinie> lines;
    CEconomicDlg dlg(m_app.GetDatabase(), CDateTime(2025, 3, 5), lines);
    dlg.TransferDataToWindow();
    auto* kodeord = dynamic_cast<wxTextCtrl*>(dlg.FindWindow(CEconomicDlg::ID_KODEORD));
    auto* slet = dynamic_cast<wxCheckBox*>(dlg.FindWindow(CEconomicDlg::ID_SLET_KODEORD));
    ASSERT_NE(slet, nullptr);
    // A password is stored, yet the field is empty. That is why an empty field cannot by itself
    // mean removal, and a separate box asks for it.
    EXPECT_TRUE(kodeord->GetValue().empty());
    EXPECT_EQ(slet->GetLabel().utf8_string(), "Slet gemt adgangskode");

    // An empty field keeps the stored password.
    ASSERT_TRUE(dlg.SaveValues());
    EXPECT_EQ(stored(), "hemmelig");
    // A typed one replaces it, even with the box set.
    slet->SetValue(true);
    kodeord->ChangeValue("ny");
    ASSERT_TRUE(dlg.SaveValues());
    EXPECT_EQ(stored(), "ny");
    // The box with an empty field removes it.
    kodeord->ChangeValue(wxString());
    slet->SetValue(true);
    ASSERT_TRUE(dlg.SaveValues());
    EXPECT_EQ(stored(), "");
    // The store clears the box, so the removal is not still pending at the next store.
    EXPECT_FALSE(slet->GetValue());
}

TEST_F(EconomicDlgTest, AConnectionThatCannotBeReadIsToldAndNotWrittenOverOnClose)
{
    COekonomiskData data;
    data.aftalenr = 4711;
    data.brugerid = "bruger";
    data.kodeord = "hemmelig";
    data.token = "Tok1";
    ASSERT_TRUE(COekonomiskTabel(m_app.GetDatabase()).Save(data));

    const std::vector<CBogfLinie> lines;
    CEconomicDlg dlg(m_app.GetDatabase(), CDateTime(2025, 3, 5), lines);
    m_messages.Expect("Tabellen oekonomisk kunne ikke læses. Disken med databasen meldte en fejl.");
    {
        // The failure is planned for this block only: reading the table gives an I/O error while
        // the window is filled, and the store and the load below run normally.
        platform::db::CPlannedStepFailure fejl({"from oekonomisk", "", SQLITE_IOERR});
        dlg.TransferDataToWindow();
    }
    // Checked before the store, so the message must have come from filling the window.
    EXPECT_TRUE(m_messages.AllShown());
    // Closing saves what the window holds: here the empty fields, which must not replace
    // the stored connection.
    EXPECT_TRUE(dlg.SaveValues());
    // SaveValues reported success above although nothing was to be written, so the window can
    // close. The whole row is compared, password and token included.
    COekonomiskData stored;
    ASSERT_TRUE(COekonomiskTabel(m_app.GetDatabase()).Load(stored));
    EXPECT_EQ(stored, data);
}

TEST_F(EconomicDlgTest, OnlyWhatWasChangedHereIsStoredOverAnotherWorkstationsRow)
{
    COekonomiskData data;
    data.brugertype = 2;
    data.aftalenr = 4711;
    data.brugerid = "bruger";
    data.kodeord = "hemmelig";
    data.kladdenr = 100;
    data.kladdenavn = "Løn";
    ASSERT_TRUE(COekonomiskTabel(m_app.GetDatabase()).Save(data));
    const std::vector<CBogfLinie> lines;
    CEconomicDlg dlg(m_app.GetDatabase(), CDateTime(2025, 3, 5), lines);
    dlg.TransferDataToWindow();
    auto* kundenr = dynamic_cast<wxTextCtrl*>(dlg.FindWindow(CEconomicDlg::ID_KUNDENR));
    auto* kodeord = dynamic_cast<wxTextCtrl*>(dlg.FindWindow(CEconomicDlg::ID_KODEORD));

    // Another workstation chooses another journal; closing here unchanged writes nothing.
    andetSted([](COekonomiskData& d) {
        // The dialog was filled while the row said 100 "Løn". Writing its own copy back would undo
        // this change to 200.
        d.kladdenr = 200;
        d.kladdenavn = "Drift";
    });
    ASSERT_TRUE(dlg.SaveValues());
    EXPECT_EQ(gemt().kladdenr, 200);
    EXPECT_EQ(gemt().kladdenavn, "Drift");

    // A customer number typed here goes in whole with the connection, the journal stays.
    kundenr->ChangeValue("K1");
    ASSERT_TRUE(dlg.SaveValues());
    EXPECT_EQ(gemt().kundenr, "K1");
    EXPECT_EQ(gemt().kladdenr, 200);

    // The connection changed elsewhere and here: refused and told once, the stored shown.
    andetSted([](COekonomiskData& d) { d.brugerid = "anden"; });
    // Another field than the one changed elsewhere, but still a clash: user ID and password are
    // both among the six fields the message names, which are stored as one group. The journal is
    // not among them, so its change above did not refuse the customer number.
    kodeord->ChangeValue("nyt");
    m_messages.Expect("Aftaletype, aftalenummer, bruger-ID, adgangskode, kundenummer og "
                      "adgangs-ID er ændret fra en anden arbejdsstation");
    EXPECT_FALSE(dlg.SaveValues());
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_EQ(gemt().brugerid, "anden");
    EXPECT_EQ(gemt().kodeord, "hemmelig");
    // After the refusal the dialog shows the other workstation's user ID, so the user sees what
    // the next store will build on.
    EXPECT_EQ(dynamic_cast<wxTextCtrl*>(dlg.FindWindow(CEconomicDlg::ID_BRUGERID))->GetValue(),
              "anden");
    // The same password typed again is now accepted, since the dialog has taken over the stored
    // row and nothing has changed elsewhere since.
    kodeord->ChangeValue("nyt");
    ASSERT_TRUE(dlg.SaveValues());
    EXPECT_EQ(gemt().kodeord, "nyt");
    EXPECT_EQ(gemt().brugerid, "anden");
}

// A store shows the row as stored: what another workstation stored while the dialog was
// open shows after the store, and the next store, of a field the other did not touch,
// keeps it.
TEST_F(EconomicDlgTest, AStoreShowsTheRowAsStoredAndTheNextKeepsWhatAnotherStored)
{
    COekonomiskData data;
    data.brugertype = 2;
    data.aftalenr = 4711;
    data.brugerid = "bruger";
    data.kodeord = "hemmelig";
    ASSERT_TRUE(COekonomiskTabel(m_app.GetDatabase()).Save(data));
    const std::vector<CBogfLinie> lines;
    CEconomicDlg dlg(m_app.GetDatabase(), CDateTime(2025, 3, 5), lines);
    dlg.TransferDataToWindow();
    // Two fields of the connection change after the dialog has read them: user ID "bruger" becomes
    // "anden" and agreement number 4711 becomes 815.
    andetSted([](COekonomiskData& d) {
        d.brugerid = "anden";
        d.aftalenr = 815;
    });
    // Stored unchanged: the dialog now shows the other's values.
    ASSERT_TRUE(dlg.SaveValues());
    EXPECT_EQ(dynamic_cast<wxTextCtrl*>(dlg.FindWindow(CEconomicDlg::ID_BRUGERID))->GetValue(),
              "anden");
    EXPECT_EQ(dynamic_cast<wxTextCtrl*>(dlg.FindWindow(CEconomicDlg::ID_AFTALENR))->GetValue(),
              "815");
    // A new password goes in with the connection as the other stored it.
    dynamic_cast<wxTextCtrl*>(dlg.FindWindow(CEconomicDlg::ID_KODEORD))->ChangeValue("nyt");
    // No refusal here, unlike the test before: the unchanged store has already brought the dialog
    // up to the other's row, so only the password differs from it.
    ASSERT_TRUE(dlg.SaveValues());
    EXPECT_EQ(gemt().kodeord, "nyt");
    EXPECT_EQ(gemt().brugerid, "anden");
    EXPECT_EQ(gemt().aftalenr, 815);
}

TEST_F(EconomicDlgTest, AFailedStoreChangesNothingNamesTheCauseAndKeepsTheDialog)
{
    COekonomiskData data;
    data.aftalenr = 4711;
    data.token = "Tok1";
    ASSERT_TRUE(COekonomiskTabel(m_app.GetDatabase()).Save(data));
    const std::vector<CBogfLinie> lines;
    CEconomicDlg dlg(m_app.GetDatabase(), CDateTime(2025, 3, 5), lines);
    dlg.TransferDataToWindow();
    auto* token = dynamic_cast<wxTextCtrl*>(dlg.FindWindow(CEconomicDlg::ID_TOKEN));
    // Each SQLite result code with the text that must follow the general message, so the user
    // learns the cause.
    const std::pair<int, const char*> aarsager[] = {
        {SQLITE_IOERR, "Disken med databasen meldte en fejl"},
        {SQLITE_FULL, "Disken med databasen er fuld"},
        {SQLITE_BUSY, "En anden arbejdsstation skriver i databasen"},
        {SQLITE_CORRUPT, "Databasefilen er beskadiget"},
    };
    // Four causes at two places make eight rounds. A failing "update" stops the write itself; a
    // failing "COMMIT" comes after the row was written, so the change must be rolled back for the
    // row to stay as it was.
    for (const auto& [kode, tekst] : aarsager)
        for (const char* hvor : {"update", "COMMIT"})
        {
            // Names the place and the cause in a failure's output, since all rounds share the same
            // lines.
            SCOPED_TRACE(std::string(hvor) + " " + tekst);
            token->ChangeValue("Tok2");
            m_messages.Expect(std::string("Oplysningerne om forbindelsen til e-conomic kunne "
                                          "ikke gemmes.\n\n")
                              + tekst);
            {
                platform::db::CPlannedStepFailure fejl({hvor, "", kode, 1, 1});
                // "Luk vinduet" stays, with what was typed.
                dlg.EndModal(wxID_OK);
            }
            EXPECT_TRUE(m_messages.AllShown());
            EXPECT_EQ(token->GetValue(), "Tok2");
            // Read after the planned failure has ended. The row must still hold "Tok1", which also
            // gives the next round the same start.
            COekonomiskData stored;
            ASSERT_TRUE(COekonomiskTabel(m_app.GetDatabase()).Load(stored));
            EXPECT_EQ(stored, data);
        }
}
