// Properties of a peptide beside its mass: its ionisable groups and net charge, the isoelectric point, the
// extinction coefficient at 280 nm and the hydropathy (GRAVY). Pure functions of their arguments.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string_view>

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

double endwert(std::string_view reste, const double *werte, char rest, double sonst) {
  const std::size_t i = reste.find(rest);
  return i == std::string_view::npos ? sonst : werte[i];
}

}  // namespace

extern "C" {

const char *pka_satzname(int satz) {
  return satz >= 0 && static_cast<std::size_t>(satz) < pkasaetze.size() ? pkasaetze[static_cast<std::size_t>(satz)].name
                                                                        : nullptr;
}

size_t ionisierbare_gruppen(const char *kette, size_t laenge, int n_frei, int c_frei, int satz,
                            struct mgkern_gruppe *gruppen, size_t anzahl) {
  if (satz < 0 || static_cast<std::size_t>(satz) >= pkasaetze.size()) return 0;
  const Pkasatz &p = pkasaetze[static_cast<std::size_t>(satz)];
  const std::string_view k = kette != nullptr ? std::string_view(kette, strnlen(kette, laenge)) : std::string_view();
  std::size_t n = 0;
  const auto dazu = [&](const char *name, double pka, int zahl, int vorzeichen) {
    if (zahl == 0) return;
    if (gruppen != nullptr && n < anzahl) gruppen[n] = {name, pka, zahl, vorzeichen};
    ++n;
  };
  if (n_frei != 0 && !k.empty())
    dazu("N-Terminus", endwert(p.n_nach_rest, p.n_werte.data(), k.front(), p.n_terminus), 1, 1);
  const auto zahl = [&](char rest) {
    int z = 0;
    for (const char c : k) z += c == rest ? 1 : 0;
    return z;
  };
  dazu("K", p.k, zahl('K'), 1);
  dazu("R", p.r, zahl('R'), 1);
  dazu("H", p.h, zahl('H'), 1);
  if (c_frei != 0 && !k.empty())
    dazu("C-Terminus", endwert(p.c_nach_rest, p.c_werte.data(), k.back(), p.c_terminus), 1, -1);
  dazu("D", p.d, zahl('D'), -1);
  dazu("E", p.e, zahl('E'), -1);
  dazu("C", p.c, zahl('C'), -1);
  dazu("Y", p.y, zahl('Y'), -1);
  return n;
}

double nettoladung(const struct mgkern_gruppe *gruppen, size_t anzahl, double ph) {
  double ladung = 0.0;
  for (std::size_t i = 0; gruppen != nullptr && i < anzahl; ++i) {
    const mgkern_gruppe &g = gruppen[i];
    if (g.vorzeichen > 0)
      ladung += g.anzahl / (1.0 + std::pow(10.0, ph - g.pka));
    else if (g.vorzeichen < 0)
      ladung -= g.anzahl / (1.0 + std::pow(10.0, g.pka - ph));
  }
  return ladung;
}

int isoelektrischer_punkt(const struct mgkern_gruppe *gruppen, size_t anzahl, double *pi) {
  if (pi != nullptr) *pi = NAN;
  if (gruppen == nullptr || anzahl == 0) return MGKERN_PI_KEINE_GRUPPE;
  double a = 0.0, b = 14.0;
  double fa = nettoladung(gruppen, anzahl, a), fb = nettoladung(gruppen, anzahl, b);
  if (fa < 0.0) return MGKERN_PI_UNTER_0;
  if (fb > 0.0) return MGKERN_PI_UEBER_14;
  // The charge falls with the pH: a secant step kept inside the bracket, a halving where it would leave it or
  // stall, until the charge is within 1e-9 of zero.
  double x = 7.0;
  for (int schritt = 0; schritt < 200; ++schritt) {
    const double fx = nettoladung(gruppen, anzahl, x);
    if (std::fabs(fx) <= 1e-10 || b - a < 1e-13) break;
    if (fx > 0.0) {
      a = x;
      fa = fx;
    } else {
      b = x;
      fb = fx;
    }
    double neu = a - fa * (b - a) / (fb - fa);
    if (!(neu > a && neu < b) || schritt % 3 == 2) neu = 0.5 * (a + b);
    x = neu;
  }
  if (pi != nullptr) *pi = x;
  return 0;
}

double extinktionskoeffizient(const char *kette, size_t laenge, long long cystine) {
  const std::string_view k = kette != nullptr ? std::string_view(kette, strnlen(kette, laenge)) : std::string_view();
  long long w = 0, y = 0;
  for (const char c : k) {
    w += c == 'W' ? 1 : 0;
    y += c == 'Y' ? 1 : 0;
  }
  // Pace et al. 1995: 5500 per Trp, 1490 per Tyr, 125 per cystine, l/(mol*cm) at 280 nm.
  return 5500.0 * static_cast<double>(w) + 1490.0 * static_cast<double>(y) + 125.0 * static_cast<double>(cystine);
}

double gravy(const char *kette, size_t laenge) {
  const std::string_view k = kette != nullptr ? std::string_view(kette, strnlen(kette, laenge)) : std::string_view();
  if (k.empty()) return NAN;
  double summe = 0.0;
  for (const char c : k) summe += kyte_doolittle(c);  // NaN for a residue without a value
  return summe / static_cast<double>(k.size());
}

}  // extern "C"
