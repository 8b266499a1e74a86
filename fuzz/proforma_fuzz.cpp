// Any bytes as a ProForma text into the kernel's reader: with a message buffer and a list of modifications of the
// sizes the first byte chooses, each exactly that large on the heap; a text the reader takes it takes again in its
// canonical form, with the same masses; its properties hold together, and its fragments add up to its mass.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "mgkern.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *daten, std::size_t groesse) {
  if (groesse < 1) return 0;
  const std::size_t meldegroesse = daten[0] % 24;  // 0: no buffer
  const std::size_t platz = daten[0] / 24 % 8;     // room for 0 to 7 modifications
  const std::string text(reinterpret_cast<const char *>(daten + 1), groesse - 1);

  std::vector<char> fehler(meldegroesse), warnung(meldegroesse);
  error_reset_n(fehler.data(), meldegroesse, warnung.data(), meldegroesse);
  const auto peptid = std::make_unique<mgkern_proforma>();
  std::vector<mgkern_modifikation> mods(platz);
  const int status = proforma_lesen(text.data(), text.size(), peptid.get(), mods.data(), mods.size());
  if (status != 0) {
    if (peptid->mittel != 0.0 || get_errorflag() == 0) std::abort();  // refused: nothing weighed, and said
    return 0;
  }
  for (const char *t : {peptid->summe, peptid->summe_sg, peptid->kette, peptid->kanonisch, peptid->hinweise})
    if (std::memchr(t, '\0', 1024) == nullptr) std::abort();

  // The canonical text reads back as the same peptide.
  const auto wieder = std::make_unique<mgkern_proforma>();
  error_reset_n(nullptr, 0, nullptr, 0);
  if (proforma_lesen(peptid->kanonisch, sizeof peptid->kanonisch, wieder.get(), nullptr, 0) != 0) std::abort();
  const auto gleich = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
  if (std::strcmp(wieder->kanonisch, peptid->kanonisch) != 0 || std::strcmp(wieder->summe, peptid->summe) != 0 ||
      !gleich(wieder->mittel, peptid->mittel) || !gleich(wieder->iso_sg, peptid->iso_sg))
    std::abort();
  // Its properties with a pKa set and a pH the last byte chooses: a pI found is a zero of the charge, and the
  // warnings are a terminated text.
  const std::uint8_t wahl = daten[groesse - 1];
  const auto e = std::make_unique<mgkern_eigenschaften>();
  if (peptideigenschaften(peptid->kette, sizeof peptid->kette, 1, 1, 1, mods.data(),
                          std::min(peptid->anzahl_modifikationen, mods.size()), wahl % 3, (wahl / 3) % 15,
                          e.get()) != 0)
    std::abort();
  if (std::memchr(e->hinweise, '\0', sizeof e->hinweise) == nullptr || e->anzahl_gruppen > MGKERN_HOECHSTENS_GRUPPEN)
    std::abort();
  if (e->modelliert != 0 && e->pi_grund == 0 && !(std::fabs(nettoladung(e->gruppen, e->anzahl_gruppen, e->pi)) <= 1e-9))
    std::abort();
  // Its fragments: b(1+) + y(1+) of every split is its monoisotopic mass plus two protons.
  mgkern_fragmentpeptid teile{};
  if (fragmentreste(text.data(), text.size(), 1, &teile, nullptr, 0) != 0) std::abort();
  std::vector<mgkern_fragmentrest> reste(teile.anzahl);
  fragmentreste(text.data(), text.size(), 1, &teile, reste.data(), reste.size());
  std::vector<double> mz(2 * (reste.size() > 0 ? reste.size() - 1 : 0));
  const std::size_t serien = fragmente(&teile, reste.data(), "by", 1, 0, nullptr, 0, mz.data(), mz.size());
  if (serien == 2 && std::isfinite(peptid->iso)) {
    const std::size_t n = reste.size();
    for (std::size_t k = 1; k < n; ++k) {
      const double summe = mz[k - 1] + mz[(n - 1) + (n - k - 1)];
      if (!(std::fabs(summe - peptid->iso - 2 * MGKERN_PROTONENMASSE) <= 1e-9 * std::max(1.0, std::fabs(peptid->iso))))
        std::abort();
    }
  }
  error_reset_n(nullptr, 0, nullptr, 0);
  return 0;
}
