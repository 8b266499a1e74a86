// The consumption report's part for ProForma peptides.
#include "proforma_bericht.h"

#include <algorithm>

#include "reagenzien.h"
#include "schreiber.h"

namespace zendrak {
namespace {

// U, O and X count as residues without a building block: zaehlen lowercases them, skips their
// modified positions, and proforma_ersteaminos names no resin for them.
bool ohne_baustein(char rest) { return rest == 'U' || rest == 'O' || rest == 'X'; }

// A modification as the text writes it in its brackets: its name, its formula, or its mass shift.
std::string klammer(const Modifikationsangabe &m) {
  // A name wins over a formula, a formula over the mass shift. Only a shift of zero or more gets a
  // "+" here: 79.966 gives "[+79.966]", -18.011 gives "[-18.011]".
  std::string t = "[";
  if (!m.name.empty()) {
    t += m.name;
  } else if (m.formel) {
    t += "Formula:" + *m.formel;
  } else {
    t += m.mono >= 0 ? "+" : "";
    t += zahl_text(m.mono);
  }
  return t + "]";
}

}  // namespace

bool Proformazaehlung::zaehlen(Zaehlung &zaehlung, const Ergebnis &e, bool mmt, Zaehlsenke &senke) {
  // The reason is the first error; failing that, the last preliminary finding, then the last
  // message. It may stay empty. peptide_ is not raised, so peptide numbers count only counted
  // peptides.
  if (e.hat_fehler() || !e.mittel || !e.kette || !e.normiert) {  // refused, or empty: its error, else its warning
    const auto fehler =
        std::find_if(e.meldungen.begin(), e.meldungen.end(), [](const Meldung &m) { return m.ist_fehler(); });
    std::string grund = fehler != e.meldungen.end() ? fehler->text : std::string();
    if (grund.empty() && !e.vorab.empty()) grund = e.vorab.back().text;
    if (grund.empty() && !e.meldungen.empty()) grund = e.meldungen.back().text;
    nicht_gelesen_.push_back({e.zeile, grund});
    return false;
  }
  // Raised before any position is recorded, so each Modifizierte_stelle carries this peptide's
  // number, from 1.
  ++peptide_;
  const std::string &kette = *e.kette;
  const int n = static_cast<int>(kette.size());
  bool acetyl = false, amid = false;
  for (const Modifikationsangabe &m : e.modifikationen) {
    // Only these exact names at the exact termini count; for a chain of 5, Amidated must sit at
    // position 6.
    acetyl = acetyl || (m.position == 0 && m.name == "Acetyl");
    amid = amid || (m.position == n + 1 && m.name == "Amidated");
  }
  // Residues without a building block are counted as none and heard as ignored.
  std::string zaehlkette = kette;
  // Lowercased so kette_zaehlen counts no building block for them, e.g. "AUG" becomes "AuG".
  for (char &c : zaehlkette)
    if (ohne_baustein(c)) c = static_cast<char>(c - 'A' + 'a');
  senke.proforma_peptid(*e.normiert);
  kette_zaehlen(zaehlung, zaehlkette, acetyl, amid, senke);

  // The modified positions, each once with all its modifications; the report's own Acetyl and Amidated left out.
  for (std::size_t i = 0; i < e.modifikationen.size();) {
    const int position = e.modifikationen[i].position;
    std::string text;
    for (; i < e.modifikationen.size() && e.modifikationen[i].position == position; ++i) {
      const Modifikationsangabe &m = e.modifikationen[i];
      // When every entry at a position is the report's own Acetyl or Amidated, text stays empty
      // and the position is skipped.
      const bool selbst = (position == 0 && m.name == "Acetyl") || (position == n + 1 && m.name == "Amidated");
      if (!selbst) text += klammer(m);
    }
    // '\0' marks a terminus: position 0, n + 1, or anything else outside 1 to n.
    const char rest = position >= 1 && position <= n ? kette[static_cast<std::size_t>(position - 1)] : '\0';
    if (text.empty() || (rest != '\0' && ohne_baustein(rest))) continue;
    if (rest == '\0') {
      stellen_.push_back({peptide_, position, rest, text, std::string(), false});
    } else if (!amid && position == n) {  // not coupled: it comes on the resin
      std::string harz;
      harzname(harz, false, einbuchstaben_auf_dreibuchstaben_abkuerzung_erweitern(rest));
      stellen_.push_back({peptide_, position, rest, text, harz, true});
    } else {
      stellen_.push_back({peptide_, position, rest, text, baustein(rest, mmt).name, false});
    }
  }
  return true;
}

// Modified positions come first, in the order counted, then the unread lines.
std::string Proformazaehlung::zeilen() const {
  std::string t;
  for (const Modifizierte_stelle &s : stellen_) {
    t += "Peptid " + std::to_string(s.peptid) + ", ";
    if (s.rest == '\0') {
      t += s.position == 0 ? "N-Terminus: " : "C-Terminus: ";
      t += s.modifikation + " nicht gezaehlt; pruefen\n";
    } else {
      t += "Position " + std::to_string(s.position) + ": ";
      t += s.rest;
      if (s.harz)
        t += s.modifikation + " auf dem vorgeladenen Harz " + s.baustein + "; Harz pruefen\n";
      else
        t += s.modifikation + " als " + s.baustein + " gezaehlt; Baustein pruefen\n";
    }
  }
  for (const Nicht_gelesen &z : nicht_gelesen_)
    t += "Zeile " + std::to_string(z.zeile) + " nicht gelesen: " + z.meldung + "\n";
  return t;
}

// Left as "" when there is no chain, the chain is empty, or its last residue has no building
// block; "ACDK" sets it from 'K'.
void proforma_ersteaminos(const Ergebnis &e, std::array<char, 8> &ersteaminos) {
  ersteaminos[0] = '\0';
  if (!e.kette || e.kette->empty() || ohne_baustein(e.kette->back())) return;
  setze(ersteaminos, einbuchstaben_auf_dreibuchstaben_abkuerzung_erweitern(e.kette->back()));
}

void json_proforma_bericht(std::string &aus, const Proformazaehlung &p) {
  aus += ",\"modified_positions\":[";
  for (std::size_t i = 0; i < p.stellen().size(); ++i) {
    const Modifizierte_stelle &s = p.stellen()[i];
    aus += i > 0 ? ",{\"peptide\":" : "{\"peptide\":";
    aus += std::to_string(s.peptid) + ",\"position\":" + std::to_string(s.position) + ",\"residue\":";
    if (s.rest != '\0')
      json_text_anhaengen(aus, std::string_view(&s.rest, 1));
    else
      aus += "null";
    aus += ",\"modification\":";
    json_text_anhaengen(aus, s.modifikation);
    aus += ",\"building_block\":";
    // baustein holds either the building block or the resin; harz decides which key gets it, and
    // the other gets null.
    if (!s.baustein.empty() && !s.harz)
      json_text_anhaengen(aus, s.baustein);
    else
      aus += "null";
    aus += ",\"resin\":";
    if (s.harz)
      json_text_anhaengen(aus, s.baustein);
    else
      aus += "null";
    aus += '}';
  }
  // Only the line numbers are written here; the reasons appear in the text mode alone.
  aus += "],\"lines_not_counted\":[";
  for (std::size_t i = 0; i < p.nicht_gelesen().size(); ++i) {
    if (i > 0) aus += ',';
    aus += std::to_string(p.nicht_gelesen()[i].zeile);
  }
  aus += ']';
}

}  // namespace zendrak
