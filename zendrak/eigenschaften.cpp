// The properties of a peptide: the kernel's figures for its groups, and the absorbance and the salt from its
// average mass, the counter-ion weighed from its formula.
#include <algorithm>
#include <array>
#include <string>

#include "kernzustand.h"
#include "wiegen.h"

namespace zendrak {
namespace {

// The counter-ion's average molar mass, weighed by the kernel once per run.
double gegenionmasse(Salzform f) {
  static std::array<double, 3> massen{};
  double &m = massen[static_cast<std::size_t>(f)];
  if (m == 0.0) {
    const Kernzustand k;
    std::string formel = salz_von(f).formel;  // mol_weight takes a char *
    char *ende = nullptr;
    m = mol_weight(formel.data(), &ende, 0);
  }
  return m;
}

}  // namespace

void eigenschaften_bestimmen(std::string_view kette, bool n_frei, bool c_frei, const mgkern_modifikation *mods,
                             std::size_t anzahl_mods, double mittel, const Einstellungen &s, Ergebnis &e) {
  e.eigenschaften.reset();
  if (!s.eigenschaften || kette.empty() ||
      std::any_of(e.meldungen.begin(), e.meldungen.end(), [](const Meldung &m) { return m.ist_fehler(); }))
    return;
  Eigenschaften &p = e.eigenschaften.emplace();
  if (peptideigenschaften(kette.data(), kette.size(), n_frei ? 1 : 0, c_frei ? 1 : 0, e.proforma ? 1 : 0, mods,
                          anzahl_mods, s.pka_satz, s.ph, &p.kern) != 0) {  // settings the options never give
    e.eigenschaften.reset();
    return;
  }
  p.ph = s.ph;
  p.pka_satz = s.pka_satz;
  p.salz = s.salz;
  p.absorption_reduziert = p.kern.extinktion_reduziert / mittel;
  p.absorption_cystine = p.kern.extinktion_cystine / mittel;
  if (p.kern.basische_gruppen >= 0) {
    p.salzmasse = mittel + p.kern.basische_gruppen * gegenionmasse(s.salz);
    p.peptidanteil = mittel / *p.salzmasse;
  }
  for (std::string_view h = p.kern.hinweise; !h.empty();) {
    const std::size_t ende = std::min(h.find('\n'), h.size());
    e.meldungen.push_back({Meldung::Art::warnung, Meldung::Ort::eigenschaften, std::string(h.substr(0, ende))});
    h.remove_prefix(std::min(ende + 1, h.size()));
  }
}

}  // namespace zendrak
