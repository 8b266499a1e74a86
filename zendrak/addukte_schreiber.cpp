// The adduct ions as the writers show them: the text mode's m/z lines, the JSON list and the table's columns.
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "schreiber.h"

namespace zendrak {

// "m/z [M+Na]1+: 1068.524 isotopenrein, 1069.183 mittel", as the lines of [M+zH]z+.
void addukte_zeigen(std::FILE *aus, int stellen, const Ergebnis &e) {
  for (const mgkern_addukt &a : e.addukte)
    std::fprintf(aus, "m/z %s: %.*f isotopenrein, %.*f mittel\n", a.name, stellen, a.iso, stellen, a.mittel);
}

void json_addukte(std::string &aus, const Ergebnis &e, bool zahlen) {
  if (!zahlen || e.addukte.empty()) {
    aus += "null";
    return;
  }
  aus += '[';
  for (std::size_t i = 0; i < e.addukte.size(); ++i) {
    const mgkern_addukt &a = e.addukte[i];
    aus += i > 0 ? ",{\"name\":\"" : "{\"name\":\"";
    aus += a.name;  // the kernel's own labels: nothing to escape
    aus += "\",\"charge\":";
    aus += std::to_string(a.ladung);
    aus += ",\"monoisotopic\":";
    json_zahl_anhaengen(aus, a.iso);
    aus += ",\"average\":";
    json_zahl_anhaengen(aus, a.mittel);
    aus += '}';
  }
  aus += ']';
}

void csv_addukte_kopf(std::string &aus) {
  std::array<mgkern_addukt, 16> namen{};
  const std::size_t n = addukte(0.0, 0.0, namen.data(), namen.size());
  for (std::size_t i = 0; i < n && i < namen.size(); ++i) {
    aus += ',';
    aus += namen[i].name;
  }
}

void csv_addukte(std::string &aus, const Ergebnis &e, bool zahlen) {
  const std::size_t n = addukte(0.0, 0.0, nullptr, 0);
  for (std::size_t i = 0; i < n; ++i) {
    aus += ',';
    if (zahlen && i < e.addukte.size() && std::isfinite(e.addukte[i].iso)) zahl_anhaengen(aus, e.addukte[i].iso);
  }
}

}  // namespace zendrak
