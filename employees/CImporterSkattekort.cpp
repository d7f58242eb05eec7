/*
 * Builds the text rows of a list of received tax cards and keeps them in step with the caller's
 * card and flag vectors. Fill comes first: it gives the rows, conflict texts, limits and flags one
 * element per card, so a row number is an index into all of them. Later edits through SetDato and
 * SetFlag write the caller's data and the row text together. The card vector must keep its size
 * and order between two calls of Fill.
 */
#include "employees/CImporterSkattekort.h"

#include "employees/CSkattekortData.h"

#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "data/Numre.h"
#include "data/SkaermDato.h"

using platform::CDateTime;

namespace
{
// Column 4 keeps the date as received, while this one follows SetDato.
constexpr std::size_t kDato = 5;
constexpr std::size_t kKonflikt = 6;
constexpr std::size_t kImport = 7;
} // namespace

CImporterSkattekort::CImporterSkattekort(std::vector<CSkattekortData*>& cards,
                                         std::vector<std::uint8_t>& flags)
    : m_cards(cards), m_flags(flags)
{
}

std::string CImporterSkattekort::TypeTekst(int type)
{
    static const char* const kTekster[] = {"Intet", "Bruttokort", "Hovedkort", "Frikort",
                                           "Bikort"};
    return type >= 0 && type <= 4 ? kTekster[type] : "Ukendt";
}

void CImporterSkattekort::Fill(CLoenDatabase* database)
{
    CMedarbejdereTabel medarbejdere(database);
    m_raekker.clear();
    m_konflikt.clear();
    m_graense.clear();
    m_flags.clear();
    for (CSkattekortData* card : m_cards)
    {
        CMedarbejderData periode;
        const bool found = medarbejdere.ReadCurrent(card->se_nr, card->cpr_nr, periode);
        Raekke raekke;
        raekke[0] = numre::FormatSeNr(card->se_nr);
        raekke[1] = numre::FormatCprNr(card->cpr_nr);
        raekke[2] = found ? periode.navn : std::string();
        raekke[3] = TypeTekst(card->type);
        raekke[4] = SkaermDato(card->dato);
        raekke[kDato] = raekke[4];
        raekke[kImport] = "Ja";
        std::string konflikt;
        // Zero stands for no limit: a card without a found period, or with a period that has no
        // end date, cannot conflict.
        CDateTime graense(0.0);
        if (found && periode.slutdato.GetOleDate() != 0.0)
        {
            konflikt = periode.startdato.Format("%d/%m") + " - " + periode.slutdato.Format("%d/%m");
            graense = periode.GetDispSlutDato();
        }
        m_raekker.push_back(raekke);
        m_konflikt.push_back(konflikt);
        m_graense.push_back(graense);
        m_flags.push_back(1);
        // Reads the row, text and limit just added, so it must come after the pushes.
        ShowConflict(GetCount() - 1);
    }
}

void CImporterSkattekort::ShowConflict(int row)
{
    const auto i = static_cast<std::size_t>(row);
    // A card dated on the limit itself still conflicts: with a limit of 15 March, 15 March
    // conflicts and 16 March does not.
    const bool konflikt = m_graense[i].GetOleDate() != 0.0 && m_cards[i]->dato <= m_graense[i];
    m_raekker[i][kKonflikt] = konflikt ? m_konflikt[i] : std::string();
}

void CImporterSkattekort::SetDato(int row, const CDateTime& dato)
{
    const auto i = static_cast<std::size_t>(row);
    // Dropping the time of day keeps the card at midnight. A row out of range throws here, before
    // anything is changed.
    m_cards.at(i)->dato = CDateTime(dato.GetYear(), dato.GetMonth(), dato.GetDay());
    m_raekker[i][kDato] = SkaermDato(m_cards[i]->dato);
    ShowConflict(row);
}

const CDateTime& CImporterSkattekort::GetDato(int row) const
{
    return m_cards.at(static_cast<std::size_t>(row))->dato;
}

void CImporterSkattekort::SetFlag(int row, bool import)
{
    const auto i = static_cast<std::size_t>(row);
    m_flags.at(i) = import ? 1 : 0;
    m_raekker[i][kImport] = import ? "Ja" : "Nej";
}

bool CImporterSkattekort::GetFlag(int row) const
{
    return m_flags.at(static_cast<std::size_t>(row)) != 0;
}

bool CImporterSkattekort::ToggleAll()
{
    // A mixed list goes to "Ja" first, and only a second call clears it. An empty list returns
    // false.
    bool anyNej = false;
    for (const Raekke& raekke : m_raekker)
        anyNej = anyNej || raekke[kImport] == "Nej";
    for (int row = 0; row < GetCount(); ++row)
        SetFlag(row, anyNej);
    return anyNej;
}
