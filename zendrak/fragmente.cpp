// The fragment ions of a peptide: its residues and the series the settings ask for, from the kernel.
#include <algorithm>
#include <string>

#include "kernzustand.h"
#include "wiegen.h"

namespace zendrak {

// Resets e.fragmente first, so a text that yields no table never keeps an earlier one. Each kernel
// function is called twice: once with null buffers to learn the sizes, then again with buffers of
// exactly those sizes.
void fragmente_bestimmen(std::string_view text, bool proforma, const Einstellungen &s, Ergebnis &e) {
  e.fragmente.reset();
  if (s.fragmentionen.empty() ||
      std::any_of(e.meldungen.begin(), e.meldungen.end(), [](const Meldung &m) { return m.ist_fehler(); }))
    return;
  const std::string t(text);
  mgkern_fragmentpeptid peptid{};
  std::vector<mgkern_fragmentrest> reste;
  {
    // With its defaults the guard sets pflag to 0 and keeps the Cys choice; both are put back when
    // this block ends.
    const Kernzustand k;  // the text was read already: nothing new to report
    // A nonzero result ends here with no table and no warning.
    if (fragmentreste(t.c_str(), t.size(), proforma ? 1 : 0, &peptid, nullptr, 0) != 0) return;
    reste.resize(peptid.anzahl);
    fragmentreste(t.c_str(), t.size(), proforma ? 1 : 0, &peptid, reste.data(), reste.size());
  }
  const auto hinweis = [&](const char *text_) {
    e.meldungen.push_back({Meldung::Art::warnung, Meldung::Ort::fragmente, text_});
  };
  if (peptid.vernetzt != 0) return hinweis("keine Fragmente fuer ein vernetztes Peptid");
  // This check also keeps peptid.anzahl - 1 below from being zero or wrapping round.
  if (peptid.anzahl < 2) return hinweis("keine Fragmente fuer einen einzelnen Rest");
  const char *ionen = s.fragmentionen.c_str();
  const int verluste = s.verluste ? 1 : 0;
  const std::size_t anzahl =
      fragmente(&peptid, reste.data(), ionen, s.fragmentladung, verluste, nullptr, 0, nullptr, 0);
  Fragmenttafel &f = e.fragmente.emplace();
  f.reste = peptid.anzahl;
  f.serien.resize(anzahl);
  // One m/z per series and cleavage site: n residues give n - 1 fragments per series, series s
  // starting at s * (n - 1). For 5 residues and the series b and y that is 8 values, y from index
  // 4.
  f.mz.resize(anzahl * (peptid.anzahl - 1));
  fragmente(&peptid, reste.data(), ionen, s.fragmentladung, verluste, f.serien.data(), f.serien.size(), f.mz.data(),
            f.mz.size());
}

}  // namespace zendrak
