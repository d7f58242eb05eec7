#pragma once

#include "data/Blik.h"
#include "data/CTabel.h"
#include "employees/CTfStockTabel.h"

/// The predefined line the dialog "Foruddefinerede tillæg og fradrag" edits, kept with the
/// look it was read under: it is read and stored only as one, so that the dialog's changes
/// always run under the look of the very line it shows.
class CForuddefTFLinje
{
public:
    explicit CForuddefTFLinje(CTfStockTabel& tabel);

    /// Takes the look and reads the line of that id under it, in one step; false (no line
    /// shown) when it is gone or cannot be read (told by the table).
    bool Laes(int id);
    /// No line shown.
    void Ingen();
    /// Whether a line is shown.
    bool Valgt() const { return m_vist.data.id != -1; }
    /// The line as read or last stored.
    const CTfStockData& Vist() const { return m_vist.data; }

    /// Stores the fields the user changed in rettet (against the line shown) over the line as
    /// it stands (CTfStockTabel::GemRettet, under the look shown). Stored, or refused for a
    /// field another workstation changed too, the line as stored now is shown with the look
    /// it was read under; otherwise (gone, or failed: told) the line and look stay.
    [[nodiscard]] Raekkeudfald Gem(const CTfStockData& rettet);
    /// Deletes the line shown, under its look (CTfStockTabel::Delete); gone or deleted, no line
    /// is shown after it.
    [[nodiscard]] Raekkeudfald Slet();

private:
    CTfStockTabel& m_tabel;
    blik::Vist<CTfStockData> m_vist;
};
