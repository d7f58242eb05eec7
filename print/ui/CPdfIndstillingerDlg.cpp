/*
 * Lets the user edit the PDF font, its size and two payslip folders, and stores them through
 * CSettingsExtraTabel. A static registration ties the dialog number to a function that opens the
 * dialog modally. TransferDataToWindow loads the stored values into m_indstillinger and the
 * controls. TransferDataFromWindow builds an edited copy and saves it against that loaded state,
 * which must therefore have been read first.
 */
#include "print/ui/CPdfIndstillingerDlg.h"

#include "data/ui/CFeltKontrol.h"

#include "data/CSettingsExtraTabel.h"
#include "data/ui/CDialogRegistry.h"
#include "data/ui/WxText.h"
#include "data/CBeloebFormat.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dirdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{

// The registration happens during static initialisation; the lambda runs later, each time the
// dialog is asked for, with the database of that call.
const bool kRegistered = RegisterDialog(
    CPdfIndstillingerDlg::IDD, [](const DialogCall&, const SkaermKontekst& kontekst) {
    CPdfIndstillingerDlg dlg(kontekst.db);
    dlg.ShowModal();
});

} // namespace

// Only builds the controls; their values come in TransferDataToWindow. db is kept as a plain
// pointer and must outlive the dialog, since both loading and saving use it.
CPdfIndstillingerDlg::CPdfIndstillingerDlg(CLoenDatabase* db, wxWindow* parent)
    : CStdDialog(parent, "PDF indstillinger"), m_db(db)
{
    (void)kRegistered;
    const int gap = FromDIP(6);
    // wrap is a width in device-independent pixels; 0 leaves the text unwrapped.
    auto label = [&](const char* text, int wrap = 0) {
        auto* l = new wxStaticText(this, wxID_ANY, U(text));
        if (wrap > 0)
            l->Wrap(FromDIP(wrap));
        Body()->Add(l, wxSizerFlags().Border(wxBOTTOM, FromDIP(3)));
    };

    auto* font = new wxFlexGridSizer(2, gap, gap);
    font->Add(new wxStaticText(this, wxID_ANY, U("Skrifttype")), wxSizerFlags().CenterVertical());
    m_skrifttype = new wxChoice(this, ID_SKRIFTTYPE);
    for (const char* navn : {"Times Roman", "Helvetica", "Courier"})
        m_skrifttype->Append(U(navn));
    font->Add(m_skrifttype);
    font->Add(new wxStaticText(this, wxID_ANY, U("Skriftstørrelse")),
              wxSizerFlags().CenterVertical());
    m_stoerrelse = new CTekstFelt(this, ID_SKRIFTSTOERRELSE, CFeltArt::Antal(1, 100));
    font->Add(m_stoerrelse);
    Body()->Add(font, wxSizerFlags().Border(wxBOTTOM, FromDIP(12)));

    label("Når en lønafregning gemmes som PDF, bliver man spurgt om et filnavn, som PDF'en "
          "gemmes i.\nMedmindre der angives en mappe herunder, i så fald vil lønafregningerne "
          "blive gemt i undermapper til den angivne mappe.",
          480);
    label("Eksempel: <mappe>/12345678/31_01_2024/12345678_31_01_2024_Hans_Hansen_0101801234.pdf",
          480);
    // Adds a caption, a text field and a "..." button, and returns the field so that the caller
    // can keep it for the two transfers.
    auto folderRow = [&](const char* text, int editId, int buttonId, const char* title) {
        label(text, 480);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        auto* edit = new CTekstFelt(this, editId, CFeltArt::Tekst(), wxString(), wxDefaultPosition,
                                    wxSize(FromDIP(420), -1));
        auto* button = new wxButton(this, buttonId, "...", wxDefaultPosition, wxDefaultSize,
                                    wxBU_EXACTFIT);
        // edit and title are captured by value because the click comes after folderRow has
        // returned; title points at a string literal, which lives on.
        button->Bind(wxEVT_BUTTON, [this, edit, title](wxCommandEvent&) {
            ChooseFolder(edit, title);
        });
        row->Add(edit, wxSizerFlags(1).Border(wxRIGHT, gap));
        row->Add(button);
        Body()->Add(row, wxSizerFlags().Expand().Border(wxBOTTOM, FromDIP(12)));
        return edit;
    };
    m_mappe = folderRow("Mappe, hvor lønafregnings-PDF'er gemmes. F.eks. ~/Mirvandtal/PDF",
                        ID_MAPPE, ID_VAELG_MAPPE,
                        "Vælg den mappe, hvor lønafregnings-PDF'er skal gemmes...");
    label("Mappen herunder benyttes til medarbejdere, hvis lønafregnings-PDF er beskyttet med "
          "et password (vælges på stamdatasiden i Løn-vinduet).",
          480);
    label("Den skal kun angives, hvis der skal gemmes en kopi, der er identisk med den, "
          "medarbejderen modtager på mail.",
          480);
    m_mappePassword = folderRow(
        "Mappe, hvor password-beskyttede lønafregnings-PDF'er gemmes. F.eks. "
        "~/Mirvandtal/PDF-password",
        ID_MAPPE_PASSWORD, ID_VAELG_MAPPE_PASSWORD,
        "Vælg den mappe, hvor password-beskyttede lønafregnings-PDF'er skal gemmes...");
    FinishLayout(wxOK | wxCANCEL, "OK");
}

void CPdfIndstillingerDlg::ChooseFolder(wxTextCtrl* edit, const char* title)
{
    // Opens at the folder now in the field and accepts existing folders only. On cancel the field
    // keeps its text.
    wxDirDialog dlg(this, U(title), edit->GetValue(), wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    if (dlg.ShowModal() == wxID_OK)
        edit->SetValue(dlg.GetPath());
}

bool CPdfIndstillingerDlg::TransferDataToWindow()
{
    CSettingsExtraTabel tabel(m_db);
    m_indstillinger.Load(tabel);
    m_skrifttype->SetSelection(CPdfIndstillinger::FontIndex(m_indstillinger.fontName));
    // ChangeValue, unlike SetValue, sends no text event, so filling the fields does not pass for
    // typing.
    m_stoerrelse->ChangeValue(
        wxString::FromUTF8(CBeloebFormat().FormatTrimDecimals(m_indstillinger.fontSize)));
    m_mappe->ChangeValue(wxString::FromUTF8(m_indstillinger.pdfPath));
    m_mappePassword->ChangeValue(wxString::FromUTF8(m_indstillinger.pdfPathProtect));
    return true;
}

bool CPdfIndstillingerDlg::TransferDataFromWindow()
{
    // Starts from the loaded values, so that anything without a control here is carried over and
    // the old font name and size are at hand for the conversions below.
    CPdfIndstillinger ind = m_indstillinger;
    ind.fontName = CPdfIndstillinger::FontName(m_skrifttype->GetSelection(), ind.fontName);
    ind.fontSize = feltkontrol::Tal(m_stoerrelse, ind.fontSize);
    // utf8_string mirrors FromUTF8 on loading, so folder names with Danish letters survive the
    // round trip.
    ind.pdfPath = m_mappe->GetValue().utf8_string();
    ind.pdfPathProtect = m_mappePassword->GetValue().utf8_string();
    CSettingsExtraTabel tabel(m_db);
    // Only what the user changed is written; on a failure (told) the dialog stays open.
    if (!ind.Save(tabel, m_indstillinger))
        return false;
    // The saved values become the new basis of comparison. When Save fails, m_indstillinger stays
    // as it was, so the next attempt is still compared with the same state.
    m_indstillinger = ind;
    return true;
}
