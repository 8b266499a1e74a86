// m/z, element counts and isotope patterns: hand-worked values and an exact convolution atom by atom.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "isotopentabelle.h"
#include "mgkern.h"

namespace {

struct Meldungen {
  std::array<char, MGKERN_MELDUNG_GROESSE> fehler{};
  std::array<char, MGKERN_MELDUNG_GROESSE> warnung{};
  Meldungen() { error_reset(fehler.data(), warnung.data()); }
  ~Meldungen() { error_reset(nullptr, nullptr); }
};

std::vector<mgkern_peak> muster(const char *text, double schwelle, mgkern_musterdaten *daten = nullptr) {
  std::vector<mgkern_peak> peaks(4096);
  const int n = isotopenmuster(text, schwelle, peaks.data(), peaks.size(), daten);
  peaks.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return peaks;
}

TEST(MzBerechnen, Ladungen) {
  // Angiotensin II, monoisotopic 1045.5345 u.
  constexpr double masse = 1045.5345;
  EXPECT_NEAR(mz_berechnen(masse, 1), 1046.541776, 1e-6);
  EXPECT_NEAR(mz_berechnen(masse, 2), 523.774526, 1e-6);
  EXPECT_NEAR(mz_berechnen(masse, 3), 349.518776, 1e-6);
  EXPECT_EQ(mz_berechnen(masse, 0), 0.0);
  EXPECT_EQ(mz_berechnen(masse, -2), 0.0);
}

// The adducts of angiotensin II (H~DRVYIHPF~OH) against figures worked by hand from NIST's masses (Na, K, N, H),
// the electron and the proton; the kernel's tables weigh the peptide 2e-4 u lighter than NIST's masses do.
TEST(Addukte, AngiotensinWieVonHand) {
  const double iso = calculate_mol_weight("H~DRVYIHPF~OH", 1), mittel = calculate_mol_weight("H~DRVYIHPF~OH", 0);
  std::array<mgkern_addukt, 7> a{};
  ASSERT_EQ(addukte(iso, mittel, a.data(), a.size()), 7u);
  const struct {
    const char *name;
    int ladung;
    double mz;
  } faelle[] = {
      {"[M+Na]1+", 1, 1068.523735482851}, {"[M+K]1+", 1, 1084.497672687251},   {"[M+NH4]1+", 1, 1063.568340334201},
      {"[M+2Na]2+", 2, 545.756478092471}, {"[M+H+Na]2+", 2, 534.765505974736}, {"[M-H]1-", -1, 1044.527238314139},
      {"[M-2H]2-", -2, 521.759980923759},
  };
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_STREQ(a[i].name, faelle[i].name);
    EXPECT_EQ(a[i].ladung, faelle[i].ladung) << faelle[i].name;
    EXPECT_NEAR(a[i].iso, faelle[i].mz, 1e-3) << faelle[i].name;
  }
  // The program's own line: "m/z [M+Na]1+: 1068.524 isotopenrein, 1069.183 mittel".
  EXPECT_NEAR(a[0].mittel, 1069.183, 5e-4);
  // A hydrogen lost is a proton, for both masses.
  EXPECT_NEAR(a[5].iso, iso - MGKERN_PROTONENMASSE, 1e-9);
  EXPECT_NEAR(a[5].mittel, mittel - MGKERN_PROTONENMASSE, 1e-9);
  EXPECT_NEAR(a[4].iso, (iso + MGKERN_PROTONENMASSE + calculate_mol_weight("Na", 1) - MGKERN_ELEKTRONENMASSE) / 2,
              1e-9);
  EXPECT_EQ(addukte(iso, mittel, nullptr, 0), 7u);
  // An acetylated amide, Ace~GGG~NH2 (C8H14N4O4): [M+Na]1+ and [M-2H]2- by hand from NIST's masses.
  const double amid = calculate_mol_weight("Ace~GGG~NH2", 1);
  ASSERT_EQ(addukte(amid, calculate_mol_weight("Ace~GGG~NH2", 0), a.data(), a.size()), 7u);
  EXPECT_NEAR(a[0].iso, 253.09072565, 1e-3);
  EXPECT_NEAR(a[6].iso, 114.04347601, 1e-3);
}

// The pattern of [M+zH]z+: the composition with z hydrogens more, computed here from that formula, each mass less z
// electrons over z; its first peak the monoisotopic mass plus z light hydrogens.
TEST(Isotopenmuster, LadungszustandIstDieZusammensetzungMitZWasserstoffen) {
  const auto muster = [](const std::string &text, int ladung, mgkern_musterdaten &daten) {
    std::vector<mgkern_peak> peaks(64);
    const int n = isotopenmuster_ion(text.c_str(), ladung, 0.01, peaks.data(), peaks.size(), &daten);
    EXPECT_GT(n, 0) << text;
    peaks.resize(static_cast<std::size_t>(std::max(n, 0)));
    return peaks;
  };
  mgkern_musterdaten neutral{}, ion{}, vergleich{};
  muster("H~DRVYIHPF~OH", 0, neutral);  // C50H71N13O12
  for (int z = 1; z <= 3; ++z) {
    const std::vector<mgkern_peak> geladen = muster("H~DRVYIHPF~OH", z, ion);
    const std::vector<mgkern_peak> formel = muster("C50H" + std::to_string(71 + z) + "N13O12", 0, vergleich);
    ASSERT_EQ(geladen.size(), formel.size()) << z;
    for (std::size_t i = 0; i < geladen.size(); ++i) {
      EXPECT_NEAR(geladen[i].intensitaet, formel[i].intensitaet, 1e-9) << z << " " << i;
      EXPECT_NEAR(geladen[i].masse, (formel[i].masse - z * MGKERN_ELEKTRONENMASSE) / z, 1e-9) << z << " " << i;
    }
    EXPECT_NEAR(geladen[0].masse, (neutral.monoisotopisch + z * (1.00782503223 - MGKERN_ELEKTRONENMASSE)) / z, 1e-9);
    EXPECT_NEAR(ion.monoisotopisch, geladen[0].masse, 1e-9);
  }
  mgkern_peak peak{};
  EXPECT_EQ(isotopenmuster_ion("C6H12O6", 51, 0.01, &peak, 1, nullptr), -1);
  EXPECT_EQ(isotopenmuster_ion("C6H12O6", -1, 0.01, &peak, 1, nullptr), -1);
  // ProForma, a labelled residue: the same rule.
  const std::string text = "K[Label:13C(6)15N(2)]";
  std::array<mgkern_peak, 16> p0{}, p2{};
  mgkern_musterdaten d0{}, d2{};
  ASSERT_GT(proforma_isotopenmuster_ion(text.c_str(), text.size(), 0, 0.01, p0.data(), p0.size(), &d0), 0);
  ASSERT_GT(proforma_isotopenmuster_ion(text.c_str(), text.size(), 2, 0.01, p2.data(), p2.size(), &d2), 0);
  EXPECT_NEAR(p2[0].masse, (d0.monoisotopisch + 2 * (1.00782503223 - MGKERN_ELEKTRONENMASSE)) / 2, 1e-9);
}

struct Zahlenfall {
  const char *text;
  std::array<int, 4> h_c_n_o;
  int rueckgabe;
};

// clang-format off
constexpr Zahlenfall zahlenfaelle[] = {
    {"CH3COOH",         {4,  2,  0, 2}, 0 },
    {"CuSO4*5H2O",      {10, 0,  0, 9}, 0 },
    {"H~GG~OH",         {8,  4,  2, 3}, 0 },  // bare residues
    {"(CH3)2(C",        {0,  0,  0, 0}, -1},  // Klammerfehler: no counts
    {"CH3Xq",           {0,  0,  0, 0}, -1},  // unknown element: no counts
    {"",                {0,  0,  0, 0}, 0 },
};
// clang-format on

TEST(Elementzahlen, WieDerSummenformelbauer) {
  for (const Zahlenfall &f : zahlenfaelle) {
    SCOPED_TRACE(f.text);
    Meldungen m;
    pflag = 1;  // protected formulas must not leak in
    std::array<int, 114> zahlen{};
    zahlen.fill(-7);
    EXPECT_EQ(elementzahlen(f.text, zahlen.data(), zahlen.size()), f.rueckgabe);
    EXPECT_EQ(pflag, 1);
    pflag = 0;
    EXPECT_EQ((std::array<int, 4>{zahlen[1], zahlen[6], zahlen[7], zahlen[8]}), f.h_c_n_o);
  }
}

TEST(Elementzahlen, KleinesFeldUndNull) {
  Meldungen m;
  std::array<int, 3> zahlen = {-1, -1, -1};
  EXPECT_EQ(elementzahlen("D2O", zahlen.data(), 2), 0);
  EXPECT_EQ(zahlen, (std::array<int, 3>{2, 0, -1}));
  EXPECT_EQ(elementzahlen("H2O", nullptr, 114), 0);
}

struct Peakfall {
  const char *text;
  std::size_t peak;  // index among the peaks at 0.01 %
  double masse;
  double intensitaet;
  double toleranz;  // of the intensity, per cent
};

constexpr double h1 = 1.0078250321, h2 = 2.014101778, c13 = 13.0033548378;
constexpr double pc = 0.0107 / 0.9893, ph = 0.000115 / 0.999885;  // one 13C, one 2H against the lighter isotope
// clang-format off
constexpr Peakfall peakfaelle[] = {
    {"CH4",        0, 12 + 4 * h1,                                               100,     0   },
    // M+1: one 13C or one 2H among four H; exact, as nothing else reaches M+1.
    {"CH4",        1, 12 + 4 * h1 + (pc * (c13 - 12) + 4 * ph * (h2 - h1)) / (pc + 4 * ph), 100 * (pc + 4 * ph), 1e-9},
    // M+2: 18O, or 2H twice (17O with 2H adds 9e-8 %).
    {"H2O",        2, NAN,                                   100 * (0.00205 / 0.99757 + ph * ph), 1e-5},
    // The bromine doublet: 81Br against 79Br.
    {"CH3Br",      0, 12 + 3 * h1 + 78.9183376,                                  100,     0   },
    {"CH3Br",      2, NAN,                                   100 * 0.4931 / 0.5069,        1e-3},
    // Two chlorines: 2 * 37/35, then (37/35) squared.
    {"CH2Cl2",     2, NAN,                                   100 * 2 * 0.2422 / 0.7578,    1e-3},
    {"CH2Cl2",     4, NAN,                                   100 * (0.2422 / 0.7578) * (0.2422 / 0.7578), 1e-3},
    // 65Cu, 34S or one of nine 18O, to first order.
    {"CuSO4*5H2O", 0, 62.9296011 + 31.97207069 + 9 * 15.9949146221 + 10 * h1,   100,     0   },
    {"CuSO4*5H2O", 2, NAN, 100 * (0.3083 / 0.6917 + 0.0429 / 0.9493 + 9 * 0.00205 / 0.99757), 1e-2},
};
// clang-format on

TEST(Isotopenmuster, HandgerechneteWerte) {
  for (const Peakfall &f : peakfaelle) {
    SCOPED_TRACE(std::string(f.text) + " peak " + std::to_string(f.peak));
    Meldungen m;
    const std::vector<mgkern_peak> peaks = muster(f.text, 0.01);
    ASSERT_LT(f.peak, peaks.size());
    if (!std::isnan(f.masse)) {
      EXPECT_NEAR(peaks[f.peak].masse, f.masse, 1e-6);
    }
    EXPECT_NEAR(peaks[f.peak].intensitaet, f.intensitaet, f.toleranz);
    EXPECT_STREQ(m.warnung.data(), "");
  }
}

// The exact distribution by nominal mass, one atom at a time, nothing cut: probability and probability times mass.
struct Exakt {
  long long erste = 0;
  std::vector<double> p{1.0}, pm{0.0};
};

Exakt exakt(const char *text) {
  std::array<int, 114> zahlen{};
  EXPECT_EQ(elementzahlen(text, zahlen.data(), zahlen.size()), 0);
  Exakt e;
  for (std::size_t z = 0; z < zahlen.size(); ++z) {
    const mgkern::Isotopenbereich b = mgkern::isotopenbereiche[z];
    for (int atom = 0; atom < zahlen[z]; ++atom) {
      const int a0 = mgkern::isotope[b.anfang].massenzahl;
      const auto breite = static_cast<std::size_t>(mgkern::isotope[b.anfang + b.anzahl - 1].massenzahl - a0);
      std::vector<double> p(e.p.size() + breite, 0.0), pm(e.p.size() + breite, 0.0);
      for (std::size_t i = 0; i < e.p.size(); ++i)
        for (std::size_t k = b.anfang; k < b.anfang + b.anzahl; ++k) {
          const mgkern::Isotop &iso = mgkern::isotope[k];
          const std::size_t j = i + static_cast<std::size_t>(iso.massenzahl - a0);
          p[j] += e.p[i] * iso.haeufigkeit;
          pm[j] += e.pm[i] * iso.haeufigkeit + e.p[i] * iso.haeufigkeit * iso.masse;
        }
      e.p = std::move(p);
      e.pm = std::move(pm);
      e.erste += a0;
    }
  }
  return e;
}

TEST(Isotopenmuster, WieExakteFaltung) {
  for (const char *text : {"C2000H3200N600O600S20", "H~ACDEFGHIKLMNPQRSTV~OH", "C60H120Br6Cl4SnFe"}) {
    SCOPED_TRACE(text);
    Meldungen m;
    constexpr double schwelle = 1e-4;
    mgkern_musterdaten daten{};
    const std::vector<mgkern_peak> peaks = muster(text, schwelle, &daten);
    const Exakt e = exakt(text);
    double hoechste = 0.0, summe_p = 0.0, summe_pm = 0.0;
    for (std::size_t i = 0; i < e.p.size(); ++i) {
      hoechste = std::max(hoechste, e.p[i]);
      summe_p += e.p[i];
      summe_pm += e.pm[i];
    }
    std::vector<mgkern_peak> soll;
    double haeufigste = 0.0;
    for (std::size_t i = 0; i < e.p.size(); ++i) {
      if (e.p[i] == hoechste) haeufigste = e.pm[i] / e.p[i];
      if (e.p[i] > 0.0 && e.p[i] >= hoechste * schwelle / 100)
        soll.push_back({e.pm[i] / e.p[i], 100 * e.p[i] / hoechste});
    }
    ASSERT_EQ(peaks.size(), soll.size());
    for (std::size_t i = 0; i < soll.size(); ++i) {
      EXPECT_NEAR(peaks[i].masse, soll[i].masse, 1e-6) << "peak " << i;
      EXPECT_NEAR(peaks[i].intensitaet, soll[i].intensitaet, 1e-7) << "peak " << i;  // 1e-9 of the highest
    }
    EXPECT_NEAR(daten.mittel, summe_pm / summe_p, 1e-6);
    EXPECT_NEAR(daten.haeufigste, haeufigste, 1e-6);
  }
}

TEST(Isotopenmuster, PufferWieSnprintf) {
  Meldungen m;
  const std::vector<mgkern_peak> alle = muster("CH2Cl2", 0.01);
  ASSERT_EQ(alle.size(), 6u);
  EXPECT_EQ(isotopenmuster("CH2Cl2", 0.01, nullptr, 0, nullptr), 6);
  std::array<mgkern_peak, 4> klein{};
  klein.fill({-1.0, -1.0});
  EXPECT_EQ(isotopenmuster("CH2Cl2", 0.01, klein.data(), 2, nullptr), 6);
  EXPECT_EQ(klein[0].masse, alle[0].masse);
  EXPECT_EQ(klein[1].intensitaet, alle[1].intensitaet);
  EXPECT_EQ(klein[2].masse, -1.0);  // not written past the stated size
  // Threshold: 1 % keeps 100, 1.1, 63.9 and 10.2; above 100 only the highest; NaN all.
  EXPECT_EQ(isotopenmuster("CH2Cl2", 1.0, nullptr, 0, nullptr), 4);
  EXPECT_EQ(isotopenmuster("CH2Cl2", 500.0, nullptr, 0, nullptr), 1);
  EXPECT_EQ(isotopenmuster("CH2Cl2", NAN, nullptr, 0, nullptr), 8);  // 84 to 91: 37Cl twice, 13C, 2H twice
}

TEST(Isotopenmuster, LeereFormel) {
  Meldungen m;
  mgkern_musterdaten daten = {1, 1, 1};
  EXPECT_EQ(isotopenmuster("", 0.01, nullptr, 0, &daten), 0);
  EXPECT_EQ(daten.monoisotopisch, 0.0);
  EXPECT_EQ(daten.haeufigste, 0.0);
  EXPECT_EQ(daten.mittel, 0.0);
  EXPECT_STREQ(m.warnung.data(), "");
}

struct Warnfall {
  const char *text;
  const char *warnung;
  const char *fehler;
};

// clang-format off
constexpr Warnfall warnfaelle[] = {
    {"^13CH4",     "kein Isotopenmuster fuer markierte Formeln", ""                       },
    {"CH4*^D",     "kein Isotopenmuster fuer markierte Formeln", ""                       },
    {"D2O",        "kein Isotopenmuster fuer markierte Formeln", ""                       },
    {"CH3T",       "kein Isotopenmuster fuer markierte Formeln", ""                       },
    {"C50001H50000", "Formel zu gross fuer ein Isotopenmuster",  ""                       },
    {"C2147483647H", "Formel zu gross fuer ein Isotopenmuster",  ""                       },
    {"TcO4",       "kein Isotopenmuster fuer Tc",                ""                       },
    {"CH3Cn",      "kein Isotopenmuster fuer Cn",                ""                       },
    {"CH3Xq",      "",                                           "Unbekanntes Element: Xq"},
};
// clang-format on

TEST(Isotopenmuster, KeinMuster) {
  for (const Warnfall &f : warnfaelle) {
    SCOPED_TRACE(f.text);
    Meldungen m;
    mgkern_musterdaten daten = {1, 1, 1};
    std::array<mgkern_peak, 2> peaks{};
    EXPECT_EQ(isotopenmuster(f.text, 0.01, peaks.data(), peaks.size(), &daten), -1);
    EXPECT_STREQ(m.warnung.data(), f.warnung);
    EXPECT_STREQ(m.fehler.data(), f.fehler);
    EXPECT_EQ(daten.mittel, 0.0);
  }
}

TEST(Isotopenmuster, AspInKetteIstKeinDeuterium) {
  Meldungen m;
  EXPECT_GT(isotopenmuster("H~DT~OH", 0.01, nullptr, 0, nullptr), 0);
  EXPECT_STREQ(m.warnung.data(), "");
}

}  // namespace
