// The weighing of one text: the kernel's one pass or its general scans, the findings of each step, and what the
// settings add (m/z, the isotope pattern, the resin).
#include "wiegen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "kernzustand.h"
#include "reagenzien.h"

namespace zendrak {
namespace {

constexpr double muster_schwelle = 0.01;  // per cent of the highest peak

void melden(Ergebnis &e, Meldung::Art art, Meldung::Ort ort, std::string_view text) {
  if (!text.empty()) e.meldungen.push_back({art, ort, std::string(text)});
}

// What the kernel reported in a step, the warning first, as the text mode prints them.
void schritt_melden(Ergebnis &e, const Kernzustand &k, Meldung::Ort ort) {
  melden(e, Meldung::Art::warnung, ort, k.warnung());
  melden(e, Meldung::Art::kernfehler, ort, k.fehler());
}

// A sum formula of the builder, which the caller may not get without memory; its masses weighed from it.
void summe_einlesen(std::optional<std::string> &ziel, const char *text) {
  const std::unique_ptr<char, decltype(&std::free)> summe(getsummenformel(text, nullptr), &std::free);
  ziel = summe != nullptr ? summe.get() : "";
}

double formelmasse(const std::string &formel, int modus) {
  std::string text = formel;  // mol_weight takes a char *
  char *ende = nullptr;
  return mol_weight(text.data(), &ende, modus);
}

// The general way: normaliser, bracket test, evaluator, then the builder with bare and protected residues.
void allgemein_wiegen(const char *text, Ergebnis &e) {
  Kernzustand k;
  k.schritt();
  std::array<char, 3 * zeilengroesse> normiert{};  // a capital in notation grows to three characters
  formel_normieren(text, normiert.data(), zeilengroesse, static_cast<int>(normiert.size()));
  e.normiert = normiert.data();
  const int klammern = klammertest(normiert.data());
  if (klammern != 0)
    melden(e, Meldung::Art::fehler, Meldung::Ort::vor_masse,
           klammern < 0 ? "fehlende Klammer auf" : "fehlende Klammer zu");
  char *ende = nullptr;
  e.mittel = mol_weight(normiert.data(), &ende, 0);
  e.iso = mol_weight(normiert.data(), &ende, 1);
  if (k.actinium()) melden(e, Meldung::Art::warnung, Meldung::Ort::vor_masse, "Hinweis: Ac = Actinium, Ace = Acetyl");
  schritt_melden(e, k, Meldung::Ort::vor_masse);

  k.schritt();
  summe_einlesen(e.summe, text);
  schritt_melden(e, k, Meldung::Ort::vor_summe);
  k.reste(1);
  summe_einlesen(e.summe_sg, text);
  e.mittel_sg = formelmasse(*e.summe_sg, 0);
  e.iso_sg = formelmasse(*e.summe_sg, 1);
}

// The kernel's one pass, for a peptide in plain notation that nothing in it makes report; false for any other.
bool kurz_wiegen(const std::string &text, Ergebnis &e) {
  if (text.size() > hoechstlaenge) return false;  // the general way weighs only what a text may hold
  mgkern_peptidwerte w;
  std::array<char, 3 * zeilengroesse> normiert;  // written before it is read
  if (peptidwerte(text.c_str(), normiert.data(), normiert.size(), &w) == 0) return false;
  e.normiert = normiert.data();
  e.mittel = w.mittel;
  e.iso = w.iso;
  e.summe = w.summe;
  e.summe_sg = w.summe_sg;
  e.mittel_sg = w.mittel_sg;
  e.iso_sg = w.iso_sg;
  return true;
}

void muster_berechnen(const char *text, Ergebnis &e) {
  Kernzustand k;
  k.schritt();
  Isotopenmuster &m = e.muster.emplace();
  mgkern_musterdaten daten{};
  const int anzahl = isotopenmuster(text, muster_schwelle, nullptr, 0, &daten);
  if (anzahl < 0) {
    melden(e, Meldung::Art::warnung, Meldung::Ort::muster,
           k.warnung().empty() ? "kein Isotopenmuster (Fehler in der Formel)" : k.warnung());
    return;
  }
  m.peaks.resize(static_cast<std::size_t>(anzahl));
  isotopenmuster(text, muster_schwelle, m.peaks.data(), m.peaks.size(), &daten);
  m.daten = daten;
}

// A chain of residues the report can count whole; an empty chain has no C-terminal residue and no resin.
bool nur_grossbuchstaben(std::string_view kette) {
  return !kette.empty() && std::all_of(kette.begin(), kette.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

void harz_bestimmen(const Text &t, const Einstellungen &s, Ergebnis &e) {
  if (!t.kette || !nur_grossbuchstaben(*t.kette)) {
    e.harz.reset();
    return;
  }
  std::array<char, 8> ersteaminos{};
  erste_aminosaeure_ermitteln(e.normiert->c_str(), ersteaminos);
  Harzangabe &h = e.harz ? *e.harz : e.harz.emplace();
  harzname(h.name, t.amid, ersteaminos.data());
  h.mg = ganzzahl(1000 * s.ansatzgroesse / s.harzbelad + 0.5);
}

}  // namespace

bool Ergebnis::fehler_unter_meldungen() const {
  const auto fehler = [](const Meldung &m) { return m.ist_fehler(); };
  return std::any_of(vorab.begin(), vorab.end(), fehler) || std::any_of(meldungen.begin(), meldungen.end(), fehler);
}

Text wie_getippt(long long zeile, std::string_view text) {
  Text t{zeile, text, text, std::nullopt, false};
  if (text.find('~') != std::string_view::npos) {
    const Notationskopf n = notationskopf(text);
    t.kette = n.kette;
    t.amid = n.amid;
  }
  return t;
}

void wiegen(const Text &t, const Einstellungen &s, Ergebnis &e) {
  e.zeile = t.zeile;
  e.eingabe.assign(t.eingabe.substr(0, hoechstlaenge));
  e.notation = t.notation;
  if (t.kette)
    e.kette = *t.kette;
  else
    e.kette.reset();
  e.meldungen.clear();
  e.schlicht = kurz_wiegen(*e.notation, e);
  if (!e.schlicht) allgemein_wiegen(e.notation->c_str(), e);
  if (!std::isfinite(*e.mittel) || !std::isfinite(*e.iso) || !std::isfinite(*e.mittel_sg) || !std::isfinite(*e.iso_sg))
    melden(e, Meldung::Art::fehler, Meldung::Ort::nur_daten, "Masse nicht endlich");
  e.mz.clear();
  for (int z = 1; z <= s.mz_ladungen; ++z) e.mz.push_back({z, mz_berechnen(*e.iso, z), mz_berechnen(*e.mittel, z)});
  e.muster.reset();
  if (s.isotopenmuster) muster_berechnen(e.notation->c_str(), e);
  harz_bestimmen(t, s, e);
}

void nicht_lesbar(long long zeile, std::string_view eingabe, Ergebnis &e) {
  e = Ergebnis{};
  e.zeile = zeile;
  e.eingabe = eingabe.substr(0, hoechstlaenge);
  const std::string_view meldung = zu_lang;
  melden(e, Meldung::Art::fehler, Meldung::Ort::nur_daten, meldung.substr(0, meldung.size() - 1));  // no line end
}

void leer(long long zeile, std::string_view eingabe, Ergebnis &e) {
  e = Ergebnis{};
  e.zeile = zeile;
  e.eingabe = eingabe.substr(0, hoechstlaenge);
}

void harzname(std::string &name, bool rink_amid, std::string_view ersteaminos) {
  if (rink_amid)
    name = "Rink Amide MBHA resin";
  else
    name.assign("Fmoc-").append(ersteaminos).append("-Wang");
}

}  // namespace zendrak
