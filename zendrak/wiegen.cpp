// The weighing of one text: the kernel's one pass or its general scans, the findings of each step, and what the
// settings add (m/z, the isotope pattern, the resin).
#include "wiegen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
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

void muster_berechnen(const char *text, Ergebnis &e, bool proforma = false) {
  Kernzustand k;
  k.schritt();
  Isotopenmuster &m = e.muster.emplace();
  mgkern_musterdaten daten{};
  const auto muster = [&](mgkern_peak *peaks, std::size_t anzahl) {
    return proforma ? proforma_isotopenmuster(text, std::strlen(text), muster_schwelle, peaks, anzahl, &daten)
                    : isotopenmuster(text, muster_schwelle, peaks, anzahl, &daten);
  };
  const int anzahl = muster(nullptr, 0);
  if (anzahl < 0) {
    melden(e, Meldung::Art::warnung, Meldung::Ort::muster,
           k.warnung().empty() ? "kein Isotopenmuster (Fehler in der Formel)" : k.warnung());
    return;
  }
  m.peaks.resize(static_cast<std::size_t>(anzahl));
  muster(m.peaks.data(), m.peaks.size());
  m.daten = daten;
}

// The adduct ions of the masses weighed, with --adducts.
void addukte_bestimmen(const Einstellungen &s, Ergebnis &e) {
  e.addukte.clear();
  if (!s.addukte || !e.iso || !e.mittel) return;
  e.addukte.resize(addukte(*e.iso, *e.mittel, nullptr, 0));
  addukte(*e.iso, *e.mittel, e.addukte.data(), e.addukte.size());
}

// The pattern of each charge state of mz, with --isotope: that of the ion's composition.
void ionenmuster_berechnen(const char *text, Ergebnis &e, bool proforma = false) {
  e.ionenmuster.clear();
  if (!e.muster || !e.muster->daten) return;  // the molecule has none
  for (const Ladung &l : e.mz) {
    Kernzustand k;
    k.schritt();
    mgkern_musterdaten daten{};
    const auto muster = [&](mgkern_peak *peaks, std::size_t anzahl) {
      return proforma
                 ? proforma_isotopenmuster_ion(text, std::strlen(text), l.z, muster_schwelle, peaks, anzahl, &daten)
                 : isotopenmuster_ion(text, l.z, muster_schwelle, peaks, anzahl, &daten);
    };
    std::optional<Isotopenmuster> &m = e.ionenmuster.emplace_back();
    const int anzahl = muster(nullptr, 0);
    if (anzahl < 0) {  // the ion's composition beyond what a pattern takes: none, and why
      std::string warum = "kein Isotopenmuster fuer [M+";
      warum += std::to_string(l.z);
      warum += "H]";
      warum += std::to_string(l.z);
      warum += "+: ";
      warum += k.warnung().empty() ? std::string_view("Fehler in der Formel") : k.warnung();
      melden(e, Meldung::Art::warnung, Meldung::Ort::nur_daten, warum);
      continue;
    }
    m.emplace().peaks.resize(static_cast<std::size_t>(anzahl));
    muster(m->peaks.data(), m->peaks.size());
    m->daten = daten;
  }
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
  e.proforma = false;
  e.modifikationen.clear();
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
  addukte_bestimmen(s, e);
  e.muster.reset();
  if (s.isotopenmuster) muster_berechnen(e.notation->c_str(), e);
  e.ionenmuster.clear();
  if (s.ladungsmuster) ionenmuster_berechnen(e.notation->c_str(), e);
  harz_bestimmen(t, s, e);
  e.eigenschaften.reset();
  if (s.eigenschaften && e.harz) {  // a chain of capitals, as the resin needs
    mgkern_notation teile{};
    notation_zerlegen(e.notation->data(), e.notation->size(), &teile);
    const bool n_frei = std::string_view(teile.n_gruppe, teile.n_laenge) == "H";
    const bool c_frei = std::string_view(teile.c_gruppe, teile.c_laenge) == "OH";
    eigenschaften_bestimmen(*t.kette, n_frei, c_frei, nullptr, 0, *e.mittel, s, e);
  }
  e.fragmente.reset();
  if (!s.fragmentionen.empty() && e.harz)
    fragmente_bestimmen(*e.notation, false, s, e);
  else if (!s.fragmentionen.empty() && t.kette &&
           std::none_of(e.meldungen.begin(), e.meldungen.end(), [](const Meldung &m) { return m.ist_fehler(); }))
    // in notation, but its chain is no code
    e.meldungen.push_back({Meldung::Art::warnung, Meldung::Ort::fragmente,
                           "keine Fragmente: die Kette ist kein Einbuchstabencode aus Grossbuchstaben"});
}

void proforma_wiegen(const Text &t, const Einstellungen &s, Ergebnis &e) {
  e.zeile = t.zeile;
  e.eingabe.assign(t.eingabe.substr(0, hoechstlaenge));
  e.notation = t.notation;
  e.meldungen.clear();
  e.schlicht = false;
  e.proforma = true;
  e.modifikationen.clear();
  e.mz.clear();
  e.addukte.clear();
  e.ionenmuster.clear();
  e.muster.reset();
  e.harz.reset();
  e.eigenschaften.reset();
  e.fragmente.reset();
  // Large for a stack, and kept from one text to the next (the kernel is used from one thread).
  static const auto peptid = std::make_unique<mgkern_proforma>();
  static std::array<mgkern_modifikation, 64> mods;
  int gelesen = -1;
  {
    Kernzustand k;
    k.schritt();
    gelesen = proforma_lesen(t.notation.data(), t.notation.size(), peptid.get(), mods.data(), mods.size());
    melden(e, Meldung::Art::kernfehler, Meldung::Ort::vor_masse, k.fehler());
  }
  if (gelesen != 0) {  // refused: the message, no numbers
    e.normiert.reset();
    e.kette.reset();
    e.mittel = e.iso = e.mittel_sg = e.iso_sg = std::nullopt;
    e.summe = e.summe_sg = std::nullopt;
    return;
  }
  for (std::string_view h = peptid->hinweise; !h.empty();) {
    const std::size_t ende = std::min(h.find('\n'), h.size());
    melden(e, Meldung::Art::warnung, Meldung::Ort::hinweis, h.substr(0, ende));
    h.remove_prefix(std::min(ende + 1, h.size()));
  }
  e.normiert = peptid->kanonisch;
  e.kette = peptid->kette;
  e.mittel = peptid->mittel;
  e.iso = peptid->iso;
  e.mittel_sg = peptid->mittel_sg;
  e.iso_sg = peptid->iso_sg;
  if (peptid->mit_summe != 0) {
    e.summe = peptid->summe;
    e.summe_sg = peptid->summe_sg;
  } else {
    e.summe = e.summe_sg = std::nullopt;
  }
  const std::size_t n = std::strlen(peptid->kette);
  std::vector<mgkern_modifikation> alle(
      mods.begin(), mods.begin() + static_cast<std::ptrdiff_t>(std::min(peptid->anzahl_modifikationen, mods.size())));
  if (peptid->anzahl_modifikationen > mods.size()) {  // read again with room for all
    alle.resize(peptid->anzahl_modifikationen);
    Kernzustand k;
    proforma_lesen(t.notation.data(), t.notation.size(), peptid.get(), alle.data(), alle.size());
  }
  for (const mgkern_modifikation &m : alle) {
    Modifikationsangabe &a = e.modifikationen.emplace_back();
    a.position = m.position;
    a.rest = m.rest;
    a.name = m.name != nullptr ? m.name : "";
    a.accession = m.accession != nullptr ? m.accession : "";
    if (m.nur_masse == 0) a.formel = m.formel;
    a.mono = m.delta_mono;
    a.mittel = m.delta_mittel;
  }
  if (!std::isfinite(*e.mittel) || !std::isfinite(*e.iso) || !std::isfinite(*e.mittel_sg) || !std::isfinite(*e.iso_sg))
    melden(e, Meldung::Art::fehler, Meldung::Ort::nur_daten, "Masse nicht endlich");
  // A charge state in the text (/2) asks for that charge alone.
  const int von = peptid->ladung > 0 ? peptid->ladung : 1;
  const int bis = peptid->ladung > 0 ? peptid->ladung : s.mz_ladungen;
  if (s.mz_ladungen > 0)
    for (int z = von; z <= bis; ++z) e.mz.push_back({z, mz_berechnen(*e.iso, z), mz_berechnen(*e.mittel, z)});
  if (s.mz_ladungen > 0 && peptid->ladung > s.mz_ladungen)  // the table has columns up to --mz=N alone
    melden(e, Meldung::Art::warnung, Meldung::Ort::nur_daten,
           "Ladung /" + std::to_string(peptid->ladung) + " ueber --mz=" + std::to_string(s.mz_ladungen) +
               ": in der Tabelle ohne Spalte");
  addukte_bestimmen(s, e);
  if (s.isotopenmuster && peptid->mit_summe != 0)
    muster_berechnen(std::string(t.notation).c_str(), e, true);
  else if (s.isotopenmuster)  // a mass shift, which its hint names
    e.muster.emplace();
  if (s.ladungsmuster) ionenmuster_berechnen(std::string(t.notation).c_str(), e, true);
  // The resin of a chain that ends in one of the notation's residues.
  const char letzter = n > 0 ? peptid->kette[n - 1] : '\0';
  if (letzter >= 'A' && letzter <= 'Z' && letzter != 'U' && letzter != 'O' && letzter != 'X' && letzter != 'B' &&
      letzter != 'J' && letzter != 'Z') {
    Harzangabe &h = e.harz.emplace();
    // An amide, however its C-terminus is written, is built on the amide resin.
    const bool amid = std::any_of(e.modifikationen.begin(), e.modifikationen.end(), [&](const Modifikationsangabe &m) {
      return static_cast<std::size_t>(m.position) == n + 1 && m.name == "Amidated";
    });
    harzname(h.name, amid, einbuchstaben_auf_dreibuchstaben_abkuerzung_erweitern(letzter));
    h.mg = ganzzahl(1000 * s.ansatzgroesse / s.harzbelad + 0.5);
  }
  if (s.eigenschaften) eigenschaften_bestimmen(*e.kette, true, true, alle.data(), alle.size(), *e.mittel, s, e);
  if (!s.fragmentionen.empty()) fragmente_bestimmen(t.notation, true, s, e);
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
