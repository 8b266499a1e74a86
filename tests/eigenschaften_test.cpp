// Peptide properties: net charge and isoelectric point against values worked out from the pKa sets' sources (for
// Bjellqvist the figures Debian's python3-biopython 1.80 gives, for EMBOSS those of its iep), the extinction
// coefficient and GRAVY.
#include <array>
#include <cmath>
#include <memory>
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

// A ProForma peptide's properties, its modifications as the reader gives them.
struct Proformaeigenschaften {
  mgkern_eigenschaften e{};
  std::string kette;
};

Proformaeigenschaften proforma(std::string_view text, int satz = MGKERN_PKA_LEHNINGER, double ph = 7.0) {
  const auto peptid = std::make_unique<mgkern_proforma>();
  std::array<mgkern_modifikation, 128> mods{};
  error_reset_n(nullptr, 0, nullptr, 0);
  EXPECT_EQ(proforma_lesen(text.data(), text.size(), peptid.get(), mods.data(), mods.size()), 0) << text;
  Proformaeigenschaften p;
  p.kette = peptid->kette;
  EXPECT_EQ(peptideigenschaften(peptid->kette, sizeof peptid->kette, 1, 1, 1, mods.data(),
                                std::min(peptid->anzahl_modifikationen, mods.size()), satz, ph, &p.e),
            0);
  return p;
}

std::vector<std::string> gruppennamen(const mgkern_eigenschaften &e) {
  std::vector<std::string> namen;
  for (std::size_t i = 0; i < e.anzahl_gruppen; ++i)
    namen.push_back(std::to_string(e.gruppen[i].vorzeichen * e.gruppen[i].anzahl) + e.gruppen[i].gruppe);
  return namen;
}

using Namen = std::vector<std::string>;

// What each modification does to the groups, by the model's rules.
TEST(Eigenschaften, ModifikationenAendernDieGruppen) {
  const struct {
    const char *text;
    Namen gruppen;
    int basisch;
  } faelle[] = {
      {"DRVYIHPF", {"1N-Terminus", "1R", "1H", "-1C-Terminus", "-1D", "-1Y"}, 3},
      {"[Acetyl]-KGCACK-[Amidated]", {"2K", "-2C"}, 2},
      {"K[Acetyl]GC[Disulfide#XL1]AC[#XL1]K", {"1N-Terminus", "1K", "-1C-Terminus"}, 2},
      {"K[Trimethyl]GG", {"1N-Terminus", "1K[Trimethyl]", "-1C-Terminus"}, 2},
      {"R[Deamidated]M[Oxidation]K[Methyl]R[Dimethyl]", {"1N-Terminus", "1K", "1R", "-1C-Terminus"}, 3},
      {"Q[Gln->pyro-Glu]KE", {"1K", "-1C-Terminus", "-1E"}, 1},
      {"E[Glu->pyro-Glu]KE", {"1K", "-1C-Terminus", "-1E"}, 1},
      {"[Glu->pyro-Glu]-EKE", {"1K", "-1C-Terminus", "-1E"}, 1},
      {"C[Carbamidomethyl]Y[Acetyl]S[Acetyl]", {"1N-Terminus", "-1C-Terminus"}, 1},
      {"[Biotin]-GGH", {"1H", "-1C-Terminus"}, 1},
      {"K[Label:13C(6)15N(2)]R", {"1N-Terminus", "1K", "1R", "-1C-Terminus"}, 3},  // isotopes alone
  };
  for (const auto &f : faelle) {
    const Proformaeigenschaften p = proforma(f.text);
    EXPECT_EQ(p.e.modelliert, 1) << f.text;
    EXPECT_EQ(gruppennamen(p.e), f.gruppen) << f.text;
    EXPECT_EQ(p.e.basische_gruppen, f.basisch) << f.text;
  }
}

// A modification whose effect the model does not know leaves no charge and no pI, and says which it is; the salt's
// counter-ions are still known unless it sits on a basic group.
TEST(Eigenschaften, NichtModellierteModifikationen) {
  const struct {
    const char *text;
    const char *hinweise;
    int basisch;
  } faelle[] = {
      {"GS[Phospho]KW", "Ladung von S2[Phospho] nicht modelliert", 2},
      {"K[Succinyl]W", "Ladung von K1[Succinyl] nicht modelliert", -1},
      {"N[Deamidated]W", "Ladung von N1[Deamidated] nicht modelliert", 1},
      {"C[Oxidation]W", "Ladung von C1[Oxidation] nicht modelliert", 1},
      {"[Succinyl]-GW", "Ladung von N-Terminus[Succinyl] nicht modelliert", -1},
      {"GS[+79.966]W", "Ladung von S2[+79.966] nicht modelliert", 1},
      {"GM[Formula:O]W", "Ladung von M2[Formula:O] nicht modelliert", 1},
      {"GS[Phospho]T[Phospho]W", "Ladung von S2[Phospho] nicht modelliert\nLadung von T3[Phospho] nicht modelliert", 1},
      {"GD[Acetyl]W", "Ladung von D2[Acetyl] nicht modelliert", 1},
      {"EKW-[Glu->pyro-Glu]", "Ladung von C-Terminus[Glu->pyro-Glu] nicht modelliert", 2},
      {"GUW", "Ladung von U2 (Selenocystein) nicht modelliert\nkein GRAVY: Rest U ohne Hydropathie-Wert", 1},
      {"GOW", "Ladung von O2 (Pyrrolysin) nicht modelliert\nkein GRAVY: Rest O ohne Hydropathie-Wert", -1},
  };
  for (const auto &f : faelle) {
    const Proformaeigenschaften p = proforma(f.text);
    EXPECT_EQ(p.e.modelliert, 0) << f.text;
    EXPECT_EQ(p.e.anzahl_gruppen, 0u) << f.text;
    EXPECT_TRUE(std::isnan(p.e.ladung) && std::isnan(p.e.pi)) << f.text;
    EXPECT_STREQ(p.e.hinweise, f.hinweise) << f.text;
    EXPECT_EQ(p.e.basische_gruppen, f.basisch) << f.text;
  }
}

TEST(Eigenschaften, GanzesPeptid) {
  // Angiotensin II with free ends, Bjellqvist's set: the figures of the single functions together.
  mgkern_eigenschaften e{};
  ASSERT_EQ(peptideigenschaften("DRVYIHPF", 8, 1, 1, 0, nullptr, 0, MGKERN_PKA_BJELLQVIST, 7.0, &e), 0);
  EXPECT_NEAR(e.pi, 6.743628120422364, 1e-3);
  EXPECT_NEAR(e.ladung, -0.15261243751526798, 1e-12);
  EXPECT_EQ(e.extinktion_reduziert, 1490.0);
  EXPECT_EQ(e.extinktion_cystine, 1490.0);
  EXPECT_NEAR(e.gravy, -0.325, 1e-12);
  EXPECT_STREQ(e.hinweise, "");

  // Half the Cys of a chain in notation are cystines; in ProForma, the bridges declared.
  ASSERT_EQ(peptideigenschaften("CCCCCW", 6, 1, 1, 0, nullptr, 0, MGKERN_PKA_EMBOSS, 7.0, &e), 0);
  EXPECT_EQ(e.cystine, 2);
  EXPECT_EQ(e.extinktion_cystine, 5500.0 + 250.0);
  EXPECT_EQ(proforma("CCCCCW").e.extinktion_cystine, 5500.0);
  EXPECT_EQ(proforma("C[Disulfide#XL1]CC[#XL1]CCW").e.extinktion_cystine, 5625.0);
  EXPECT_EQ(proforma("C[half cystine]C[half cystine]W").e.cystine, 1);

  // No group at all, charges left only one way, Trp and Tyr missing, a residue without hydropathy.
  ASSERT_EQ(peptideigenschaften("GBG", 3, 0, 0, 0, nullptr, 0, MGKERN_PKA_LEHNINGER, 7.0, &e), 0);
  EXPECT_EQ(e.pi_grund, MGKERN_PI_KEINE_GRUPPE);
  EXPECT_EQ(e.ladung, 0.0);
  EXPECT_EQ(e.extinktion_reduziert, 0.0);
  EXPECT_TRUE(std::isnan(e.gravy));
  EXPECT_STREQ(e.hinweise,
               "kein isoelektrischer Punkt: keine ionisierbare Gruppe\nohne Trp und Tyr: bei 280 nm nicht messbar\n"
               "kein GRAVY: Rest B ohne Hydropathie-Wert");
  const Proformaeigenschaften trimethyl = proforma("K[Trimethyl]GGW");
  EXPECT_EQ(trimethyl.e.pi_grund, MGKERN_PI_UEBER_14);
  EXPECT_NEAR(trimethyl.e.ladung,
              1.0 / (1.0 + std::pow(10.0, 7.0 - 9.69)) + 1.0 - 1.0 / (1.0 + std::pow(10.0, 2.34 - 7.0)), 1e-12);
  EXPECT_STREQ(trimethyl.e.hinweise, "kein isoelektrischer Punkt: ueber pH 14");
  ASSERT_EQ(peptideigenschaften("DDW", 3, 0, 1, 0, nullptr, 0, MGKERN_PKA_LEHNINGER, 14.0, &e), 0);
  EXPECT_EQ(e.pi_grund, MGKERN_PI_UNTER_0);
  EXPECT_NEAR(e.ladung, -3.0, 1e-3);

  // A charge that comes within 1e-10 of zero near pH 14 but never crosses it has no pI, in every set.
  for (int satz = 0; satz < 3; ++satz) {
    const Proformaeigenschaften p = proforma("[Acetyl]-K[Trimethyl]G", satz);
    EXPECT_EQ(p.e.pi_grund, MGKERN_PI_UEBER_14) << satz << " " << p.e.pi;
  }
  // A ProForma peptide without modifications declares no bridge: its Cys are no cystines.
  ASSERT_EQ(peptideigenschaften("CWC", 3, 1, 1, 1, nullptr, 0, MGKERN_PKA_EMBOSS, 7.0, &e), 0);
  EXPECT_EQ(e.extinktion_cystine, 5500.0);
  // More warnings than the buffer holds: the last line says some were left out.
  std::string viele;
  for (int i = 0; i < 79; ++i) viele += "S[+1]";
  const std::string hinweise = proforma(viele).e.hinweise;
  EXPECT_TRUE(hinweise.ends_with("\nweitere Hinweise ausgelassen")) << hinweise;
  EXPECT_LT(hinweise.size(), sizeof e.hinweise);

  // Arguments outside what the function takes.
  EXPECT_EQ(peptideigenschaften("G", 1, 1, 1, 0, nullptr, 0, 3, 7.0, &e), -1);
  EXPECT_EQ(peptideigenschaften("G", 1, 1, 1, 0, nullptr, 0, 0, 14.5, &e), -1);
  EXPECT_EQ(peptideigenschaften("G", 1, 1, 1, 0, nullptr, 0, 0, NAN, &e), -1);
  EXPECT_EQ(peptideigenschaften("G", 1, 1, 1, 0, nullptr, 0, 0, 7.0, nullptr), -1);
}

}  // namespace
