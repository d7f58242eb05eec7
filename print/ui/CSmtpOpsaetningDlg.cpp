/*
 * Lets the user choose between the computer's mail program and an own SMTP server, fill in the
 * server's settings, try them with a test mail and store them. m_laest keeps the settings as read
 * and m_data is the working copy: TransferDataToWindow shows m_data, and TransferDataFromWindow
 * fills it from the controls. Both the test mail and OK collect the controls first, but OK alone
 * hands m_laest and m_data to the table, which stores the difference. OK closes the dialog when
 * that succeeds and leaves it open when it is refused or fails.
 */
#include "print/ui/CSmtpOpsaetningDlg.h"

#include "data/ui/CFeltKontrol.h"

#include "data/ui/CDialogRegistry.h"
#include "data/CLoenDatabase.h"
#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "print/CSmtpKlient.h"

#include <climits>
#include <cstdlib>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

namespace
{

// Literals and stored settings are UTF-8 in std::string and pass through here on their way to
// wxWidgets; utf8_string() takes them back. Bytes that are not valid UTF-8 give an empty string.
wxString W(const std::string& s)
{
    return wxString::FromUTF8(s);
}

// navn is just the caption in the list. Choosing an entry copies host and port to their fields,
// and the choice itself is not stored.
struct Udbyder
{
    const char* navn;
    const char* host;
    int port;
};

/// The presets of the provider list; entry 0 of the list is empty.
const Udbyder kUdbydere[] = {
    {"BredbåndNORD", "smtp.bbnord.dk", 25},
    {"ComX", "smtp.comxnet.dk", 25},
    {"DanDomain", "asmtp.ditdomaene.dk", 366},
    {"EnergiMidt", "smtp.energimidt.dk", 25},
    {"FiberFlex (Energi Randers)", "smtp.fiberflex.dk", 25},
    {"Fullrate", "smtp.fullrate.dk", 25},
    {"One.com", "send.one.com", 2525},
    {"Stofa", "smtp.stofanet.dk", 25},
    {"TDC", "asmtp.mail.dk", 587},
    {"Telenor (Sonofon)", "smtp.telenor.dk", 25},
    {"Telia", "smtp.telia.dk", 25},
    {"Yousee", "asmtp.yousee.dk", 587},
};

// Initialising this constant is what enters the dialog in the registry. The result of ShowModal is
// not needed, since OnOK has stored the settings before it closes the dialog.
const bool kRegistered = RegisterDialog(195, [](const DialogCall&, const SkaermKontekst& kontekst) {
    CSmtpOpsaetningDlg dlg(kontekst.db);
    dlg.ShowModal();
});

} // namespace

// Reads the settings and builds the controls, but puts no values in them; TransferDataToWindow
// does that when wxWidgets initialises the dialog on showing it.
CSmtpOpsaetningDlg::CSmtpOpsaetningDlg(CLoenDatabase* db, wxWindow* parent)
    : CStdDialog(parent, "E-mail opsætning (SMTP server)"), m_tabel(db)
{
    m_harRaekke = m_tabel.Load(m_laest);
    // A copy, so that edits to m_data leave the values read intact for the comparison in
    // SaveSettings.
    m_data = m_laest.raekke;
    CreateControls();
    FinishLayout(wxOK | wxCANCEL, "&Ok");

    // The pointers are null until CreateControls has run, so the binding must come after it.
    m_mailKlient->Bind(wxEVT_RADIOBUTTON, &CSmtpOpsaetningDlg::OnUseMailClient, this);
    m_smtpServer->Bind(wxEVT_RADIOBUTTON, &CSmtpOpsaetningDlg::OnUseSmtpServer, this);
    m_udbyder->Bind(wxEVT_CHOICE, &CSmtpOpsaetningDlg::OnProviderSelected, this);
    m_sendProeve->Bind(wxEVT_BUTTON, &CSmtpOpsaetningDlg::OnSendTestMail, this);
    // OnOK does not skip the event, so the standard wxDialog handling of OK, which would close the
    // dialog by itself, does not follow it.
    Bind(wxEVT_BUTTON, &CSmtpOpsaetningDlg::OnOK, this, wxID_OK);
}

// Siblings are created from top to bottom, which also sets the order in which Tab reaches them.
void CSmtpOpsaetningDlg::CreateControls()
{
    wxBoxSizer* body = Body();
    const int gap = FromDIP(6);
    const int wrap = FromDIP(520);
    const auto text = [this, wrap](wxWindow* parent, const char* s) {
        auto* t = new wxStaticText(parent, wxID_ANY, W(s));
        t->Wrap(wrap);
        return t;
    };
    // A label above an edit field with a note beside it.
    const auto field = [&](wxWindow* parent, wxSizer* sizer, const char* label, int id,
                           const char* note, long style = 0) {
        sizer->Add(text(parent, label), wxSizerFlags().Border(wxTOP, gap));
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        // The port takes a whole number from 0 to 65535, the range of a TCP port; the other fields
        // built here take free text.
        auto* edit = new CTekstFelt(
            parent, id, id == ID_PORT ? CFeltArt::Heltal(0, 65535) : CFeltArt::Tekst(),
            wxEmptyString, wxDefaultPosition, wxSize(FromDIP(240), -1), style);
        row->Add(edit, wxSizerFlags().CenterVertical());
        if (note)
        {
            auto* n = new wxStaticText(parent, wxID_ANY, W(note));
            n->Wrap(FromDIP(270));
            row->Add(n, wxSizerFlags(1).CenterVertical().Border(wxLEFT, gap));
        }
        sizer->Add(row, wxSizerFlags().Expand());
        return edit;
    };

    body->Add(text(this, "Mirvandtal kan maile lønafregninger til medarbejdere. Til det formål "
                         "benyttes den mail -klient, der er installeret på computeren. F.eks. "
                         "Microsoft Outlook. Man kan også benytte SMTP-serveren fra sin egen "
                         "mail-konto (f.eks. hos TDC, Yousee eller Telia) uden at man behøver "
                         "have en mail-klient installeret på computeren. Adgangen til "
                         "SMTP-serveren sættes op nedenfor."),
              wxSizerFlags().Border(wxBOTTOM, gap));

    auto* afsend = new wxStaticBoxSizer(wxVERTICAL, this, W("Afsend e-mails"));
    // wxRB_GROUP starts a group and the next button joins it, so choosing one clears the other.
    m_mailKlient = new wxRadioButton(
        afsend->GetStaticBox(), ID_MAIL_KLIENT,
        W("Benyt e-mail-klient installeret på computeren (f.eks. Outlook)"),
        wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_smtpServer = new wxRadioButton(afsend->GetStaticBox(), ID_SMTP_SERVER,
                                     W("Benyt egen SMTP-server med nedenstående opsætning"));
    afsend->Add(m_mailKlient, wxSizerFlags().Border(wxALL, gap / 2));
    afsend->Add(m_smtpServer, wxSizerFlags().Border(wxALL, gap / 2));
    body->Add(afsend, wxSizerFlags().Expand());

    m_fraAdresse = field(this, body,
                         "Mail-adresse der sendes fra. Denne adresse vises som fra-adresse i "
                         "modtagerens mail",
                         ID_FRA_ADRESSE, "F.eks. ole@firma.dk");
    m_bcc = field(this, body, "Bcc-adresse (skjult Cc-adresse). Frivillig / ikke-obligatorisk",
                  ID_BCC,
                  "Da SMTP-serveren ikke gemmer sendte mails i sendt-mappen kan man i stedet "
                  "bcc alle mails til sig selv. Så kan man holde styr på hvilke mails man har "
                  "sendt.");

    auto* server = new wxStaticBoxSizer(wxVERTICAL, this, W("SMTP server"));
    // Controls inside the frame have the static box as parent instead of the dialog, as wxWidgets
    // advises for a static box sizer.
    wxWindow* box = server->GetStaticBox();
    server->Add(text(box, "Hent indstillinger"));
    m_udbyder = new wxChoice(box, ID_UDBYDER);
    // The blank line shifts the presets by one: list position 1 is kUdbydere[0].
    // OnProviderSelected subtracts the one again.
    m_udbyder->Append(wxString());
    for (const auto& u : kUdbydere)
        m_udbyder->Append(W(u.navn));
    server->Add(m_udbyder, wxSizerFlags());
    m_host = field(box, server,
                   "SMTP-server til udgående post. Den kan findes i Outlook under  E-mail-konti",
                   ID_HOST, "F.eks. smtp.firma.dk eller 192.168.1.10");
    m_port = field(box, server,
                   "SMTP-serverens portnummer. Den kan findes i Outllook under E-mail-konti",
                   ID_PORT, "F.eks. 587. Standard er 25.");
    body->Add(server, wxSizerFlags().Expand().Border(wxTOP, gap));

    m_brugernavn = field(this, body,
                         "Brugernavn. Det login-navn, der er knyttet til kontoen på SMTP-serveren",
                         ID_BRUGERNAVN, "F.eks. ole@firma.dk");
    // The password row carries the check box for an unencrypted login, with its warning.
    body->Add(text(this, "Kodeord. Det password, der er knyttet til kontoen på SMTP-serveren"),
              wxSizerFlags().Border(wxTOP, gap));
    auto* kodeordRow = new wxBoxSizer(wxHORIZONTAL);
    m_kodeord = new CTekstFelt(this, ID_KODEORD, CFeltArt::Tekst(), wxEmptyString,
                               wxDefaultPosition, wxSize(FromDIP(240), -1), wxTE_PASSWORD);
    kodeordRow->Add(m_kodeord, wxSizerFlags().CenterVertical());
    auto* ukrypteret = new wxBoxSizer(wxVERTICAL);
    m_ukrypteret = new wxCheckBox(this, ID_UKRYPTERET, W("Tillad login uden kryptering"));
    ukrypteret->Add(m_ukrypteret);
    ukrypteret->Add(new wxStaticText(this, wxID_ANY,
                                     W("Advarsel: kodeordet kan da læses på netværket.")));
    kodeordRow->Add(ukrypteret, wxSizerFlags(1).CenterVertical().Border(wxLEFT, gap));
    body->Add(kodeordRow, wxSizerFlags().Expand());

    auto* proeve = new wxBoxSizer(wxHORIZONTAL);
    m_sendProeve = new wxButton(this, ID_SEND_PROEVE, W("&Send prøve-mail"));
    proeve->Add(m_sendProeve, wxSizerFlags().CenterVertical());
    auto* note = new wxStaticText(this, wxID_ANY,
                                  W("Prøve-mailen bliver sendt med ovenstående indstillinger "
                                    "til samme mail-adresse, som der sendes fra. Dvs. den "
                                    "mail-adresse der er angivet øverst."));
    note->Wrap(FromDIP(380));
    proeve->Add(note, wxSizerFlags(1).CenterVertical().Border(wxLEFT, gap));
    body->Add(proeve, wxSizerFlags().Expand().Border(wxTOP, 2 * gap));
}

// Also used by SaveSettings to refresh the window after a refusal, so it shows m_data as it stands
// at the time of the call.
bool CSmtpOpsaetningDlg::TransferDataToWindow()
{
    // Without a stored row the mail program is chosen, whatever bruges holds.
    const bool server = m_harRaekke && m_data.bruges;
    m_smtpServer->SetValue(server);
    m_mailKlient->SetValue(!server);
    // Setting the radio buttons in code raises no event, so the fields must be enabled or greyed
    // here.
    EnableServerFields(server);
    m_fraAdresse->ChangeValue(W(m_data.frommail));
    m_bcc->ChangeValue(W(m_data.bcc));
    m_host->ChangeValue(W(m_data.hostaddress));
    m_port->ChangeValue(W(platform::text::Format("%d", m_data.hostport)));
    m_brugernavn->ChangeValue(W(m_data.brugernavn));
    m_kodeord->ChangeValue(W(m_data.kodeord));
    m_ukrypteret->SetValue(m_data.tilladUkrypteret);
    // The settings hold host and port but no provider, so the list starts with nothing chosen.
    m_udbyder->SetSelection(wxNOT_FOUND);
    return true;
}

// Disabled fields are read too, so a user who switches to the mail program keeps the server
// settings for later.
bool CSmtpOpsaetningDlg::TransferDataFromWindow()
{
    m_data.frommail = m_fraAdresse->GetValue().utf8_string();
    m_data.bcc = m_bcc->GetValue().utf8_string();
    m_data.hostaddress = m_host->GetValue().utf8_string();
    // OK has checked the port (a whole number up to 65535; blank is 0 as before).
    m_data.hostport = static_cast<int>(feltkontrol::Tal(m_port, m_data.hostport));
    m_data.brugernavn = m_brugernavn->GetValue().utf8_string();
    m_data.kodeord = m_kodeord->GetValue().utf8_string();
    m_data.tilladUkrypteret = m_ukrypteret->GetValue();
    // One flag is enough for the choice, as the two radio buttons exclude each other.
    m_data.bruges = m_smtpServer->GetValue();
    return true;
}

// The sender address, the Bcc address and the test button follow the SMTP choice along with the
// server's own fields.
void CSmtpOpsaetningDlg::EnableServerFields(bool enable)
{
    // The members have different pointer types, so the list type is spelled out to convert them to
    // wxWindow*.
    for (wxWindow* w : std::initializer_list<wxWindow*>{m_fraAdresse, m_bcc, m_host, m_udbyder,
                                                         m_port, m_brugernavn, m_kodeord,
                                                         m_ukrypteret, m_sendProeve})
        w->Enable(enable);
}

void CSmtpOpsaetningDlg::OnUseMailClient(wxCommandEvent&)
{
    EnableServerFields(false);
}

void CSmtpOpsaetningDlg::OnUseSmtpServer(wxCommandEvent&)
{
    EnableServerFields(true);
}

// Replaces host and port and leaves user name and password alone. Position 9, for example, is
// kUdbydere[8], which sets the port to 587.
void CSmtpOpsaetningDlg::OnProviderSelected(wxCommandEvent&)
{
    const int i = m_udbyder->GetSelection();
    // Nothing chosen is -1 and the blank line is 0; both leave the fields as they are. With 12
    // presets the positions that count are 1 to 12.
    if (i < 1 || i > static_cast<int>(std::size(kUdbydere)))
        return;
    m_host->ChangeValue(W(kUdbydere[i - 1].host));
    m_port->ChangeValue(W(std::to_string(kUdbydere[i - 1].port)));
}

// Sends with what the window holds now, stored or not. m_laest is not touched, so a later OK still
// finds the same changes to store.
void CSmtpOpsaetningDlg::OnSendTestMail(wxCommandEvent&)
{
    TransferDataFromWindow();
    std::string fejl;
    bool sendt;
    {
        // The inner block ends the busy cursor and the client before the message box opens.
        wxBusyCursor busy;
        CSmtpKlient klient;
        sendt = klient.SendTestMail(m_data, fejl);
    }
    if (sendt)
        platform::ui::Message("Mailen er afsendt!", platform::ui::Buttons::Ok,
                              platform::ui::Icon::Information, "Mail afsendt");
    else
        platform::ui::Message("Mailen fejlede med følgende besked: " + fejl,
                              platform::ui::Buttons::Ok, platform::ui::Icon::Information,
                              "Mail-afsendelsen fejlede");
}

bool CSmtpOpsaetningDlg::SaveSettings()
{
    // The table compares m_data with m_laest, so the controls must be collected before the call.
    TransferDataFromWindow();
    // Only what the user changed since the settings were read is written over them as they
    // now stand; a refusal or a failure is told by the store, and a failure loses nothing
    // while the dialog stays open.
    const fletning::Udfald udfald = m_tabel.GemIndstillinger(m_laest, m_data);
    // The window is left alone, so what the user typed is still there for another try.
    if (udfald == fletning::Udfald::Fejlet)
        return false;
    // Must be set before the refresh below, which reads it. If the table was empty at opening and
    // a row has been stored since, false would show the mail program even when bruges is true.
    m_harRaekke = true;
    // Refused: the window shows the settings as they are stored now.
    if (udfald == fletning::Udfald::Modstrid)
    {
        TransferDataToWindow();
        return false;
    }
    return true;
}

void CSmtpOpsaetningDlg::OnOK(wxCommandEvent&)
{
    // On false the dialog stays open with the values now in the window.
    if (SaveSettings())
        EndModal(wxID_OK);
}
