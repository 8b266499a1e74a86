// The writers of a text's result: the text mode's lines, the JSON document and the CSV table.
#include "schreiber.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string_view>

#include "proforma_bericht.h"
#include "reagenzien.h"

#ifndef ZENDRAK_VERSION
#error "the build defines ZENDRAK_VERSION"
#endif

namespace zendrak {
namespace {

// ---------------------------------------------------------------------------------------------------------------
// The text mode

// A label and a text as one line, as "%s\n" after the label prints it.
void zeile_zeigen(std::FILE *aus, const char *vorspann, std::string_view text) {
  std::fputs(vorspann, aus);
  std::fwrite(text.data(), 1, text.size(), aus);
  std::fputc('\n', aus);
}

// The findings the text mode prints at one place: an error of the kernel after "Error: ", a hint after "Hinweis: ",
// any other as it stands.
void meldungen_zeigen(std::FILE *aus, const Ergebnis &e, Meldung::Ort ort) {
  for (const Meldung &m : e.meldungen)
    if (m.ort == ort)
      zeile_zeigen(aus,
                   m.art == Meldung::Art::kernfehler ? "Error: "
                   : m.ort == Meldung::Ort::hinweis  ? "Hinweis: "
                                                     : "",
                   m.text);
}

// Appends a number as "%.*f" writes it; to_chars rounds the same way, only faster. A C++ library without
// to_chars for floating point (as in WebAssembly builds) takes snprintf alone.
char *zahl_anhaengen(char *ziel, char *grenze, double wert, int stellen) {
#if defined(__cpp_lib_to_chars)
  if (std::isfinite(wert)) {
    const auto [ende, fehler] = std::to_chars(ziel, grenze, wert, std::chars_format::fixed, stellen);
    if (fehler == std::errc()) return ende;
  }
#endif
  const int n = std::snprintf(ziel, static_cast<std::size_t>(grenze - ziel), "%.*f", stellen, wert);
  return ziel + std::clamp(n, 0, static_cast<int>(grenze - ziel) - 1);
}

void text_anhaengen(char *&ziel, std::string_view text) { ziel = std::copy(text.begin(), text.end(), ziel); }

// "Molgewicht=%.*lf  (%.*lf Isotopenrein)\n" with the chosen number of decimals.
void massenzeile(std::FILE *aus, int stellen, double mittel, double iso) {
  std::array<char, 800> zeile{};  // two numbers of up to 309 digits before the point
  char *p = zeile.data();
  char *const grenze = zeile.data() + 360;
  text_anhaengen(p, "Molgewicht=");
  p = zahl_anhaengen(p, grenze, mittel, stellen);
  text_anhaengen(p, "  (");
  p = zahl_anhaengen(p, p + 340, iso, stellen);
  text_anhaengen(p, " Isotopenrein)\n");
  std::fwrite(zeile.data(), 1, static_cast<std::size_t>(p - zeile.data()), aus);
}

// "m/z [M+2H]2+: 125.546 isotopenrein, 125.653 mittel", from the unrounded masses of the bare text.
void mz_zeigen(std::FILE *aus, int stellen, const Ergebnis &e) {
  for (const Ladung &l : e.mz)
    std::fprintf(aus, "m/z [M+%dH]%d+: %.*f isotopenrein, %.*f mittel\n", l.z, l.z, stellen, l.iso, stellen, l.mittel);
}

// The pattern: a line per peak with its mass, its intensity and a bar of 40 '#' for 100 %; or why there is none.
void muster_zeigen(std::FILE *aus, int stellen, const Ergebnis &e) {
  if (!e.muster) return;
  if (!e.muster->daten) {
    meldungen_zeigen(aus, e, Meldung::Ort::muster);
    return;
  }
  std::fputs("Isotopenmuster (NIST):\n", aus);
  for (const mgkern_peak &p : e.muster->peaks) {
    const std::string balken(static_cast<std::size_t>(std::max(0, ganzzahl(p.intensitaet * 0.4 + 0.5))), '#');
    std::fprintf(aus, "  %.*f %7.2f%%%s%s\n", stellen, p.masse, p.intensitaet, balken.empty() ? "" : " ",
                 balken.c_str());
  }
  std::fprintf(aus, "Haeufigste Masse: %.*f  Mittlere Masse: %.*f\n", stellen, e.muster->daten->haeufigste, stellen,
               e.muster->daten->mittel);
}

// ---------------------------------------------------------------------------------------------------------------
// Writing values

// A number as zahl_text gives it, appended without a text of its own.
void kuerzeste_zahl_anhaengen(std::string &aus, double wert) {
#if defined(__cpp_lib_to_chars)
  std::array<char, 64> text;  // written before it is read
  const auto [ende, fehler] = std::to_chars(text.data(), text.data() + text.size(), wert);
  aus += fehler == std::errc() ? std::string_view(text.data(), ende) : std::string_view("null");
#else
  aus += zahl_text_mit_snprintf(wert);
#endif
}

// Whether no character of the text is one that schlecht() names. The fields of a row are long and almost always
// plain, so sixteen characters at a time are tested first with verdacht(), which marks every character that may be
// bad (and may mark more), and only where it marks one are the characters looked at one by one. Read as signed, a
// character above 127 is below any ASCII one.
using Block = signed char __attribute__((vector_size(16)));

constexpr signed char als_zeichen(char c) { return static_cast<signed char>(c); }

template <class Verdacht, class Schlecht>
bool nichts_davon(std::string_view text, Verdacht verdacht, Schlecht schlecht) {
  constexpr std::size_t n = sizeof(Block);
  const auto frei = [&](const char *p) {
    Block b;
    std::memcpy(&b, p, n);
    const Block markiert = verdacht(b);
    std::array<std::uint64_t, 2> h;  // written before it is read
    std::memcpy(h.data(), &markiert, n);
    return (h[0] | h[1]) == 0;
  };
  bool ohne_verdacht = false;
  if (text.size() < n) {  // padded with a letter, which no test marks
    std::array<char, n> kurz;
    kurz.fill('A');
    std::copy(text.begin(), text.end(), kurz.begin());
    ohne_verdacht = frei(kurz.data());
  } else {
    std::size_t i = 0;
    while (i + n < text.size() && frei(text.data() + i)) i += n;
    ohne_verdacht = i + n >= text.size() && frei(text.data() + text.size() - n);  // the last may overlap those before
  }
  return ohne_verdacht ||
         std::none_of(text.begin(), text.end(), [&](char c) { return schlecht(static_cast<unsigned char>(c)); });
}

// A JSON string: quotes and backslashes escaped, control characters as escapes, bytes above 127 read as Latin-1.
void json_text(std::string &aus, std::string_view text) {
  aus += '"';
  const bool frei = nichts_davon(
      text, [](Block b) { return (b < als_zeichen(0x20)) | (b == als_zeichen('"')) | (b == als_zeichen('\\')); },
      [](unsigned char b) { return b < 0x20 || b >= 0x80 || b == '"' || b == '\\'; });
  if (frei) {
    aus.append(text).push_back('"');
    return;
  }
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    switch (c) {
      case '"': aus += "\\\""; break;
      case '\\': aus += "\\\\"; break;
      case '\n': aus += "\\n"; break;
      case '\t': aus += "\\t"; break;
      case '\r': aus += "\\r"; break;
      default:
        if (b < 0x20 || b >= 0x80) {
          std::array<char, 8> u{};
          std::snprintf(u.data(), u.size(), "\\u%04x", b);
          aus += u.data();
        } else {
          aus += c;
        }
    }
  }
  aus += '"';
}

void json_zahl(std::string &aus, std::optional<double> wert) {
  if (wert && std::isfinite(*wert))
    kuerzeste_zahl_anhaengen(aus, *wert);
  else
    aus += "null";
}

void ganzzahl_anhaengen(std::string &aus, long long wert) {
  std::array<char, 24> text;  // written before it is read
  const char *ende = std::to_chars(text.data(), text.data() + text.size(), wert).ptr;
  aus.append(text.data(), static_cast<std::size_t>(ende - text.data()));
}

void json_ganz(std::string &aus, std::optional<long long> wert) {
  if (wert)
    ganzzahl_anhaengen(aus, *wert);
  else
    aus += "null";
}

void json_wahr(std::string &aus, bool wert) { aus += wert ? "true" : "false"; }

// A text of the weighing; one known to be plain is taken as it is.
void json_text_oder_null(std::string &aus, const std::optional<std::string> &text, bool schlicht = false) {
  if (!text)
    aus += "null";
  else if (schlicht)
    aus.append(1, '"').append(*text).push_back('"');
  else
    json_text(aus, *text);
}

// The texts of the errors, or of the warnings, as a list.
void json_meldungen(std::string &aus, const Ergebnis &e, bool fehler) {
  if (e.ohne_meldungen()) {
    aus += "[]";
    return;
  }
  aus += '[';
  bool erste = true;
  for (const auto &liste : {e.vorab, std::span<const Meldung>(e.meldungen)}) {
    for (const Meldung &m : liste) {
      if (m.ist_fehler() != fehler) continue;
      if (!erste) aus += ',';
      erste = false;
      json_text(aus, m.text);
    }
  }
  aus += ']';
}

// Members of an object, written in order: a key, then its value by one of the json_ functions.
class Objekt {
 public:
  explicit Objekt(std::string &aus) : aus_(aus) { aus_ += '{'; }
  ~Objekt() { aus_ += '}'; }
  Objekt(const Objekt &) = delete;
  Objekt &operator=(const Objekt &) = delete;

  // A key is one of the document's own names, plain ASCII with nothing to escape; it is written with its comma and
  // colon in one piece, as this runs for every member of every result.
  std::string &schluessel(std::string_view name) {
    std::array<char, 64> stueck;  // written before it is read; the longest key has 27 characters
    const std::size_t n = std::min(name.size(), stueck.size() - 4);
    assert(n == name.size());
    char *p = stueck.data();
    if (!erstes_) *p++ = ',';
    erstes_ = false;
    *p++ = '"';
    p = std::copy_n(name.data(), n, p);
    *p++ = '"';
    *p++ = ':';
    aus_.append(stueck.data(), static_cast<std::size_t>(p - stueck.data()));
    return aus_;
  }

 private:
  std::string &aus_;
  bool erstes_ = true;
};

void json_bausteine(std::string &aus, const Bericht &b) {
  aus += '[';
  bool erste = true;
  for (const Bausteinzeile &z : b.zeilen) {
    if (z.n == 0) continue;
    if (!erste) aus += ',';
    erste = false;
    Objekt r(aus);
    json_text(r.schluessel("letter"), std::string_view(&z.buchstabe, 1));
    json_text(r.schluessel("name"), z.name);
    json_ganz(r.schluessel("couplings"), z.n);
    json_ganz(r.schluessel("cycles"), z.cycle);
    json_zahl(r.schluessel("concentration_mol_per_l"), z.conz);
    json_zahl(r.schluessel("v1_ml"), z.v1);
    json_ganz(r.schluessel("v2_ml"), z.v2);
    json_zahl(r.schluessel("molar_mass"), z.molmasse);
    json_zahl(r.schluessel("grams"), z.gramm);
  }
  aus += ']';
}

void json_harz(std::string &aus, const Harz &h) {
  Objekt o(aus);
  std::string name;
  harzname(name, h.rink_amid, h.ersteaminos.data());
  json_text(o.schluessel("name"), name);
  json_zahl(o.schluessel("loading_mmol_per_g"), h.beladung);
  json_ganz(o.schluessel("mg"), h.mg);
}

// The solutions: activator, base, deprotection and the DMF for washing, as members of the report's object.
void json_loesungen(Objekt &o, const Loesungen &l) {
  {
    Objekt a(o.schluessel("activator"));
    json_zahl(a.schluessel("ml"), l.aktivator);
    json_zahl(a.schluessel("hbtu_g"), l.hbtu_g);
    json_zahl(a.schluessel("dmf_ml"), l.aktivator_dmf_ml);
  }
  {
    Objekt a(o.schluessel("base"));
    json_zahl(a.schluessel("ml"), l.base);
    json_zahl(a.schluessel("diea_ml"), l.diea_ml);
    json_zahl(a.schluessel("nmp_ml"), l.nmp_ml);
  }
  {
    Objekt a(o.schluessel("deprotection"));
    json_zahl(a.schluessel("ml"), l.entschuetzen);
    json_zahl(a.schluessel("piperidine_ml"), l.piperidin_ml);
    json_zahl(a.schluessel("dmf_ml"), l.entschuetzen_dmf_ml);
    json_zahl(a.schluessel("hobt_g"), l.mit_hobt ? std::optional<double>(l.hobt_g) : std::nullopt);
  }
  json_zahl(o.schluessel("dmf_ml"), l.dmf);
}

void json_acetylierung(std::string &aus, const std::optional<Acetylierung> &a) {
  if (!a) {
    aus += "null";
    return;
  }
  Objekt o(aus);
  json_ganz(o.schluessel("ml"), a->ml);
  json_ganz(o.schluessel("diea_ul"), a->ul);
  json_ganz(o.schluessel("ac2o_ul"), a->ul);
}

// The report's object; its two lists from the spools, which einfuegen writes in their place (it may write out and
// clear aus first).
void json_bericht(std::string &aus, const Bericht &b, Zaehlprotokoll &p,
                  const std::function<void(Spule &)> &einfuegen) {
  Objekt o(aus);
  std::string &peptide = o.schluessel("peptides");
  peptide += '[';
  einfuegen(p.peptide_json);
  peptide += ']';
  json_bausteine(o.schluessel("building_blocks"), b);
  json_wahr(o.schluessel("approximate"), b.ungefaehr);
  json_harz(o.schluessel("resin"), b.harz);
  json_loesungen(o, b.loesungen);
  json_acetylierung(o.schluessel("acetylation"), b.acetylierung);
  std::string &ignoriert = o.schluessel("ignored");
  ignoriert += '[';
  einfuegen(p.ignoriert_json);
  ignoriert += ']';
  std::string &fehlerzeilen = o.schluessel("lines_with_errors");
  fehlerzeilen += '[';
  einfuegen(p.fehlerzeilen_json);
  fehlerzeilen += ']';
  if (p.proforma != nullptr) json_proforma_bericht(aus, *p.proforma);
}

// The members of a result that the settings add: m/z of each charge, the isotope pattern.
void json_muster(std::string &aus, const Isotopenmuster &muster);

void json_mz(std::string &aus, const Ergebnis &e, bool muster) {
  aus += '[';
  for (std::size_t i = 0; i < e.mz.size(); ++i) {
    if (i > 0) aus += ',';
    Objekt m(aus);
    json_ganz(m.schluessel("charge"), e.mz[i].z);
    json_zahl(m.schluessel("monoisotopic"), e.mz[i].iso);
    json_zahl(m.schluessel("average"), e.mz[i].mittel);
    if (muster) {  // the charge state's own pattern
      if (i < e.ionenmuster.size() && e.ionenmuster[i])
        json_muster(m.schluessel("isotope_pattern"), *e.ionenmuster[i]);
      else
        m.schluessel("isotope_pattern") += "null";
    }
  }
  aus += ']';
}

void json_muster(std::string &aus, const Isotopenmuster &muster) {
  Objekt m(aus);
  const std::optional<mgkern_musterdaten> &d = muster.daten;
  json_zahl(m.schluessel("monoisotopic_mass"), d ? std::optional(d->monoisotopisch) : std::nullopt);
  json_zahl(m.schluessel("most_abundant_mass"), d ? std::optional(d->haeufigste) : std::nullopt);
  json_zahl(m.schluessel("mean_mass"), d ? std::optional(d->mittel) : std::nullopt);
  std::string &peaks = m.schluessel("peaks");
  peaks += '[';
  for (std::size_t i = 0; i < muster.peaks.size(); ++i) {
    if (i > 0) peaks += ',';
    Objekt p(peaks);
    json_zahl(p.schluessel("mass"), muster.peaks[i].masse);
    json_zahl(p.schluessel("relative_intensity"), muster.peaks[i].intensitaet);
  }
  peaks += ']';
}

void json_harzangabe(std::string &aus, const std::optional<Harzangabe> &harz) {
  if (!harz) {
    aus += "null";
    return;
  }
  Objekt h(aus);
  json_text(h.schluessel("name"), harz->name);
  json_ganz(h.schluessel("mg"), harz->mg);
}

// What a result without numbers shows in their place.
const std::optional<double> keine_zahl;
const std::optional<std::string> kein_text;
const std::optional<Harzangabe> kein_harz;

class JsonSchreiber : public Datenschreiber {
 public:
  explicit JsonSchreiber(std::FILE *aus) : aus_(aus) {}

  void anfang(const Datenkopf &k) override {
    mz_ = k.einstellungen->mz_ladungen > 0;
    muster_ = k.einstellungen->isotopenmuster;
    proforma_ = k.einstellungen->proforma;
    std::string t;
    t += "{\"format\":2,\"version\":\"" ZENDRAK_VERSION "\",\"settings\":";
    {
      const Einstellungen &e = *k.einstellungen;
      Objekt o(t);
      json_zahl(o.schluessel("scale_mmol"), e.ansatzgroesse);
      json_zahl(o.schluessel("resin_loading_mmol_per_g"), e.harzbelad);
      json_zahl(o.schluessel("reserve_ml"), e.zusatzvolumen);
      json_ganz(o.schluessel("decimals"), e.stellen);
      json_wahr(o.schluessel("amide"), k.amid);
      json_wahr(o.schluessel("acetyl"), k.acetyl);
      json_wahr(o.schluessel("cys_mmt"), e.cys_mmt);
      json_wahr(o.schluessel("variable_concentration"), e.variable_konzentration);
      json_text(o.schluessel("order"), e.nach_code ? "letter" : "alphabetical");
      json_wahr(o.schluessel("formula"), k.formel);
      json_wahr(o.schluessel("proforma"), e.proforma);
      json_eigenschaften_einstellungen(t, e);
      json_fragmente_einstellungen(t, e);
      json_wahr(o.schluessel("adducts"), e.addukte);
    }
    t += ",\"results\":[\n";
    schreibe(t);
  }

  // Results are gathered in a block and written a block at a time.
  void ergebnis(const Ergebnis &e) override {
    std::string &t = block_;
    if (!erstes_) t += ",\n";
    erstes_ = false;
    {
      Objekt o(t);
      json_ganz(o.schluessel("line"), e.zeile);
      json_text(o.schluessel("input"), e.eingabe);
      json_text_oder_null(o.schluessel("notation"), e.notation, e.schlicht);
      json_text_oder_null(o.schluessel("normalized"), e.normiert, e.schlicht);
      json_text_oder_null(o.schluessel("chain"), e.kette, e.schlicht);
      // A text with an error has no numbers, lest one be taken for a result.
      const bool zahlen = !e.hat_fehler();
      json_zahl(o.schluessel("average_mass"), zahlen ? e.mittel : keine_zahl);
      json_zahl(o.schluessel("monoisotopic_mass"), zahlen ? e.iso : keine_zahl);
      json_text_oder_null(o.schluessel("sum_formula"), zahlen ? e.summe : kein_text, e.schlicht);
      json_text_oder_null(o.schluessel("protected_sum_formula"), zahlen ? e.summe_sg : kein_text, e.schlicht);
      json_zahl(o.schluessel("protected_average_mass"), zahlen ? e.mittel_sg : keine_zahl);
      json_zahl(o.schluessel("protected_monoisotopic_mass"), zahlen ? e.iso_sg : keine_zahl);
      json_meldungen(o.schluessel("errors"), e, true);
      json_meldungen(o.schluessel("warnings"), e, false);
      json_harzangabe(o.schluessel("resin"), zahlen ? e.harz : kein_harz);
      if (mz_) {
        if (zahlen && !e.mz.empty())
          json_mz(o.schluessel("mz"), e, muster_);
        else
          o.schluessel("mz") += "null";
      }
      if (muster_) {
        if (zahlen && e.muster)
          json_muster(o.schluessel("isotope_pattern"), *e.muster);
        else
          o.schluessel("isotope_pattern") += "null";
      }
      if (proforma_) {
        t += ",\"modifications\":";
        json_modifikationen(t, e, zahlen);
      }
      t += ",\"properties\":";
      json_eigenschaften(t, e, zahlen);
      t += ",\"fragments\":";
      json_fragmente(t, e, zahlen);
      t += ",\"adducts\":";
      json_addukte(t, e, zahlen);
    }
    if (t.size() >= 65536) leeren();
  }

  void leeren() override {
    schreibe(block_);
    block_.clear();
  }

  bool ende(const Bericht *bericht, Zaehlprotokoll *protokoll) override {
    leeren();
    std::string t = "\n],\"report\":";
    bool ganz = true;
    if (bericht != nullptr && protokoll != nullptr) {
      json_bericht(t, *bericht, *protokoll, [&](Spule &spule) {
        schreibe(t);
        t.clear();
        ganz = spule.ausgeben(aus_) && ganz;
      });
    } else {
      t += "null";
    }
    t += "}\n";
    schreibe(t);
    return ganz;
  }

 private:
  void schreibe(const std::string &t) { std::fwrite(t.data(), 1, t.size(), aus_); }

  std::FILE *aus_;
  std::string block_;
  bool erstes_ = true;
  bool mz_ = false;
  bool muster_ = false;
  bool proforma_ = false;
};

// Characters a CSV field can hold as they are: ASCII but for the comma, the quote and line ends.
constexpr std::array<bool, 256> csv_schlicht = [] {
  std::array<bool, 256> t{};
  for (std::size_t c = 0; c < 0x80; ++c) t[c] = c != ',' && c != '"' && c != '\r' && c != '\n';
  return t;
}();

// Whether every character of the text is one csv_schlicht admits. Those it refuses are all below '-' or above 127.
bool nur_schlichte_zeichen(std::string_view text) {
  return nichts_davon(
      text, [](Block b) { return b < als_zeichen('-'); }, [](unsigned char b) { return !csv_schlicht[b]; });
}

// A text a spreadsheet would read as a formula.
bool wie_eine_formel(std::string_view text) {
  return !text.empty() && (text[0] == '=' || text[0] == '+' || text[0] == '-' || text[0] == '@');
}

// A CSV field (RFC 4180) in UTF-8 from Latin-1 bytes. A text that a spreadsheet would read as a formula gets a
// leading apostrophe.
void csv_text(std::string &aus, std::string_view text) {
  // Most fields are empty, or plain ASCII with nothing to quote: taken as they are.
  if (text.empty()) return;
  if (!wie_eine_formel(text) && nur_schlichte_zeichen(text)) {
    aus += text;
    return;
  }
  std::string feld;
  if (wie_eine_formel(text)) feld += '\'';
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x80) {
      feld += static_cast<char>(0xC0 | (b >> 6));
      feld += static_cast<char>(0x80 | (b & 0x3F));
    } else {
      feld += c;
    }
  }
  if (feld.find_first_of(",\"\r\n") == std::string::npos) {
    aus += feld;
    return;
  }
  aus += '"';
  for (const char c : feld) {
    if (c == '"') aus += '"';
    aus += c;
  }
  aus += '"';
}

// The CSV table's columns, each with its name and how its field is written; the header and every row come from
// this list, the m/z and isotope columns after it as the settings ask.
struct Spalte {
  std::string_view name;
  void (*feld)(std::string &aus, const Ergebnis &e, bool zahlen);  // zahlen false: a result without numbers
};

void csv_zahl(std::string &aus, const std::optional<double> &wert) {
  if (wert && std::isfinite(*wert)) kuerzeste_zahl_anhaengen(aus, *wert);
}

// A text of the weighing; one known to be plain is taken as it is.
void csv_text_oder_leer(std::string &aus, const std::optional<std::string> &text, bool schlicht) {
  if (text && schlicht)
    aus += *text;
  else if (text)
    csv_text(aus, *text);
}

// The texts of the errors, or of the warnings, joined by "; ". A single one, the most common case, is written as it
// stands.
void csv_meldungen(std::string &aus, const Ergebnis &e, bool fehler) {
  if (e.ohne_meldungen()) return;
  const Meldung *einzige = nullptr;
  int anzahl = 0;
  for (const auto &liste : {e.vorab, std::span<const Meldung>(e.meldungen)}) {
    for (const Meldung &m : liste) {
      if (m.ist_fehler() == fehler && anzahl++ == 0) einzige = &m;
    }
  }
  if (anzahl == 1) {
    csv_text(aus, einzige->text);
    return;
  }
  std::string texte;
  for (const auto &liste : {e.vorab, std::span<const Meldung>(e.meldungen)}) {
    for (const Meldung &m : liste) {
      if (m.ist_fehler() != fehler) continue;
      if (!texte.empty()) texte += "; ";
      texte += m.text;
    }
  }
  csv_text(aus, texte);
}

// clang-format off
constexpr Spalte spalten[] = {
    {"line",                        [](std::string &a, const Ergebnis &e, bool) { ganzzahl_anhaengen(a, e.zeile); }},
    {"input",                       [](std::string &a, const Ergebnis &e, bool) { csv_text(a, e.eingabe); }},
    {"notation",                    [](std::string &a, const Ergebnis &e, bool) { csv_text_oder_leer(a, e.notation, e.schlicht); }},
    {"normalized",                  [](std::string &a, const Ergebnis &e, bool) { csv_text_oder_leer(a, e.normiert, e.schlicht); }},
    {"chain",                       [](std::string &a, const Ergebnis &e, bool) { csv_text_oder_leer(a, e.kette, e.schlicht); }},
    {"average_mass",                [](std::string &a, const Ergebnis &e, bool z) { if (z) csv_zahl(a, e.mittel); }},
    {"monoisotopic_mass",           [](std::string &a, const Ergebnis &e, bool z) { if (z) csv_zahl(a, e.iso); }},
    {"sum_formula",                 [](std::string &a, const Ergebnis &e, bool z) { if (z) csv_text_oder_leer(a, e.summe, e.schlicht); }},
    {"protected_sum_formula",       [](std::string &a, const Ergebnis &e, bool z) { if (z) csv_text_oder_leer(a, e.summe_sg, e.schlicht); }},
    {"protected_average_mass",      [](std::string &a, const Ergebnis &e, bool z) { if (z) csv_zahl(a, e.mittel_sg); }},
    {"protected_monoisotopic_mass", [](std::string &a, const Ergebnis &e, bool z) { if (z) csv_zahl(a, e.iso_sg); }},
    {"resin",                       [](std::string &a, const Ergebnis &e, bool z) { if (z && e.harz) csv_text(a, e.harz->name); }},
    {"resin_mg",                    [](std::string &a, const Ergebnis &e, bool z) { if (z && e.harz) ganzzahl_anhaengen(a, e.harz->mg); }},
    {"errors",                      [](std::string &a, const Ergebnis &e, bool) { csv_meldungen(a, e, true); }},
    {"warnings",                    [](std::string &a, const Ergebnis &e, bool) { csv_meldungen(a, e, false); }},
};
// clang-format on

class CsvSchreiber : public Datenschreiber {
 public:
  explicit CsvSchreiber(std::FILE *aus) : aus_(aus) {}
  ~CsvSchreiber() override { leeren(); }
  CsvSchreiber(const CsvSchreiber &) = delete;
  CsvSchreiber &operator=(const CsvSchreiber &) = delete;

  void anfang(const Datenkopf &k) override {
    ladungen_ = k.einstellungen->mz_ladungen;
    muster_ = k.einstellungen->isotopenmuster;
    proforma_ = k.einstellungen->proforma;
    eigenschaften_ = k.einstellungen->eigenschaften;
    addukte_ = k.einstellungen->addukte;
    for (const Spalte &s : spalten) {
      if (&s != spalten) block_ += ',';
      block_ += s.name;
    }
    for (int z = 1; z <= ladungen_; ++z) block_ += ",mz_" + std::to_string(z);
    if (muster_) block_ += ",most_abundant_mass";
    if (proforma_) block_ += ",modifications";
    if (eigenschaften_) block_ += csv_eigenschaften_kopf;
    if (addukte_) csv_addukte_kopf(block_);
    block_ += '\n';
  }

  void ergebnis(const Ergebnis &e) override {
    const bool zahlen = !e.hat_fehler();  // a text with an error has empty cells for its numbers
    for (const Spalte &s : spalten) {
      if (&s != spalten) block_ += ',';
      s.feld(block_, e, zahlen);
    }
    for (int z = 1; z <= ladungen_; ++z) {
      block_ += ',';
      const auto l = std::find_if(e.mz.begin(), e.mz.end(), [z](const Ladung &x) { return x.z == z; });
      if (zahlen && l != e.mz.end()) csv_zahl(block_, l->iso);
    }
    if (muster_) {
      block_ += ',';
      if (zahlen && e.muster && e.muster->daten) csv_zahl(block_, e.muster->daten->haeufigste);
    }
    if (proforma_) {
      block_ += ',';
      if (zahlen) csv_text(block_, modifikationsliste(e));
    }
    if (eigenschaften_) csv_eigenschaften(block_, e, zahlen);
    if (addukte_) csv_addukte(block_, e, zahlen);
    block_ += '\n';
    if (block_.size() >= 65536) leeren();  // rows gathered and written a block at a time
  }

  bool ende(const Bericht *, Zaehlprotokoll *) override {
    leeren();
    return true;
  }

  void leeren() override {
    std::fwrite(block_.data(), 1, block_.size(), aus_);
    block_.clear();
  }

 private:
  std::FILE *aus_;
  std::string block_;
  int ladungen_ = 0;
  bool muster_ = false;
  bool proforma_ = false;
  bool eigenschaften_ = false;
  bool addukte_ = false;
};

}  // namespace

void json_text_anhaengen(std::string &aus, std::string_view text) { json_text(aus, text); }

void ergebnis_zeigen(std::FILE *aus, const Einstellungen &s, const Ergebnis &e) {
  zeile_zeigen(aus, "Eingegebene Formel: ", *e.notation);
  if (!e.mittel) {  // a ProForma text refused, or empty: its message alone
    meldungen_zeigen(aus, e, Meldung::Ort::hinweis);
    meldungen_zeigen(aus, e, Meldung::Ort::vor_masse);
    return;
  }
  if (*e.normiert != *e.notation) zeile_zeigen(aus, "Normierte Formel: ", *e.normiert);
  meldungen_zeigen(aus, e, Meldung::Ort::hinweis);
  meldungen_zeigen(aus, e, Meldung::Ort::vor_masse);
  massenzeile(aus, s.stellen, *e.mittel, *e.iso);
  meldungen_zeigen(aus, e, Meldung::Ort::vor_summe);
  constexpr std::string_view keine = "keine (Massenverschiebung ohne Formel)";
  zeile_zeigen(aus, "Summenformel: ", e.summe ? std::string_view(*e.summe) : keine);
  zeile_zeigen(aus,
               "Summenformel mit Seitenketten-Schutzgruppen: ", e.summe_sg ? std::string_view(*e.summe_sg) : keine);
  std::fputs("MG mit Seitenketten: ", aus);
  massenzeile(aus, s.stellen, *e.mittel_sg, *e.iso_sg);
  modifikationen_zeigen(aus, s.stellen, e);
  mz_zeigen(aus, s.stellen, e);
  addukte_zeigen(aus, s.stellen, e);
  muster_zeigen(aus, s.stellen, e);
  eigenschaften_zeigen(aus, s.stellen, e);
  fragmente_zeigen(aus, s.stellen, e);
}

void Zaehlprotokoll::peptid(std::string_view kette, bool acetyl, bool amid) {
  proforma_peptid_ = false;
  Kopfpuffer kopf;  // written before it is read
  std::string &t = peptide_json.text();
  if (peptide_++ > 0) t += ',';
  json_text(t, peptidkopf_in(kopf, kette, acetyl, amid));
  peptide_json.weiter();
}

void Zaehlprotokoll::fehlerzeile(long long zeile) {
  std::string &t = fehlerzeilen_json.text();
  if (fehlerzeilen_++ > 0) t += ',';
  ganzzahl_anhaengen(t, zeile);
  fehlerzeilen_json.weiter();
}

void Zaehlprotokoll::ignoriert(std::size_t stelle, char zeichen) {
  std::string &t = ignoriert_json.text();
  if (ignoriert_++ > 0) t += ',';
  Objekt a(t);
  json_ganz(a.schluessel("peptide"), static_cast<long long>(peptide_));
  json_ganz(a.schluessel("position"), static_cast<long long>(stelle + 1));
  // A ProForma residue without a building block comes marked in lower case.
  const char c =
      proforma_peptid_ && zeichen >= 'a' && zeichen <= 'z' ? static_cast<char>(zeichen - 'a' + 'A') : zeichen;
  json_text(a.schluessel("character"), std::string_view(&c, 1));
  ignoriert_json.weiter();
}

void zahl_anhaengen(std::string &aus, double wert) { kuerzeste_zahl_anhaengen(aus, wert); }

void json_zahl_anhaengen(std::string &aus, double wert) {
  if (std::isfinite(wert))
    kuerzeste_zahl_anhaengen(aus, wert);
  else
    aus += "null";
}

std::string zahl_text(double wert) {
  std::string text;
  kuerzeste_zahl_anhaengen(text, wert);
  return text;
}

namespace {

// The digits of a "%e" text raised by one in the last place ("1.2349e+05" to "1.2350e+05"); false where they are
// all nines, whose next value up has fewer digits.
bool naechste_ziffern_hoeher(std::array<char, 400> &text) {
  const std::size_t e_stelle = std::string_view(text.data()).find('e');
  for (std::size_t i = e_stelle; i-- > 0;) {
    if (text[i] == '.') continue;
    if (text[i] < '0' || text[i] > '9') return false;
    if (text[i] != '9') {
      ++text[i];
      return true;
    }
    text[i] = '0';
  }
  return false;
}

}  // namespace

std::string zahl_text_mit_snprintf(double wert) {
  if (!std::isfinite(wert)) return "null";
  std::array<char, 400> text{};  // a fixed text of the largest double has 309 digits before the point
  const auto liest_zurueck = [&] { return std::strtod(text.data(), nullptr) == wert; };
  // The fewest significant digits that read back as the same double: a decimal of up to 15 digits reads back as
  // the double nearest it, so the value rounded to 15 digits is the shortest (with zeros after it) wherever that
  // has up to 15; else it has 16 or 17. A few calls, as printf is slow where long double is emulated (WebAssembly).
  // A subnormal double has fewer digits of its own: there every precision is tried from one digit on.
  int zweierexponent = 0;
  const bool zweierpotenz = std::abs(wert) >= DBL_MIN && std::frexp(std::abs(wert), &zweierexponent) == 0.5;
  for (int nach_punkt = std::abs(wert) < DBL_MIN ? 0 : 14; nach_punkt <= 16; ++nach_punkt) {
    std::snprintf(text.data(), text.size(), "%.*e", nach_punkt, wert);
    if (liest_zurueck()) break;
    // Below a power of two the doubles lie twice as close: the 16 digits nearest may miss it where the next ones up
    // hit it, from the wider side.
    if (nach_punkt == 15 && zweierpotenz && naechste_ziffern_hoeher(text) && liest_zurueck()) break;
  }
  const std::string_view e_text(text.data());
  const std::size_t e_stelle = e_text.find('e');
  const int exponent = std::atoi(text.data() + e_stelle + 1);
  std::string ziffern;  // significant, without the zeros at the end
  for (const char c : e_text.substr(0, e_stelle))
    if (c >= '0' && c <= '9') ziffern += c;
  while (ziffern.size() > 1 && ziffern.back() == '0') ziffern.pop_back();
  const int n = static_cast<int>(ziffern.size());
  const std::string vorzeichen = std::signbit(wert) ? "-" : "";
  // Both forms from these digits (the raised ones are not the value rounded); the shorter is to_chars's, fixed on
  // a tie. A whole number in fixed form is written whole, as it is.
  std::array<char, 16> hoch{};
  std::snprintf(hoch.data(), hoch.size(), "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  const std::string wissenschaftlich =
      vorzeichen + ziffern.substr(0, 1) + (n > 1 ? "." + ziffern.substr(1) : std::string()) + hoch.data();
  std::string fest;
  if (exponent >= n - 1) {
    std::snprintf(text.data(), text.size(), "%.0f", wert);
    fest = text.data();
  } else if (exponent >= 0) {
    const auto vor_punkt = static_cast<std::size_t>(exponent) + 1;
    fest = vorzeichen + ziffern.substr(0, vor_punkt) + "." + ziffern.substr(vor_punkt);
  } else {
    fest = vorzeichen + "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + ziffern;
  }
  return fest.size() <= wissenschaftlich.size() ? fest : wissenschaftlich;
}

void Spule::auslagern() {
  if (ohne_datei_) return;
  if (datei_ == nullptr) datei_.reset(std::tmpfile());
  if (datei_ == nullptr) {  // no temporary file, now or later: the text stays in memory
    ohne_datei_ = true;
    return;
  }
  if (std::fwrite(block_.data(), 1, block_.size(), datei_.get()) != block_.size()) fehler_ = true;
  block_.clear();
}

bool Spule::ausgeben(std::FILE *aus) {
  if (datei_ != nullptr) {
    std::FILE *d = datei_.get();
    if (std::fflush(d) != 0 || std::fseek(d, 0, SEEK_SET) != 0) fehler_ = true;
    std::string puffer(blockgroesse, '\0');  // not on the stack: the web page's stack is small
    for (std::size_t n; !fehler_ && (n = std::fread(puffer.data(), 1, puffer.size(), d)) > 0;)
      std::fwrite(puffer.data(), 1, n, aus);
    if (std::ferror(d) != 0) fehler_ = true;
  }
  std::fwrite(block_.data(), 1, block_.size(), aus);
  return !fehler_;
}

std::unique_ptr<Datenschreiber> json_schreiber(std::FILE *aus) { return std::make_unique<JsonSchreiber>(aus); }
std::unique_ptr<Datenschreiber> csv_schreiber(std::FILE *aus) { return std::make_unique<CsvSchreiber>(aus); }

}  // namespace zendrak
