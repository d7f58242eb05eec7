/*
 * Turns a screen or dialog number into a page of the help book in two steps. ViewContext gives a
 * screen its context number, and PageFor looks that number up in one constant table, which
 * AllPages also walks to list the pages. The literal contexts in ViewContext must therefore match
 * the literals in the table, or the screen falls back to the front page. Nothing here opens a
 * file; the functions only build names and paths.
 */
#include "data/Hjaelp.h"

#include "platform/ProgramFolder.h"

#include <algorithm>

namespace hjaelp
{

namespace
{

struct Context
{
    int context;
    const char* page;
};

constexpr const char* kForside = "index.html";

// The screens by view number and the dialogs by number; several may share a page.
const Context kContexts[] = {
    {kViewBase + 1, "virksomheder.html"},
    {kViewBase + 2, "hovedmenu.html"},
    {131175, "medarbejdere.html"},
    {kViewBase + 4, "loen.html"},
    {kViewBase + 5, "bogfoering.html"},
    {kViewBase + 7, "pension.html"},
    {kViewBase + 8, "ferie.html"},
    {kViewBase + 9, "bank.html"},
    {kViewBase + 13, "ferie.html#ferieregnskab"},
    {kViewBase + 12, "skat.html#loenoplysningssedler"},
    {kViewBase + 14, "skat.html#beloeb-til-skat"},
    {kViewBase + 16, "indberetning.html"},
    {98356, "loenindtastning.html"},
    {65537, "ferie.html#eferiekort"},
    {kViewBase + 25, "ferie.html#feriekonto"},
    {kDialogBase + 113, "satser.html#atp"},
    {kDialogBase + 120, "satser.html#tilbageholdt-atp"},
    {kDialogBase + 121, "virksomheder.html#firma-oplysninger"},
    {kDialogBase + 129, "satser.html#generelle-satser"},
    {kDialogBase + 118, "virksomheder.html#afdelinger"},
    {kDialogBase + 155, "opsaetning.html"},
    {kDialogBase + 132, "opsaetning.html#datafiler"},
    {kDialogBase + 142, "opsaetning.html#sikkerhed"},
    {kDialogBase + 195, "opsaetning.html#e-mail"},
    {kDialogBase + 201, "opsaetning.html#pdf"},
};

} // namespace

// Screen 4 gives kViewBase + 4, which the table maps to loen.html; screen 19 gives 98356, which it
// maps to loenindtastning.html.
int ViewContext(int n)
{
    switch (n)
    {
    case 3: return 131175;
    case 11: return 131205;
    case 19: return 98356;
    case 22: return 65537;
    default: return kViewBase + n;
    }
}

std::string PageFor(int context)
{
    // The first matching row wins, so a second row for the same context would never be reached.
    for (const Context& c : kContexts)
        if (c.context == context)
            return c.page;
    return kForside;
}

std::filesystem::path BookFolder()
{
    return platform::ResourceFolder() / "hjaelp";
}

std::filesystem::path ProjectFile()
{
    return BookFolder() / "mirvandtal.hhp";
}

std::vector<std::string> AllPages()
{
    // The front page is put in first because no row of the table names it. Duplicates are judged
    // on the whole string, so ferie.html and ferie.html#ferieregnskab are listed as two entries.
    std::vector<std::string> pages{kForside};
    for (const Context& c : kContexts)
        if (std::find(pages.begin(), pages.end(), c.page) == pages.end())
            pages.push_back(c.page);
    return pages;
}

} // namespace hjaelp
