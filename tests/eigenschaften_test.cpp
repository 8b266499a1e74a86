// Peptide properties: net charge and isoelectric point against values worked out from the pKa sets' sources (for
// Bjellqvist the figures Debian's python3-biopython 1.80 gives, for EMBOSS those of its iep), the extinction
// coefficient and GRAVY.
#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "kern_hilfen.h"

namespace {

std::vector<mgkern_gruppe> gruppen(std::string_view kette, bool n_frei, bool c_frei, int satz) {
  std::vector<mgkern_gruppe> g(ionisierbare_gruppen(kette.data(), kette.size(), n_frei, c_frei, satz, nullptr, 0));
  ionisierbare_gruppen(kette.data(), kette.size(), n_frei, c_frei, satz, g.data(), g.size());
  return g;
}

struct Bjellqvistfall {
  const char *kette;
  double ladung_ph7;  // charge_at_pH(7.0)
  double pi;          // pi(), where its bracket of 4.05 to 12 holds it
};

// clang-format off
constexpr Bjellqvistfall bjellqvist[] = {
    {"DRVYIHPF",                 -0.15261243751526798, 6.743628120422364 },
    {"AGC",                      -0.21402640224492286, 5.561547660827636 },
    {"KKKK",                      3.7561056101932997, 10.477740287780762},
    {"ACDEFGHIKLMNPQRSTVWY",     -0.12492899297528393, 6.784552192687988 },
    {"GGG",                      -0.23989838581069733, 5.525000190734862 },
    {"MEHFRWGK",                  0.5893303368701401,  8.51931972503662  },
    {"SYSMEHFRWGKPVGKKRRPVKVYP",  5.544107103751388,  10.637106132507324},
};
// clang-format on

TEST(Eigenschaften, LadungUndPunktWieBjellqvistMitFreienEnden) {
  for (const Bjellqvistfall &f : bjellqvist) {
    SCOPED_TRACE(f.kette);
    const auto g = gruppen(f.kette, true, true, MGKERN_PKA_BJELLQVIST);
    EXPECT_NEAR(nettoladung(g.data(), g.size(), 7.0), f.ladung_ph7, 1e-12);
    double pi = 0;
    ASSERT_EQ(isoelektrischer_punkt(g.data(), g.size(), &pi), 0);
    EXPECT_NEAR(pi, f.pi, 1e-3);
    EXPECT_LE(std::fabs(nettoladung(g.data(), g.size(), pi)), 1e-9);
  }
}

TEST(Eigenschaften, PunktWieEmbossIep) {
  for (const auto &[kette, pi_erwartet] :
       {std::pair{"DRVYIHPF", 7.0004}, std::pair{"ACDEFGHIKLMNPQRSTVWY", 6.9681}, std::pair{"MEHFRWGK", 9.1672}}) {
    const auto g = gruppen(kette, true, true, MGKERN_PKA_EMBOSS);
    double pi = 0;
    ASSERT_EQ(isoelektrischer_punkt(g.data(), g.size(), &pi), 0);
    EXPECT_NEAR(pi, pi_erwartet, 0.01) << kette;
  }
}

// The ends: only a free amine and a free carboxyl are charged; an acetylated amide of a neutral chain has none.
TEST(Eigenschaften, EndenUndFaelleOhneNullstelle) {
  EXPECT_EQ(gruppen("GGG", false, false, MGKERN_PKA_LEHNINGER).size(), 0u);
  double pi = 0;
  EXPECT_EQ(isoelektrischer_punkt(nullptr, 0, &pi), MGKERN_PI_KEINE_GRUPPE);
  EXPECT_TRUE(std::isnan(pi));
  const auto nur_basisch = gruppen("KR", true, false, MGKERN_PKA_LEHNINGER);
  EXPECT_EQ(isoelektrischer_punkt(nur_basisch.data(), nur_basisch.size(), &pi), MGKERN_PI_UEBER_14);
  const auto nur_sauer = gruppen("DE", false, true, MGKERN_PKA_LEHNINGER);
  EXPECT_EQ(isoelektrischer_punkt(nur_sauer.data(), nur_sauer.size(), &pi), MGKERN_PI_UNTER_0);
  // Lehninger, Gly-Gly-Gly with free ends: the mean of 9.69 and 2.34.
  const auto ggg = gruppen("GGG", true, true, MGKERN_PKA_LEHNINGER);
  ASSERT_EQ(isoelektrischer_punkt(ggg.data(), ggg.size(), &pi), 0);
  EXPECT_NEAR(pi, (9.69 + 2.34) / 2, 1e-6);
  EXPECT_STREQ(pka_satzname(MGKERN_PKA_EMBOSS), "emboss");
  EXPECT_EQ(pka_satzname(3), nullptr);
}

TEST(Eigenschaften, PunktHaeltUeberZufaelligeKetten) {
  std::mt19937 zufall(24);
  const std::string reste = "ACDEFGHIKLMNPQRSTVWY";
  for (int i = 0; i < 2000; ++i) {
    std::string kette;
    for (int n = 1 + static_cast<int>(zufall() % 40); n > 0; --n) kette += reste[zufall() % reste.size()];
    for (int satz = 0; satz < 3; ++satz) {
      const auto g = gruppen(kette, zufall() % 2 == 0, zufall() % 2 == 0, satz);
      double pi = 0;
      if (isoelektrischer_punkt(g.data(), g.size(), &pi) == 0) {
        ASSERT_LE(std::fabs(nettoladung(g.data(), g.size(), pi)), 1e-9) << kette << " " << satz;
      }
    }
  }
}

TEST(Eigenschaften, ExtinktionUndGravy) {
  EXPECT_EQ(extinktionskoeffizient("DRVYIHPF", 8, 0), 1490.0);
  EXPECT_EQ(extinktionskoeffizient("WYCC", 4, 1), 5500.0 + 1490.0 + 125.0);
  EXPECT_EQ(extinktionskoeffizient("GGG", 3, 0), 0.0);
  EXPECT_NEAR(gravy("DRVYIHPF", 8), (-3.5 - 4.5 + 4.2 - 1.3 + 4.5 - 3.2 - 1.6 + 2.8) / 8, 1e-12);
  EXPECT_TRUE(std::isnan(gravy("GBG", 3)));
  EXPECT_TRUE(std::isnan(gravy("", 0)));
}

}  // namespace
