// The fragment ions as the writers show them: the text mode's table and the JSON list.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "schreiber.h"

namespace zendrak {
namespace {

// "b", "y2+", "b-H2O", "y3+-NH3".
std::string serienname(const mgkern_fragmentserie &s) {
  std::string name(1, s.ion);
  if (s.ladung > 1) {
    name += std::to_string(s.ladung);
    name += '+';
  }
  if (const char *verlust = verlustname(s.verlust); verlust != nullptr) {
    name += '-';
    name += verlust;
  }
  return name;
}

// The residue at place i (from 0): its letter, with its modifications in ProForma ("S[Phospho]").
std::string restname(const Ergebnis &e, std::size_t i) {
  std::string name(1, i < e.kette->size() ? (*e.kette)[i] : '?');
  for (const Modifikationsangabe &m : e.modifikationen)
    if (m.position == static_cast<int>(i + 1)) {
      name += '[';
      name += modifikationsname(m);
      name += ']';
    }
  return name;
}

bool n_terminal(const mgkern_fragmentserie &s) { return s.ion == 'a' || s.ion == 'b' || s.ion == 'c'; }

}  // namespace

// One row per residue: its place from the N-terminus, the residue, the N-terminal fragments that end with it, the
// C-terminal fragments that begin with it, its place from the C-terminus.
void fragmente_zeigen(std::FILE *aus, int stellen, const Ergebnis &e) {
  for (const Meldung &m : e.meldungen)
    if (m.ort == Meldung::Ort::fragmente) std::fprintf(aus, "Hinweis: %s\n", m.text.c_str());
  if (!e.fragmente || !e.kette) return;
  const Fragmenttafel &f = *e.fragmente;
  const std::size_t n = f.reste, spalten = f.serien.size();
  // The cells of each series, row by row: "-" where there is no fragment.
  std::vector<std::vector<std::string>> zellen(spalten, std::vector<std::string>(n));
  std::vector<std::size_t> breiten(spalten);
  std::array<char, 400> zahl{};
  for (std::size_t s = 0; s < spalten; ++s) {
    std::size_t breit = serienname(f.serien[s]).size();
    for (std::size_t zeile = 0; zeile < n; ++zeile) {
      // The fragment of this row: zeile + 1 residues from the N-terminus, or n - zeile from the C-terminus.
      const std::size_t reste = n_terminal(f.serien[s]) ? zeile + 1 : n - zeile;
      const double wert = reste < n ? f.mz[s * (n - 1) + reste - 1] : NAN;
      if (std::isnan(wert)) {
        zellen[s][zeile].assign(1, '-');
      } else {
        std::snprintf(zahl.data(), zahl.size(), "%.*f", stellen, wert);
        zellen[s][zeile].assign(zahl.data());
      }
      breit = std::max(breit, zellen[s][zeile].size());
    }
    breiten[s] = std::max<std::size_t>(11, breit + 1);
  }
  std::vector<std::string> namen(n);
  std::size_t restbreite = 4;  // "Rest"
  for (std::size_t i = 0; i < n; ++i) restbreite = std::max(restbreite, (namen[i] = restname(e, i)).size());
  const int nr = static_cast<int>(std::max<std::size_t>(2, std::to_string(n).size()));
  const int rb = static_cast<int>(restbreite);

  std::fputs("Fragmente (isotopenrein, m/z):\n", aus);
  std::fprintf(aus, "%*s %-*s", nr, "Nr", rb, "Rest");
  for (std::size_t s = 0; s < spalten; ++s)
    std::fprintf(aus, "%*s", static_cast<int>(breiten[s]), serienname(f.serien[s]).c_str());
  std::fprintf(aus, " %*s\n", nr, "Nr");
  for (std::size_t zeile = 0; zeile < n; ++zeile) {
    std::fprintf(aus, "%*zu %-*s", nr, zeile + 1, rb, namen[zeile].c_str());
    for (std::size_t s = 0; s < spalten; ++s)
      std::fprintf(aus, "%*s", static_cast<int>(breiten[s]), zellen[s][zeile].c_str());
    std::fprintf(aus, " %*zu\n", nr, n - zeile);
  }
}

void json_fragmente_einstellungen(std::string &aus, const Einstellungen &s) {
  if (s.fragmentionen.empty()) return;
  aus += ",\"fragments\":{\"ions\":";
  json_text_anhaengen(aus, s.fragmentionen);
  aus += ",\"charge\":";
  aus += std::to_string(s.fragmentladung);
  aus += s.verluste ? ",\"losses\":true}" : ",\"losses\":false}";
}

void json_fragmente(std::string &aus, const Ergebnis &e, bool zahlen) {
  if (!zahlen || !e.fragmente) {
    aus += "null";
    return;
  }
  const Fragmenttafel &f = *e.fragmente;
  aus += '[';
  for (std::size_t s = 0; s < f.serien.size(); ++s) {
    const mgkern_fragmentserie &serie = f.serien[s];
    aus += s > 0 ? ",{\"ion\":\"" : "{\"ion\":\"";
    aus += serie.ion;
    aus += "\",\"charge\":";
    aus += std::to_string(serie.ladung);
    aus += ",\"loss\":";
    if (const char *verlust = verlustname(serie.verlust); verlust != nullptr) {
      aus += '"';
      aus += verlust;
      aus += '"';
    } else {
      aus += "null";
    }
    aus += ",\"mz\":[";
    for (std::size_t k = 0; k + 1 < f.reste; ++k) {
      if (k > 0) aus += ',';
      json_zahl_anhaengen(aus, f.mz[s * (f.reste - 1) + k]);
    }
    aus += "]}";
  }
  aus += ']';
}

}  // namespace zendrak
