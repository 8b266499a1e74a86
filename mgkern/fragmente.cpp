// MS/MS fragments of a peptide: its residues' monoisotopic masses from the kernel's tables (for ProForma with the
// modifications' deltas), then the a, b, c, x, y and z• series at each charge, with their neutral losses.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "mgkern.h"

namespace {

// A formula's monoisotopic mass with the kernel's masses, weighed once.
double isotopenrein(const char *formel) { return calculate_mol_weight(formel, 1); }

struct Massen {
  double h, co, nh2, nh3, h2o, h3po4;
};

const Massen &massen() {
  static const Massen m = {isotopenrein("H"),   isotopenrein("CO"),  isotopenrein("NH2"),
                           isotopenrein("NH3"), isotopenrein("H2O"), isotopenrein("H3PO4")};
  return m;
}

// A residue of the notation: its three-letter code weighed; 0 for a letter the tables do not know.
double restmasse(char buchstabe) {
  const char *code = einbuchstaben_auf_dreibuchstaben_abkuerzung_erweitern(static_cast<unsigned char>(buchstabe));
  return code != nullptr && code[0] != '\0' ? isotopenrein(code) : 0.0;
}

// The residues ProForma has beyond the notation: selenocysteine and pyrrolysine, by their residue formulas.
double proforma_restmasse(char buchstabe) {
  if (buchstabe == 'U') return isotopenrein("C3H5NOSe");
  if (buchstabe == 'O') return isotopenrein("C12H19N3O2");
  if (buchstabe == 'X') return 0.0;  // its formula or mass is its modification
  return restmasse(buchstabe);
}

// The neutral losses a series may show, and the residues that allow each.
struct Verlust {
  int art;
  std::string_view reste;
  const char *name;
};
constexpr std::array<Verlust, 3> verluste = {{
    {MGKERN_VERLUST_H2O, "STED", "H2O"},
    {MGKERN_VERLUST_NH3, "RKNQ", "NH3"},
    {MGKERN_VERLUST_H3PO4, "", "H3PO4"},  // a phosphorylated S or T
}};

double verlustmasse(int art) {
  const Massen &m = massen();
  return art == MGKERN_VERLUST_H2O ? m.h2o : art == MGKERN_VERLUST_NH3 ? m.nh3 : m.h3po4;
}

bool erlaubt(int art, const mgkern_fragmentrest &r) {
  if (art == MGKERN_VERLUST_H3PO4) return r.phospho != 0;
  for (const Verlust &v : verluste)
    if (v.art == art) return v.reste.find(r.rest) != std::string_view::npos;
  return false;
}

bool n_terminal(char ion) { return ion == 'a' || ion == 'b' || ion == 'c'; }

// The neutral mass of the ion type from the b or y mass of the same residues.
double ionmasse(char ion, double b_oder_y) {
  const Massen &m = massen();
  switch (ion) {
    case 'a': return b_oder_y - m.co;
    case 'c': return b_oder_y + m.nh3;
    case 'x': return b_oder_y + m.co - 2.0 * m.h;
    case 'z': return b_oder_y - m.nh2;
    default: return b_oder_y;  // b, y
  }
}

}  // namespace

extern "C" {

const char *verlustname(int verlust) {
  for (const Verlust &v : verluste)
    if (v.art == verlust) return v.name;
  return nullptr;
}

int fragmentreste(const char *text, size_t laenge, int proforma, struct mgkern_fragmentpeptid *peptid,
                  struct mgkern_fragmentrest *reste, size_t anzahl) {
  if (text == nullptr || peptid == nullptr) return -1;
  *peptid = {};
  const Massen &m = massen();
  const auto setzen = [&](std::size_t i, char buchstabe, double masse) {
    if (reste != nullptr && i < anzahl) reste[i] = {buchstabe, 0, masse};
  };
  if (proforma == 0) {
    mgkern_notation teile{};
    if (notation_zerlegen(text, laenge, &teile) == 0 || teile.ketten_laenge == 0) return -1;
    const std::string n_gruppe(teile.n_gruppe, teile.n_laenge), c_gruppe(teile.c_gruppe, teile.c_laenge);
    peptid->n_masse = isotopenrein(n_gruppe.c_str());
    peptid->c_masse = isotopenrein(c_gruppe.c_str());
    for (std::size_t i = 0; i < teile.ketten_laenge; ++i) {
      const double masse = restmasse(teile.kette[i]);
      if (masse == 0.0) return -1;  // not a residue of the tables
      setzen(i, teile.kette[i], masse);
    }
    peptid->anzahl = teile.ketten_laenge;
    return 0;
  }

  const auto gelesen = std::make_unique<mgkern_proforma>();
  if (proforma_lesen(text, laenge, gelesen.get(), nullptr, 0) != 0) return -1;
  std::vector<mgkern_modifikation> mods(gelesen->anzahl_modifikationen);
  proforma_lesen(text, laenge, gelesen.get(), mods.data(), mods.size());
  const std::string_view kette(gelesen->kette, strnlen(gelesen->kette, sizeof gelesen->kette));
  peptid->anzahl = kette.size();
  peptid->vernetzt = gelesen->vernetzt;
  peptid->n_masse = gelesen->acetyl != 0 ? isotopenrein("Ace") : m.h;
  peptid->c_masse = gelesen->amid != 0 ? isotopenrein("NH2") : isotopenrein("OH");
  std::vector<mgkern_fragmentrest> alle(kette.size());
  for (std::size_t i = 0; i < kette.size(); ++i) alle[i] = {kette[i], 0, proforma_restmasse(kette[i])};
  for (const mgkern_modifikation &mod : mods) {
    const auto position = static_cast<std::size_t>(std::max(mod.position, 0));
    if (position == 0) {
      if (gelesen->acetyl == 0) peptid->n_masse += mod.delta_mono;  // Acetyl alone is the notation's Ace
    } else if (position > kette.size()) {
      if (gelesen->amid == 0) peptid->c_masse += mod.delta_mono;
    } else {
      mgkern_fragmentrest &r = alle[position - 1];
      r.masse += mod.delta_mono;
      if (mod.name != nullptr && std::strcmp(mod.name, "Phospho") == 0 && (r.rest == 'S' || r.rest == 'T'))
        r.phospho = 1;
    }
  }
  for (std::size_t i = 0; reste != nullptr && i < std::min(anzahl, alle.size()); ++i) reste[i] = alle[i];
  return 0;
}

size_t fragmente(const struct mgkern_fragmentpeptid *peptid, const struct mgkern_fragmentrest *reste, const char *ionen,
                 int ladungen, int mit_verlusten, struct mgkern_fragmentserie *serien, size_t anzahl_serien, double *mz,
                 size_t anzahl_mz) {
  if (peptid == nullptr || ionen == nullptr || peptid->vernetzt != 0 || peptid->anzahl < 2 || ladungen < 1 ||
      (peptid->anzahl > 0 && reste == nullptr))
    return 0;
  const Massen &m = massen();
  const std::size_t n = peptid->anzahl;
  const bool phospho = std::any_of(reste, reste + n, [](const mgkern_fragmentrest &r) { return r.phospho != 0; });
  // The b and y masses of 1 to n - 1 residues, summed from each end.
  std::vector<double> b(n - 1), y(n - 1);
  double summe = peptid->n_masse - m.h;
  for (std::size_t i = 0; i + 1 < n; ++i) b[i] = summe += reste[i].masse;
  summe = peptid->c_masse + m.h;
  for (std::size_t j = 0; j + 1 < n; ++j) y[j] = summe += reste[n - 1 - j].masse;

  std::size_t zahl = 0;
  const auto serie = [&](char ion, int ladung, int verlust) {
    if (serien != nullptr && zahl < anzahl_serien) serien[zahl] = {ion, ladung, verlust};
    // The fragment of k + 1 residues holds the first k + 1, or the last k + 1: it may lose once one of them allows.
    const bool n_seite = n_terminal(ion);
    const double verlorene = verlust != MGKERN_VERLUST_KEINER ? verlustmasse(verlust) : 0.0;
    bool darf = verlust == MGKERN_VERLUST_KEINER;
    for (std::size_t k = 0; k + 1 < n; ++k) {
      const std::size_t stelle = zahl * (n - 1) + k;
      if (mz == nullptr || stelle >= anzahl_mz) break;
      darf = darf || erlaubt(verlust, reste[n_seite ? k : n - 1 - k]);
      mz[stelle] = darf ? mz_berechnen(ionmasse(ion, n_seite ? b[k] : y[k]) - verlorene, ladung) : NAN;
    }
    ++zahl;
  };
  for (const char ion : std::string_view("abcxyz")) {
    if (std::strchr(ionen, ion) == nullptr) continue;
    for (int ladung = 1; ladung <= ladungen; ++ladung) serie(ion, ladung, MGKERN_VERLUST_KEINER);
    if (mit_verlusten == 0 || (ion != 'b' && ion != 'y')) continue;
    for (const Verlust &v : verluste) {
      if (v.art == MGKERN_VERLUST_H3PO4 && !phospho) continue;
      for (int ladung = 1; ladung <= ladungen; ++ladung) serie(ion, ladung, v.art);
    }
  }
  return zahl;
}

}  // extern "C"
