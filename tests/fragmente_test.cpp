// MS/MS fragments: angiotensin II's ions against figures worked from NIST's masses and the nomenclature's
// definitions, the b/y complement over random peptides, losses, charges and the cases without fragments.
#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "kern_hilfen.h"

namespace {

struct Fragmente {
  mgkern_fragmentpeptid peptid{};
  std::vector<mgkern_fragmentrest> reste;
  std::vector<mgkern_fragmentserie> serien;
  std::vector<double> mz;

  // The m/z of the series of that ion, charge and loss for the fragment of k residues; NaN for none.
  double von(char ion, int ladung, int verlust, std::size_t k) const {
    for (std::size_t s = 0; s < serien.size(); ++s)
      if (serien[s].ion == ion && serien[s].ladung == ladung && serien[s].verlust == verlust)
        return mz[s * (reste.size() - 1) + k - 1];
    return NAN;
  }
};

Fragmente fragmente_von(std::string_view text, bool proforma, const char *ionen = "abcxyz", int ladungen = 1,
                        bool verluste = false) {
  Fragmente f;
  error_reset_n(nullptr, 0, nullptr, 0);
  EXPECT_EQ(fragmentreste(text.data(), text.size(), proforma, &f.peptid, nullptr, 0), 0) << text;
  f.reste.resize(f.peptid.anzahl);
  fragmentreste(text.data(), text.size(), proforma, &f.peptid, f.reste.data(), f.reste.size());
  const std::size_t n = fragmente(&f.peptid, f.reste.data(), ionen, ladungen, verluste, nullptr, 0, nullptr, 0);
  f.serien.resize(n);
  f.mz.resize(n * (f.reste.size() > 0 ? f.reste.size() - 1 : 0));
  EXPECT_EQ(fragmente(&f.peptid, f.reste.data(), ionen, ladungen, verluste, f.serien.data(), f.serien.size(),
                      f.mz.data(), f.mz.size()),
            n);
  return f;
}

// Angiotensin II, DRVYIHPF: residue formulas and the definitions (b = residues + H+, a = b - CO, c = b + NH3,
// y = residues + H2O + H+, x = y + CO - 2H, z = y - NH2) with NIST's monoisotopic masses and the proton.
TEST(Fragmente, AngiotensinWieVonHand) {
  const struct {
    char ion;
    std::size_t k;
    int ladung;
    double mz;
  } faelle[] = {
      {'b', 1, 1, 116.034219490911}, {'b', 2, 1, 272.135330514961}, {'b', 7, 1, 881.462812649281},
      {'a', 2, 1, 244.140415895391}, {'a', 7, 1, 853.467898029711}, {'c', 2, 1, 289.161879616081},
      {'c', 7, 1, 898.489361750401}, {'y', 1, 1, 166.086255064721}, {'y', 7, 1, 931.514848223091},
      {'x', 1, 1, 192.065519619831}, {'x', 7, 1, 957.494112778201}, {'z', 1, 1, 150.067530995831},
      {'z', 7, 1, 915.496124154201}, {'y', 2, 2, 132.073147690476},
  };
  for (const Fragmente &f :
       {fragmente_von("H~DRVYIHPF~OH", false, "abcxyz", 2), fragmente_von("DRVYIHPF", true, "abcxyz", 2)}) {
    ASSERT_EQ(f.serien.size(), 12u);
    for (const auto &fall : faelle)
      EXPECT_NEAR(f.von(fall.ion, fall.ladung, MGKERN_VERLUST_KEINER, fall.k), fall.mz, 1e-3)
          << fall.ion << fall.k << " " << fall.ladung << "+";
  }
}

// b_i(1+) + y_(n-i)(1+) = M + 2 protons for every split, M the mass the program prints for the peptide.
TEST(Fragmente, BUndYErgaenzenSichZurMasse) {
  std::mt19937 zufall(25);
  const std::string reste = "ACDEFGHIKLMNPQRSTVWYBJO";
  for (int i = 0; i < 300; ++i) {
    std::string kette;
    for (int n = 2 + static_cast<int>(zufall() % 30); n > 0; --n) kette += reste[zufall() % reste.size()];
    const std::string text = (i % 2 ? "Ace~" : "H~") + kette + (i % 3 ? "~OH" : "~NH2");
    const Fragmente f = fragmente_von(text, false, "by");
    const double masse = calculate_mol_weight(text.c_str(), 1);
    for (std::size_t k = 1; k < kette.size(); ++k)
      ASSERT_NEAR(f.von('b', 1, 0, k) + f.von('y', 1, 0, kette.size() - k), masse + 2 * MGKERN_PROTONENMASSE, 1e-9)
          << text << " " << k;
  }
  // A terminal modification other than Acetyl or Amidated alone is its delta on H or OH: Formyl adds CO to b1
  // (Pro 97.05276 + 27.99491 + a proton), a methyl ester CH2 to y1 (Glu 129.04259 + H2O + CH2 + a proton).
  const Fragmente enden = fragmente_von("[Formyl]-PEPTIDE-[Methyl]", true, "by");
  EXPECT_NEAR(enden.von('b', 1, 0, 1), 126.05495, 1e-3);
  EXPECT_NEAR(enden.von('y', 1, 0, 1), 162.07608, 1e-3);
  // ProForma: a terminal modification, a phosphate, a mass shift and a residue of its own, against its mass.
  for (const std::string_view text :
       {"[Acetyl]-S[Phospho]UM[Oxidation]K-[Amidated]", "[Biotin]-GS[+79.966]OK", "EM[Oxidation]EVEES[Phospho]PEK"}) {
    const auto peptid = std::make_unique<mgkern_proforma>();
    ASSERT_EQ(proforma_lesen(text.data(), text.size(), peptid.get(), nullptr, 0), 0) << text;
    const Fragmente f = fragmente_von(text, true, "by");
    const std::size_t n = f.reste.size();
    for (std::size_t k = 1; k < n; ++k)
      EXPECT_NEAR(f.von('b', 1, 0, k) + f.von('y', 1, 0, n - k), peptid->iso + 2 * MGKERN_PROTONENMASSE, 1e-9)
          << text << " " << k;
  }
}

TEST(Fragmente, VerlusteUndLadungen) {
  // GSK: b1 (G) has no loss; b2 (GS) loses water; y1 (K) ammonia, y2 (SK) both.
  const Fragmente f = fragmente_von("H~GSK~OH", false, "by", 2, true);
  ASSERT_EQ(f.serien.size(), 2u * 2u * 3u);  // b and y, charges 1 and 2, none, H2O, NH3 (no phosphate)
  EXPECT_TRUE(std::isnan(f.von('b', 1, MGKERN_VERLUST_H2O, 1)));
  EXPECT_TRUE(std::isnan(f.von('b', 1, MGKERN_VERLUST_NH3, 2)));
  const double wasser = calculate_mol_weight("H2O", 1), ammoniak = calculate_mol_weight("NH3", 1);
  EXPECT_NEAR(f.von('b', 1, MGKERN_VERLUST_H2O, 2), f.von('b', 1, 0, 2) - wasser, 1e-9);
  EXPECT_NEAR(f.von('y', 2, MGKERN_VERLUST_NH3, 1), f.von('y', 2, 0, 1) - ammoniak / 2, 1e-9);
  EXPECT_NEAR(f.von('y', 2, 0, 2), (f.von('y', 1, 0, 2) + MGKERN_PROTONENMASSE) / 2, 1e-9);
  EXPECT_STREQ(verlustname(MGKERN_VERLUST_H3PO4), "H3PO4");
  EXPECT_EQ(verlustname(MGKERN_VERLUST_KEINER), nullptr);
  // A phosphorylated Ser loses phosphoric acid from the fragments that hold it, and only from those.
  const Fragmente p = fragmente_von("GS[Phospho]K", true, "by", 1, true);
  ASSERT_EQ(p.serien.size(), 2u * 4u);
  EXPECT_TRUE(std::isnan(p.von('b', 1, MGKERN_VERLUST_H3PO4, 1)));
  EXPECT_NEAR(p.von('b', 1, MGKERN_VERLUST_H3PO4, 2), p.von('b', 1, 0, 2) - calculate_mol_weight("H3PO4", 1), 1e-9);
  EXPECT_NEAR(p.von('y', 1, MGKERN_VERLUST_H3PO4, 2), p.von('y', 1, 0, 2) - calculate_mol_weight("H3PO4", 1), 1e-9);
}

// Every ion type at two charges on an acetylated amide with Aib, Aha and Oha: each series from the b and y of the
// same residues, each 2+ from its 1+.
TEST(Fragmente, AlleIonenAufAcetyliertemAmid) {
  const Fragmente f = fragmente_von("Ace~GBJOK~NH2", false, "abcxyz", 2, true);
  const double co = calculate_mol_weight("CO", 1), nh3 = calculate_mol_weight("NH3", 1),
               nh2 = calculate_mol_weight("NH2", 1), h = calculate_mol_weight("H", 1);
  for (std::size_t k = 1; k < 5; ++k) {
    const double b = f.von('b', 1, 0, k), y = f.von('y', 1, 0, k);
    EXPECT_NEAR(f.von('a', 1, 0, k), b - co, 1e-9) << k;
    EXPECT_NEAR(f.von('c', 1, 0, k), b + nh3, 1e-9) << k;
    EXPECT_NEAR(f.von('x', 1, 0, k), y + co - 2 * h, 1e-9) << k;
    EXPECT_NEAR(f.von('z', 1, 0, k), y - nh2, 1e-9) << k;
    for (const char ion : std::string_view("abcxyz"))
      EXPECT_NEAR(f.von(ion, 2, 0, k), (f.von(ion, 1, 0, k) + MGKERN_PROTONENMASSE) / 2, 1e-9) << ion << k;
  }
  // The acetyl and the amide are in the ends: b1 is Ace + Gly less H, y1 is Lys + NH2 + H.
  EXPECT_NEAR(f.von('b', 1, 0, 1),
              calculate_mol_weight("Ace", 1) + calculate_mol_weight("Gly", 1) - h + MGKERN_PROTONENMASSE, 1e-9);
  EXPECT_NEAR(f.von('y', 1, 0, 1), calculate_mol_weight("Lys", 1) + nh2 + h + MGKERN_PROTONENMASSE, 1e-9);
  // Water from none of these residues; ammonia only from fragments with the Lys.
  EXPECT_TRUE(std::isnan(f.von('b', 1, MGKERN_VERLUST_H2O, 4)));
  EXPECT_TRUE(std::isnan(f.von('b', 2, MGKERN_VERLUST_NH3, 4)));
  EXPECT_NEAR(f.von('y', 2, MGKERN_VERLUST_NH3, 4), f.von('y', 2, 0, 4) - nh3 / 2, 1e-9);
}

TEST(Fragmente, OhneFragmente) {
  // A disulfide bridge, a single residue, no ion letter: no series. A text the tables cannot weigh: refused.
  EXPECT_TRUE(fragmente_von("C[Disulfide#XL1]AC[#XL1]", true).serien.empty());
  EXPECT_TRUE(fragmente_von("H~G~OH", false).serien.empty());
  EXPECT_TRUE(fragmente_von("H~GG~OH", false, "").serien.empty());
  mgkern_fragmentpeptid p{};
  EXPECT_EQ(fragmentreste("H~GZG~OH", 8, 0, &p, nullptr, 0), -1);
  EXPECT_EQ(fragmentreste("GG", 2, 0, &p, nullptr, 0), -1);
  EXPECT_EQ(fragmentreste("<13C>GG", 7, 1, &p, nullptr, 0), -1);
}

}  // namespace
