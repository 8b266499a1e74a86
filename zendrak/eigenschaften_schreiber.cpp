// The properties of a peptide as the writers show them: the text mode's lines, the JSON object and the table's
// cells. In a file of their own, so that the writers of every result are compiled as they are without.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "schreiber.h"

namespace zendrak {
namespace {

constexpr std::array<const char *, 3> satzanzeige = {"Bjellqvist", "EMBOSS", "Lehninger"};

// A whole number below 100000 (the pH 7, a coefficient) as its digits, any other as its shortest text: the same
// text, sooner (the shortest form of a larger one may be 1e+05).
void figur_anhaengen(std::string &aus, double wert) {
  if (wert < 100000.0 && wert >= 0.0 && wert == std::trunc(wert) && !std::signbit(wert)) {
    std::array<char, 24> text;  // written before it is read
    const auto ende = std::to_chars(text.data(), text.data() + text.size(), static_cast<long long>(wert)).ptr;
    aus.append(text.data(), ende);
  } else {
    zahl_anhaengen(aus, wert);
  }
}

// "%.*f", without the sign of a figure that rounds to zero.
std::string gerundet(double wert, int stellen) {
  std::array<char, 400> text{};
  std::snprintf(text.data(), text.size(), "%.*f", stellen, wert);
  std::string t = text.data();
  if (t.starts_with('-') && t.find_first_not_of("-0.") == std::string::npos) t.erase(0, 1);
  return t;
}

void zahl_oder_null(std::string &aus, double wert) {
  if (std::isfinite(wert))
    figur_anhaengen(aus, wert);
  else
    aus += "null";
}

// The table's cells of one row, each after a comma, gathered on the stack: numbers in their shortest form (whole
// ones below 100000 as their digits, as that form writes them), an empty cell for one not finite. A figure equal to
// the one before it (the coefficient and absorbance without cystines) is copied.
class Zellen {
 public:
  void zahl(double wert) {
    if (wert == vorige_ && bis_ > von_) {
      anhaengen(std::string_view(puffer_.data() + von_ - 1, bis_ - von_ + 1));
      return;
    }
    vorige_ = wert;
    anhaengen(",");
    von_ = ende_;
    if (std::isfinite(wert)) {
      if (wert >= 0.0 && wert < 100000.0 && wert == std::trunc(wert) && !std::signbit(wert))
        ende_ = static_cast<std::size_t>(
            std::to_chars(puffer_.data() + ende_, puffer_.data() + puffer_.size(), static_cast<long>(wert)).ptr -
            puffer_.data());
      else
        kuerzeste(wert);
    }
    bis_ = ende_;
  }
  void text(std::string_view t) {
    vorige_ = NAN;
    anhaengen(",");
    anhaengen(t);
  }
  std::string_view inhalt() const { return {puffer_.data(), ende_}; }

 private:
  void anhaengen(std::string_view t) {
    const std::size_t n = std::min(t.size(), puffer_.size() - ende_);
    std::copy_n(t.data(), n, puffer_.data() + ende_);
    ende_ += n;
  }
  void kuerzeste(double wert) {
#if defined(__cpp_lib_to_chars)
    const auto [zeiger, fehler] = std::to_chars(puffer_.data() + ende_, puffer_.data() + puffer_.size(), wert);
    if (fehler == std::errc()) {
      ende_ = static_cast<std::size_t>(zeiger - puffer_.data());
      return;
    }
#endif
    anhaengen(zahl_text(wert));
  }

  std::array<char, 512> puffer_;  // written before it is read; 12 cells of at most 32 characters
  std::size_t ende_ = 0;
  std::size_t von_ = 0, bis_ = 0;  // where the last number's digits begin and end
  double vorige_ = NAN;
};

}  // namespace

void eigenschaften_zeigen(std::FILE *aus, int stellen, const Ergebnis &e) {
  if (!e.eigenschaften) return;
  const Eigenschaften &p = *e.eigenschaften;
  const mgkern_eigenschaften &k = p.kern;
  static constexpr std::array<const char *, 4> warum = {"", "keine ionisierbare Gruppe", "ueber pH 14", "unter pH 0"};
  if (k.modelliert == 0)
    std::fputs("Isoelektrischer Punkt: - (Ladung nicht modelliert)\n", aus);
  else if (k.pi_grund != 0)
    std::fprintf(aus, "Isoelektrischer Punkt: - (%s)\n", warum[static_cast<std::size_t>(k.pi_grund) % warum.size()]);
  else
    std::fprintf(aus, "Isoelektrischer Punkt: %s (pKa nach %s)\n", gerundet(k.pi, 2).c_str(),
                 satzanzeige[static_cast<std::size_t>(p.pka_satz) % satzanzeige.size()]);
  std::fprintf(aus, "Nettoladung bei pH %.2f: %s\n", p.ph, k.modelliert != 0 ? gerundet(k.ladung, 2).c_str() : "-");
  std::fprintf(aus, "Extinktionskoeffizient 280 nm: %.0f (reduziert), %.0f (Cystine) l/(mol*cm)\n",
               k.extinktion_reduziert, k.extinktion_cystine);
  std::fprintf(aus, "Absorption 1 g/l, 280 nm: %.3f (reduziert), %.3f (Cystine)\n", p.absorption_reduziert,
               p.absorption_cystine);
  std::fprintf(aus, "GRAVY: %s\n", std::isnan(k.gravy) ? "-" : gerundet(k.gravy, 3).c_str());
  if (p.salzmasse)
    std::fprintf(aus, "Gegenionen: %d %s; Salz: Molgewicht=%.*f (Peptidanteil %.1f %%)\n", k.basische_gruppen,
                 salz_von(p.salz).anzeige, stellen, *p.salzmasse, 100.0 * p.peptidanteil);
  else
    std::fputs("Gegenionen: - (Ladung nicht modelliert)\n", aus);
  // The line of the isoelectric point says already why it has none.
  for (const Meldung &m : e.meldungen)
    if (m.ort == Meldung::Ort::eigenschaften && !m.text.starts_with("kein isoelektrischer Punkt"))
      std::fprintf(aus, "Hinweis: %s\n", m.text.c_str());
}

void json_eigenschaften_einstellungen(std::string &aus, const Einstellungen &s) {
  if (!s.eigenschaften) return;
  aus += ",\"ph\":";
  figur_anhaengen(aus, s.ph);
  aus += ",\"pka_set\":\"";
  aus += pka_satzname(s.pka_satz);
  aus += "\",\"salt\":\"";
  aus += salz_von(s.salz).name;
  aus += '"';
}

void json_eigenschaften(std::string &aus, const Ergebnis &e, bool zahlen) {
  if (!zahlen || !e.eigenschaften) {
    aus += "null";
    return;
  }
  const Eigenschaften &p = *e.eigenschaften;
  const mgkern_eigenschaften &k = p.kern;
  aus += "{\"pka_set\":\"";
  aus += pka_satzname(p.pka_satz);
  aus += "\",\"isoelectric_point\":";
  zahl_oder_null(aus, k.pi);
  aus += ",\"ph\":";
  figur_anhaengen(aus, p.ph);
  aus += ",\"net_charge\":";
  zahl_oder_null(aus, k.ladung);
  aus += ",\"extinction_coefficient_280\":{\"reduced\":";
  figur_anhaengen(aus, k.extinktion_reduziert);
  aus += ",\"cystines\":";
  figur_anhaengen(aus, k.extinktion_cystine);
  aus += "},\"absorbance_280_1g_per_l\":{\"reduced\":";
  zahl_oder_null(aus, p.absorption_reduziert);
  aus += ",\"cystines\":";
  zahl_oder_null(aus, p.absorption_cystine);
  aus += "},\"gravy\":";
  zahl_oder_null(aus, k.gravy);
  aus += ",\"basic_groups\":";
  if (k.basische_gruppen >= 0)
    aus += std::to_string(k.basische_gruppen);
  else
    aus += "null";
  aus += ",\"salt\":";
  if (p.salzmasse) {
    aus += "{\"form\":\"";
    aus += salz_von(p.salz).name;
    aus += "\",\"counter_ions\":";
    aus += std::to_string(k.basische_gruppen);
    aus += ",\"average_mass\":";
    zahl_oder_null(aus, *p.salzmasse);
    aus += ",\"net_peptide_content\":";
    zahl_oder_null(aus, p.peptidanteil);
    aus += '}';
  } else {
    aus += "null";
  }
  aus += ",\"ionisable_groups\":";
  if (k.modelliert == 0) {
    aus += "null}";
    return;
  }
  aus += '[';
  for (std::size_t i = 0; i < k.anzahl_gruppen; ++i) {
    const mgkern_gruppe &g = k.gruppen[i];
    aus += i > 0 ? ",{\"group\":" : "{\"group\":";
    json_text_anhaengen(aus, g.gruppe);
    aus += ",\"pka\":";
    zahl_oder_null(aus, g.pka);  // null: a permanent charge
    aus += ",\"count\":";
    aus += std::to_string(g.anzahl);
    aus += ",\"sign\":";
    aus += std::to_string(g.vorzeichen);
    aus += '}';
  }
  aus += "]}";
}

void csv_eigenschaften(std::string &aus, const Ergebnis &e, bool zahlen) {
  if (!zahlen || !e.eigenschaften) {
    aus += ",,,,,,,,,,,,";
    return;
  }
  const Eigenschaften &p = *e.eigenschaften;
  const mgkern_eigenschaften &k = p.kern;
  Zellen zellen;
  for (const double wert : {k.pi, p.ph, k.ladung, k.extinktion_reduziert, k.extinktion_cystine, p.absorption_reduziert,
                            p.absorption_cystine, k.gravy})
    zellen.zahl(wert);
  if (p.salzmasse) {
    zellen.zahl(k.basische_gruppen);
    zellen.text(salz_von(p.salz).name);
    zellen.zahl(*p.salzmasse);
    zellen.zahl(p.peptidanteil);
  } else {
    zellen.text(",,,");
  }
  aus.append(zellen.inhalt());
}

}  // namespace zendrak
