// Formula normaliser, bracket test and the one-shot mass entry.
#include <array>
#include <string>

#include "kern_hilfen.h"

namespace {

using Normieren = KernTest;

// formel_normieren drops blanks, turns each '~' into '-', expands capitals between the first two
// '~' into three-letter codes and drops the byte \xC4 with a message naming it; the lowercase 'a'
// and the 'A' after the second '~' stay as written.
TEST_F(Normieren, PeptidnotationUndLeerraum) {
  struct Fall {
    const char *quelle;
    const char *erwartet;
    const char *fehler;
  };
  // clang-format off
  constexpr Fall faelle[] = {
      {"H~AGC~OH",   "H-AlaGlyCys-OH",       ""                            },
      {"Ace~KR~NH2", "Ace-LysArg-NH2",       ""                            },
      {" H2 \tO\n ", "H2O",                  ""                            },
      {"Ac~G~OH",    "Ac-Gly-OH",            ""                            },
      {"H~AUG~OH",   "H-AlaUxxGly-OH",       ""                            }, // placeholders expand too
      {"H~BJOXZ~OH", "H-AibAhaOhaXxxZxx-OH", ""                            },
      {"~aG3(W)~",   "-aGly3(Trp)-",         ""                            }, // only capitals expand
      {"H~A~A",      "H-Ala-A",              ""                            }, // the second ~ ends it
      {"H2\xC4O",    "H2O",                  "Sonderzeichen ignoriert \xC4"},
      {"",           "",                     ""                            },
  };
  // clang-format on
  for (const Fall &f : faelle) {
    SCOPED_TRACE(f.quelle);
    neu_beginnen();
    std::array<char, 1200> ziel{};
    // Limits far above these texts: 400 input characters and the full 1200-byte buffer.
    formel_normieren(f.quelle, ziel.data(), 400, 1200);
    EXPECT_STREQ(ziel.data(), f.erwartet);
    EXPECT_EQ(fehler.inhalt(), f.fehler);
  }
}

// The output counter starts at 4, so even a three-letter expansion begun last stays inside maxout.
TEST_F(Normieren, GrenzenFuerEingabeUndAusgabe) {
  // Worked from the rows: with maxin 4 the first three characters are read and with 1 or 0 none;
  // for maxout the counter starts at 4, so "H2O+" fills maxout 8, and in "~AAAA~" with maxout 9
  // the second Ala begins at 8 and fits, while maxout 8 stops after the first.
  struct Fall {
    const char *quelle;
    int maxin;
    int maxout;
    const char *erwartet;  // nullptr: nothing at all is written
  };
  // clang-format off
  constexpr Fall faelle[] = {
      {"H2O+NaCl", 4,   1200, "H2O"    }, // the first three characters
      {"H2O+NaCl", 1,   1200, ""       },
      {"H2O+NaCl", 0,   1200, ""       },
      {"H2O+NaCl", 400, 8,    "H2O+"   },
      {"~AAAA~",   400, 6,    "-Ala"   },
      {"~AAAA~",   400, 8,    "-Ala"   },
      {"~AAAA~",   400, 9,    "-AlaAla"},
      {"H2O",      400, 4,    ""       },
      {"H2O",      400, 1,    ""       },
      {"H2O",      400, 0,    nullptr  },
      {"H2O",      400, -1,   nullptr  },
  };
  // clang-format on
  for (const Fall &f : faelle) {
    SCOPED_TRACE(testing::Message() << f.quelle << " maxin " << f.maxin << " maxout " << f.maxout);
    std::array<char, 32> ziel{};
    // The '#' fill shows every byte written; bytes from maxout on, or all of them when maxout is 0
    // or less, must stay '#'.
    ziel.fill('#');
    formel_normieren(f.quelle, ziel.data(), f.maxin, f.maxout);
    const std::size_t groesse = f.maxout > 0 ? static_cast<std::size_t>(f.maxout) : 0;
    for (std::size_t i = groesse; i < ziel.size(); ++i) ASSERT_EQ(ziel[i], '#') << "written at " << i;
    if (f.erwartet == nullptr) {
      // With maxout 0 or below not even a terminating NUL is written.
      EXPECT_EQ(ziel[0], '#');
    } else {
      EXPECT_STREQ(ziel.data(), f.erwartet);
    }
  }
}

// klammertest returns the round-bracket balance, and only when that is 0 the square-bracket
// balance: "[[(" gives 1 from its one '(' while "[[H" gives 2; order is ignored, so "Ca)OH("
// counts as 0.
TEST(Klammertest, BilanzDerRundenVorDerEckigen) {
  struct Fall {
    const char *text;
    int bilanz;
  };
  // clang-format off
  constexpr Fall faelle[] = {
      {"(()",    1 },
      {"[)",     -1},
      {"[(])",   0 },
      {"Ca)OH(", 0 },
      {"",       0 },
      {"((H",    2 },
      {"H]]",    -2},
      {"[[(",    1 },
      {"[[H",    2 },
  };
  // clang-format on
  for (const Fall &f : faelle) {
    SCOPED_TRACE(f.text);
    EXPECT_EQ(klammertest(f.text), f.bilanz);
  }
}

using Einmalmasse = KernTest;

TEST_F(Einmalmasse, NormiertPrueftUndWiegt) {
  struct Fall {
    const char *formel;
    int modus;
    const char *masse;
    const char *fehler;
    const char *warnung;
  };
  // Only the "Ac~" rows get this text; "Ace~" stays silent.
  constexpr const char *actinium = "Hinweis: Ac = Actinium, Ace = Acetyl";
  // clang-format off
  constexpr Fall faelle[] = {
      {"H~AGC~OH", 0, "249.2908",  "",                             ""      },
      {"H~AGC~OH", 1, "249.07825", "",                             ""      },
      {" H2 O\n",  0, "18.01528",  "",                             ""      },
      {"Ca(OH",    0, "0.000000",  "fehlende Klammer zu",          ""      },
      {"Ca(OH))",  0, "0.000000",  "fehlende Klammer auf",         ""      },
      {"Ca)OH(",   0, "40.078",    "",                             ""      }, // balanced counts
      {"Ac~G~OH",  0, "301.08706", "",                             actinium},
      {"Ac~G~OH",  1, "301.05197", "",                             actinium},
      {"Ace~G~OH", 0, "117.10448", "",                             ""      },
      {"H~AUG~OH", 0, "72.08674",  "Unbekannt:UxxGly-OH",          ""      },
      {"H2\xC4O",  0, "18.01528",  "Sonderzeichen ignoriert \xC4", ""      },
      {"",         0, "0.000000",  "",                             ""      },
  };
  // clang-format on
  for (const Fall &f : faelle) {
    SCOPED_TRACE(testing::Message() << f.formel << " mode " << f.modus);
    neu_beginnen();
    erwarte_masse(calculate_mol_weight(f.formel, f.modus), f.masse);
    EXPECT_EQ(fehler.inhalt(), f.fehler);
    EXPECT_EQ(warnung.inhalt(), f.warnung);
  }
}

// An earlier message stays in the channel and errorflag stays 1, yet H2O is still weighed in full.
TEST_F(Einmalmasse, SetztDenKanalNichtZurueck) {
  fehler1("alt");
  erwarte_masse(calculate_mol_weight("H2O", 0), "18.01528");
  EXPECT_EQ(fehler.inhalt(), "alt");
  EXPECT_EQ(mgkern::errorflag, 1);
}

TEST_F(Einmalmasse, LangesPeptid) {
  const std::string peptid = "H~" + std::string(300, 'G') + "~OH";  // 900 characters of residues once expanded
  // All 300 Gly residues are weighed: 300 × 57.05192 + 18.01528 for H and OH gives 17133.59128.
  erwarte_masse(calculate_mol_weight(peptid.c_str(), 0), "17133.59128");
  erwarte_masse(calculate_mol_weight(peptid.c_str(), 1), "17124.44405");
  EXPECT_EQ(mgkern::errorflag, 0);
}

}  // namespace
