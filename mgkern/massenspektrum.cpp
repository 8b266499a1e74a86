// Mass spectrometry: m/z of charge states and the isotope pattern of a formula, by exact convolution.
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstddef>
#include <string_view>
#include <vector>

#include "isotopentabelle.h"
#include "muster.h"

using namespace mgkern;

namespace {

constexpr long long groesste_atomzahl = 100000;

// A distribution's bins below this share of its highest bin are cut from its ends after every convolution. A bin
// carries into each final peak at most its own probability, and the bins cut are the far tails of distributions
// whose highest bin is at least 1/(number of bins), so what all cuts together move a peak stays many orders of
// magnitude below 1e-9 of the highest peak (the tests hold it against an exact convolution).
constexpr double schnittgrenze = 1e-15;

// One nominal mass: the probability of the isotopologues that fall on it and the sum of their probability times
// their mass.
struct Fach {
  double p;
  double pm;
};

struct Verteilung {
  long long erste = 0;                    // nominal mass of faecher[0]
  std::vector<Fach> faecher{{1.0, 0.0}};  // nothing: mass 0 with certainty
};

// Cuts bins below the bound from both ends; the highest bin always stays.
void beschneide(Verteilung &v) {
  double hoechste = 0.0;
  for (const Fach &f : v.faecher) hoechste = std::max(hoechste, f.p);
  const double grenze = hoechste * schnittgrenze;
  std::size_t anfang = 0, ende = v.faecher.size();
  while (anfang + 1 < ende && v.faecher[anfang].p < grenze) ++anfang;
  while (ende > anfang + 1 && v.faecher[ende - 1].p < grenze) --ende;
  v.faecher.erase(v.faecher.begin() + static_cast<std::ptrdiff_t>(ende), v.faecher.end());
  v.faecher.erase(v.faecher.begin(), v.faecher.begin() + static_cast<std::ptrdiff_t>(anfang));
  v.erste += static_cast<long long>(anfang);
}

// The distribution of the sum of two independent parts: probabilities multiply, mass sums combine by the product
// rule.
Verteilung falte(const Verteilung &a, const Verteilung &b) {
  Verteilung c;
  c.erste = a.erste + b.erste;
  c.faecher.assign(a.faecher.size() + b.faecher.size() - 1, Fach{0.0, 0.0});
  for (std::size_t i = 0; i < a.faecher.size(); ++i) {
    const Fach x = a.faecher[i];
    if (x.p == 0.0) continue;
    for (std::size_t j = 0; j < b.faecher.size(); ++j) {
      Fach &z = c.faecher[i + j];
      z.p += x.p * b.faecher[j].p;
      z.pm += x.p * b.faecher[j].pm + x.pm * b.faecher[j].p;
    }
  }
  beschneide(c);
  return c;
}

// One atom of an element, by nominal mass.
Verteilung einzelatom(const Isotopenbereich &bereich) {
  const Isotop &leichtestes = isotope[bereich.anfang];
  const Isotop &schwerstes = isotope[bereich.anfang + bereich.anzahl - 1];
  Verteilung v;
  v.erste = leichtestes.massenzahl;
  v.faecher.assign(static_cast<std::size_t>(schwerstes.massenzahl - leichtestes.massenzahl + 1), Fach{0.0, 0.0});
  for (std::size_t i = bereich.anfang; i < bereich.anfang + bereich.anzahl; ++i)
    v.faecher[static_cast<std::size_t>(isotope[i].massenzahl - leichtestes.massenzahl)] = {
        isotope[i].haeufigkeit, isotope[i].haeufigkeit * isotope[i].masse};
  return v;
}

// n atoms of one element by binary exponentiation.
Verteilung potenz(Verteilung basis, long long n) {
  Verteilung ergebnis;
  while (n > 0) {
    if ((n & 1) != 0) ergebnis = falte(ergebnis, basis);
    n >>= 1;
    if (n > 0) basis = falte(basis, basis);
  }
  return ergebnis;
}

double haeufigste_isotopenmasse(const Isotopenbereich &bereich) {
  const Isotop *bestes = &isotope[bereich.anfang];
  for (std::size_t i = bereich.anfang; i < bereich.anfang + bereich.anzahl; ++i)
    if (isotope[i].haeufigkeit > bestes->haeufigkeit) bestes = &isotope[i];
  return bestes->masse;
}

// Why the counts get no pattern, or nullptr if they do.
const char *kein_muster(const std::array<int, anzahl_elemente> &anzahlen, long long markierte_atome,
                        std::array<char, 40> &meldung) {
  if (anzahlen.front() != 0 || anzahlen.back() != 0) return "kein Isotopenmuster fuer markierte Formeln";
  long long atome = markierte_atome;
  for (int n : anzahlen) atome += n;
  if (atome > groesste_atomzahl) return "Formel zu gross fuer ein Isotopenmuster";
  for (std::size_t i = 0; i < anzahl_elemente; ++i)
    if (anzahlen[i] != 0 && isotopenbereiche[i].anzahl == 0) {
      constexpr std::string_view anfang = "kein Isotopenmuster fuer ";
      anfang.copy(meldung.data(), anfang.size());
      elemente[i].copy(meldung.data() + anfang.size(), elemente[i].size());
      return meldung.data();
    }
  return nullptr;
}

}  // namespace

extern "C" {

double mz_berechnen(double masse, int ladung) {
  if (ladung < 1) return 0.0;
  return (masse + ladung * MGKERN_PROTONENMASSE) / ladung;
}

size_t addukte(double iso, double mittel, struct mgkern_addukt *addukte_, size_t anzahl) {
  // An ion's added mass in each mode: hydrogens gained or lost count as protons, other cations as their atoms less
  // one electron per charge.
  struct Ion {
    const char *name;
    int ladung;
    int protonen;  // gained (+) or lost (-)
    const char *atome;
  };
  static constexpr std::array<Ion, 7> ionen = {{
      {"[M+Na]1+", 1, 0, "Na"},
      {"[M+K]1+", 1, 0, "K"},
      {"[M+NH4]1+", 1, 0, "NH4"},
      {"[M+2Na]2+", 2, 0, "Na2"},
      {"[M+H+Na]2+", 2, 1, "Na"},
      {"[M-H]1-", -1, -1, ""},
      {"[M-2H]2-", -2, -2, ""},
  }};
  for (std::size_t i = 0; addukte_ != nullptr && i < std::min(anzahl, ionen.size()); ++i) {
    const Ion &ion = ionen[i];
    const int ladung = ion.ladung > 0 ? ion.ladung : -ion.ladung;
    const int kationen = ion.ladung - ion.protonen;  // charges carried by the other cations
    const auto masse = [&](double m, int modus) {
      const double atome = ion.atome[0] != '\0' ? calculate_mol_weight(ion.atome, modus) : 0.0;
      return (m + ion.protonen * MGKERN_PROTONENMASSE + atome - kationen * MGKERN_ELEKTRONENMASSE) / ladung;
    };
    addukte_[i] = {ion.name, ion.ladung, masse(iso, 1), masse(mittel, 0)};
  }
  return ionen.size();
}

int isotopenmuster(const char *text, double schwelle, struct mgkern_peak *peaks, size_t anzahl,
                   struct mgkern_musterdaten *daten) {
  return isotopenmuster_ion(text, 0, schwelle, peaks, anzahl, daten);
}

int isotopenmuster_ion(const char *text, int ladung, double schwelle, struct mgkern_peak *peaks, size_t anzahl,
                       struct mgkern_musterdaten *daten) {
  if (daten != nullptr) *daten = {0.0, 0.0, 0.0};
  std::array<int, anzahl_elemente> anzahlen{};
  if (elementzahlen(text, anzahlen.data(), anzahlen.size()) != 0) return -1;
  if (text != nullptr && std::string_view(text).find('^') != std::string_view::npos) {
    warnung1("kein Isotopenmuster fuer markierte Formeln");
    return -1;
  }
  return muster_als_ion(anzahlen, {}, ladung, schwelle, peaks, anzahl, daten);
}

}  // extern "C"

namespace mgkern {

// The mass of one isotope by NIST; 0 for one the table does not hold.
double isotopenmasse_nach_nist(unsigned char element, unsigned char massenzahl) {
  if (element >= anzahl_elemente) return 0.0;
  const Isotopenbereich &b = isotopenbereiche[element];
  for (std::size_t i = b.anfang; i < b.anfang + b.anzahl; ++i)
    if (isotope[i].massenzahl == massenzahl) return isotope[i].masse;
  return 0.0;
}

int muster_als_ion(std::array<int, anzahl_elemente> anzahlen, std::span<const Atome> markiert, int ladung,
                   double schwelle, mgkern_peak *peaks, std::size_t anzahl, mgkern_musterdaten *daten) {
  if (daten != nullptr) *daten = {0.0, 0.0, 0.0};
  if (ladung < 0 || ladung > 50) return -1;
  // The ion's composition: z hydrogens more, their isotopes counted with the rest.
  anzahlen[1] = static_cast<int>(std::min<long long>(static_cast<long long>(anzahlen[1]) + ladung, INT_MAX));
  const int n = muster_aus_zaehlung(anzahlen, markiert, schwelle, peaks, anzahl, daten);
  if (ladung == 0 || n <= 0) return n;
  // Less z electrons, over z charges: the peaks 1/z apart.
  const auto mz = [ladung](double masse) { return (masse - ladung * MGKERN_ELEKTRONENMASSE) / ladung; };
  for (std::size_t i = 0; peaks != nullptr && i < std::min(anzahl, static_cast<std::size_t>(n)); ++i)
    peaks[i].masse = mz(peaks[i].masse);
  if (daten != nullptr) *daten = {mz(daten->monoisotopisch), mz(daten->haeufigste), mz(daten->mittel)};
  return n;
}

int muster_aus_zaehlung(const std::array<int, anzahl_elemente> &anzahlen, std::span<const Atome> markiert,
                        double schwelle, mgkern_peak *peaks, std::size_t anzahl, mgkern_musterdaten *daten) {
  if (daten != nullptr) *daten = {0.0, 0.0, 0.0};
  if (peaks == nullptr) anzahl = 0;
  std::array<char, 40> meldung{};
  long long markierte_atome = 0;
  for (const Atome &a : markiert) markierte_atome += a.anzahl < 0 ? groesste_atomzahl + 1 : a.anzahl;
  if (const char *warum = kein_muster(anzahlen, markierte_atome, meldung)) {
    warnung1(warum);
    return -1;
  }
  Verteilung gesamt;
  double monoisotopisch = 0.0;
  for (std::size_t i = 0; i < anzahl_elemente; ++i) {
    if (anzahlen[i] == 0) continue;
    gesamt = falte(gesamt, potenz(einzelatom(isotopenbereiche[i]), anzahlen[i]));
    monoisotopisch += anzahlen[i] * haeufigste_isotopenmasse(isotopenbereiche[i]);
  }
  // A labelled atom is its one isotope, with certainty.
  for (const Atome &a : markiert) {
    if (a.anzahl == 0) continue;
    const double masse = isotopenmasse_nach_nist(a.element, a.massenzahl);
    Verteilung eines;
    eines.erste = a.massenzahl;
    eines.faecher = {{1.0, masse}};
    gesamt = falte(gesamt, potenz(eines, a.anzahl));
    monoisotopisch += a.anzahl * masse;
  }
  if (monoisotopisch == 0.0) return 0;  // no atoms

  double summe_p = 0.0, summe_pm = 0.0;
  const Fach *hoechstes = &gesamt.faecher.front();
  for (const Fach &f : gesamt.faecher) {
    summe_p += f.p;
    summe_pm += f.pm;
    if (f.p > hoechstes->p) hoechstes = &f;
  }
  if (daten != nullptr) *daten = {monoisotopisch, hoechstes->pm / hoechstes->p, summe_pm / summe_p};

  const double prozent = std::isnan(schwelle) ? 0.0 : std::clamp(schwelle, 0.0, 100.0);
  const double grenze = hoechstes->p * prozent / 100.0;
  int gezaehlt = 0;
  for (const Fach &f : gesamt.faecher) {
    if (f.p <= 0.0 || f.p < grenze) continue;
    if (static_cast<std::size_t>(gezaehlt) < anzahl)
      peaks[gezaehlt] = {f.pm / f.p, f.p == hoechstes->p ? 100.0 : 100.0 * f.p / hoechstes->p};
    ++gezaehlt;
  }
  return gezaehlt;
}

}  // namespace mgkern
