#pragma once

class CMedarbejderData;

/// Turns the record of an ending pay period into the starting point of the next: the
/// year-to-date sums move into their partner columns, the remainders carry over and the
/// one-period values and the extra-holiday movements are cleared, each column as its
/// roll-over rule in the column table says. The caller sets the columns marked for the
/// period step and recalculates.
void RollTilDato(CMedarbejderData& data);
