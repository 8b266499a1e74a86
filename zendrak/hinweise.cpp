// What the data modes note about a text before it is weighed: trimming, UTF-8, one-letter code with dashes.
#include "hinweise.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>

namespace zendrak {
namespace {

constexpr std::string_view bom = "\xEF\xBB\xBF";
constexpr std::string_view utf8_nbsp = "\xC2\xA0";

bool ist_rand(char c) { return c == ' ' || c == '\t' || c == '\xA0'; }

// The length of the UTF-8 sequence that starts text, or 0 where none does (RFC 3629: no overlong forms, no
// surrogates, nothing past U+10FFFF).
std::size_t utf8_laenge(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char b = byte(0);
  std::size_t n = 0;
  unsigned char von = 0x80, bis = 0xBF;  // the range of the second byte
  if (b < 0x80) return 1;
  if (b >= 0xC2 && b <= 0xDF) {
    n = 2;
  } else if (b >= 0xE0 && b <= 0xEF) {
    n = 3;
    if (b == 0xE0) von = 0xA0;
    if (b == 0xED) bis = 0x9F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    n = 4;
    if (b == 0xF0) von = 0x90;
    if (b == 0xF4) bis = 0x8F;
  } else {
    return 0;
  }
  if (text.size() < n || byte(1) < von || byte(1) > bis) return 0;
  for (std::size_t i = 2; i < n; ++i)
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  return n;
}

// Whether no byte is above 127: eight at a time, as almost every text is ASCII alone.
bool nur_ascii(std::string_view text) {
  std::uint64_t alle = 0;
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t acht;  // written before it is read
    std::memcpy(&acht, text.data() + i, 8);
    alle |= acht;
  }
  for (; i < text.size(); ++i) alle |= static_cast<unsigned char>(text[i]);
  return (alle & 0x8080808080808080u) == 0;
}

// The letters that stand for a residue in the peptide notation.
bool ist_einbuchstabencode(std::string_view teil) {
  return !teil.empty() && std::all_of(teil.begin(), teil.end(),
                                      [](char c) { return c >= 'A' && c <= 'Z' && c != 'U' && c != 'X' && c != 'Z'; });
}

// Whether a chain of capitals could as well be a formula of one-letter elements (CN, SCN): it holds no letter
// that is not also an element or an isotope the formulas know.
bool auch_eine_formel(std::string_view kette) {
  return std::all_of(kette.begin(), kette.end(),
                     [](char c) { return std::string_view("BCDFHIKNOPSTVWY").find(c) != std::string_view::npos; });
}

std::string_view n_gruppe(std::string_view teil) {
  if (teil == "H") return "H";
  if (teil == "Ac" || teil == "Ace") return "Ace";
  return {};
}

std::string_view c_gruppe(std::string_view teil) {
  if (teil == "OH" || teil == "NH2") return teil;
  return {};
}

// The text in notation that one-letter code with dashes (H-AGC-OH, Ac-AGC, AGC-NH2) was meant as; empty when the
// text does not look like that.
std::string gemeinte_notation(std::string_view text, bool acetyl, bool amid, bool als_formel) {
  std::array<std::string_view, 3> teile;
  std::size_t n = 0;
  for (std::size_t anfang = 0;;) {
    const std::size_t strich = text.find('-', anfang);
    if (n == teile.size()) return {};
    teile[n++] = text.substr(anfang, strich - anfang);
    if (strich == std::string_view::npos) break;
    anfang = strich + 1;
  }
  std::string_view vorn, kette, hinten;
  if (n == 3) {
    vorn = n_gruppe(teile[0]);
    kette = teile[1];
    hinten = c_gruppe(teile[2]);
    if (vorn.empty() || hinten.empty()) return {};
  } else if (n == 2 && !n_gruppe(teile[0]).empty()) {
    vorn = n_gruppe(teile[0]);
    kette = teile[1];
  } else if (n == 2 && !c_gruppe(teile[1]).empty()) {
    kette = teile[0];
    hinten = c_gruppe(teile[1]);
  } else {
    return {};
  }
  if (!ist_einbuchstabencode(kette) || (als_formel && n == 2 && auch_eine_formel(kette))) return {};
  if (vorn.empty()) vorn = acetyl ? "Ace" : "H";
  if (hinten.empty()) hinten = amid ? "NH2" : "OH";
  return std::string(vorn).append("~").append(kette).append("~").append(hinten);
}

// Whether a text that ends in byte A0 ends in a UTF-8 character of which that byte is a part (a dagger, E2 80 A0), not
// in a Latin-1 non-breaking blank.
bool endet_in_utf8_zeichen(std::string_view text) {
  if (text.back() != '\xA0' || text.size() < 2 || static_cast<unsigned char>(text[text.size() - 2]) < 0x80)
    return false;
  for (std::size_t n = 2; n <= 4 && n <= text.size(); ++n) {
    const std::string_view zeichen = text.substr(text.size() - n);
    if (utf8_laenge(zeichen) == n) return true;
  }
  return false;
}

}  // namespace

Zuschnitt zuschneiden(std::string_view roh, bool bom_moeglich) {
  Zuschnitt z{roh};
  // Almost every text begins and ends with neither: it is taken at once.
  if (roh.empty() ||
      (!ist_rand(roh.front()) && roh.front() != utf8_nbsp[0] && roh.front() != bom[0] && !ist_rand(roh.back())))
    return z;
  std::string_view &t = z.text;
  if (bom_moeglich && t.starts_with(bom)) {
    t.remove_prefix(bom.size());
    z.bom = true;
  }
  const std::size_t laenge = t.size();
  for (;;) {
    if (t.starts_with(utf8_nbsp))
      t.remove_prefix(utf8_nbsp.size());
    else if (!t.empty() && ist_rand(t.front()))
      t.remove_prefix(1);
    else
      break;
  }
  z.vorne = t.size() != laenge;
  const std::size_t vorher = t.size();
  for (;;) {
    if (t.ends_with(utf8_nbsp))
      t.remove_suffix(utf8_nbsp.size());
    else if (!t.empty() && ist_rand(t.back()) && !endet_in_utf8_zeichen(t))
      t.remove_suffix(1);
    else
      break;
  }
  z.hinten = t.size() != vorher;
  return z;
}

void Hinweise::warnen(std::string_view text) {
  if (anzahl_ == liste_.size()) liste_.push_back({Meldung::Art::warnung, Meldung::Ort::nur_daten, {}});
  liste_[anzahl_++].text.assign(text);
}

void zuschnitt_melden(const Zuschnitt &z, Hinweise &hinweise) {
  if (z.bom) hinweise.warnen("UTF-8-Byte-Order-Mark am Anfang uebersprungen");
  if (z.vorne && z.hinten)
    hinweise.warnen("Leerraum am Anfang und am Ende entfernt");
  else if (z.vorne)
    hinweise.warnen("Leerraum am Anfang entfernt");
  else if (z.hinten)
    hinweise.warnen("Leerraum am Ende entfernt");
}

bool ist_utf8_jenseits_ascii(std::string_view text) {
  bool jenseits = false;
  while (!text.empty()) {
    const std::size_t n = utf8_laenge(text);
    if (n == 0) return false;
    jenseits = jenseits || n > 1;
    text.remove_prefix(n);
  }
  return jenseits;
}

void text_pruefen(std::string_view text, const Lesart &lesart, Hinweise &hinweise) {
  if (!nur_ascii(text) && ist_utf8_jenseits_ascii(text)) hinweise.warnen("UTF-8-Zeichen; das Programm liest Latin-1");
  if (lesart.proforma || text.find('-') == std::string_view::npos || text.find('~') != std::string_view::npos) return;
  const std::string gemeint = gemeinte_notation(text, lesart.acetyl, lesart.amid, lesart.als_formel);
  if (!gemeint.empty())
    hinweise.warnen("sieht aus wie Einbuchstabencode mit Bindestrichen; gemeint ist wohl " + gemeint);
}

}  // namespace zendrak
