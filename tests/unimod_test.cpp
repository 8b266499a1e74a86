// Unimod's modifications: every composition weighed against Unimod's own masses, formula texts read back, lookups.
#include "unimod.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "isotopentabelle.h"
#include "kern_hilfen.h"

namespace {

using mgkern::Atome;
using mgkern::Modifikation;

// The mass of one isotope by the NIST table: the element's most abundant isotope for massenzahl 0, the
// monoisotopic convention Unimod weighs with; nothing for an isotope the table lacks.
std::optional<double> nist_masse(int element, int massenzahl) {
  const mgkern::Isotopenbereich b = mgkern::isotopenbereiche[static_cast<std::size_t>(element)];
  const auto anfang = mgkern::isotope.begin() + static_cast<std::ptrdiff_t>(b.anfang);
  const auto ende = anfang + static_cast<std::ptrdiff_t>(b.anzahl);
  if (anfang == ende) return std::nullopt;
  if (massenzahl == 0) {
    return std::max_element(anfang, ende, [](const auto &x, const auto &y) { return x.haeufigkeit < y.haeufigkeit; })
        ->masse;
  }
  const auto isotop = std::find_if(anfang, ende, [&](const auto &i) { return i.massenzahl == massenzahl; });
  if (isotop == ende) return std::nullopt;
  return isotop->masse;
}

// The kernel's own mass of a natural element, mode 0 average, mode 1 isotopic.
double kernmasse(int element, int modus) {
  std::string symbol(mgkern::elemente[static_cast<std::size_t>(element)]);
  char *ende = nullptr;
  return mol_weight(symbol.data(), &ende, modus);
}

// The kernel's average masses of some elements are older standard atomic weights than Unimod's: how far one atom
// of them may lie off (the kernel's mode 0 against the element list of unimod.xml); any other atom 1e-4 u.
struct Spielraum {
  int element;
  double je_atom;  // u
};
// clang-format off
constexpr Spielraum spielraeume[] = {
    {6,  3.1e-4 }, // C  12.011 against 12.0107
    {16, 1.1e-3 }, // S  32.066 against 32.065
    {26, 2.1e-3 }, // Fe 55.847 against 55.845
    {28, 3.5e-3 }, // Ni 58.69  against 58.6934
    {30, 1.91e-2}, // Zn 65.39  against 65.409
    {35, 5.1e-3 }, // Br 79.909 against 79.904
};
// clang-format on

double spielraum(const Atome &a) {
  if (a.massenzahl != 0) return 1e-4;
  const auto s = std::find_if(std::begin(spielraeume), std::end(spielraeume),
                              [&](const Spielraum &x) { return x.element == a.element; });
  return s == std::end(spielraeume) ? 1e-4 : s->je_atom;
}

struct Gewichte {
  double nist = 0.0;        // NIST isotope masses throughout
  double kern = 0.0;        // the kernel's isotopic element masses, labels by NIST
  double mittel = 0.0;      // the kernel's average element masses, labels by NIST
  double spielraum = 1e-4;  // of mittel: Unimod's average deltas have four decimals, and the atoms' allowances
};

Gewichte wiege(const Modifikation &m) {
  Gewichte g;
  for (const Atome &a : m.atome) {
    const std::optional<double> nist = nist_masse(a.element, a.massenzahl);
    if (!nist) {
      ADD_FAILURE() << "no NIST mass for element " << int{a.element} << ", mass number " << int{a.massenzahl};
      continue;
    }
    g.nist += a.anzahl * *nist;
    g.kern += a.anzahl * (a.massenzahl == 0 ? kernmasse(a.element, 1) : *nist);
    g.mittel += a.anzahl * (a.massenzahl == 0 ? kernmasse(a.element, 0) : *nist);
    g.spielraum += std::abs(a.anzahl) * spielraum(a);
  }
  return g;
}

using Unimod = KernTest;

// Unimod weighs its monoisotopic deltas with each element's most abundant isotope, as the NIST table does; the
// kernel's isotopic masses have fewer digits.
TEST_F(Unimod, ZusammensetzungWiegtWieUnimod) {
  ASSERT_FALSE(mgkern::modifikationen.empty());
  for (const Modifikation &m : mgkern::modifikationen) {
    SCOPED_TRACE(m.name);
    const Gewichte g = wiege(m);
    EXPECT_NEAR(g.nist, m.mono, 3e-5);
    EXPECT_NEAR(g.kern, m.mono, 2e-3);
    EXPECT_NEAR(g.mittel, m.mittel, g.spielraum);
  }
  EXPECT_STREQ(fehler.text.data(), "");
}

// A formula text in ProForma's syntax read into its parts: C2H3NO, HNO-1, C-6[13C6].
std::optional<std::vector<Atome>> lies_formel(std::string_view text) {
  std::vector<Atome> teile;
  while (!text.empty()) {
    const bool isotop = text.front() == '[';
    if (isotop) text.remove_prefix(1);
    int massenzahl = 0;
    while (!text.empty() && mgkern::ist_ziffer(text.front())) {
      massenzahl = massenzahl * 10 + (text.front() - '0');
      text.remove_prefix(1);
    }
    std::size_t laenge = 1;
    while (laenge < text.size() && mgkern::ist_klein(text[laenge])) ++laenge;
    const auto element = std::find(mgkern::elemente.begin() + 1, mgkern::elemente.end() - 1, text.substr(0, laenge));
    if (text.empty() || element == mgkern::elemente.end() - 1 || isotop != (massenzahl != 0)) return std::nullopt;
    text.remove_prefix(laenge);
    const bool negativ = !text.empty() && text.front() == '-';
    if (negativ) text.remove_prefix(1);
    int anzahl = 0;
    std::size_t ziffern = 0;
    for (; ziffern < text.size() && mgkern::ist_ziffer(text[ziffern]); ++ziffern)
      anzahl = anzahl * 10 + (text[ziffern] - '0');
    text.remove_prefix(ziffern);
    if ((ziffern == 0 && negativ) || (ziffern > 0 && (anzahl == 0 || (anzahl == 1 && !negativ)))) return std::nullopt;
    if (isotop && (text.empty() || text.front() != ']')) return std::nullopt;
    if (isotop) text.remove_prefix(1);
    teile.push_back({static_cast<unsigned char>(element - mgkern::elemente.begin()),
                     static_cast<unsigned char>(massenzahl), ziffern == 0 ? 1 : (negativ ? -anzahl : anzahl)});
  }
  return teile;
}

TEST(UnimodFormel, TextUndTeileStimmenUeberein) {
  for (const Modifikation &m : mgkern::modifikationen) {
    SCOPED_TRACE(m.name);
    const std::optional<std::vector<Atome>> gelesen = lies_formel(m.formel);
    ASSERT_TRUE(gelesen) << m.formel;
    ASSERT_EQ(gelesen->size(), m.atome.size()) << m.formel;
    for (std::size_t i = 0; i < gelesen->size(); ++i) {
      EXPECT_EQ((*gelesen)[i].element, m.atome[i].element) << m.formel;
      EXPECT_EQ((*gelesen)[i].massenzahl, m.atome[i].massenzahl) << m.formel;
      EXPECT_EQ((*gelesen)[i].anzahl, m.atome[i].anzahl) << m.formel;
    }
  }
}

struct Zeilenfall {
  std::string_view name, accession, formel, stellen;
};

// clang-format off
constexpr Zeilenfall zeilenfaelle[] = {
    {"Phospho",            "UNIMOD:21",   "HO3P",               "CDEHKRSTY"  },
    {"Oxidation",          "UNIMOD:35",   "O",                  "CDEFG$HIKLMNPQRSTUVWY"},  // G at the C-terminus
    {"Amidated",           "UNIMOD:2",    "HNO-1",              "c"          },  // C-terminal only
    {"Acetyl",             "UNIMOD:1",    "C2H2O",              "CHKRSTYn"   },
    {"Label:13C(6)15N(2)", "UNIMOD:259",  "C-6N-2[13C6][15N2]", "K"          },
    {"Carbamidomethyl",    "UNIMOD:4",    "C2H3NO",             "CDEHKMSTUYn"},
    {"Gln->pyro-Glu",      "UNIMOD:28",   "H-3N-1",             "Q^"         },  // only at the N-terminus
    {"Biotin",             "UNIMOD:3",    "C10H14N2O2S",        "Kn"         },
    {"Methyl",             "UNIMOD:34",   "CH2",                "CDEHIKLNQRSTnc"},  // both termini
    {"Cation:Fe[III]",     "UNIMOD:1870", "H-3Fe",              "DEc"        },  // H before the other elements
    {"Disulfide",          "XLMOD:02009", "H-2",                "C"          },
    {"half cystine",       "MOD:00798",   "H-1",                "C"          },
};
// clang-format on

TEST(UnimodFormel, BekannteZeilen) {
  for (const Zeilenfall &f : zeilenfaelle) {
    SCOPED_TRACE(f.name);
    const Modifikation *m = mgkern::modifikation_nach_name(f.name);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->name, f.name);
    EXPECT_EQ(m->accession, f.accession);
    EXPECT_EQ(m->formel, f.formel);
    EXPECT_EQ(m->stellen, f.stellen);
  }
}

struct Namensfall {
  std::string_view anfrage;
  std::string_view name;  // empty: none
};

// clang-format off
constexpr Namensfall namensfaelle[] = {
    {"Phospho",                 "Phospho"           },
    {"phospho",                 "Phospho"           },
    {"PHOSPHO",                 "Phospho"           },
    {"gln->PYRO-glu",           "Gln->pyro-Glu"     },
    {"HALF CYSTINE",            "half cystine"      },
    {"disulfide",               "Disulfide"         },
    {"Citrullination",          "Deamidated"        },  // alternative names
    {"carboxyamidomethylation", "Carbamidomethyl"   },
    {"Heavy Lysine",            "Label:13C(6)15N(2)"},
    {"SILAC",                   ""                  },  // the alternative name of three entries names none
    {"Phosph",                  ""                  },
    {"Phosphoo",                ""                  },
    {"Phospho ",                ""                  },
    {"",                        ""                  },
    {"Phosph\xc3\xb6",          ""                  },
    {"\xff",                    ""                  },
};
// clang-format on

TEST(UnimodSuche, NachName) {
  for (const Namensfall &f : namensfaelle) {
    SCOPED_TRACE(f.anfrage);
    const Modifikation *m = mgkern::modifikation_nach_name(f.anfrage);
    if (f.name.empty()) {
      EXPECT_EQ(m, nullptr) << m->name;
    } else {
      ASSERT_NE(m, nullptr);
      EXPECT_EQ(m->name, f.name);
    }
  }
}

// Each title finds its own entry, also in capitals, and no two titles differ in case alone.
TEST(UnimodSuche, JederTitelFindetSeinenEintrag) {
  std::vector<std::string> klein;
  for (const Modifikation &m : mgkern::modifikationen) {
    std::string gross(m.name);
    std::transform(gross.begin(), gross.end(), gross.begin(),
                   [](char c) { return mgkern::ist_klein(c) ? static_cast<char>(c - 'a' + 'A') : c; });
    EXPECT_EQ(mgkern::modifikation_nach_name(m.name), &m) << m.name;
    EXPECT_EQ(mgkern::modifikation_nach_name(gross), &m) << gross;
    std::string k(m.name);
    std::transform(k.begin(), k.end(), k.begin(),
                   [](char c) { return mgkern::ist_gross(c) ? static_cast<char>(c - 'A' + 'a') : c; });
    klein.push_back(k);
  }
  std::sort(klein.begin(), klein.end());
  EXPECT_EQ(std::adjacent_find(klein.begin(), klein.end()), klein.end());
}

TEST(UnimodSuche, NachNummer) {
  struct Nummernfall {
    long long nummer;
    std::string_view name;  // empty: none
  };
  constexpr Nummernfall faelle[] = {
      {21, "Phospho"},
      {1, "Acetyl"},
      {2017, "TMTpro_zero"},
      {23, "Dehydrated"},  // 23 follows 2007 in the file
      {22, ""},
      {0, ""},
      {-21, ""},
      {2009, ""},
      {(1LL << 32) + 21, ""},
  };
  for (const Nummernfall &f : faelle) {
    SCOPED_TRACE(f.nummer);
    const Modifikation *m = mgkern::modifikation_nach_nummer(f.nummer);
    if (f.name.empty()) {
      EXPECT_EQ(m, nullptr) << m->name;
    } else {
      ASSERT_NE(m, nullptr);
      EXPECT_EQ(m->name, f.name);
    }
  }
  for (const Modifikation &m : mgkern::modifikationen) {
    if (!m.accession.starts_with("UNIMOD:")) continue;
    EXPECT_EQ(mgkern::modifikation_nach_nummer(std::stoll(std::string(m.accession.substr(7)))), &m) << m.accession;
  }
}

}  // namespace
