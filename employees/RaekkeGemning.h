#pragma once

#include "data/Blik.h"
#include "data/CTabel.h"
#include "data/SkriveFejl.h"
#include "data/Fletning.h"
#include "data/TabelRows.h"

#include "platform/MessageHook.h"
#include "platform/db/Aendringslog.h"

#include <functional>
#include <string>
#include <span>

/// Inside its caller's write transaction, a dialog's change of one row known by its id: the
/// row is read again by laest's id and the fields the user changed (rettet against laest)
/// are laid over it; every other field keeps what is stored now. A field the user changed
/// is refused only when another workstation wrote the row after the dialog's look blik
/// (this workstation's own stores since never refuse it). Written only when it then differs.
/// Gjort, rettet then the row as stored; Borte when the row is gone; Fejlet when it could not
/// be read or written, or when a field the user changed was changed elsewhere too (modstrid
/// naming it, rettet the row as stored); nothing told.
template <class R>
[[nodiscard]] Raekkeudfald FletRaekke(CTabel& tabel,
                                      std::span<const tabelkolonner::Kolonne<R>> kolonner,
                                      const R& laest, R& rettet,
                                      void (*laesRaekke)(R&, const platform::db::CDaoRecordset&),
                                      const std::function<bool(const R&)>& skriv,
                                      std::string& modstrid, const platform::db::Stand& blik)
{
    static const std::vector<fletning::Gruppe<R>> kGrupper = fletning::Grupper<R>(kolonner, {});
    R nu{};
    bool fejlet = false;
    if (!tabelrows::ReadFirst(tabel, tabel.TableSql("select * from %s where id = ?"), {laest.id},
                              [&] { laesRaekke(nu, tabel.Recordset()); }, false, &fejlet))
        return fejlet ? Raekkeudfald::Fejlet : Raekkeudfald::Borte;
    const fletning::Resultat<R> flettet = fletning::Flet<R>(
        laest, rettet, nu, kGrupper,
        platform::db::AndreFelter(tabel.GetLoenDatabase()->GetDatabase(), blik,
                                  tabel.GetTableName(), laest.id));
    if (!flettet.modstrid.empty())
    {
        modstrid = flettet.modstrid;
        rettet = nu;
        return Raekkeudfald::Fejlet;
    }
    const R& ny = flettet.raekke;
    if (!tabelkolonner::Equal(ny, nu, kolonner) && !skriv(ny))
        return Raekkeudfald::Fejlet;
    rettet = ny;
    return Raekkeudfald::Gjort;
}

/// A dialog's change of one row as its own transaction (FletRaekke in it, under the dialog's
/// look blik): Gjort with rettet the row as stored; Borte when the row is gone (told by the
/// caller); a failure told once with fejl and its cause, Fejlet; a field changed here and
/// elsewhere told by name, Fejlet with rettet the row as stored. Where rettet becomes the
/// row as stored, blik becomes the look it was read under.
template <class R>
[[nodiscard]] Raekkeudfald GemRettetRaekke(CTabel& tabel,
                                           std::span<const tabelkolonner::Kolonne<R>> kolonner,
                                           const R& laest, R& rettet,
                                           void (*laesRaekke)(R&, const platform::db::CDaoRecordset&),
                                           const std::function<bool(const R&)>& skriv,
                                           const std::string& fejl, platform::db::Stand& blik)
{
    platform::db::CDaoDatabase& db = tabel.GetLoenDatabase()->GetDatabase();
    const skrivefejl::CSkrivning skrivning(db);
    Raekkeudfald udfald = Raekkeudfald::Fejlet;
    R gemt = rettet;
    std::string modstrid;
    platform::db::Stand nu;
    if (tabelrows::StilleTransaktion(tabel.GetLoenDatabase(), [&] {
            udfald = FletRaekke<R>(tabel, kolonner, laest, gemt, laesRaekke, skriv, modstrid, blik);
            // The row as stored or as it now stands, read under the write lock.
            if (udfald != Raekkeudfald::Borte)
                nu = blik::Laes(db);
            return udfald == Raekkeudfald::Gjort;
        }))
    {
        rettet = gemt;
        blik = std::move(nu);
        return Raekkeudfald::Gjort;
    }
    if (udfald == Raekkeudfald::Borte)
        return udfald;
    if (!modstrid.empty())
    {
        rettet = gemt;
        blik = std::move(nu);
        platform::ui::Warning(fletning::ModstridTekst(modstrid, ""));
        return Raekkeudfald::Fejlet;
    }
    platform::ui::Warning(skrivning.Tekst(fejl));
    return Raekkeudfald::Fejlet;
}
