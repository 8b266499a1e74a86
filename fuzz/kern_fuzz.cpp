// Any bytes into every kernel entry: masses, normaliser with tiny output sizes, sum formulas, sorter, messages,
// element counts and isotope patterns.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "mgkern.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *daten, std::size_t groesse) {
  if (groesse < 2) return 0;
  // The first two bytes choose the buffer sizes; the rest is the formula text.
  const std::size_t meldegroesse = daten[0] % 24;  // 0: no buffer, messages go to standard output
  const int ausgabegroesse = daten[1] % 40 + 1;
  std::vector<char> text(daten + 2, daten + groesse);
  text.push_back('\0');

  // Exactly the stated sizes on the heap: a write past them is caught.
  std::vector<char> fehler(meldegroesse), warnung(meldegroesse);
  error_reset_n(fehler.data(), meldegroesse, warnung.data(), meldegroesse);
  calculate_mol_weight(text.data(), 0);
  calculate_mol_weight(text.data(), 1);

  // Exactly the stated size on the heap, so that a write past it is caught.
  std::vector<char> klein(static_cast<std::size_t>(ausgabegroesse));
  formel_normieren(text.data(), klein.data(), ausgabegroesse, ausgabegroesse);
  formel_normieren(text.data(), klein.data(), static_cast<int>(text.size()), ausgabegroesse);
  const std::size_t voll = 4 * text.size() + 1;
  std::vector<char> normiert(voll);
  formel_normieren(text.data(), normiert.data(), static_cast<int>(text.size()), static_cast<int>(voll));
  klammertest(normiert.data());
  char *ende = nullptr;
  mol_weight(normiert.data(), &ende, 0);
  mol_weight(normiert.data(), &ende, 1);
  if (std::strchr(text.data(), '^') != nullptr) sterndach(std::strchr(text.data(), '^'), &ende, 2);

  for (int p = 0; p < 2; ++p) {
    pflag = p;
    const char *stopp = nullptr;
    std::free(getsummenformel(text.data(), &stopp));
  }
  pflag = 0;

  std::vector<char> sortiert(text);
  summesortieren(sortiert.data());
  einbuchstaben_auf_dreibuchstaben_abkuerzung_erweitern(text[0]);
  getsummenformel_pep(text.data());

  // The isotope pattern into a buffer of a size from the input, exactly that size on the heap.
  std::vector<mgkern_peak> peaks(daten[1] % 8);
  mgkern_musterdaten musterdaten{};
  const int n = isotopenmuster(text.data(), daten[0] % 3 == 0 ? 0.0 : 0.01, peaks.data(), peaks.size(), &musterdaten);
  if (n < -1 || (n > 0 && musterdaten.haeufigste <= 0.0)) std::abort();
  // The same for an ion of a charge from the input (some outside 0 to 50), and the adducts of its masses.
  const int ladung = daten[1] % 60 - 4;
  const int m = isotopenmuster_ion(text.data(), ladung, 0.01, peaks.data(), peaks.size(), &musterdaten);
  if (m < -1 || ((ladung < 0 || ladung > 50) && m != -1)) std::abort();
  std::array<mgkern_addukt, 7> addukt{};
  addukte(musterdaten.monoisotopisch, musterdaten.mittel, addukt.data(), daten[0] % 8);
  std::array<int, 114> zahlen{};
  elementzahlen(text.data(), zahlen.data(), daten[1] % 115);

  error_reset_n(fehler.data(), meldegroesse, warnung.data(), meldegroesse);
  fehler2("Unbekannt:", text.data());
  fehler0("Sonderzeichen ignoriert", text[0]);
  fehler1s("ungueltiges Symbol: %s in getsummenformel()", text.data());
  warnung1(text.data());
  error_reset(nullptr, nullptr);
  return 0;
}
