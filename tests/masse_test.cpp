// Molar mass evaluator: masses of formula texts, isotope terms, stop positions and the character classes.
#include <cmath>
#include <string>

#include "kern_hilfen.h"

namespace {

using Molgewicht = KernTest;

// One row of the table, checked once per mode: mittel against mode 0 and iso against mode 1, while
// fehler and ende must come out the same in both modes.
struct Fall {
  const char *formel;
  const char *mittel;  // average mass, written to the digits that are checked
  // For an element with one natural isotope, such as Co or J, this equals the average mass in the
  // row.
  const char *iso;     // isotopic mass
  // Compared with the whole channel text, which keeps only the first message, so a row expects no
  // later ones.
  const char *fehler;  // last error text, "" for none
  // Distance from the start of the copy to the returned pointer; "2H" and "" both stop at 0 with
  // mass 0, so a leading digit is not read as a count.
  int ende;            // stop position, -1 where it does not matter
};

// clang-format off
constexpr Fall faelle[] = {
    {"H2O",              "18.01528",         "18.01055",         "",                       3 },
    {"CO",               "28.0104",          "27.9949",          "",                       2 }, // carbon, oxygen
    {"Co",               "58.9332",          "58.9332",          "",                       2 }, // cobalt
    {"C6H12O6",          "180.15768",        "180.0633",         "",                       7 },
    {"CuSO4*5H2O",       "249.686",          "248.93402",        "",                       10},
    {"(CuSO4*5H2O)2",    "499.372",          "497.86804",        "",                       13}, // '*' ends at ')'
    {"Na*2Cl*3O",        "189.8921",         "188.89687",        "",                       -1}, // 2 x (Cl + 3 O)
    {"(CH3)2CO",         "58.08004",         "58.04185",         "",                       -1},
    {"[Cu(NH3)4]SO4",    "227.73168",        "226.98745",        "",                       -1},
    {"H-AlaGlyCys-OH",   "249.2908",         "249.07825",        "",                       14},
    {"CH3-CH2-OH",       "46.06904",         "46.04185",         "",                       -1},
    {"AsH3",             "77.94542",         "77.945075",        "",                       -1},
    {"Asn",              "114.10384",        "114.04289",        "",                       3 }, // not As
    {"PZ",               "239.25354",        "239.082015",       "",                       2 },
    {"Pz",               "239.25354",        "239.082015",       "",                       2 },
    {"J",                "126.9044",         "126.9044",         "",                       1 },
    {"Z",                "135.14238",        "135.044575",       "",                       1 },
    {"C0H2O",            "18.01528",         "18.01055",         "",                       -1}, // count 0
    {"H2O*5",            "18.01528",         "18.01055",         "",                       5 }, // empty tail
    {"^13CH4",           "17.03176",         "17.0313",          "",                       -1}, // 13 per atom
    {"C6H12O6*^13C6",    "186.09168",        "186.0633",         "",                       -1}, // shift
    {"H2O*^D2",          "20.0276",          "20.0231",          "",                       -1},
    {"C6H12O6*^13C6H2O", "204.10696",        "204.07385",        "",                       -1}, // shift, then more
    {"^13C2H6",          "32.04764",         "32.04695",         "",                       -1}, // the term's count
    {"^13C-H4",          "17.03176",         "17.0313",          "",                       -1},
    {"^30C",             "30.000000",        "30.000000",        "Falsches-Isotop",        -1},
    {"H2^13",            "15.01588",         "15.01565",         "Falsches-Isotop",        5 }, // nothing after the end
    {"H2O*^",            "18.01528",         "18.01055",         "Falsches-Isotop",        5 },
    {"H2O)",             "18.01528",         "18.01055",         "",                       3 },
    {"H2O]NaCl",         "18.01528",         "18.01055",         "",                       3 },
    {"H2O$NaCl",         "18.01528",         "18.01055",         "",                       3 },
    {"2H",               "0.000000",         "0.000000",         "",                       0 },
    {"",                 "0.000000",         "0.000000",         "",                       0 },
    {"Xy",               "0.000000",         "0.000000",         "Unbekannt:Xy",           1 },
    {"Q",                "0.000000",         "0.000000",         "Unbekannt:Q",            1 },
    {"HEO",              "1.00794",          "1.007825",         "Unbekannt:EO",           2 },
    {"UxxGly",           "0.000000",         "0.000000",         "Unbekannt:UxxGly",       1 },
    {"()",               "0.000000",         "0.000000",         "Unbekannt:",             2 }, // at the end
    {"h2o",              "0.000000",         "0.000000",         "ungueltige Formel:h2o",  0 },
    {"-H2O",             "0.000000",         "0.000000",         "ungueltige Formel:-H2O", 0 },
    {"^C",               "0.000000",         "0.000000",         "ungueltige Formel:^C",   0 },
    {"H2^DO",            "2.01588",          "2.01565",          "ungueltige Formel:^DO",  2 }, // ^D only after '*'
    {"Alb",              "26.9815",          "26.9815",          "ungueltige Formel:b",    2 }, // Al, then b
    {"Ca(OH",            "40.078",           "39.96259",         "fehlende Klammer",       -1},
    {"Ca(OH]",           "40.078",           "39.96259",         "fehlende Klammer",       -1},
    {"(Xy)",             "0.000000",         "0.000000",         "Unbekannt:Xy)",          -1}, // no second error
    {"Q*5H2O",           "0.000000",         "0.000000",         "Unbekannt:Q*5H2O",       1 }, // a fault: no tail
    {"Ca(OH]*2H2O",      "40.078",           "39.96259",         "fehlende Klammer",       6 },
    {"H99999999999",     "2164534667.15718", "2164287706.53778", "",                       12}, // count at INT_MAX
};
// clang-format on

TEST_F(Molgewicht, BekannteFormeln) {
  // neu_beginnen comes before each single call: GruppeEndetNachFruehererFehlermeldung shows that a
  // message already on record stays and changes what a later call does, so without it one row's
  // error would leak into the next row's checks.
  for (const Fall &f : faelle) {
    SCOPED_TRACE(f.formel);
    for (int modus : {0, 1}) {
      SCOPED_TRACE(modus == 0 ? "mittel" : "iso");
      neu_beginnen();
      std::string text = f.formel;  // the C interface takes char *
      char *ende = nullptr;
      // mol_weight returns the mass and stores where reading stopped through its second argument;
      // erwarte_masse gets the row's string for the mode in use.
      erwarte_masse(mol_weight(text.data(), &ende, modus), modus == 0 ? f.mittel : f.iso);
      EXPECT_EQ(fehler.inhalt(), f.fehler);
      // An empty expected message must also leave errorflag at 0; rows with a message check only
      // the text, not the flag's value.
      if (*f.fehler == '\0') {
        EXPECT_EQ(mgkern::errorflag, 0);
      }
      if (f.ende >= 0) {
        EXPECT_EQ(ende - text.data(), f.ende);
      }
      EXPECT_EQ(text, f.formel);  // read in place, never changed
    }
  }
}

TEST_F(Molgewicht, GruppeEndetNachFruehererFehlermeldung) {
  // No neu_beginnen follows, so this message is still on record when mol_weight runs.
  fehler1("alt");
  std::string text = "Ca(OH)2";
  char *ende = nullptr;
  erwarte_masse(mol_weight(text.data(), &ende, 0), "40.078");
  EXPECT_EQ(fehler.inhalt(), "alt");  // no "fehlende Klammer" on top of it
  EXPECT_EQ(mgkern::errorflag, 1);
}

// get_actinium_warnung counts each "Ac" that does not begin "Ace": "AceAc" gives 1, "AcAc" 2, and
// "Ac2" still 1, so a count after the symbol does not multiply it.
TEST_F(Molgewicht, ActiniumWirdGezaehlt) {
  struct Zaehlfall {
    const char *formel;
    int actinium;
  };
  // clang-format off
  constexpr Zaehlfall faelle_ac[] = {
      {"Ac",    1},
      {"Ace",   0},
      {"Ac2",   1},
      {"AcAc",  2},
      {"AceAc", 1},
      {"Ag",    0},
  };
  // clang-format on
  for (const Zaehlfall &f : faelle_ac) {
    SCOPED_TRACE(f.formel);
    neu_beginnen();
    std::string text = f.formel;
    char *ende = nullptr;
    mol_weight(text.data(), &ende, 0);
    EXPECT_EQ(get_actinium_warnung(), f.actinium);
    EXPECT_EQ(mgkern::errorflag, 0);
  }
}

// A thousand bracket pairs around one H are still weighed normally, as 1.00794 with no error,
// while far deeper input must come back with errorflag raised instead of a result.
TEST_F(Molgewicht, TiefeVerschachtelungWirdAbgewiesen) {
  std::string tausend = std::string(1000, '(') + "H" + std::string(1000, ')');
  char *ende = nullptr;
  erwarte_masse(mol_weight(tausend.data(), &ende, 0), "1.00794");
  EXPECT_EQ(mgkern::errorflag, 0);

  // A million unclosed '(' with nothing inside: the call must return exactly 0.0 and raise
  // errorflag.
  std::string klammern(1000000, '(');
  neu_beginnen();
  EXPECT_EQ(mol_weight(klammern.data(), &ende, 0), 0.0);
  EXPECT_GT(mgkern::errorflag, 0);

  std::string sterne;
  // 500000 repetitions of "H*" give a million characters with a '*' at every second place.
  for (int i = 0; i < 500000; ++i) sterne += "H*";
  // Reset after the previous case raised errorflag, so the flag checked below comes from this call
  // alone.
  neu_beginnen();
  // No particular mass is required, only a finite one together with a raised errorflag.
  const double masse = mol_weight(sterne.data(), &ende, 0);
  EXPECT_TRUE(std::isfinite(masse));
  EXPECT_GT(mgkern::errorflag, 0);
}

using Sterndach = KernTest;

// sterndach returns an isotope term's mass change: mode 0 subtracts the element's average mass and
// mode 1 its isotopic mass, both times the count, while mode 2 gives the isotope's own mass.
// Numbered isotopes weigh their mass number, e.g. ^37Cl in mode 1 gives 37 - 34.96885 = 2.03115,
// but D and T use measured masses, so ^T in mode 0 gives 3.01605 - 1.00794 = 2.00811.
TEST_F(Sterndach, Isotopenterme) {
  struct Isofall {
    const char *text;
    int modus;
    const char *wert;
    const char *fehler;
    // Checked in every row; a failing row still reports how far it read, e.g. "^13" stops at 3,
    // its end.
    int ende;
  };
  // clang-format off
  constexpr Isofall faelle_iso[] = {
      {"^13C",    0, "0.989000",   "",                       4}, // 13 - 12.011
      {"^13C",    1, "1.000000",   "",                       4},
      {"^13C",    2, "13.000000",  "",                       4}, // the mass number itself
      {"^13C6-H", 0, "5.934000",   "",                       6}, // separators are passed
      {"^13C0",   1, "1.000000",   "",                       5}, // count 0 counts once
      {"^37Cl",   0, "1.547000",   "",                       5},
      {"^37Cl",   1, "2.031150",   "",                       5},
      {"^D2",     0, "2.012324",   "",                       3}, // 2 x (2.014102 - 1.00794)
      {"^D2",     1, "2.012554",   "",                       3},
      {"^T",      0, "2.008110",   "",                       2},
      {"^T",      2, "3.016050",   "",                       2},
      {"^2H",     0, "0.992060",   "",                       3},
      {"^1H",     2, "1.000000",   "falsche Isotop-Syntax",  3},
      {"^13Cl",   0, "-22.453000", "Falsches-Isotop",        5},
      {"^13",     2, "13.000000",  "Falsches-Isotop",        3}, // no symbol at the end
      {"^",       0, "0.000000",   "Falsches-Isotop",        1},
      {"X13C",    0, "0.989000",   "sterndach-Syntaxfehler", 4}, // reported, then read on
  };
  // clang-format on
  for (const Isofall &f : faelle_iso) {
    SCOPED_TRACE(testing::Message() << f.text << " mode " << f.modus);
    neu_beginnen();
    std::string text = f.text;
    char *ende = nullptr;
    erwarte_masse(sterndach(text.data(), &ende, f.modus), f.wert);
    // A reported error does not zero the result: "^13Cl" still returns 13 - 35.453 = -22.453
    // together with "Falsches-Isotop".
    EXPECT_EQ(fehler.inhalt(), f.fehler);
    EXPECT_EQ(ende - text.data(), f.ende);
  }
}

// Each of the 256 byte values is checked against the classes written out below.
TEST(Zeichenklassen, NachDefinition) {
  for (int c = 0; c < 256; ++c) {
    SCOPED_TRACE(c);
    // Separators: they may stand inside a formula but cannot begin one.
    const bool leer = c == '-' || c == '=' || c == '_';
    // Characters that may begin a formula; digits, '*', ')' and ']' are not among them.
    const bool erstes = (c >= 'A' && c <= 'Z') || c == '(' || c == '[' || c == '^';
    const bool formel = erstes || (c >= 'a' && c <= 'z') || leer || c == ')' || c == ']';
    EXPECT_EQ(ist_leer(c) != 0, leer);
    EXPECT_EQ(isfirstformelzeichen(c) != 0, erstes);
    EXPECT_EQ(isformelzeichen(c) != 0, formel);
    // Only the low 8 bits count: a signed char above 127 and a value beyond 255 classify alike.
    EXPECT_EQ(isformelzeichen(c - 256) != 0, formel);
    EXPECT_EQ(isformelzeichen(c + 256) != 0, formel);
    EXPECT_EQ(ist_leer(c - 256) != 0, leer);
    EXPECT_EQ(isfirstformelzeichen(c + 256) != 0, erstes);
  }
}

}  // namespace
