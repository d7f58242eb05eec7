/*
 * Produces the holiday card of one employee and accrual year: six figures, then a list of what has
 * reduced them. GetFeriekortTal puts days in places 0 to 2 and money in 3 to 5, each as earned,
 * used and remaining. New-act years take them from m_optjent and m_saldo, which must be filled
 * beforehand; old-act years take them from the ledger rows. DrawFeriekort does its reading before
 * it draws.
 */
#include "holiday/CFerieData.h"

#include "holiday/CFerieregnskabTabel.h"

#include "print/CUdskrift.h"

#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "data/Laesefejl.h"
#include "data/Numre.h"

#include "platform/Clock.h"
#include "platform/Text.h"
#include "platform/db/CDaoDatabase.h"
#include "platform/db/CDaoException.h"

using platform::text::Format;

CFeriekortTal CFerieData::GetFeriekortTal()
{
    CFeriekortTal k;
    double* t = k.tal;
    if (!IsOldAct())
    {
        t[0] = m_optjent.dage;
        t[1] = m_optjent.dage - m_saldo.dage;
        t[2] = m_saldo.dage;
        t[3] = m_optjent.godtg;
        t[4] = m_optjent.godtg - m_saldo.godtg;
        t[5] = m_saldo.godtg;
        return k;
    }
    CFerieregnskabArray rows;
    // A card from rows read in part would show a wrong balance: it shows none, and says so.
    if (!m_regnskab->SelectAar(m_strCprNr, m_strSeNr, m_nAar, rows))
    {
        laesefejl::Meld(m_database->GetDatabase(), CFerieregnskabTabel::kTableName);
        return k;
    }
    if (rows.empty())
        return k;
    // Each ledger row holds the balance left at that point, so the first is what was earned and
    // the last what remains. Rows of 25, 20 and 12 days give 25 earned, 13 used and 12 left; a
    // single row gives 0 used.
    const CFerieregnskabData& oldest = rows.front();
    const CFerieregnskabData& newest = rows.back();
    t[0] = oldest.dage;
    t[1] = oldest.dage - newest.dage;
    t[2] = newest.dage;
    t[3] = oldest.godtg;
    t[4] = oldest.godtg - newest.godtg;
    t[5] = newest.godtg;
    return k;
}

void CFerieData::DrawFeriekort(CUdskrift& w, int& page, int toOutput)
{
    // A card is printed from whole rows only: a read that failed prints nothing, and is
    // said once with the cause.
    laesefejl::CKoersel koersel(m_database->GetDatabase());
    const CFeriekortTal k = GetFeriekortTal();
    const double* t = k.tal;
    // Without a current row the card has no address.
    CMedarbejderData m;
    if (!m_medarbejdere->ReadCurrent(m_strSeNr, m_strCprNr, m))
        m = CMedarbejderData();
    // Only the old act lists ledger rows. A new-act card skips this read, which then counts as
    // successful.
    CFerieregnskabArray rows;
    const bool rowsLaest =
        !IsOldAct() || m_regnskab->SelectAar(m_strCprNr, m_strSeNr, m_nAar, rows);
    // This must stay ahead of the first print call, or a failed read would leave half a card on
    // the page.
    if (Laesefejl(koersel, rowsLaest))
        return;

    // Positions are measured from the paper's edges.
    auto x = [&](int mm) { return w.MmToDeviceX(mm) - w.GetLeftMargin(); };
    auto y = [&](int mm) { return w.MmToDeviceY(mm) - w.GetTopMargin(); };

    w.SetY(y(40));
    // Only an empty second address line is dropped; other empty lines are still passed to the
    // printer.
    for (const std::string* line : {&m.navn, &m.adresse1, &m.adresse2, &m.postnr_by})
        if (line != &m.adresse2 || !m.adresse2.empty())
            w.PrintLine(*line, page, toOutput, x(21));
    w.SetY(y(79));
    w.PrintLine(numre::GetCprFoedselsdato(m_strCprNr), page, toOutput, x(35), 0);
    w.PrintLine(numre::FormatSeNr(m_strSeNr), page, toOutput, x(135), 0);

    const int x16 = x(16);
    const int right = static_cast<int>(w.GetPrintableWidth() * 0.7);
    w.SetY(y(104));
    w.PrintLine(Format("Feriekortet er opgjort pr. %s      Optjeningsår: %d",
                       platform::clock::Today().Format("%d/%m %Y").c_str(), m_nAar),
                page, toOutput, x16, right);
    w.LineFeed(2, page);
    // feed is the line spacing after a figure; the 2 sets the days apart from the money.
    const struct
    {
        const char* label;
        double value;
        double feed;
    } figures[] = {
        {"Optjente feriedage", t[0], 1},   {"Afholdte feriedage", t[1], 1},
        {"Feriedage til afholdelse", t[2], 2}, {"Optjente feriepenge", t[3], 1},
        {"Udbetalte feriepenge", t[4], 1}, {"Feriepenge til udbetaling", t[5], 1},
    };
    for (const auto& f : figures)
    {
        w.PrintLine(Format("%s\t%s", f.label, m_format.Format(f.value).c_str()), page, toOutput,
                    x16, right);
        w.LineFeed(f.feed, page);
    }

    // The list is printed when either days or money have changed, since one can move without the
    // other.
    if (t[2] != t[0] || t[5] != t[3])
    {
        w.LineFeed(2, page);
        const int width = w.GetPrintableWidth();
        w.SetTabStops({static_cast<int>(width * 0.2f), static_cast<int>(width * 0.4f),
                       static_cast<int>(width * 0.6f)});
        w.PrintLine("Tid for registrering\tDage\tBeløb\tEvt. bemærkning", page, toOutput);
        w.PrintRule(page, toOutput);
        auto item = [&](const CFerieregnskabData& r, double dage, double godtg) {
            w.PrintLine(Format("%s\t%s\t%s\t%s", r.tid.Format("%d.%m.%Y").c_str(),
                               m_format.Format(dage).c_str(), m_format.Format(godtg).c_str(),
                               r.memo.c_str()),
                        page, toOutput);
        };
        // Write-downs are stored as positive reductions, so the sign is turned to show them as
        // negative changes.
        if (!IsOldAct())
            for (const CFerienedskrivData& n : m_nedskrivninger)
                item(n, -n.dage, -n.godtg);
        else
        {
            // Old-act rows are balances, so the change is the difference to the row before: 25
            // followed by 20 prints -5. The first row has none before it and is not listed.
            for (std::size_t i = 1; i < rows.size(); ++i)
                item(rows[i], rows[i].dage - rows[i - 1].dage, rows[i].godtg - rows[i - 1].godtg);
        }
    }
    w.ReleaseFonts();
}
