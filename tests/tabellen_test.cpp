// Kernel tables: row count and order of the mass table, single letters, element and group tables.
#include <string>
#include <string_view>

#include "kern_hilfen.h"

namespace {

TEST(Tabellen, MassenzeilenUndIhreSymbole) {
  ASSERT_EQ(mgkern::mgtabelle.size(), 135u);
  for (std::size_t i = 0; i < mgkern::mgtabelle.size(); ++i) {
    SCOPED_TRACE(i);
    // Each of the 135 rows needs a symbol of two to four characters that starts with a capital;
    // every character after the first must be lower-case, except in MZ and PZ.
    const std::string_view symbol = mgkern::mgtabelle[i].symbol;
    // MZ and PZ are the only symbols allowed a capital second letter, so for them the lower-case
    // check is skipped entirely.
    const bool zwei_grosse = symbol == "MZ" || symbol == "PZ";
    EXPECT_TRUE(symbol.size() >= 2 && symbol.size() <= 4);
    EXPECT_TRUE(mgkern::ist_gross(symbol[0]));
    // The loop condition carries !zwei_grosse, so for MZ and PZ no character after the first is
    // checked.
    for (std::size_t k = 1; k < symbol.size() && !zwei_grosse; ++k) EXPECT_TRUE(mgkern::ist_klein(symbol[k]));
  }
}

// The scan takes the first row that begins the text, so no row may be a prefix of a later one.
TEST(Tabellen, LaengeresSymbolVorSeinemAnfang) {
  // A later row must not begin with any earlier row's symbol; with Ace at row 0 and Ac at row 1
  // that holds, but the reverse order would let Ac match first and hide Ace.
  const auto &tabelle = mgkern::mgtabelle;
  for (std::size_t spaeter = 0; spaeter < tabelle.size(); ++spaeter) {
    for (std::size_t frueher = 0; frueher < spaeter; ++frueher) {
      // Every pair is compared, so the check is quadratic in the row count: about 9000 comparisons
      // for 135 rows.
      EXPECT_FALSE(tabelle[spaeter].symbol.starts_with(tabelle[frueher].symbol))
          << tabelle[frueher].symbol << " (row " << frueher << ") hides " << tabelle[spaeter].symbol << " (row "
          << spaeter << ")";
    }
  }
}

// Spot checks of symbol and both masses at fixed rows; element rows such as Ac and Hs to Cn carry
// the same value in the mittel and iso columns.
TEST(Tabellen, AusgewaehlteZeilen) {
  struct Zeile {
    std::size_t zeile;
    std::string_view symbol;
    double mittel;
    double iso;
  };
  // clang-format off
  constexpr Zeile zeilen[] = {
      {0,   "Ace",  43.04522,  43.018375 },
      {1,   "Ac",   227.0278,  227.0278  },
      {3,   "Ala",  71.0788,   71.037095 },
      {4,   "Al",   26.9815,   26.9815   },
      {15,  "Ba",   137.327,   137.90501 },
      {41,  "Fmoc", 223.25114, 223.075875},
      {60,  "Li",   6.941,     7.016005  },
      {72,  "MZ",   269.27982, 269.092565},
      {95,  "PZ",   239.25354, 239.082015},
      {119, "Trp",  186.2132,  186.07929 },
      {130, "Hs",   265.0,     265.0     },
      {131, "Mt",   268.0,     268.0     },
      {132, "Ds",   281.0,     281.0     },
      {133, "Rg",   280.0,     280.0     },
      {134, "Cn",   285.0,     285.0     },
  };
  // clang-format on
  for (const Zeile &z : zeilen) {
    SCOPED_TRACE(z.symbol);
    EXPECT_EQ(mgkern::mgtabelle[z.zeile].symbol, z.symbol);
    EXPECT_DOUBLE_EQ(mgkern::mgtabelle[z.zeile].mittel, z.mittel);
    EXPECT_DOUBLE_EQ(mgkern::mgtabelle[z.zeile].iso, z.iso);
  }
  // The named index zeile_actinium must land on the Ac row, row 1 in the list above.
  EXPECT_EQ(mgkern::mgtabelle[mgkern::zeile_actinium].symbol, "Ac");
}

// einzelzeichen has one entry per capital letter; letters without an element here (A, E, G, L, M,
// Q, R, X) carry 0.0 in both columns, and J carries the same masses as I.
TEST(Tabellen, Einzelzeichen) {
  struct Zeichen {
    char buchstabe;
    double mittel;
    double iso;
  };
  // clang-format off
  constexpr Zeichen zeichen[] = {
      {'A', 0.0,       0.0       },
      {'B', 10.811,    11.0093   },
      {'C', 12.011,    12.0      },
      {'D', 2.014102,  2.014102  },
      {'E', 0.0,       0.0       },
      {'F', 18.9984,   18.9984   },
      {'G', 0.0,       0.0       },
      {'H', 1.00794,   1.007825  },
      {'I', 126.9044,  126.9044  },
      {'J', 126.9044,  126.9044  },
      {'K', 39.0983,   38.9637   },
      {'L', 0.0,       0.0       },
      {'M', 0.0,       0.0       },
      {'N', 14.0067,   14.00307  },
      {'O', 15.9994,   15.9949   },
      {'P', 30.9738,   30.9738   },
      {'Q', 0.0,       0.0       },
      {'R', 0.0,       0.0       },
      {'S', 32.066,    31.97207  },
      {'T', 3.01605,   3.01605   },
      {'U', 238.0289,  238.05076 },
      {'V', 50.9415,   50.94398  },
      {'W', 183.85,    183.95099 },
      {'X', 0.0,       0.0       },
      {'Y', 88.9059,   88.90543  },
      {'Z', 135.14238, 135.044575},
  };
  // clang-format on
  static_assert(std::size(zeichen) == 26);
  for (const Zeichen &z : zeichen) {
    SCOPED_TRACE(z.buchstabe);
    // The letter's offset from 'A' is the index, so 'C' gives 2.
    const auto i = static_cast<std::size_t>(z.buchstabe - 'A');
    EXPECT_DOUBLE_EQ(mgkern::einzelzeichen[i].mittel, z.mittel);
    EXPECT_DOUBLE_EQ(mgkern::einzelzeichen[i].iso, z.iso);
  }
}

TEST(Tabellen, ElementeUndGruppen) {
  // mgkern::elemente must match the reference list entry by entry, which ties element numbers to
  // these symbols.
  for (std::size_t i = 0; i < elemente_der_reihe.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(mgkern::elemente[i], elemente_der_reihe[i]);
  }
  constexpr std::string_view gruppen[] = {"Ace", "Bzl", "Z",  "Boc", "Fmoc", "Me", "Et", "Bu",
                                          "Ph",  "PZ",  "Pz", "MZ",  "Mz",   "Cp", "Pbf"};
  static_assert(std::size(gruppen) == 15);
  // Only the first 15 group abbreviations are checked, in this exact order.
  for (std::size_t i = 0; i < std::size(gruppen); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(mgkern::summenformeltabelle[i].abkuerzung, gruppen[i]);
  }
}

using TabellenMassen = KernTest;

// Residue and group formulas weigh what the mass tables give for their symbols, in both modes.
TEST_F(TabellenMassen, FormelnPassenZuSymbolmassen) {
  // The text is copied into a std::string because mol_weight takes a writable char pointer; the
  // end pointer it returns is not checked.
  auto gewicht = [](std::string text, int modus) {
    char *ende = nullptr;
    return mol_weight(text.data(), &ende, modus);
  };
  auto vergleiche = [&](std::string_view symbol, const char *formel) {
    SCOPED_TRACE(testing::Message() << symbol << " = " << formel);
    // Mode 0 compares average masses and mode 1 isotopic masses, each within 1e-5.
    for (int modus : {0, 1}) {
      EXPECT_NEAR(gewicht(std::string(symbol), modus), gewicht(formel, modus), 1e-5);
    }
  };
  for (const mgkern::Restzeile &rest : mgkern::aminos) {
    // Residues with an empty formula text have no formula to compare and are skipped.
    if (*rest.formel != '\0') vergleiche(rest.code, rest.formel);
  }
  for (const mgkern::Gruppenzeile &gruppe : mgkern::summenformeltabelle) vergleiche(gruppe.abkuerzung, gruppe.formel);
  // No symbol or formula weighed above may have set the error flag.
  EXPECT_EQ(mgkern::errorflag, 0);
}

}  // namespace
