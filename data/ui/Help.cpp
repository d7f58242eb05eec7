#include "data/ui/Help.h"

#include "data/Hjaelp.h"
#include "data/ui/CView.h"
#include "data/ui/ILoenApp.h"
#include "platform/MessageHook.h"

#include <filesystem>
#include <memory>
#include <vector>
#include <wx/filename.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpfrm.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlwin.h>

namespace
{

std::vector<int>& RunningDialogs()
{
    static std::vector<int> dialogs;
    return dialogs;
}

std::unique_ptr<wxHtmlHelpController>& Controller()
{
    static std::unique_ptr<wxHtmlHelpController> controller;
    return controller;
}

wxString ToWx(const std::filesystem::path& p)
{
    return wxString::FromUTF8(p.string());
}

/// A controller with the book loaded, or null when the book is missing.
std::unique_ptr<wxHtmlHelpController> MakeController(int style, wxWindow* parent)
{
    const std::filesystem::path book = hjaelp::ProjectFile();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(book, ec))
        return nullptr;
    auto controller = std::make_unique<wxHtmlHelpController>(style, parent);
    controller->SetTitleFormat(wxString::FromUTF8("Hjælp til Mirvandtal: %s"));
    // No settings in the user's configuration: the window opens the same way each time.
    controller->UseConfig(nullptr);
    if (!controller->AddBook(wxFileName(ToWx(book))))
        return nullptr;
    return controller;
}

} // namespace

bool ShowHelp(int context, wxWindow* parent)
{
    const wxString page = wxString::FromUTF8(hjaelp::PageFor(context));
    // Over a dialog the help is a modal window of its own controller, which ends before
    // Display returns and so never outlives the dialog it was made for. The screens share
    // one window without a parent, which no closing screen can take with it.
    if (parent != nullptr)
    {
        if (auto controller =
                MakeController(wxHF_DEFAULT_STYLE | wxHF_DIALOG | wxHF_MODAL, parent))
            return controller->Display(page);
    }
    else
    {
        std::unique_ptr<wxHtmlHelpController>& shared = Controller();
        if (!shared)
            shared = MakeController(wxHF_DEFAULT_STYLE | wxHF_FRAME, nullptr);
        if (shared)
            return shared->Display(page);
    }
    platform::ui::Message("Hjælpen kan ikke vises: filen " + hjaelp::ProjectFile().string() +
                          " findes ikke.");
    return false;
}

int ActiveHelpContext()
{
    if (!RunningDialogs().empty())
        return hjaelp::kDialogBase + RunningDialogs().back();
    ILoenApp* app = ILoenApp::Find();
    const CView* view = app ? app->GetActiveView() : nullptr;
    return view ? hjaelp::ViewContext(view->GetViewNumber()) : 0;
}

void ShowProgramHelp(wxWindow* parent)
{
    ShowHelp(ActiveHelpContext(), parent);
}

CHelpDialogScope::CHelpDialogScope(int dialogNumber)
{
    RunningDialogs().push_back(dialogNumber);
}

CHelpDialogScope::~CHelpDialogScope()
{
    RunningDialogs().pop_back();
}

std::string ShownHelpPage()
{
    wxHtmlHelpController* controller = Controller().get();
    wxHtmlHelpWindow* window = controller ? controller->GetHelpWindow() : nullptr;
    if (!window || !window->GetHtmlWindow())
        return {};
    const wxString url = window->GetHtmlWindow()->GetOpenedPage();
    wxString anchor = window->GetHtmlWindow()->GetOpenedAnchor();
    std::string page = wxFileName(url.BeforeFirst('#')).GetFullName().utf8_string();
    if (!anchor.empty())
        page += "#" + anchor.utf8_string();
    return page;
}

std::string ShownHelpText()
{
    wxHtmlHelpController* controller = Controller().get();
    wxHtmlHelpWindow* window = controller ? controller->GetHelpWindow() : nullptr;
    return window && window->GetHtmlWindow() ? window->GetHtmlWindow()->ToText().utf8_string()
                                             : std::string();
}

void CloseHelp()
{
    std::unique_ptr<wxHtmlHelpController>& controller = Controller();
    if (!controller)
        return;
    // The controller's own end only schedules the deletion of its frame, whose window then
    // tells the controller it is gone, after the controller has ended. Closed first, the
    // frame lets go of the controller at once, as when the user closes it.
    if (wxHtmlHelpFrame* frame = controller->GetFrame())
        frame->Close(true);
    controller.reset();
}
