/*
 * Registers an opener for the about box under its dialog id and builds the box: an information
 * icon on the left, the version text and two labelled links on the right. The opener makes the
 * dialog anew for each call and holds it until the modal loop ends.
 */
#include "app/ui/CAboutDlg.h"

#include "data/Maker.h"
#include "data/ui/CDialogRegistry.h"
#include "data/ui/CommandIds.h"
#include "data/ui/WxText.h"
#include "data/ui/CHyperLink.h"

#include <string>
#include <wx/artprov.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

namespace
{

const bool kRegistered = RegisterDialog(IDD_ABOUT, [](const DialogCall&, const SkaermKontekst&) {
    CAboutDlg dlg;
    dlg.ShowModal();
});

} // namespace

CAboutDlg::CAboutDlg(wxWindow* parent) : CStdDialog(parent, "Om Mirvandtal")
{
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(new wxStaticBitmap(this, wxID_ANY,
                                wxArtProvider::GetBitmap(wxART_INFORMATION, wxART_MESSAGE_BOX)),
             wxSizerFlags().Border(wxRIGHT, FromDIP(12)));
    auto* texts = new wxBoxSizer(wxVERTICAL);
    texts->Add(new wxStaticText(this, wxID_ANY,
                                U("Mirvandtal 2025 version 1   (17. december 2024)")));
    texts->AddSpacer(FromDIP(10));
    // Two columns filled row by row, so each label must be added just before its link.
    auto* links = new wxFlexGridSizer(2, FromDIP(4), FromDIP(10));
    links->Add(new wxStaticText(this, wxID_ANY, U("Hjemmeside")));
    links->Add(new CHyperLink(this, ID_HJEMMESIDE, maker::kWebAddress));
    links->Add(new wxStaticText(this, wxID_ANY, U("E-mail")));
    // The address is passed bare, and again with the mailto: scheme.
    links->Add(new CHyperLink(this, ID_EMAIL, maker::kSupportEmail,
                              std::string("mailto:") + maker::kSupportEmail));
    texts->Add(links);
    top->Add(texts, wxSizerFlags(1).Expand());
    Body()->Add(top, wxSizerFlags(1).Expand());
    FinishLayout(wxOK);
}
