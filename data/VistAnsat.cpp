#include "data/VistAnsat.h"

#include "data/CLoenDatabase.h"
#include "data/CMedarbejdereTabel.h"
#include "data/Numre.h"
#include "data/RaekkeBeskeder.h"
#include "data/TabelRows.h"

#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "platform/db/Aendring.h"

namespace
{

constexpr const char* kAktuel = "se_nr = ? and cpr_nr = ? and nyeste = -1";

} // namespace

platform::db::Syn TjekVistAnsat(CLoenDatabase* database, const std::string& seNr,
                                const VistAnsat& vist, SomVist som,
                                const std::vector<std::string>& felter)
{
    // No row was shown under the number: nothing to act on.
    if (vist.raekke.tabel.empty())
        return platform::db::Syn::Borte;
    platform::db::CDaoDatabase& db = database->GetDatabase();
    if (som == SomVist::HeleRaekken)
    {
        // Anything under the employee another workstation wrote since the look (his row, a
        // pay line, a tax card, a counter) refuses the change at its commit: it acts on
        // what its user saw or on nothing: the change depends on the row as a whole, not
        // only on the fields it writes.
        platform::db::Afhaenger(db, vist.raekke.tabel, vist.raekke.id);
        return platform::db::LaesViste(db, vist.raekke.tabel, "rowid = ?", {vist.raekke.id})
                       .empty()
                   ? platform::db::Syn::Borte
                   : platform::db::Syn::Som;
    }
    // The row's other fields may differ; it must still be the current row of the number.
    const auto under = platform::db::LaesViste(db, vist.raekke.tabel,
                                               std::string("rowid = ? and ") + kAktuel,
                                               {vist.raekke.id, seNr, vist.cprNr});
    if (under.empty())
        return platform::db::LaesViste(db, vist.raekke.tabel, "rowid = ?", {vist.raekke.id})
                       .empty()
                   ? platform::db::Syn::Borte
                   : platform::db::Syn::Aendret;
    // The fields the change writes as shown; the change reads the row again itself, so
    // another workstation's store of his other fields is kept (the commit refuses only a
    // column it writes that another workstation changed since the look).
    if (!felter.empty()
        && platform::db::TjekFelter(db, vist.raekke, felter) != platform::db::Syn::Som)
        return platform::db::Syn::Aendret;
    return platform::db::Syn::Som;
}

std::string VistAnsat::Navngivet() const
{
    return numre::FormatCprNr(cprNr) + "  " + navn;
}

std::optional<platform::db::VistRaekke> LaesVistAnsat(CLoenDatabase* database,
                                                      const std::string& seNr,
                                                      const std::string& cprNr)
{
    const auto raekker = platform::db::LaesViste(
        database->GetDatabase(), CMedarbejdereTabel::kTableName, kAktuel, {seNr, cprNr});
    if (raekker.empty())
        return std::nullopt;
    return raekker.front();
}

VistUdfald AendrVistAnsat(CLoenDatabase* database, const std::string& seNr,
                          const VistAnsat& vist, SomVist som,
                          const std::function<bool()>& aendring)
{
    // The change runs under the look of the screen that showed the employee.
    const platform::db::CAendring aendringsnavn("AendrVistAnsat", vist.raekke.stand);
    platform::db::Syn syn = platform::db::Syn::Som;
    bool afvist = false;
    const bool gjort = tabelrows::InTransaction(
        database, CMedarbejdereTabel::kTableName,
        [&] {
            syn = TjekVistAnsat(database, seNr, vist, som);
            return syn == platform::db::Syn::Som && aendring();
        },
        &afvist);
    if (gjort)
        return VistUdfald::Gjort;
    if (afvist)
        return VistUdfald::Aendret;
    switch (syn)
    {
    case platform::db::Syn::Borte: return VistUdfald::Borte;
    case platform::db::Syn::Aendret: return VistUdfald::Aendret;
    case platform::db::Syn::Som: break;
    }
    return VistUdfald::Fejlet;
}

std::string AendredeAnsatteTekst(const std::vector<std::string>& aendrede,
                                 const std::string& ikkeGjort)
{
    const bool en = aendrede.size() == 1;
    std::string tekst =
        platform::text::Format(en ? "Medarbejderen er ændret fra en anden arbejdsstation, "
                                    "efter listen blev læst (CPR-nummeret kan være givet til en "
                                    "anden), og er ikke %s. Listen er læst igen; vælg "
                                    "medarbejderen igen, hvis det stadig skal ske:"
                                  : "Medarbejderne er ændret fra en anden arbejdsstation, efter "
                                    "listen blev læst (CPR-numrene kan være givet til andre), og "
                                    "er ikke %s. Listen er læst igen; vælg dem igen, hvis det "
                                    "stadig skal ske:",
                               ikkeGjort.c_str());
    tekst += "\n";
    for (const std::string& navn : aendrede)
        tekst += "\n" + navn;
    return tekst;
}

void FortaelVistUdfald(VistUdfald udfald, const VistAnsat& vist, const std::string& ikkeGjort)
{
    switch (udfald)
    {
    case VistUdfald::Borte:
        FortaelFjernedeRaekker("Medarbejderen", "Medarbejderne", {vist.Navngivet()});
        break;
    case VistUdfald::Aendret:
        platform::ui::Message(AendredeAnsatteTekst({vist.Navngivet()}, ikkeGjort),
                              platform::ui::Buttons::Ok, platform::ui::Icon::Warning,
                              "Advarsel!");
        break;
    case VistUdfald::Gjort:
    case VistUdfald::Fejlet: break;
    }
}
