// The data mode (--json, --csv): every text a result, written as a JSON document or a CSV table.
#include "daten.h"

#include <stdio.h>  // fmemopen, open_memstream

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>

#include "abruf.h"
#include "intern.h"
#include "reagenzien.h"

namespace zendrak {
namespace {

constexpr const char *masse_nicht_endlich = "Masse nicht endlich";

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

// A JSON string: quotes and backslashes escaped, control characters as escapes, bytes above 127 read as Latin-1.
void json_text(std::string &aus, std::string_view text) {
  aus += '"';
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
  aus += wert && std::isfinite(*wert) ? zahl_text(*wert) : "null";
}

void json_ganz(std::string &aus, long long wert) { aus += std::to_string(wert); }

void json_wahr(std::string &aus, bool wert) { aus += wert ? "true" : "false"; }

void json_text_oder_null(std::string &aus, const std::optional<std::string> &text) {
  if (text)
    json_text(aus, *text);
  else
    aus += "null";
}

void json_liste(std::string &aus, const std::vector<std::string> &texte) {
  aus += '[';
  for (std::size_t i = 0; i < texte.size(); ++i) {
    if (i > 0) aus += ',';
    json_text(aus, texte[i]);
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

  std::string &schluessel(std::string_view name) {
    if (!erstes_) aus_ += ',';
    erstes_ = false;
    json_text(aus_, name);
    aus_ += ':';
    return aus_;
  }

 private:
  std::string &aus_;
  bool erstes_ = true;
};

std::string harzname(bool rink_amid, std::string_view ersteaminos) {
  if (rink_amid) return "Rink Amide MBHA resin";
  return "Fmoc-" + std::string(ersteaminos) + "-Wang";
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
  std::string &zeilen = o.schluessel("building_blocks");
  zeilen += '[';
  bool erste = true;
  for (const Bausteinzeile &z : b.zeilen) {
    if (z.n == 0) continue;
    if (!erste) zeilen += ',';
    erste = false;
    Objekt r(zeilen);
    json_text(r.schluessel("letter"), std::string(1, z.buchstabe));
    json_text(r.schluessel("name"), z.name);
    json_ganz(r.schluessel("couplings"), z.n);
    json_ganz(r.schluessel("cycles"), z.cycle);
    json_zahl(r.schluessel("concentration_mol_per_l"), z.conz);
    json_zahl(r.schluessel("v1_ml"), z.v1);
    json_ganz(r.schluessel("v2_ml"), z.v2);
    json_zahl(r.schluessel("molar_mass"), z.molmasse);
    json_zahl(r.schluessel("grams"), z.gramm);
  }
  zeilen += ']';
  json_wahr(o.schluessel("approximate"), b.ungefaehr);
  {
    Objekt h(o.schluessel("resin"));
    json_text(h.schluessel("name"), harzname(b.harz.rink_amid, b.harz.ersteaminos.data()));
    json_zahl(h.schluessel("loading_mmol_per_g"), b.harz.beladung);
    json_ganz(h.schluessel("mg"), b.harz.mg);
  }
  const Loesungen &l = b.loesungen;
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
  std::string &acetyl = o.schluessel("acetylation");
  if (b.acetylierung) {
    Objekt a(acetyl);
    json_ganz(a.schluessel("ml"), b.acetylierung->ml);
    json_ganz(a.schluessel("diea_ul"), b.acetylierung->ul);
    json_ganz(a.schluessel("ac2o_ul"), b.acetylierung->ul);
  } else {
    acetyl += "null";
  }
  std::string &ignoriert = o.schluessel("ignored");
  ignoriert += '[';
  einfuegen(p.ignoriert_json);
  ignoriert += ']';
}

class JsonSchreiber : public Datenschreiber {
 public:
  explicit JsonSchreiber(std::FILE *aus) : aus_(aus) {}

  void anfang(const Datenkopf &k) override {
    mz_ = k.einstellungen->mz_ladungen > 0;
    std::string t;
    t += "{\"version\":\"" ZENDRAK_VERSION "\",\"settings\":";
    {
      const Einstellungen &e = *k.einstellungen;
      Objekt o(t);
      json_zahl(o.schluessel("scale_mmol"), e.ansatzgroesse);
      json_zahl(o.schluessel("resin_loading_mmol_per_g"), e.harzbelad);
      json_zahl(o.schluessel("reserve_ml"), e.zusatzvolumen);
      json_ganz(o.schluessel("decimals"), k.stellen);
      json_wahr(o.schluessel("amide"), k.amid);
      json_wahr(o.schluessel("acetyl"), k.acetyl);
      json_wahr(o.schluessel("cys_mmt"), e.gesetzt('L'));
      json_wahr(o.schluessel("variable_concentration"), e.gesetzt('C'));
      json_text(o.schluessel("order"), e.gesetzt('R') ? "letter" : "alphabetical");
      json_wahr(o.schluessel("formula"), k.formel);
    }
    t += ",\"results\":[\n";
    schreibe(t);
  }

  void ergebnis(const Ergebnis &e) override {
    std::string t;
    if (!erstes_) t += ",\n";
    erstes_ = false;
    {
      Objekt o(t);
      json_ganz(o.schluessel("line"), e.zeile);
      json_text(o.schluessel("input"), e.eingabe);
      json_text_oder_null(o.schluessel("notation"), e.notation);
      json_text_oder_null(o.schluessel("normalized"), e.normiert);
      json_text_oder_null(o.schluessel("chain"), e.kette);
      json_zahl(o.schluessel("average_mass"), e.mittel);
      json_zahl(o.schluessel("monoisotopic_mass"), e.iso);
      json_text_oder_null(o.schluessel("sum_formula"), e.summe);
      json_text_oder_null(o.schluessel("protected_sum_formula"), e.summe_sg);
      json_zahl(o.schluessel("protected_average_mass"), e.mittel_sg);
      json_zahl(o.schluessel("protected_monoisotopic_mass"), e.iso_sg);
      json_liste(o.schluessel("errors"), e.fehler);
      json_liste(o.schluessel("warnings"), e.warnungen);
      std::string &harz = o.schluessel("resin");
      if (e.harz) {
        Objekt h(harz);
        json_text(h.schluessel("name"), e.harz->name);
        json_ganz(h.schluessel("mg"), e.harz->mg);
      } else {
        harz += "null";
      }
      if (mz_) {
        std::string &liste = o.schluessel("mz");
        liste += '[';
        for (std::size_t i = 0; i < e.mz.size(); ++i) {
          if (i > 0) liste += ',';
          Objekt m(liste);
          json_ganz(m.schluessel("charge"), e.mz[i].z);
          json_zahl(m.schluessel("monoisotopic"), e.mz[i].iso);
          json_zahl(m.schluessel("average"), e.mz[i].mittel);
        }
        liste += ']';
      }
      if (e.muster) {
        Objekt m(o.schluessel("isotope_pattern"));
        const std::optional<mgkern_musterdaten> &d = e.muster->daten;
        json_zahl(m.schluessel("monoisotopic_mass"), d ? std::optional(d->monoisotopisch) : std::nullopt);
        json_zahl(m.schluessel("most_abundant_mass"), d ? std::optional(d->haeufigste) : std::nullopt);
        json_zahl(m.schluessel("mean_mass"), d ? std::optional(d->mittel) : std::nullopt);
        std::string &peaks = m.schluessel("peaks");
        peaks += '[';
        for (std::size_t i = 0; i < e.muster->peaks.size(); ++i) {
          if (i > 0) peaks += ',';
          Objekt p(peaks);
          json_zahl(p.schluessel("mass"), e.muster->peaks[i].masse);
          json_zahl(p.schluessel("relative_intensity"), e.muster->peaks[i].intensitaet);
        }
        peaks += ']';
      }
    }
    schreibe(t);
  }

  bool ende(const Bericht *bericht, Zaehlprotokoll *protokoll) override {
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
  bool erstes_ = true;
  bool mz_ = false;
};

// Characters a CSV field can hold as they are: ASCII but for the comma, the quote and line ends.
constexpr std::array<bool, 256> csv_schlicht = [] {
  std::array<bool, 256> t{};
  for (std::size_t c = 0; c < 0x80; ++c) t[c] = c != ',' && c != '"' && c != '\r' && c != '\n';
  return t;
}();

// A CSV field (RFC 4180) in UTF-8 from Latin-1 bytes. A text that a spreadsheet would read as a formula gets a
// leading apostrophe.
void csv_text(std::string &aus, std::string_view text) {
  // Most fields are plain ASCII with nothing to quote: taken as they are.
  bool schlicht = text.empty() || std::strchr("=+-@", text[0]) == nullptr;
  for (std::size_t i = 0; schlicht && i < text.size(); ++i)
    schlicht = csv_schlicht[static_cast<unsigned char>(text[i])];
  if (schlicht) {
    aus += text;
    return;
  }
  std::string feld;
  if (!text.empty() && std::strchr("=+-@", text[0]) != nullptr) feld += '\'';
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

std::string verbunden(const std::vector<std::string> &texte) {
  std::string t;
  for (std::size_t i = 0; i < texte.size(); ++i) {
    if (i > 0) t += "; ";
    t += texte[i];
  }
  return t;
}

class CsvSchreiber : public Datenschreiber {
 public:
  explicit CsvSchreiber(std::FILE *aus) : aus_(aus) {}

  void anfang(const Datenkopf &k) override {
    ladungen_ = k.einstellungen->mz_ladungen;
    muster_ = k.einstellungen->isotopenmuster;
    std::string t =
        "line,input,notation,normalized,chain,average_mass,monoisotopic_mass,sum_formula,protected_sum_formula,"
        "protected_average_mass,protected_monoisotopic_mass,resin,resin_mg,errors,warnings";
    for (int z = 1; z <= ladungen_; ++z) t += ",mz_" + std::to_string(z);
    if (muster_) t += ",most_abundant_mass";
    t += '\n';
    std::fwrite(t.data(), 1, t.size(), aus_);
  }

  // A batch line in plain peptide form gets its row from csv_zeile_in_einem_gang instead: the columns there follow
  // these.
  void ergebnis(const Ergebnis &e) override {
    std::string t;
    t.reserve(512);
    t += std::to_string(e.zeile);
    const auto text = [&t](const std::optional<std::string> &wert) {
      t += ',';
      if (wert) csv_text(t, *wert);
    };
    const auto zahl = [&t](std::optional<double> wert) {
      t += ',';
      if (wert && std::isfinite(*wert)) t += zahl_text(*wert);
    };
    text(e.eingabe);
    text(e.notation);
    text(e.normiert);
    text(e.kette);
    zahl(e.mittel);
    zahl(e.iso);
    text(e.summe);
    text(e.summe_sg);
    zahl(e.mittel_sg);
    zahl(e.iso_sg);
    text(e.harz ? std::optional<std::string>(e.harz->name) : std::nullopt);
    t += ',';
    if (e.harz) t += std::to_string(e.harz->mg);
    text(verbunden(e.fehler));
    text(verbunden(e.warnungen));
    for (int z = 1; z <= ladungen_; ++z)
      zahl(static_cast<std::size_t>(z) <= e.mz.size() ? std::optional(e.mz[static_cast<std::size_t>(z) - 1].iso)
                                                      : std::nullopt);
    if (muster_) zahl(e.muster && e.muster->daten ? std::optional(e.muster->daten->haeufigste) : std::nullopt);
    t += '\n';
    std::fwrite(t.data(), 1, t.size(), aus_);
  }

  bool ende(const Bericht *, Zaehlprotokoll *) override { return true; }

 private:
  std::FILE *aus_;
  int ladungen_ = 0;
  bool muster_ = false;
};

// ---------------------------------------------------------------------------------------------------------------
// The run

class Protokollsenke : public Zaehlsenke {
 public:
  explicit Protokollsenke(Zaehlprotokoll &p) : p_(p) {}
  void peptid(std::string_view kette, bool acetyl, bool amid) override {
    std::string &t = p_.peptide_json.text();
    if (p_.peptide++ > 0) t += ',';
    json_text(t, peptidkopf(kette, acetyl, amid));
    p_.peptide_json.weiter();
  }
  void ignoriert(std::size_t stelle, char zeichen) override {
    std::string &t = p_.ignoriert_json.text();
    if (p_.ignoriert++ > 0) t += ',';
    Objekt a(t);
    json_ganz(a.schluessel("peptide"), static_cast<long long>(p_.peptide));
    json_ganz(a.schluessel("position"), static_cast<long long>(stelle + 1));
    json_text(a.schluessel("character"), std::string_view(&zeichen, 1));
    p_.ignoriert_json.weiter();
  }

 private:
  Zaehlprotokoll &p_;
};

// A chain of residues the report can count whole; an empty chain has no C-terminal residue and no resin.
bool nur_grossbuchstaben(std::string_view kette) {
  return !kette.empty() && std::all_of(kette.begin(), kette.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// The chain of a text in notation, and whether its C-terminus is the amide: as the first text is read.
std::optional<std::string> kette_der_notation(std::string_view text, bool &amid) {
  if (text.find('~') == std::string_view::npos) return std::nullopt;
  const Notationskopf n = notation_zerlegen(text);
  amid = n.amid;
  return std::string(n.kette);
}

// Weighs a text and turns what the text mode would print for it into the result's fields.
Ergebnis gewogen(const Lauf &l, long long nummer, std::string_view eingabe, const std::string &notation,
                 std::optional<std::string> kette, bool amid) {
  Ergebnis e;
  e.zeile = nummer;
  e.eingabe = eingabe.substr(0, hoechstlaenge);
  e.notation = notation;
  const Wiegung w = wiegen(notation.c_str());
  e.normiert = w.normiert;
  e.kette = std::move(kette);
  if (w.klammern != 0) e.fehler.push_back(w.klammern < 0 ? "fehlende Klammer auf" : "fehlende Klammer zu");
  if (w.actinium) e.warnungen.push_back("Hinweis: Ac = Actinium, Ace = Acetyl");
  for (const auto &[warnung, fehler] :
       {std::pair{&w.warnung_masse, &w.fehler_masse}, std::pair{&w.warnung_summe, &w.fehler_summe}}) {
    if (!warnung->empty()) e.warnungen.push_back(*warnung);
    if (!fehler->empty()) e.fehler.push_back(*fehler);
  }
  e.mittel = w.mittel;
  e.iso = w.iso;
  e.summe = w.summe;
  e.summe_sg = w.summe_sg;
  e.mittel_sg = w.mittel_sg;
  e.iso_sg = w.iso_sg;
  bool endlich = true;
  for (std::optional<double> *masse : {&e.mittel, &e.iso, &e.mittel_sg, &e.iso_sg})
    if (!std::isfinite(**masse)) {
      masse->reset();
      endlich = false;
    }
  if (!endlich) e.fehler.push_back(masse_nicht_endlich);
  const Einstellungen &s = l.einstellungen;
  for (int z = 1; z <= s.mz_ladungen; ++z) e.mz.push_back({z, mz_berechnen(w.iso, z), mz_berechnen(w.mittel, z)});
  if (s.isotopenmuster) {
    Muster m = muster_berechnen(notation.c_str());
    e.muster.emplace();
    if (m.vorhanden) {
      e.muster->daten = m.daten;
      e.muster->peaks = std::move(m.peaks);
    } else {
      e.warnungen.push_back(m.warnung);
    }
  }
  if (e.kette && nur_grossbuchstaben(*e.kette)) {
    std::array<char, 8> ersteaminos{};
    erste_aminosaeure_ermitteln(w.normiert.c_str(), ersteaminos);
    e.harz = Harzangabe{harzname(amid, ersteaminos.data()), ganzzahl(1000 * s.ansatzgroesse / s.harzbelad + 0.5)};
  }
  return e;
}

// A text weighed as typed, as the "Formel: " prompt weighs it.
Ergebnis wie_getippt(const Lauf &l, long long nummer, std::string_view text) {
  bool amid = false;
  std::optional<std::string> kette = kette_der_notation(text, amid);
  return gewogen(l, nummer, text, std::string(text), std::move(kette), amid);
}

Ergebnis zu_lang_ergebnis(long long nummer, std::string_view eingabe) {
  Ergebnis e;
  e.zeile = nummer;
  e.eingabe = eingabe.substr(0, hoechstlaenge);
  std::string meldung = zu_lang;
  meldung.pop_back();  // the line end
  e.fehler.push_back(meldung);
  return e;
}

// Whether every residue code is letters only: then a normalised peptide is a CSV field as it stands.
bool codes_schlicht() {
  static const bool schlicht = [] {
    for (char c = 'A'; c <= 'Z'; ++c)
      for (const char z : std::string_view(einbuchstaben_auf_dreibuchstaben_abkuerzung_erweitern(c)))
        if (!((z >= 'A' && z <= 'Z') || (z >= 'a' && z <= 'z'))) return false;
    return true;
  }();
  return schlicht;
}

// The CSV row of a batch line that is a bare chain of capitals, or a peptide in plain notation ("H~" or "Ace~",
// capitals, "~OH" or "~NH2"), put together in one pass: the bytes gewogen() and the table writer give for it,
// with the peptide flags set as peptid_uebernehmen sets them. False for any other line, which goes that way.
bool csv_zeile_in_einem_gang(Lauf &l, long long nummer, std::string_view zeile, std::string_view harz_mg,
                             std::string &block) {
  std::array<char, peptidkopf_groesse + 1> notation;  // written before it is read
  Notationskopf kopf;
  const bool in_notation = zeile.find('~') != std::string_view::npos;
  if (in_notation) {  // peptidwerte takes it in plain notation only: no Ac~ to rewrite, nothing after the end group
    kopf = notation_zerlegen(zeile);
    zeile.copy(notation.data(), zeile.size());
    notation[zeile.size()] = '\0';
  } else {  // under the end groups of the line before
    kopf = {zeile, l.acetylflag != 0, l.amidflag != 0};
    *peptidkopf_schreiben(notation.data(), zeile, kopf.acetyl, kopf.amid) = '\0';
  }
  const std::string_view text(notation.data());
  // A notation past 399 characters the general way refuses; an empty chain or one of other characters has no resin.
  if (text.size() > hoechstlaenge || !nur_grossbuchstaben(kopf.kette) || !codes_schlicht()) return false;
  std::array<char, 4 * zeilengroesse> normiert;  // written before it is read
  mgkern_peptidwerte w;
  if (peptidwerte(notation.data(), normiert.data(), normiert.size(), &w) == 0) return false;
  for (const double masse : {w.mittel, w.iso, w.mittel_sg, w.iso_sg})
    if (!std::isfinite(masse)) return false;
  if (in_notation) {
    l.acetylflag = kopf.acetyl ? 1 : 0;
    l.amidflag = kopf.amid ? 1 : 0;
  }
  std::array<char, 8> ersteaminos{};
  erste_aminosaeure_ermitteln(normiert.data(), ersteaminos);

  // Every field but the resin's name is plain by its making: capitals, codes, end groups, element symbols, digits.
  block += std::to_string(nummer);
  for (const std::string_view feld : {zeile, text, std::string_view(normiert.data()), kopf.kette}) {
    block += ',';
    block += feld;
  }
  for (const double masse : {w.mittel, w.iso}) {
    block += ',';
    kuerzeste_zahl_anhaengen(block, masse);
  }
  for (const char *summe : {w.summe, w.summe_sg}) {
    block += ',';
    block += summe;
  }
  for (const double masse : {w.mittel_sg, w.iso_sg}) {
    block += ',';
    kuerzeste_zahl_anhaengen(block, masse);
  }
  block += ',';
  csv_text(block, harzname(kopf.amid, ersteaminos.data()));
  block += ',';
  block += harz_mg;
  block += ",,\n";  // no errors, no warnings
  return true;
}

// Reads the first text without a prompt. Returns -1 to go on, or the exit status of a failure.
int erster_text(Lauf &l, const Aufruf &a, bool stapel) {
  if (a.erstes != nullptr && a.erstes[0] != '\0') {
    if (std::strlen(a.erstes) > hoechstlaenge) {
      std::fputs(zu_lang, l.fehl);
      return 1;
    }
    setze(l.zeile, a.erstes);
  } else {
    switch (lies_wort(l.ein, l.zeile)) {
      case Wort::ende: std::fputs("Keine Eingabe.\n", l.fehl); return 1;
      case Wort::ueberlang: std::fputs(zu_lang, l.fehl); return 1;
      case Wort::gelesen: break;
    }
  }
  return stapel ? (stapel_oeffnen(l, l.fehl) == 0 ? -1 : 1) : -1;
}

}  // namespace

std::string zahl_text(double wert) {
  std::string text;
  kuerzeste_zahl_anhaengen(text, wert);
  return text;
}

std::string zahl_text_mit_snprintf(double wert) {
  if (!std::isfinite(wert)) return "null";
  std::array<char, 400> text{};  // a fixed text of the largest double has 309 digits before the point
  // The fewest digits that read back as the same double, in one format: snprintf rounds correctly, so the first
  // precision that reads back gives the digits that to_chars gives.
  const auto kuerzeste = [&](bool fest, int bis) {
    for (int stellen = 0; stellen <= bis; ++stellen) {
      if (fest)
        std::snprintf(text.data(), text.size(), "%.*f", stellen, wert);
      else
        std::snprintf(text.data(), text.size(), "%.*e", stellen, wert);
      if (std::strtod(text.data(), nullptr) == wert) break;
    }
    return std::string(text.data());
  };
  const std::string wissenschaftlich = kuerzeste(false, 16);
  const std::string fest = kuerzeste(true, 340);
  return fest.size() <= wissenschaftlich.size() ? fest : wissenschaftlich;  // as to_chars: fixed on a tie
}

void Spule::auslagern() {
  if (datei_ == nullptr) datei_.reset(std::tmpfile());
  if (datei_ == nullptr) return;  // no temporary file: the text stays in memory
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

int datenlauf(Lauf &l, const Aufruf &a) {
  Einstellungen &e = l.einstellungen;
  if (a.json && a.csv) {
    std::fputs("--json und --csv schliessen sich aus.\n", l.fehl);
    return 2;
  }
  if (a.nicht_optionen >= 3 || (a.erstes != nullptr && a.erstes[0] == '?') || e.gesetzt('?')) {
    usage(l, l.fehl);
    return 2;
  }
  const bool stapel = e.gesetzt('M');
  if (stapel && (a.erstes == nullptr || a.erstes[0] == '\0')) {
    std::fputs("Dateiname fehlt: -m DATEI angeben.\n", l.fehl);
    return 2;
  }
  if (!a.formel && e.ansatzgroesse == 0) {
    std::fputs("Ansatzgroesse fehlt: -a mit Wert angeben, z.B. -a0.1.\n", l.fehl);
    return 2;
  }
  const Datenkopf kopf{&e, nachkommastellen(e), l.amidflag != 0, l.acetylflag != 0, a.formel};
  const int status = erster_text(l, a, stapel);
  if (status >= 0) return status;
  const std::string erste_eingabe = l.zeile.data();
  if (!a.formel && !volle_notation(l)) {
    std::fputs(zu_lang, l.fehl);
    return 1;
  }
  pflag = 0;
  setflags(l, "PS");

  const std::unique_ptr<Datenschreiber> schreiber = a.json ? json_schreiber(l.aus) : csv_schreiber(l.aus);
  const bool mit_bericht = !a.formel && a.json;  // the table has no place for the report
  Zaehlung zaehlung;
  Zaehlprotokoll protokoll;
  Protokollsenke senke(protokoll);
  bool fehlerhaft = false;
  const auto melde = [&](const Ergebnis &ergebnis) {
    fehlerhaft = fehlerhaft || !ergebnis.fehler.empty();
    schreiber->ergebnis(ergebnis);
  };

  schreiber->anfang(kopf);
  long long nummer = 1;
  if (a.formel) {
    melde(wie_getippt(l, nummer, l.zeile.data()));
  } else {
    Ergebnis erstes =
        gewogen(l, nummer, erste_eingabe, l.zeile.data(), std::string(l.peptidkette.data()), l.amidflag != 0);
    erste_aminosaeure_ermitteln(erstes.normiert->c_str(), l.ersteaminos);
    if (mit_bericht) peptid_zaehlen(zaehlung, l.peptidkette.data(), l.acetylflag != 0, l.amidflag != 0, senke);
    melde(erstes);
  }

  if (stapel) {
    // Rows of the one pass gathered and written a block at a time; before any other row, what was gathered.
    const bool in_einem_gang = a.csv && !a.formel && e.mz_ladungen == 0 && !e.isotopenmuster;
    const std::string harz_mg = std::to_string(ganzzahl(1000 * e.ansatzgroesse / e.harzbelad + 0.5));
    std::string block;
    const auto leeren = [&] {
      std::fwrite(block.data(), 1, block.size(), l.aus);
      block.clear();
    };
    std::string_view z;
    while (naechste_zeile(l, z)) {
      ++nummer;
      const std::string_view zeile = bis_nul(z);
      if (in_einem_gang && csv_zeile_in_einem_gang(l, nummer, zeile, harz_mg, block)) {
        if (block.size() >= 65536) leeren();
        continue;
      }
      leeren();
      if (a.formel) {
        melde(wie_getippt(l, nummer, zeile));
        continue;
      }
      bool passt = true;
      const std::string kette = peptid_uebernehmen(l, zeile, passt);
      const bool acetyl = l.acetylflag != 0;
      const bool amid = l.amidflag != 0;
      if (mit_bericht) peptid_zaehlen(zaehlung, kette, acetyl, amid, senke);
      const std::string notation =
          zeile.find('~') != std::string_view::npos ? std::string(l.zeile.data()) : peptidkopf(kette, acetyl, amid);
      if (!passt || notation.size() > hoechstlaenge)
        melde(zu_lang_ergebnis(nummer, zeile));
      else
        melde(gewogen(l, nummer, zeile, notation, kette, amid));
    }
    leeren();
  } else if (a.erstes == nullptr || a.erstes[0] == '\0') {
    for (;;) {
      const Wort w = lies_wort(l.ein, l.zeile);
      if (w == Wort::ende) break;
      ++nummer;
      if (w == Wort::ueberlang)
        melde(zu_lang_ergebnis(nummer, l.zeile.data()));
      else
        melde(wie_getippt(l, nummer, l.zeile.data()));
    }
  }

  bool ganz = true;
  if (mit_bericht) {
    const Bericht bericht = bericht_berechnen(zaehlung, e, e.ansatzgroesse, l.ersteaminos);
    ganz = schreiber->ende(&bericht, &protokoll);
  } else {
    ganz = schreiber->ende(nullptr, nullptr);
  }
  if (!ganz || std::fflush(l.aus) != 0 || std::ferror(l.aus) != 0) {  // a document cut short is no result
    std::fputs("Ausgabe konnte nicht geschrieben werden.\n", l.fehl);
    return 1;
  }
  return fehlerhaft ? 3 : 0;
}

namespace {

struct Schliesser {
  void operator()(std::FILE *datei) const { std::fclose(datei); }
};
using Datei = std::unique_ptr<std::FILE, Schliesser>;

// A stream that reads the text. Some C libraries refuse an empty memory stream: an empty text then gets an empty
// temporary file.
Datei lesestrom(std::string &text) {
  Datei datei(fmemopen(text.data(), text.size(), "r"));
  if (datei == nullptr && text.empty()) datei.reset(std::tmpfile());
  if (datei == nullptr) throw std::runtime_error("kein Datenstrom fuer die Eingabe");
  return datei;
}

}  // namespace

Datenantwort daten_dokument(const Datenauftrag &auftrag) {
  std::string keine_eingabe = " ";  // standard input: no word in it, as at the end of a file
  const Datei ein = lesestrom(keine_eingabe);
  Textstrom aus;
  Textstrom fehl;
  std::string inhalt = auftrag.stapel ? auftrag.text : std::string();

  Datenantwort antwort;
  {
    const Kernzustand kern;
    Lauf l(ein.get(), aus.datei(), fehl.datei());
    Einstellungen &e = l.einstellungen;
    e = auftrag.einstellungen;
    if (auftrag.amid) setflags(l, "N");
    if (auftrag.acetyl) setflags(l, "E");
    Aufruf a;
    a.json = !auftrag.csv;
    a.csv = auftrag.csv;
    a.formel = auftrag.formel;
    a.nicht_optionen = 1;
    a.erstes = auftrag.text.c_str();
    if (auftrag.stapel) {
      e.argflag['M'] = 1;
      a.erstes = auftrag.stapelname.c_str();
      l.stapel.oeffnen(lesestrom(inhalt).release());
    }
    antwort.status = datenlauf(l, a);
    l.stapel.schliessen();
  }
  antwort.dokument = aus.text();
  antwort.meldungen = fehl.text();
  return antwort;
}

}  // namespace zendrak
