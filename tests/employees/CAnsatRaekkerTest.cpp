/*
 * Checks a list of employee rows that can be addressed both by row index and by employee number.
 * Set fills the list, Append and Remove change it, and Find must give the current index after each
 * of them. Column reads one column back through Tekst, so that a test compares the content and the
 * order of the rows at once.
 */
#include "employees/CAnsatRaekker.h"

#include <gtest/gtest.h>

namespace
{

using Texts = std::vector<std::string>;

Texts Column(const CAnsatRaekker& raekker, long kolonne)
{
    Texts texts;
    for (std::size_t row = 0; row < raekker.Count(); ++row)
        texts.push_back(raekker.Tekst(static_cast<long>(row), kolonne));
    return texts;
}

} // namespace

TEST(AnsatRaekker, RowsAreFoundByNumberAfterEveryChangeOfTheList)
{
    CAnsatRaekker raekker;
    raekker.Set({{"0101010001", "7", "Anna", false},
                 {"4711", "2", "Bent", true},
                 {"0303030003", "3", "Carl", false}});
    // Ten digits are shown grouped, while 4711 stays as it is; Find below takes the digits
    // ungrouped.
    EXPECT_EQ(Column(raekker, 0), (Texts{"01 01 01-0001", "4711", "03 03 03-0003"}));
    EXPECT_EQ(Column(raekker, 1), (Texts{"7", "2", "3"}));
    // Row 3 and column 3 lie one past the end: an index out of range gives an empty text.
    EXPECT_EQ(raekker.Tekst(3, 0), "");
    EXPECT_EQ(raekker.Tekst(0, 3), "");
    EXPECT_EQ(raekker.Tekst(-1, 0), "");

    // A removed row moves every later one up.
    raekker.Remove(0);
    EXPECT_EQ(raekker.Find("0101010001"), -1);
    EXPECT_EQ(raekker.Find("4711"), 0);
    EXPECT_EQ(raekker.Find("0303030003"), 1);
    EXPECT_EQ(raekker.Append({"0505050005", "5", "Ny medarbejder", false}), 2);
    EXPECT_EQ(raekker.Find("0505050005"), 2);
    EXPECT_EQ(Column(raekker, 2), (Texts{"Bent", "Carl", "Ny medarbejder"}));

    // A new fill forgets the old rows.
    raekker.Set({{"0303030003", "3", "Carl", false}});
    EXPECT_EQ(raekker.Find("4711"), -1);
    EXPECT_EQ(raekker.Find("0303030003"), 0);
}

TEST(AnsatRaekker, ANumberTwiceIsFoundAtItsFirstRowAndChangedInBoth)
{
    CAnsatRaekker raekker;
    raekker.Set({{"0101010001", "1", "Anna", false},
                 {"0202020002", "2", "Bent", false},
                 {"0101010001", "1", "Anna", false}});
    EXPECT_EQ(raekker.Find("0101010001"), 0);
    // Every row with the number changes, and the indexes come back in rising order.
    EXPECT_EQ(raekker.SetNavn("0101010001", "Anne"), (std::vector<long>{0, 2}));
    EXPECT_EQ(raekker.SetMedarbNr("0202020002", "9"), (std::vector<long>{1}));
    EXPECT_TRUE(raekker.SetNavn("9999999999", "Ingen").empty());
    EXPECT_EQ(Column(raekker, 2), (Texts{"Anne", "Bent", "Anne"}));
    EXPECT_EQ(Column(raekker, 1), (Texts{"1", "9", "1"}));
    // The copy at row 2 moves up to row 1 and is now the first match.
    raekker.Remove(0);
    EXPECT_EQ(raekker.Find("0101010001"), 1);
}
