// Sum formula builder and its readers: symbols, numbers, element numbers, whole texts with their reports.
#include <map>
#include <string>

#include "kern_hilfen.h"

namespace {

using Leser = KernTest;

TEST_F(Leser, Symbol) {
  struct Fall {
    const char *text;
    const char *symbol;
    int gelesen;
  };
  // clang-format off
  constexpr Fall faelle[] = {
      {"H2O",        "H",       1 },
      {"He2",        "He",      2 },
      {"CO",         "C",       1 },
      {"Fmoc-",      "Fmoc",    4 },
      {"PZ2",        "PZ",      2 },
      {"MZ",         "MZ",      2 },
      {"Pz",         "Pz",      2 },
      {"PZn",        "P",       1 }, // Z followed by a lower-case letter: no PZ
      {"Abcdefghij", "Abcdefg", 10}, // at most seven kept, the whole run passed
      {"h2o",        "",        0 },
      {"2H",         "",        0 },
      {"(H",         "",        0 },
      {"",           "",        0 },
  };
  // clang-format on
  for (const Fall &f : faelle) {
    SCOPED_TRACE(f.text);
    const char *cursor = f.text;
    EXPECT_STREQ(getsymbol(&cursor), f.symbol);
    EXPECT_EQ(cursor - f.text, f.gelesen);
  }
}

TEST_F(Leser, Zahl) {
  struct Fall {
    const char *text;
    int wert;
    int gelesen;
  };
  // clang-format off
  constexpr Fall faelle[] = {
      {"123abc",      123,        3 },
      {"007",         7,          3 },
      {"0",           0,          1 },
      {"abc",         0,          0 },
      {"",            0,          0 },
      {"-5",          0,          0 },
      {"99999999999", 2147483647, 11}, // saturates, all digits passed
  };
  // clang-format on
  for (const Fall &f : faelle) {
    SCOPED_TRACE(f.text);
    const char *cursor = f.text;
    EXPECT_EQ(getnumber(&cursor), f.wert);
    EXPECT_EQ(cursor - f.text, f.gelesen);
  }
}

TEST_F(Leser, Elementnummer) {
  struct Fall {
    const char *symbol;
    int nummer;
  };
  // clang-format off
  constexpr Fall faelle[] = {
      {"D",   0  },
      {"H",   1  },
      {"He",  2  },
      {"C",   6  },
      {"U",   92 },
      {"Cn",  112},
      {"T",   113},
      {"I",   53 },
      {"J",   53 },
      {"Ja",  -1 },
      {"Xy",  -1 },
      {"h",   -1 },
      {"HE",  -1 },
      {"Hee", -1 },
      {"",    -1 },
      {"Uxx", -1 },
  };
  // clang-format on
  for (const Fall &f : faelle) {
    SCOPED_TRACE(f.symbol);
    EXPECT_EQ(elementnummer(f.symbol), f.nummer);
  }
  for (int nummer = 0; nummer < 114; ++nummer) {
    SCOPED_TRACE(nummer);
    const std::size_t i = static_cast<std::size_t>(nummer);
    EXPECT_EQ(getelementsymbol(nummer), elemente_der_reihe[i]);
    EXPECT_EQ(elementnummer(std::string(elemente_der_reihe[i]).c_str()), nummer);
  }
}

using Summenformel = KernTest;

constexpr const char *isotope = "Isotope werden nicht in der Summenformel eingefuegt";

struct Fall {
  const char *text;
  int pflag;
  const char *ergebnis;
  const char *fehler;   // last error text, "" for none
  const char *warnung;  // "" for none
};

// clang-format off
constexpr Fall faelle[] = {
    {"C6H12O6",         0, "C6H12O6",     "",                                               ""     },
    {"C6H5Br",          0, "BrC6H5",      "",                                               ""     },
    {"NaCl",            0, "ClNa",        "",                                               ""     },
    {"HeHHe",           0, "HHe2",        "",                                               ""     },
    {"CuSO4*5H2O",      0, "CuH10O9S",    "",                                               ""     },
    {"(CuSO4*5H2O)2",   0, "Cu2H20O18S2", "",                                               ""     },
    {"Na*2Cl*3O",       0, "Cl2NaO6",     "",                                               ""     },
    {"(CH3)3COH",       0, "C4H10O",      "",                                               ""     },
    {"[Cu(NH3)4]SO4",   0, "CuH12N4O4S",  "",                                               ""     },
    {"Fe2(SO4)3",       0, "Fe2O12S3",    "",                                               ""     },
    {"Ph-Me",           0, "C7H8",        "",                                               ""     },
    {"Bu3SnH",          0, "C12H28Sn",    "",                                               ""     },
    {"J2",              0, "I2",          "",                                               ""     },
    {"D2O",             0, "D2O",         "",                                               ""     },
    {"T2O",             0, "OT2",         "",                                               ""     },
    {"C0H2O",           0, "H2O",         "",                                               ""     },
    {"(H2O)0",          0, "",            "",                                               ""     },
    {"H2O*0NaCl",       0, "ClH2NaO",     "",                                               ""     },
    {"H2O*5",           0, "H2O",         "",                                               ""     },
    {"",                0, "",            "",                                               ""     },
    {"H~AGC~OH",        0, "C8H15N3O4S",  "",                                               ""     },
    {"H~AGC~OH",        1, "C27H29N3O4S", "",                                               ""     },
    {"H~C~OH",          1, "C22H21NO2S",  "",                                               ""     },
    {"Cys",             0, "C3H5NOS",     "",                                               ""     },
    {"Cys",             1, "C22H19NOS",   "",                                               ""     },
    {"H~A3~OH",         0, "C9H17N3O4",   "",                                               ""     },
    {"H-Ala-Gly-OH",    0, "C5H10N2O3",   "",                                               ""     },
    {"H-Lys-OH",        0, "C6H14N2O2",   "",                                               ""     },
    {"H-Lys-OH",        1, "C11H22N2O4",  "",                                               ""     },
    {"Fmoc-Arg-OH",     1, "C34H40N4O7S", "",                                               ""     },
    {"H~J~OH",          0, "C4H8N4O2",    "",                                               ""     },
    {"H~D~OH",          0, "C4H7NO4",     "",                                               ""     }, // Asp
    {"Ace-Gly-NH2",     0, "C4H8N2O2",    "",                                               ""     },
    {"H~Z~OH",          0, "C8H9O3",      "",                                               ""     },
    {"H~U~OH",          0, "H2OU",        "",                                               ""     },
    {"H~X~OH",          0, "H2O",         "Unbekanntes Element: X",                         ""     },
    {"~APZG~",          0, "C19H19N4O4",  "",                                               ""     },
    {"H~A(G)2~OH",      0, "C3H7NO2",     "Unbekanntes Element: G",                         ""     },
    {"H~A(~G~)2~OH",    0, "C7H13N3O4",   "",                                               ""     },
    {"Uxx",             0, "",            "Unbekanntes Element: Uxx",                       ""     },
    {"Abcdefghij",      0, "",            "Unbekanntes Element: Abcdefg",                   ""     },
    {"Xy2H",            0, "H",           "Unbekanntes Element: Xy",                        ""     },
    {"^13CH4",          0, "CH4",         "",                                               isotope},
    {"H2^13",           0, "H2",          "",                                               isotope}, // at the end
    {"C6H12O6*^13C6",   0, "C6H12O6",     "",                                               isotope},
    {"H2O*^D2",         0, "H2O",         "",                                               isotope},
    {"CH4*^X1",         0, "CH4",         "Syntaxerror: ^X1",                               isotope},
    {"H2O*^Xyzw",       0, "H2O",         "Syntaxerror: ^Xyz",                              isotope},
    {"H2O*^",           0, "H2O",         "Syntaxerror: ^",                                 isotope}, // at the end
    {"h2o",             0, "",            "ungueltiges Symbol: h2o in getsummenformel()",   ""     },
    {"H2O+NaCl",        0, "",            "ungueltiges Symbol: +NaCl in getsummenformel()", ""     },
    {"H2O(Na+Cl)",      0, "",            "ungueltiges Symbol: +Cl) in getsummenformel()",  ""     }, // inside a group
    {"CuSO4*5h2o",      0, "",            "ungueltiges Symbol: h2o in getsummenformel()",   ""     }, // inside a tail
    {"(H2O]",           0, "H2O",         "Klammerfehler",                                  ""     },
    {"CH2(C6H5",        0, "C7H7",        "Klammerfehler",                                  ""     },
    {"(H2O,NaCl)",      0, "ClH2NaO",     "Klammerfehler",                                  ""     },
    {"Xy(H2O]",         0, "H2O",         "Unbekanntes Element: Xy",                        ""     },
    {"H2O)NaCl",        0, "H2O",         "",                                               ""     },
    {"H2O,NaCl",        0, "H2O",         "",                                               ""     },
    {"H2O]NaCl",        0, "H2O",         "",                                               ""     },
    {"H99999999999",    0, "H2147483647", "",                                               ""     }, // INT_MAX
    {"H99999999999H",   0, "H2147483647", "",                                               ""     },
    {"(H99999999999)2", 0, "H2147483647", "",                                               ""     },
};
// clang-format on

TEST_F(Summenformel, BekannteTexte) {
  for (const Fall &f : faelle) {
    SCOPED_TRACE(testing::Message() << f.text << " pflag " << f.pflag);
    neu_beginnen();
    pflag = f.pflag;
    EXPECT_EQ(summenformel_von(f.text), f.ergebnis);
    EXPECT_EQ(fehler.inhalt(), f.fehler);
    EXPECT_EQ(warnung.inhalt(), f.warnung);
    if (*f.fehler == '\0') {
      EXPECT_EQ(mgkern::errorflag, 0);
    }
  }
}

TEST_F(Summenformel, MmtStattTrtWirdGelesen) {
  cys_schutzgruppe_waehlen(MGKERN_CYS_MMT);
  pflag = 1;
  EXPECT_EQ(summenformel_von("H~C~OH"), "C23H23NO3S");
  pflag = 0;
  EXPECT_EQ(summenformel_von("H~C~OH"), "C3H7NO2S");
}

// A choice holds until the next one, and any value but Mmt means Trt. It changes the protected Cys alone, however
// the text names it: one-letter code, three-letter code, inside a group.
TEST_F(Summenformel, CysSchutzgruppeWaehlen) {
  struct Wahl {
    int gruppe;
    int gewaehlt;
    const char *peptid;     // H~C~OH, protected
    const char *baustein;   // Fmoc-Cys-OH, protected
    const char *gruppiert;  // (Cys)2, protected
  };
  // clang-format off
  constexpr Wahl wahlen[] = {
      {MGKERN_CYS_MMT, MGKERN_CYS_MMT, "C23H23NO3S", "C38H33NO5S", "C46H42N2O4S2"},
      {MGKERN_CYS_MMT, MGKERN_CYS_MMT, "C23H23NO3S", "C38H33NO5S", "C46H42N2O4S2"}, // twice is still Mmt
      {MGKERN_CYS_TRT, MGKERN_CYS_TRT, "C22H21NO2S", "C37H31NO4S", "C44H38N2O2S2"},
      {MGKERN_CYS_MMT, MGKERN_CYS_MMT, "C23H23NO3S", "C38H33NO5S", "C46H42N2O4S2"},
      {2,              MGKERN_CYS_TRT, "C22H21NO2S", "C37H31NO4S", "C44H38N2O2S2"},
      {MGKERN_CYS_MMT, MGKERN_CYS_MMT, "C23H23NO3S", "C38H33NO5S", "C46H42N2O4S2"},
      {-1,             MGKERN_CYS_TRT, "C22H21NO2S", "C37H31NO4S", "C44H38N2O2S2"},
  };
  // clang-format on
  EXPECT_EQ(cys_schutzgruppe(), MGKERN_CYS_TRT);
  for (const Wahl &w : wahlen) {
    SCOPED_TRACE(w.gruppe);
    cys_schutzgruppe_waehlen(w.gruppe);
    EXPECT_EQ(cys_schutzgruppe(), w.gewaehlt);
    pflag = 1;
    EXPECT_EQ(summenformel_von("H~C~OH"), w.peptid);
    EXPECT_EQ(summenformel_von("Fmoc-Cys-OH"), w.baustein);
    EXPECT_EQ(summenformel_von("(Cys)2"), w.gruppiert);
    EXPECT_EQ(summenformel_von("H~H~OH"), "C25H23N3O2");  // His keeps its Trt
    pflag = 0;
    EXPECT_EQ(summenformel_von("H~C~OH"), "C3H7NO2S");
    EXPECT_EQ(summenformel_von("Fmoc-Cys-OH"), "C18H17NO4S");
  }
  EXPECT_EQ(mgkern::errorflag, 0);
}

TEST_F(Summenformel, Endposition) {
  struct Endfall {
    const char *text;
    int ende;
  };
  // clang-format off
  constexpr Endfall faelle_ende[] = {
      {"H2O",          3 },
      {"H2O)NaCl",     3 },
      {"H2O,NaCl",     3 },
      {"H2O]NaCl",     3 },
      {"(H2O)2,X",     6 },
      {"CuSO4*5H2O,X", 10}, // the tail's stop is this level's
      {"CH2(C6H5",     8 }, // stays on the terminator
      {"(H2O,NaCl)",   9 },
  };
  // clang-format on
  for (const Endfall &f : faelle_ende) {
    SCOPED_TRACE(f.text);
    neu_beginnen();
    const char *ende = nullptr;
    char *ergebnis = getsummenformel(f.text, &ende);
    std::free(ergebnis);
    ASSERT_NE(ende, nullptr);
    EXPECT_EQ(ende - f.text, f.ende);
  }
}

TEST_F(Summenformel, UngueltigesSymbolSpeichertKeinEnde) {
  for (const char *text : {"h2o", "H2O(Na+Cl)", "CuSO4*5h2o"}) {
    SCOPED_TRACE(text);
    const char marke[] = "unveraendert";
    const char *ende = marke;
    char *ergebnis = getsummenformel(text, &ende);
    ASSERT_NE(ergebnis, nullptr);
    EXPECT_STREQ(ergebnis, "");
    std::free(ergebnis);
    EXPECT_EQ(ende, marke);
  }
}

// Splits a sum formula into its entries: symbol -> count text ("" for a count of 1).
std::map<std::string, std::string> eintraege(std::string_view summe) {
  std::map<std::string, std::string> ergebnis;
  std::size_t i = 0;
  while (i < summe.size()) {
    std::size_t j = i + 1;
    while (j < summe.size() && summe[j] >= 'a' && summe[j] <= 'z') ++j;
    std::size_t k = j;
    while (k < summe.size() && summe[k] >= '0' && summe[k] <= '9') ++k;
    ergebnis[std::string(summe.substr(i, j - i))] = std::string(summe.substr(j, k - j));
    i = k;
  }
  return ergebnis;
}

// Every element with the given count, in element-number order, from `von` up to, not including, `bis`.
std::string alle_elemente(const char *anzahl, std::size_t von = 0, std::size_t bis = 114) {
  std::string text;
  for (std::size_t i = von; i < bis; ++i) text += std::string(elemente_der_reihe[i]) + anzahl;
  return text;
}

// Each text names elements 0 to `bis` (exclusive) in element-number order with the same count, then `anhang`.
// In the last case No's entry, begun at 393 characters, would need 12 more: it is left out and writing stops there.
TEST_F(Summenformel, LangeErgebnisseWerdenBegrenzt) {
  struct Langfall {
    const char *anzahl;
    std::size_t bis;
    const char *anhang;
    std::size_t laenge;       // of the result
    std::size_t geschrieben;  // elements 0 to this one, exclusive, appear in the result
    const char *fehler;
  };
  constexpr const char *zu_klein = "Speicher fuer Summenformel zu klein";
  // clang-format off
  constexpr Langfall faelle_lang[] = {
      {"9",  114, "",                326, 114, ""      },
      {"99", 114, "",                397, 103, zu_klein}, // Lr to T are missing
      {"99", 103, "T",               397, 103, zu_klein}, // T would fit, but the mark is passed
      {"99", 102, "No99999999999Lr", 393, 102, zu_klein}, // No at INT_MAX
  };
  // clang-format on
  for (const Langfall &f : faelle_lang) {
    const std::string text = alle_elemente(f.anzahl, 0, f.bis) + f.anhang;
    SCOPED_TRACE(text);
    neu_beginnen();
    const std::string summe = summenformel_von(text.c_str());
    EXPECT_EQ(summe.size(), f.laenge);
    std::map<std::string, std::string> erwartet;
    for (std::size_t i = 0; i < f.geschrieben; ++i) erwartet[std::string(elemente_der_reihe[i])] = f.anzahl;
    EXPECT_EQ(eintraege(summe), erwartet);
    EXPECT_EQ(fehler.inhalt(), f.fehler);
  }
}

// A bracket group or '*' tail ends as if it wrote its own 400-byte text: cut, and reported, before the level
// above goes on, which then reports its own full text once more. Multiplied by 0 the cut group adds nothing,
// but its report still stands and comes before the bracket test.
TEST_F(Summenformel, InnereEbeneWieEinEigenerText) {
  const std::string alle = alle_elemente("99");
  struct Innenfall {
    std::string text;
    std::size_t geschrieben;  // elements 0 to this one, exclusive, appear with 99
    const char *dazu;         // and these entries
    int fehlerzahl;
  };
  const Innenfall faelle_innen[] = {
      {"(" + alle + ")", 103, "", 2}, {"(" + alle_elemente("99", 0, 103) + "T)", 103, "", 2},
      {"*" + alle, 103, "", 2},       {"*0" + alle, 103, "", 2},
      {"(" + alle + ")0", 0, "", 1},  {"(" + alle + ")0T", 0, "T", 1},
      {"(" + alle + "]0", 0, "", 1},  // no Klammerfehler: the group's report is already counted
  };
  for (const Innenfall &f : faelle_innen) {
    SCOPED_TRACE(f.text);
    neu_beginnen();
    std::map<std::string, std::string> erwartet = eintraege(f.dazu);
    for (std::size_t i = 0; i < f.geschrieben; ++i) erwartet[std::string(elemente_der_reihe[i])] = "99";
    EXPECT_EQ(eintraege(summenformel_von(f.text.c_str())), erwartet);
    EXPECT_EQ(fehler.inhalt(), "Speicher fuer Summenformel zu klein");
    EXPECT_EQ(mgkern::errorflag, f.fehlerzahl);
  }
}

// The builder writes its entries in the sorter's order: every element named once, in element order, gives what
// summesortieren makes of that very text.
TEST_F(Summenformel, ReihenfolgeDesSortierers) {
  for (const char *anzahl : {"", "2"}) {
    const std::string text = alle_elemente(anzahl);
    SCOPED_TRACE(text);
    std::string sortiert = text;
    summesortieren(sortiert.data());
    EXPECT_EQ(summenformel_von(text.c_str()), sortiert);
  }
  EXPECT_EQ(mgkern::errorflag, 0);
}

TEST_F(Summenformel, TiefeVerschachtelungWirdAbgewiesen) {
  const std::string tausend = std::string(1000, '(') + "H" + std::string(1000, ')');
  EXPECT_EQ(summenformel_von(tausend.c_str()), "H");
  EXPECT_EQ(mgkern::errorflag, 0);

  std::string sterne;
  for (int i = 0; i < 500000; ++i) sterne += "H*";
  for (const std::string &text : {std::string(1000000, '('), sterne}) {
    neu_beginnen();
    EXPECT_EQ(summenformel_von(text.c_str()), "");
    EXPECT_GT(mgkern::errorflag, 0);
  }
}

}  // namespace
