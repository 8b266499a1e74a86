// Residue tables: one-letter and three-letter codes, bare and protected residue formulas, pflag.
#include <cstring>

#include "kern_hilfen.h"

namespace {

using Reste = KernTest;

struct Rest {
  char buchstabe;
  const char *code;
  const char *formel;  // bare residue
  const char *mit_sg;  // with the side-chain protecting group
};

// clang-format off
constexpr Rest reste[] = {
    {'A', "Ala", "C3H5NO",    "C3H5NO"     },
    {'B', "Aib", "C4H7NO",    "C4H7NO"     },
    {'C', "Cys", "C3H5NOS",   "C22H19NOS"  },
    {'D', "Asp", "C4H5NO3",   "C8H13NO3"   },
    {'E', "Glu", "C5H7NO3",   "C9H15NO3"   },
    {'F', "Phe", "C9H9NO",    "C9H9NO"     },
    {'G', "Gly", "C2H3NO",    "C2H3NO"     },
    {'H', "His", "C6H7N3O",   "C25H21N3O"  },
    {'I', "Ile", "C6H11NO",   "C6H11NO"    },
    {'J', "Aha", "C4H6N4O",   "C4H6N4O"    },
    {'K', "Lys", "C6H12N2O",  "C11H20N2O3" },
    {'L', "Leu", "C6H11NO",   "C6H11NO"    },
    {'M', "Met", "C5H9NOS",   "C5H9NOS"    },
    {'N', "Asn", "C4H6N2O2",  "C23H20N2O2" },
    {'O', "Oha", "C9H8N4O",   "C9H8N4O"    },
    {'P', "Pro", "C5H7NO",    "C5H7NO"     },
    {'Q', "Gln", "C5H8N2O2",  "C24H22N2O2" },
    {'R', "Arg", "C6H12N4O",  "C19H28N4O4S"},
    {'S', "Ser", "C3H5NO2",   "C7H13NO2"   },
    {'T', "Thr", "C4H7NO2",   "C8H15NO2"   },
    {'U', "Uxx", "",          ""           },
    {'V', "Val", "C5H9NO",    "C5H9NO"     },
    {'W', "Trp", "C11H10N2O", "C16H18N2O3" },
    {'X', "Xxx", "",          ""           },
    {'Y', "Tyr", "C9H9NO2",   "C13H17NO2"  },
    {'Z', "Zxx", "",          ""           },
};
// clang-format on

TEST_F(Reste, AlleBuchstaben) {
  for (const Rest &r : reste) {
    SCOPED_TRACE(r.code);
    EXPECT_STREQ(einbuchstaben_auf_dreibuchstaben_abkuerzung_erweitern(r.buchstabe), r.code);
    EXPECT_EQ(dreibuchstaben_auf_einbuchstaben_abkuerzung_reduzieren(r.code), r.buchstabe);
    pflag = 0;
    EXPECT_STREQ(getsummenformel_pep(r.code), r.formel);
    pflag = 1;
    EXPECT_STREQ(getsummenformel_pep(r.code), r.mit_sg);
  }
  EXPECT_EQ(mgkern::errorflag, 0);
}

TEST_F(Reste, UnbekannteCodes) {
  for (const char *code : {"trp", "TRP", "Al", "Alan", "", "Ac", "Ace"}) {
    SCOPED_TRACE(code);
    EXPECT_EQ(dreibuchstaben_auf_einbuchstaben_abkuerzung_reduzieren(code), 0);
  }
}

// Outside 'A' to 'Z' and for a code in no row the answer is open; what matters is that no table is left
// (the sanitizer build watches the reads).
TEST_F(Reste, AusserhalbDerTabellen) {
  for (int zeichen : std::initializer_list<int>{0, '@', '[', 'a', 'z', 200, -1, -60, 1000}) {
    SCOPED_TRACE(zeichen);
    const char *code = einbuchstaben_auf_dreibuchstaben_abkuerzung_erweitern(zeichen);
    if (code != nullptr) {
      EXPECT_LE(std::strlen(code), 3u);
    }
  }
  for (int schalter : {0, 1}) {
    pflag = schalter;
    const char *formel = getsummenformel_pep("Foo");
    if (formel != nullptr) {
      EXPECT_LT(std::strlen(formel), 400u);
    }
  }
}

TEST_F(Reste, PflagWaehltDieSpalte) {
  struct Fall {
    int pflag;
    const char *formel;
  };
  // clang-format off
  constexpr Fall faelle[] = {
      {0,  "C3H5NOS"  },
      {1,  "C22H19NOS"},
      {-1, "C22H19NOS"},
      {7,  "C22H19NOS"}
  };
  // clang-format on
  for (const Fall &f : faelle) {
    SCOPED_TRACE(f.pflag);
    pflag = f.pflag;
    EXPECT_STREQ(getsummenformel_pep("Cys"), f.formel);
  }
}

// Option L puts Mmt in place of Trt on Cys for one run; the bare column is not touched.
TEST_F(Reste, MmtFuerCysUndZuruecksetzen) {
  cys_schutzgruppe_waehlen(MGKERN_CYS_MMT);
  pflag = 1;
  EXPECT_STREQ(getsummenformel_pep("Cys"), "C23H21NO2S");
  pflag = 0;
  EXPECT_STREQ(getsummenformel_pep("Cys"), "C3H5NOS");

  cys_schutzgruppe_waehlen(MGKERN_CYS_TRT);
  pflag = 1;
  EXPECT_STREQ(getsummenformel_pep("Cys"), "C22H19NOS");
}

}  // namespace
