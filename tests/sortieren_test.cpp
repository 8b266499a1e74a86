// Sum formula sorter: cutting entries, inserting them and sorting whole texts alphabetically by symbol.
#include <array>
#include <string>

#include "kern_hilfen.h"

namespace {

using Sortieren = KernTest;

TEST_F(Sortieren, GanzeTexte) {
  struct Fall {
    const char *text;
    const char *sortiert;
  };
  // clang-format off
  constexpr Fall faelle[] = {
      {"H12C6O6",   "C6H12O6"  },
      {"H5C6Br",    "BrC6H5"   }, // no Hill order
      {"NaCl",      "ClNa"     },
      {"H10OSCu",   "CuH10OS"  },
      {"H2OU",      "H2OU"     },
      {"CsClCdCaC", "CCaCdClCs"},
      {"DbD",       "DDb"      },
      {"CoC",       "CCo"      },
      {"CO",        "CO"       },
      {"HHe2",      "HHe2"     },
      {"Fe",        "Fe"       },
      {"",          ""         },
  };
  // clang-format on
  for (const Fall &f : faelle) {
    SCOPED_TRACE(f.text);
    std::string text = f.text;
    summesortieren(text.data());
    EXPECT_STREQ(text.c_str(), f.sortiert);
  }
  EXPECT_EQ(mgkern::errorflag, 0);
}

TEST_F(Sortieren, EintraegeAbschneiden) {
  std::string text = "Cl2NaO12";
  char *cursor = text.data();
  for (const char *eintrag : {"Cl2", "Na", "O12", "", ""}) {
    SCOPED_TRACE(eintrag);
    EXPECT_STREQ(getsymbolundzahl(&cursor), eintrag);
  }
  EXPECT_EQ(cursor, text.data() + text.size());  // stays on the terminator
}

// An entry longer than the 40-byte entry buffer: what comes out is open, nothing may be written past it.
TEST_F(Sortieren, UeberlangerEintrag) {
  std::string text = "H" + std::string(100, '7') + "C";
  char *cursor = text.data();
  EXPECT_LE(std::strlen(getsymbolundzahl(&cursor)), 39u);
  std::string ganz = "O" + std::string(100, '7') + "C2";
  const std::size_t laenge = ganz.size();
  summesortieren(ganz.data());
  EXPECT_LE(std::strlen(ganz.c_str()), laenge);
}

TEST_F(Sortieren, Einfuegen) {
  struct Fall {
    const char *text;
    std::size_t stelle;
    const char *eintrag;
    const char *erwartet;
  };
  // clang-format off
  constexpr Fall faelle[] = {
      {"CO", 1, "Cl", "CClO"},
      {"CO", 0, "Br", "BrCO"},
      {"CO", 2, "S",  "COS" },
      {"",   0, "H2", "H2"  },
      {"H",  0, "",   "H"   },
  };
  // clang-format on
  for (const Fall &f : faelle) {
    SCOPED_TRACE(testing::Message() << f.text << " at " << f.stelle << " + " << f.eintrag);
    std::array<char, 16> puffer{};
    puffer.fill('#');
    const std::string_view text = f.text;
    puffer[text.copy(puffer.data(), text.size())] = '\0';
    einfuegen(puffer.data() + f.stelle, f.eintrag);
    EXPECT_STREQ(puffer.data(), f.erwartet);
    EXPECT_EQ(puffer[std::strlen(f.erwartet) + 1], '#');  // moved with its terminator, nothing more
  }
}

TEST_F(Sortieren, Einsortieren) {
  struct Fall {
    const char *sortiert;
    const char *eintrag;
    const char *erwartet;
  };
  // clang-format off
  constexpr Fall faelle[] = {
      {"",       "H2",  "H2"      },
      {"CH4",    "Br",  "BrCH4"   },
      {"C6H12",  "O6",  "C6H12O6" },
      {"CCl",    "Ca",  "CCaCl"   }, // by the second letter
      {"Cl",     "C3",  "C3Cl"    }, // one letter before two
      {"Db",     "D",   "DDb"     },
      {"C2",     "Ca",  "C2Ca"    }, // a count is below any lower-case letter
      {"CO",     "Co",  "CCoO"    }, // the capital after C compares below 'o'
      {"BrC6H5", "Cl",  "BrC6ClH5"},
      {"Ca",     "Ca2", "CaCa2"   }, // an equal symbol goes behind
  };
  // clang-format on
  for (const Fall &f : faelle) {
    SCOPED_TRACE(testing::Message() << f.sortiert << " + " << f.eintrag);
    std::array<char, 32> puffer{};
    const std::string_view text = f.sortiert;
    puffer[text.copy(puffer.data(), text.size())] = '\0';
    einsortieren(puffer.data(), f.eintrag);
    EXPECT_STREQ(puffer.data(), f.erwartet);
  }
}

}  // namespace
