// Properties of a peptide beside its mass: its ionisable groups and net charge, the isoelectric point, the
// extinction coefficient at 280 nm and the hydropathy (GRAVY). Pure functions of their arguments.
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "mgkern.h"

namespace {

// One pKa set: the termini, the side chains, and the termini's pKa by the residue at that end where it differs.
struct Pkasatz {
  const char *name;
  double n_terminus, c_terminus;
  double k, r, h, d, e, c, y;
  std::string_view n_nach_rest;  // residues with their own N-terminal pKa, in the order of n_werte
  std::array<double, 7> n_werte;
  std::string_view c_nach_rest;
  std::array<double, 2> c_werte;
};

// clang-format off
constexpr std::array<Pkasatz, 3> pkasaetze = {{
    // Bjellqvist et al. 1993/1994, as Debian's python3-biopython gives them (Bio/SeqUtils/IsoelectricPoint.py:
    // positive_pKs, negative_pKs, pKnterminal, pKcterminal).
    {"bjellqvist", 7.5,  3.55, 10.0,  12.0,  5.98, 4.05, 4.45, 9.0,  10.0,
     "AMSPTVE", {7.59, 7.0, 6.93, 8.36, 6.82, 7.44, 7.7}, "DE", {4.55, 4.75}},
    // Debian's emboss-data 6.6.0, /usr/share/EMBOSS/data/Epk.dat: Amino 7.5, Carboxyl 3.6 and the residues' values.
    {"emboss",     7.5,  3.6,  10.8,  12.5,  6.5,  3.9,  4.1,  8.5,  10.1, "", {}, "", {}},
    // Nelson & Cox, Lehninger Principles of Biochemistry, table 3-1 (alpha-amino, alpha-carboxyl, R groups).
    {"lehninger",  9.69, 2.34, 10.53, 12.48, 6.00, 3.65, 4.25, 8.18, 10.07, "", {}, "", {}},
}};
// clang-format on

// Kyte & Doolittle 1982, the hydropathy of each residue.
constexpr double kyte_doolittle(char rest) {
  switch (rest) {
    case 'A': return 1.8;
    case 'R': return -4.5;
    case 'N': return -3.5;
    case 'D': return -3.5;
    case 'C': return 2.5;
    case 'Q': return -3.5;
    case 'E': return -3.5;
    case 'G': return -0.4;
    case 'H': return -3.2;
    case 'I': return 4.5;
    case 'L': return 3.8;
    case 'K': return -3.9;
    case 'M': return 1.9;
    case 'F': return 2.8;
    case 'P': return -1.6;
    case 'S': return -0.8;
    case 'T': return -0.7;
    case 'W': return -0.9;
    case 'Y': return -1.3;
    case 'V': return 4.2;
    default: return NAN;
  }
}

constexpr std::array<double, 256> hydropathie = [] {
  std::array<double, 256> werte{};
  for (std::size_t c = 0; c < werte.size(); ++c) werte[c] = kyte_doolittle(static_cast<char>(c));
  return werte;
}();

double endwert(std::string_view reste, const double *werte, char rest, double sonst) {
  const std::size_t i = reste.find(rest);
  return i == std::string_view::npos ? sonst : werte[i];
}

std::string_view kette_von(const char *kette, std::size_t laenge) {
  return kette != nullptr ? std::string_view(kette, strnlen(kette, laenge)) : std::string_view();
}

// The ionisable residues, and how many of each a peptide has whose group is still there.
constexpr std::string_view ionisierbar = "KRHDECY";

struct Gruppenzahl {
  std::array<long long, 7> reste{};  // in the order of ionisierbar
  long long trimethyl = 0;           // Lys with a permanent charge
  long long trp = 0;                 // for the extinction
  bool n_frei = false, c_frei = false;

  long long &von(char rest) { return reste[ionisierbar.find(rest)]; }
};

// One byte of a counter word per residue counted: the ionisable ones in the order of ionisierbar, then Trp.
constexpr std::array<std::uint64_t, 256> zaehlbyte = [] {
  std::array<std::uint64_t, 256> byte{};
  for (std::size_t i = 0; i < ionisierbar.size(); ++i)
    byte[static_cast<unsigned char>(ionisierbar[i])] = std::uint64_t{1} << (8 * i);
  byte['W'] = std::uint64_t{1} << 56;
  return byte;
}();

Gruppenzahl zaehlen(std::string_view kette, bool n_frei, bool c_frei) {
  Gruppenzahl z;
  // All eight counts in one word, its bytes emptied into the totals before one can overflow.
  for (std::size_t anfang = 0; anfang < kette.size(); anfang += 255) {
    std::uint64_t wort = 0;
    for (const char c : kette.substr(anfang, 255)) wort += zaehlbyte[static_cast<unsigned char>(c)];
    for (std::size_t i = 0; i < z.reste.size(); ++i) z.reste[i] += static_cast<long long>((wort >> (8 * i)) & 0xff);
    z.trp += static_cast<long long>(wort >> 56);
  }
  z.n_frei = n_frei && !kette.empty();
  z.c_frei = c_frei && !kette.empty();
  return z;
}

// Each set with 10^pKa in place of every pKa, for the charge curve; computed once as the kernel is loaded.
const std::array<Pkasatz, 3> zehnerpotenzen = [] {
  std::array<Pkasatz, 3> saetze = pkasaetze;
  const auto hoch = [](double &wert) { wert = std::pow(10.0, wert); };
  for (Pkasatz &p : saetze) {
    for (double *wert : {&p.n_terminus, &p.c_terminus, &p.k, &p.r, &p.h, &p.d, &p.e, &p.c, &p.y}) hoch(*wert);
    std::for_each(p.n_werte.begin(), p.n_werte.end(), hoch);
    std::for_each(p.c_werte.begin(), p.c_werte.end(), hoch);
  }
  return saetze;
}();

// The groups in the order N-terminus, the basic side chains, C-terminus, the acidic side chains with the pKa of the
// set; writes the first anzahl (and, unless potenzen is NULL, their 10^pKa there), returns how many there are.
std::size_t gruppen_schreiben(const Gruppenzahl &z, int satz, std::string_view kette, mgkern_gruppe *gruppen,
                              std::size_t anzahl, double *potenzen = nullptr) {
  const Pkasatz &p = pkasaetze[static_cast<std::size_t>(satz)];
  const Pkasatz &q = zehnerpotenzen[static_cast<std::size_t>(satz)];
  std::size_t n = 0;
  const auto dazu = [&](const char *name, double Pkasatz::*wert, long long zahl, int vorzeichen) {
    if (zahl <= 0) return;
    if (gruppen != nullptr && n < anzahl) {
      gruppen[n] = {name, p.*wert, static_cast<int>(std::min<long long>(zahl, INT_MAX)), vorzeichen};
      if (potenzen != nullptr) potenzen[n] = q.*wert;
    }
    ++n;
  };
  // The termini's pKa by the residue at that end, where the set has one.
  const auto ende = [&](const Pkasatz &s, bool n_terminal) {
    return n_terminal ? endwert(s.n_nach_rest, s.n_werte.data(), kette.front(), s.n_terminus)
                      : endwert(s.c_nach_rest, s.c_werte.data(), kette.back(), s.c_terminus);
  };
  const auto terminus = [&](const char *name, bool n_terminal) {
    if (gruppen != nullptr && n < anzahl) {
      gruppen[n] = {name, ende(p, n_terminal), 1, n_terminal ? 1 : -1};
      if (potenzen != nullptr) potenzen[n] = ende(q, n_terminal);
    }
    ++n;
  };
  static constexpr std::array<double Pkasatz::*, 7> felder = {&Pkasatz::k, &Pkasatz::r, &Pkasatz::h, &Pkasatz::d,
                                                              &Pkasatz::e, &Pkasatz::c, &Pkasatz::y};
  static constexpr std::array<const char *, 7> namen = {"K", "R", "H", "D", "E", "C", "Y"};
  if (z.n_frei) terminus("N-Terminus", true);
  for (std::size_t i = 0; i < 3; ++i) dazu(namen[i], felder[i], z.reste[i], 1);
  if (z.trimethyl > 0) {
    if (gruppen != nullptr && n < anzahl) {
      gruppen[n] = {"K[Trimethyl]", NAN, static_cast<int>(std::min<long long>(z.trimethyl, INT_MAX)), 1};
      if (potenzen != nullptr) potenzen[n] = NAN;
    }
    ++n;
  }
  if (z.c_frei) terminus("C-Terminus", false);
  for (std::size_t i = 3; i < 7; ++i) dazu(namen[i], felder[i], z.reste[i], -1);
  return n;
}

// The net charge of groups over the pH and its slope, from one power of ten per pH: each group's 10^pKa is taken
// once. The terms live in storage the caller gives, one per group.
class Ladungskurve {
 public:
  struct Term {
    double faktor;  // 10^-pKa for a base, 10^pKa for an acid
    double n;       // the count, with the group's sign
    double betrag;  // the count
    bool basisch;
  };

  // The groups with their 10^pKa (NaN for a permanent charge); speicher holds as many terms as there are groups.
  Ladungskurve(std::span<const mgkern_gruppe> gruppen, const double *potenzen, Term *speicher) : terme_(speicher) {
    for (std::size_t i = 0; i < gruppen.size(); ++i) {
      const mgkern_gruppe &g = gruppen[i];
      if (g.vorzeichen == 0) continue;
      leer_ = false;
      const double n = g.vorzeichen > 0 ? g.anzahl : -g.anzahl;
      if (std::isnan(g.pka)) {  // a permanent charge
        fest_ += n;
        continue;
      }
      summe_ += std::fabs(n);
      terme_[anzahl_++] = {g.vorzeichen > 0 ? 1.0 / potenzen[i] : potenzen[i], n, std::fabs(n), g.vorzeichen > 0};
    }
  }

  bool leer() const { return leer_; }

  // Half the largest second derivative of the charge by the pH: each group's n / (1 + 10^(+-(pH - pKa))) bends by at
  // most n ln(10)^2 / (6 sqrt 3).
  double kruemmung_hoechstens() const {
    return 0.5 * std::numbers::ln10 * std::numbers::ln10 / (6.0 * std::numbers::sqrt3) * summe_ * 1.01;
  }

  // The charge at the pH, its derivative by the pH into steigung.
  double bei(double ph, double &steigung) const {
    const double t = ph == 7.0 ? 1e7 : std::exp(ph * std::numbers::ln10), kehrwert = 1.0 / t;
    double ladung = fest_, abfall = 0.0;
    for (std::size_t i = 0; i < anzahl_; ++i) {
      const Term &term = terme_[i];
      // 10^(pH - pKa) for a base, 10^(pKa - pH) for an acid; 1 / (1 + x) of the group is charged
      const double x = (term.basisch ? t : kehrwert) * term.faktor;
      const double anteil = 1.0 / (1.0 + x);
      ladung += term.n * anteil;                        // n negative for an acid
      abfall += term.betrag * anteil * (1.0 - anteil);  // x / (1 + x)^2, without inf / inf for a huge x
    }
    steigung = -std::numbers::ln10 * abfall;
    return ladung;
  }

 private:
  Term *terme_;
  std::size_t anzahl_ = 0;
  double fest_ = 0.0;
  double summe_ = 0.0;  // of the titrated groups' counts
  bool leer_ = true;
};

// The pH in [0, 14] where the curve is zero, or why there is none. The charge falls with the pH: Newton steps from
// pH 7 kept inside the bracket, a halving where one would leave it; the ends are weighed only when the steps run
// into one. The charge at pH 7, where it starts, into *bei_7 (unless NULL).
int punkt_suchen(const Ladungskurve &kurve, double &pi, double *bei_7 = nullptr) {
  pi = NAN;
  double steigung = 0.0, a = 0.0, b = 14.0, x = 7.0;
  double fx = kurve.bei(x, steigung);
  if (bei_7 != nullptr) *bei_7 = fx;
  if (kurve.leer()) return MGKERN_PI_KEINE_GRUPPE;
  // The charge falls with the pH: it has a zero beyond a point where it is positive only if it is not positive at
  // pH 14 (and likewise towards pH 0). Each end is weighed once, when the search needs it: a charge within 1e-10 of
  // zero is a pI only where the curve does cross zero.
  bool positiv = fx > 0.0, negativ = fx < 0.0;
  const auto ohne_null = [&](bool aufwaerts) -> int {
    double egal = 0.0;
    if (aufwaerts && !negativ) {
      if (kurve.bei(14.0, egal) > 0.0) return MGKERN_PI_UEBER_14;
      negativ = true;
    } else if (!aufwaerts && !positiv) {
      if (kurve.bei(0.0, egal) < 0.0) return MGKERN_PI_UNTER_0;
      positiv = true;
    }
    return 0;
  };
  for (int schritt = 0; schritt < 200; ++schritt, fx = kurve.bei(x, steigung)) {
    positiv = positiv || fx > 0.0;
    negativ = negativ || fx < 0.0;
    const bool aufwaerts = fx > 0.0;  // the zero, if any, lies at a higher pH
    if (std::fabs(fx) <= 1e-10) {
      if (const int grund = ohne_null(aufwaerts); grund != 0) return grund;
      pi = x;
      return 0;
    }
    (aufwaerts ? a : b) = x;
    if (b - a < 1e-13) break;
    double neu = x - fx / steigung;
    // Near the zero the next charge is at most half the curve's bound on its second derivative times the step
    // squared: a step that small lands within 1e-10 without weighing it.
    if (neu > a && neu < b && kurve.kruemmung_hoechstens() * (neu - x) * (neu - x) <= 1e-10) {
      if (const int grund = ohne_null(aufwaerts); grund != 0) return grund;
      pi = neu;
      return 0;
    }
    if (!(neu > a && neu < b)) {
      if (const int grund = ohne_null(aufwaerts); grund != 0) return grund;
      neu = 0.5 * (a + b);
    }
    x = neu;
  }
  // The bracket closed on a step too steep for 1e-10, or on an end.
  if (const int grund = ohne_null(fx > 0.0); grund != 0) return grund;
  pi = x;
  return 0;
}

// What a modification does to the group it sits on.
enum class Wirkung { keine, entfernt, pyro_glu, permanent, nicht_modelliert };

bool ist(const char *name, std::string_view wort) { return name != nullptr && wort == name; }

// Terminal modifications cap their end, but for those that leave a charge there or bring one.
constexpr std::array<std::string_view, 9> endladungen = {"Phospho",  "Sulfo",  "Succinyl", "Carboxy",  "Malonyl",
                                                         "Glutaryl", "Methyl", "Dimethyl", "Trimethyl"};

Wirkung wirkung(const mgkern_modifikation &m, std::size_t laenge) {
  const char *name = m.name;
  if (name == nullptr) return Wirkung::nicht_modelliert;  // a formula or a mass shift: chemistry unknown
  const bool terminal = m.position <= 0 || m.rest == 0 || static_cast<std::size_t>(m.position) > laenge;
  if (std::string_view(name).starts_with("Label:")) return Wirkung::keine;  // isotopes exchanged, nothing else
  if (terminal) {
    if (std::find(endladungen.begin(), endladungen.end(), std::string_view(name)) != endladungen.end())
      return Wirkung::nicht_modelliert;
    if (ist(name, "Gln->pyro-Glu") || ist(name, "Glu->pyro-Glu"))  // a ring closed by the N-terminal amine
      return m.position <= 0 ? Wirkung::pyro_glu : Wirkung::nicht_modelliert;
    return Wirkung::entfernt;
  }
  const char r = m.rest;
  // Acylated: no group left on Lys, Cys, Tyr or His (and none on Ser or Thr to begin with); an acetylated
  // carboxyl or guanidine is another chemistry.
  if (ist(name, "Acetyl"))
    return std::string_view("KCYHST").find(r) != std::string_view::npos ? Wirkung::entfernt : Wirkung::nicht_modelliert;
  if (ist(name, "Carbamidomethyl") || ist(name, "Disulfide") || ist(name, "half cystine"))
    return r == 'C' ? Wirkung::entfernt : Wirkung::nicht_modelliert;
  if (ist(name, "Deamidated")) return r == 'R' ? Wirkung::entfernt : Wirkung::nicht_modelliert;  // citrulline
  if (ist(name, "Gln->pyro-Glu") || ist(name, "Glu->pyro-Glu"))
    return m.position == 1 && (r == 'Q' || r == 'E') ? Wirkung::pyro_glu : Wirkung::nicht_modelliert;
  if (ist(name, "Trimethyl")) return r == 'K' ? Wirkung::permanent : Wirkung::nicht_modelliert;
  // Oxidised Cys, Tyr and His are other acids and bases (sulfenic acid, DOPA, 2-oxohistidine).
  if (ist(name, "Oxidation") || ist(name, "Dioxidation"))
    return r == 'C' || r == 'Y' || r == 'H' ? Wirkung::nicht_modelliert : Wirkung::keine;
  if (ist(name, "Methyl") || ist(name, "Dimethyl"))
    return r == 'K' || r == 'R' ? Wirkung::keine : Wirkung::nicht_modelliert;
  return Wirkung::nicht_modelliert;
}

// Lines of the warnings, as many as the buffer holds whole.
class Hinweistext {
 public:
  explicit Hinweistext(std::span<char> puffer) : puffer_(puffer) { puffer_[0] = '\0'; }
  // A line that does not fit any more is left out, and a last line says so.
  void dazu(std::string_view zeile) {
    if (voll_) return;
    if (!passt(zeile, ausgelassen.size() + 1)) {
      voll_ = true;
      zeile = ausgelassen;
    }
    if (laenge_ > 0) puffer_[laenge_++] = '\n';
    std::copy(zeile.begin(), zeile.end(), puffer_.begin() + static_cast<std::ptrdiff_t>(laenge_));
    laenge_ += zeile.size();
    puffer_[laenge_] = '\0';
  }

 private:
  static constexpr std::string_view ausgelassen = "weitere Hinweise ausgelassen";
  bool passt(std::string_view zeile, std::size_t rest) const {
    return laenge_ + (laenge_ > 0 ? 1 : 0) + zeile.size() + rest < puffer_.size();
  }

  std::span<char> puffer_;
  std::size_t laenge_ = 0;
  bool voll_ = false;
};

// A mass shift in its shortest fixed form that reads back as the same number, with its sign.
std::string verschiebung(double wert) {
  std::array<char, 64> text{};
  for (int stellen = 0; stellen <= 17; ++stellen) {
    std::snprintf(text.data(), text.size(), "%+.*f", stellen, wert);
    if (std::strtod(text.data(), nullptr) == wert) break;
  }
  return text.data();
}

// "S5[Phospho]", "N-Terminus[Succinyl]", "M2[Formula:O]", "S5[+79.966]".
std::string modifikationstext(const mgkern_modifikation &m, std::size_t laenge) {
  std::string text;
  if (m.position <= 0) {
    text = "N-Terminus";
  } else if (m.rest == 0 || static_cast<std::size_t>(m.position) > laenge) {
    text = "C-Terminus";
  } else {
    text += m.rest;
    text += std::to_string(m.position);
  }
  text += '[';
  if (m.name != nullptr) {
    text += m.name;
  } else if (m.nur_masse == 0) {
    text += "Formula:";
    text += std::string_view(m.formel, strnlen(m.formel, sizeof m.formel));
  } else {
    text += verschiebung(m.delta_mono);
  }
  text += ']';
  return text;
}

}  // namespace

extern "C" {

const char *pka_satzname(int satz) {
  return satz >= 0 && static_cast<std::size_t>(satz) < pkasaetze.size() ? pkasaetze[static_cast<std::size_t>(satz)].name
                                                                        : nullptr;
}

size_t ionisierbare_gruppen(const char *kette, size_t laenge, int n_frei, int c_frei, int satz,
                            struct mgkern_gruppe *gruppen, size_t anzahl) {
  if (pka_satzname(satz) == nullptr) return 0;
  const std::string_view k = kette_von(kette, laenge);
  return gruppen_schreiben(zaehlen(k, n_frei != 0, c_frei != 0), satz, k, gruppen, anzahl);
}

double nettoladung(const struct mgkern_gruppe *gruppen, size_t anzahl, double ph) {
  double ladung = 0.0;
  for (std::size_t i = 0; gruppen != nullptr && i < anzahl; ++i) {
    const mgkern_gruppe &g = gruppen[i];
    if (std::isnan(g.pka))
      ladung += g.vorzeichen > 0 ? g.anzahl : g.vorzeichen < 0 ? -g.anzahl : 0;
    else if (g.vorzeichen > 0)
      ladung += g.anzahl / (1.0 + std::pow(10.0, ph - g.pka));
    else if (g.vorzeichen < 0)
      ladung -= g.anzahl / (1.0 + std::pow(10.0, g.pka - ph));
  }
  return ladung;
}

int isoelektrischer_punkt(const struct mgkern_gruppe *gruppen, size_t anzahl, double *pi) {
  double punkt = NAN;
  int grund = MGKERN_PI_KEINE_GRUPPE;
  if (gruppen != nullptr && anzahl > 0) {
    std::vector<double> potenzen(anzahl);
    for (std::size_t i = 0; i < anzahl; ++i) potenzen[i] = std::pow(10.0, gruppen[i].pka);
    std::vector<Ladungskurve::Term> terme(anzahl);
    grund = punkt_suchen(Ladungskurve(std::span(gruppen, anzahl), potenzen.data(), terme.data()), punkt);
  }
  if (pi != nullptr) *pi = punkt;
  return grund;
}

double extinktionskoeffizient(const char *kette, size_t laenge, long long cystine) {
  const std::string_view k = kette_von(kette, laenge);
  long long w = 0, y = 0;
  for (const char c : k) {
    w += c == 'W' ? 1 : 0;
    y += c == 'Y' ? 1 : 0;
  }
  // Pace et al. 1995: 5500 per Trp, 1490 per Tyr, 125 per cystine, l/(mol*cm) at 280 nm.
  return 5500.0 * static_cast<double>(w) + 1490.0 * static_cast<double>(y) + 125.0 * static_cast<double>(cystine);
}

double gravy(const char *kette, size_t laenge) {
  const std::string_view k = kette_von(kette, laenge);
  if (k.empty()) return NAN;
  double summe = 0.0;
  for (const char c : k) summe += hydropathie[static_cast<unsigned char>(c)];  // NaN for a residue without a value
  return summe / static_cast<double>(k.size());
}

int peptideigenschaften(const char *kette, size_t laenge, int n_frei, int c_frei, int proforma,
                        const struct mgkern_modifikation *mods, size_t anzahl_mods, int satz, double ph,
                        struct mgkern_eigenschaften *e) {
  if (e == nullptr || pka_satzname(satz) == nullptr || !(ph >= 0.0 && ph <= 14.0)) return -1;
  // Every member is set below; the groups past anzahl_gruppen are not touched.
  e->pi_grund = 0;
  e->extinktion_reduziert = e->extinktion_cystine = 0.0;
  e->anzahl_gruppen = 0;
  Hinweistext hinweise(e->hinweise);
  const std::string_view k = kette_von(kette, laenge);
  const std::span<const mgkern_modifikation> modifikationen(mods, mods != nullptr ? anzahl_mods : 0);

  Gruppenzahl z = zaehlen(k, n_frei != 0, c_frei != 0);
  const long long cys = z.von('C'), tyr = z.von('Y');  // before modifications take groups away
  bool modelliert = true, basisch_bekannt = true;
  // ProForma's selenocysteine (a selenol, pKa about 5) and pyrrolysine (a pyrroline) are groups the model has not.
  for (std::size_t i = 0; proforma != 0 && i < k.size(); ++i) {
    if (k[i] != 'U' && k[i] != 'O') continue;
    modelliert = false;
    basisch_bekannt = basisch_bekannt && k[i] != 'O';
    std::string rest(1, k[i]);
    rest += std::to_string(i + 1);
    rest += k[i] == 'U' ? " (Selenocystein)" : " (Pyrrolysin)";
    hinweise.dazu("Ladung von " + rest + " nicht modelliert");
  }
  long long halbe_cystine = 0;
  for (const mgkern_modifikation &m : modifikationen) {
    const bool terminal = m.position <= 0 || m.rest == 0 || static_cast<std::size_t>(m.position) > k.size();
    const bool n_terminal = m.position <= 0;
    const char rest = terminal ? '\0' : m.rest;
    halbe_cystine += ist(m.name, "Disulfide") || ist(m.name, "half cystine") ? 1 : 0;
    switch (wirkung(m, k.size())) {
      case Wirkung::keine: break;
      case Wirkung::entfernt:
        if (n_terminal)
          z.n_frei = false;
        else if (terminal)
          z.c_frei = false;
        else if (ionisierbar.find(rest) != std::string_view::npos && z.von(rest) > 0)
          --z.von(rest);
        break;
      case Wirkung::pyro_glu:  // the N-terminal amine closes the ring; Glu's carboxyl with it
        z.n_frei = false;
        if (!k.empty() && k.front() == 'E' && ist(m.name, "Glu->pyro-Glu") && z.von('E') > 0) --z.von('E');
        break;
      case Wirkung::permanent:
        if (z.von('K') > 0) --z.von('K');
        ++z.trimethyl;
        break;
      case Wirkung::nicht_modelliert:
        modelliert = false;
        if (n_terminal || rest == 'K' || rest == 'R' || rest == 'H') basisch_bekannt = false;
        hinweise.dazu("Ladung von " + modifikationstext(m, k.size()) + " nicht modelliert");
        break;
    }
  }

  // The groups with their 10^pKa, so that the curve takes no power of a pKa.
  std::array<double, MGKERN_HOECHSTENS_GRUPPEN> potenzen;  // written before it is read
  const std::size_t anzahl =
      std::min(gruppen_schreiben(z, satz, k, e->gruppen, std::size(e->gruppen), potenzen.data()), potenzen.size());
  long long basisch = 0;
  for (std::size_t i = 0; i < anzahl; ++i) basisch += e->gruppen[i].vorzeichen > 0 ? e->gruppen[i].anzahl : 0;
  e->basische_gruppen = basisch_bekannt ? static_cast<int>(std::min<long long>(basisch, INT_MAX)) : -1;
  e->modelliert = modelliert ? 1 : 0;
  e->pi = NAN;
  e->ladung = NAN;
  if (modelliert) {
    e->anzahl_gruppen = anzahl;
    std::array<Ladungskurve::Term, MGKERN_HOECHSTENS_GRUPPEN> terme;  // written before it is read
    const Ladungskurve kurve(std::span(e->gruppen, anzahl), potenzen.data(), terme.data());
    double bei_7 = NAN, steigung = 0.0;
    e->pi_grund = punkt_suchen(kurve, e->pi, &bei_7);
    e->ladung = ph == 7.0 ? bei_7 : kurve.bei(ph, steigung);
    static constexpr std::array<const char *, 4> warum = {"", "keine ionisierbare Gruppe", "ueber pH 14", "unter pH 0"};
    if (e->pi_grund > 0 && static_cast<std::size_t>(e->pi_grund) < warum.size())
      hinweise.dazu(std::string("kein isoelektrischer Punkt: ") + warum[static_cast<std::size_t>(e->pi_grund)]);
  }

  e->cystine = proforma != 0 ? halbe_cystine / 2 : cys / 2;
  if (z.trp == 0 && tyr == 0) {
    hinweise.dazu("ohne Trp und Tyr: bei 280 nm nicht messbar");
  } else {  // as extinktionskoeffizient counts
    const double ohne_cystine = 5500.0 * static_cast<double>(z.trp) + 1490.0 * static_cast<double>(tyr);
    e->extinktion_reduziert = ohne_cystine;
    e->extinktion_cystine = ohne_cystine + 125.0 * static_cast<double>(e->cystine);
  }

  e->gravy = gravy(k.data(), k.size());
  if (std::isnan(e->gravy)) {
    const auto ohne = std::find_if(k.begin(), k.end(), [](char c) { return std::isnan(kyte_doolittle(c)); });
    hinweise.dazu(ohne == k.end() ? std::string("kein GRAVY: leere Kette")
                                  : std::string("kein GRAVY: Rest ") + *ohne + " ohne Hydropathie-Wert");
  }
  return 0;
}

}  // extern "C"
