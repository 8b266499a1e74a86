// The modifications of a ProForma result as the writers show them. In a file of their own, so that the writers of
// every result are compiled as they are without ProForma.
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "schreiber.h"

namespace zendrak {
namespace {

// Where a modification sits: the residue and its place (S5), or the terminus.
std::string modifikationsort(const Modifikationsangabe &m, const Ergebnis &e) {
  const std::size_t n = e.kette ? e.kette->size() : 0;
  if (m.position == 0) return "N-Terminus";
  if (m.rest == 0 || static_cast<std::size_t>(m.position) > n) return "C-Terminus";
  std::string ort(1, m.rest);
  ort += std::to_string(m.position);
  return ort;
}

}  // namespace

std::string modifikationsname(const Modifikationsangabe &m) {
  if (!m.name.empty()) return m.name;
  if (m.formel) return "Formula:" + *m.formel;
  std::string verschiebung = m.mono >= 0 ? "+" : "";  // the shift in its shortest form
  verschiebung += zahl_text(m.mono);
  return verschiebung;
}

// "Modifikation: S5 Phospho (UNIMOD:21) HO3P +79.966", the delta monoisotopic.
void modifikationen_zeigen(std::FILE *aus, int stellen, const Ergebnis &e) {
  for (const Modifikationsangabe &m : e.modifikationen) {
    std::string zeile = "Modifikation: " + modifikationsort(m, e) + " ";
    if (!m.name.empty()) {
      zeile += m.name;
      if (!m.accession.empty()) zeile += " (" + m.accession + ")";
      zeile += " " + *m.formel;
    } else {
      zeile += m.formel ? "Formel " + *m.formel : std::string("Massenverschiebung");
    }
    std::fprintf(aus, "%s %+.*f\n", zeile.c_str(), stellen, m.mono);
  }
}

// The modifications of a ProForma result; null for a text refused or with an error.
void json_modifikationen(std::string &aus, const Ergebnis &e, bool zahlen) {
  if (!zahlen || !e.mittel) {
    aus += "null";
    return;
  }
  const auto text_oder_null = [&](std::string_view t) {
    if (t.empty())
      aus += "null";
    else
      json_text_anhaengen(aus, t);
  };
  aus += '[';
  for (std::size_t i = 0; i < e.modifikationen.size(); ++i) {
    const Modifikationsangabe &m = e.modifikationen[i];
    aus += i > 0 ? ",{\"position\":" : "{\"position\":";
    aus += std::to_string(m.position);
    aus += ",\"residue\":";
    text_oder_null(m.rest != 0 ? std::string_view(&m.rest, 1) : std::string_view());
    aus += ",\"name\":";
    text_oder_null(m.name);
    aus += ",\"accession\":";
    text_oder_null(m.accession);
    aus += ",\"formula\":";
    text_oder_null(m.formel ? std::string_view(*m.formel) : std::string_view());
    aus += ",\"monoisotopic_delta\":";
    json_zahl_anhaengen(aus, m.mono);
    aus += ",\"average_delta\":";
    json_zahl_anhaengen(aus, m.mittel);
    aus += '}';
  }
  aus += ']';
}

void Zaehlprotokoll::proforma_peptid(std::string_view text) {
  std::string &t = peptide_json.text();
  if (peptide_++ > 0) t += ',';
  json_text_anhaengen(t, text);
  peptide_json.weiter();
  proforma_peptid_ = true;
}

std::string modifikationsliste(const Ergebnis &e) {
  std::string liste;
  for (const Modifikationsangabe &m : e.modifikationen) {
    if (!liste.empty()) liste += ';';
    liste += modifikationsort(m, e);
    liste += ' ';
    liste += modifikationsname(m);
  }
  return liste;
}

}  // namespace zendrak
