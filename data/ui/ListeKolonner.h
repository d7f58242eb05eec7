#pragma once

#include "data/RaekkeBeskeder.h"

#include <string>
#include <vector>

class wxListCtrl;

/// Widens each column of a report list to what its heading and its widest value need, so
/// that no text is cut at the column's edge; a column wider already keeps its width. Called
/// whenever the list is filled.
void TilpasKolonner(wxListCtrl& liste);

/// Sets `trukket` when the user drags the edge of one of the list's columns: only widths set
/// that way are the user's to keep, not those the list was widened to for its texts.
void NoterKolonneTraek(wxListCtrl& liste, bool& trukket);

/// FortaelFjernedeRaekker of active companies, as "12 34 56 78  Navn": another workstation may also have
/// given one a new SE number, which is said too.
void FortaelFjernedeFirmaer(const std::vector<std::string>& raekker);
