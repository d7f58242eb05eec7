/*
 * Words the messages that tell the user about affected rows and about changes to other tables.
 * FortaelRaekker shows a list of rows in a dialog, and BrugerNavn supplies the table names that
 * AndresAendringerTekst joins into one text.
 */
#include "data/RaekkeBeskeder.h"

#include "data/TabelRegister.h"

#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "platform/db/Aendringslog.h"

#include <algorithm>
#include <utility>

void FortaelRaekker(const char* en, const char* flere, const std::string& hvad,
                    const std::vector<std::string>& raekker)
{
    // An empty list shows no dialog, so callers need not test for it.
    if (raekker.empty())
        return;
    // The parts are joined without a space, so hvad must bring its own, as the text in
    // FortaelFjernedeRaekker does.
    std::string tekst = (raekker.size() == 1 ? en : flere) + hvad + "\r\n";
    for (const std::string& raekke : raekker)
        tekst += "\r\n" + raekke;
    platform::ui::Message(tekst, platform::ui::Buttons::Ok, platform::ui::Icon::Information,
                          "Information");
}

void FortaelFjernedeRaekker(const char* en, const char* flere,
                            const std::vector<std::string>& raekker)
{
    FortaelRaekker(en, flere,
                   " findes ikke længere og er fjernet fra listen (slettet eller flyttet fra en "
                   "anden arbejdsstation):",
                   raekker);
}

std::string BrugerNavn(const std::string& tabel)
{
    // A registered table may lack a user name; it then falls through to the table name as well.
    if (const data::tabelregister::Tabel* t = data::tabelregister::Find(tabel);
        t != nullptr && t->brugernavn != nullptr)
        return t->brugernavn;
    // A table the program does not know: its name is all there is to tell.
    return tabel;
}

std::string AndresAendringerTekst(const std::vector<platform::db::AndenAendring>& aendringer)
{
    std::vector<std::string> dele;
    for (const platform::db::AndenAendring& a : aendringer)
    {
        std::string navn = BrugerNavn(a.tabel);
        // Compares the shown names, so several changes to one table, or tables sharing a name, are
        // told once, in order of first appearance: A, B, A gives "A, B".
        if (std::find(dele.begin(), dele.end(), navn) == dele.end())
            dele.push_back(std::move(navn));
    }
    std::string tekst;
    for (const std::string& del : dele)
        tekst += (tekst.empty() ? "" : ", ") + del;
    return tekst;
}
