// Program flow: options, usage text, the first peptide or formula, batch file, and the formula loop.
#include "zendrak.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "abruf.h"
#include "bericht.h"
#include "daten.h"
#include "intern.h"
#include "reagenzien.h"

#ifndef ZENDRAK_VERSION
#error "the build defines ZENDRAK_VERSION"
#endif

namespace zendrak {
namespace {

constexpr const char *version = ZENDRAK_VERSION;
constexpr std::size_t stapelblock = 65536;

bool ist_ziffer(int c) { return c >= '0' && c <= '9'; }
bool ist_leerraum(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// getline's reader, which also tells how many characters it stored.
int lies_zeichen(std::FILE *datei, char *puffer, int groesse, int &gespeichert) {
  gespeichert = 0;
  if (groesse < 1) return 1;
  int ergebnis = 0;
  while (gespeichert < groesse - 1) {
    const int c = getc_unlocked(datei);
    if (c == EOF) break;
    if (c == '\n') {
      ergebnis = 1;
      break;
    }
    puffer[gespeichert++] = static_cast<char>(c);
  }
  if (gespeichert == groesse - 1) ergebnis = 1;
  puffer[gespeichert] = '\0';
  return ergebnis;
}

bool zeile_zu_lang(std::string_view z) { return z.size() > hoechstlaenge; }

void zeile_zu_lang_melden(const Lauf &l, std::FILE *meldungen, int nummer) {
  std::fprintf(meldungen, "Zeile %d in '%s' zu lang (hoechstens 399 Zeichen).\n", nummer, l.dateiname1.data());
}

// The first text of the text mode: argument or prompt, the batch file, the scale, and (for a peptide) the full
// notation. Returns -1 to go on, or the exit status of a failure.
int eingabe(Lauf &l, const char *argument, bool formel) {
  const bool stapel = l.einstellungen.gesetzt('M');
  if (argument != nullptr && std::strlen(argument) > hoechstlaenge) {
    std::fputs(zu_lang, l.aus);
    return 1;
  }
  setze(l.zeile, argument != nullptr ? argument : "");
  if (l.zeile[0] == '\0') {
    std::fputs(stapel ? "Datei mit mehreren Peptiden: " : formel ? "Formel: " : "Peptid: ", l.aus);
    switch (lies_wort(l.ein, l.zeile)) {
      case Wort::ende: std::fputs("\nKeine Eingabe.\n", l.aus); return 1;
      case Wort::ueberlang: std::fputs(zu_lang, l.aus); return 1;
      case Wort::gelesen: break;
    }
  }
  if (stapel) {
    const int status = stapel_oeffnen(l, l.aus);
    if (status != 0) return status;
  }
  if (formel) return -1;  // weighed as typed, and no report that needs a scale
  double &ansatz = l.einstellungen.ansatzgroesse;
  if (ansatz == 0) {
    std::fputs("Ansatzgroesse in Millimol: ", l.aus);
    if (std::fscanf(l.ein, "%lf", &ansatz) != 1) ansatz = 0;
  }
  if (!volle_notation(l)) {
    std::fputs(zu_lang, l.aus);
    return 1;
  }
  return -1;
}

// A label and a text as one line, as "%s\n" after the label prints it.
void zeile_zeigen(std::FILE *aus, const char *vorspann, std::string_view text) {
  std::fputs(vorspann, aus);
  std::fwrite(text.data(), 1, text.size(), aus);
  std::fputc('\n', aus);
}

void meldungen_zeigen(std::FILE *aus, const std::string &warnung, const std::string &fehler) {
  if (!warnung.empty()) zeile_zeigen(aus, "", warnung);
  if (!fehler.empty()) zeile_zeigen(aus, "Error: ", fehler);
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

// The formula loop's lines for one text.
void wiegung_zeigen(std::FILE *aus, int stellen, const char *text, const Wiegung &w) {
  zeile_zeigen(aus, "Eingegebene Formel: ", text);
  if (w.normiert != text) zeile_zeigen(aus, "Normierte Formel: ", w.normiert);
  if (w.klammern != 0) std::fprintf(aus, "fehlende Klammer %s\n", w.klammern < 0 ? "auf" : "zu");
  if (w.actinium) std::fputs("Hinweis: Ac = Actinium, Ace = Acetyl\n", aus);
  meldungen_zeigen(aus, w.warnung_masse, w.fehler_masse);
  massenzeile(aus, stellen, w.mittel, w.iso);
  meldungen_zeigen(aus, w.warnung_summe, w.fehler_summe);
  zeile_zeigen(aus, "Summenformel: ", w.summe);
  zeile_zeigen(aus, "Summenformel mit Seitenketten-Schutzgruppen: ", w.summe_sg);
  std::fputs("MG mit Seitenketten: ", aus);
  massenzeile(aus, stellen, w.mittel_sg, w.iso_sg);
}

// "m/z [M+2H]2+: 125.546 isotopenrein, 125.653 mittel", from the unrounded masses of the bare text.
void mz_zeigen(std::FILE *aus, int stellen, int ladungen, const Wiegung &w) {
  for (int z = 1; z <= ladungen; ++z)
    std::fprintf(aus, "m/z [M+%dH]%d+: %.*f isotopenrein, %.*f mittel\n", z, z, stellen, mz_berechnen(w.iso, z),
                 stellen, mz_berechnen(w.mittel, z));
}

// The pattern: a line per peak with its mass, its intensity and a bar of 40 '#' for 100 %.
void muster_zeigen(std::FILE *aus, int stellen, const char *text) {
  const Muster m = muster_berechnen(text);
  if (!m.vorhanden) {
    zeile_zeigen(aus, "", m.warnung);
    return;
  }
  std::fputs("Isotopenmuster (NIST):\n", aus);
  for (const mgkern_peak &p : m.peaks) {
    const std::string balken(static_cast<std::size_t>(std::max(0, ganzzahl(p.intensitaet * 0.4 + 0.5))), '#');
    std::fprintf(aus, "  %.*f %7.2f%%%s%s\n", stellen, p.masse, p.intensitaet, balken.empty() ? "" : " ",
                 balken.c_str());
  }
  std::fprintf(aus, "Haeufigste Masse: %.*f  Mittlere Masse: %.*f\n", stellen, m.daten.haeufigste, stellen,
               m.daten.mittel);
}

// One pass of the formula loop over zeile; returns the average mass it ends with.
double formel_auswerten(Lauf &l, int stellen, bool erster_durchgang) {
  const Wiegung w = wiegen(l.zeile.data());
  if (erster_durchgang) erste_aminosaeure_ermitteln(w.normiert.c_str(), l.ersteaminos);
  wiegung_zeigen(l.aus, stellen, l.zeile.data(), w);
  mz_zeigen(l.aus, stellen, l.einstellungen.mz_ladungen, w);
  if (l.einstellungen.isotopenmuster) muster_zeigen(l.aus, stellen, l.zeile.data());
  return w.mittel_sg;
}

void formelschleife(Lauf &l, bool einmal) {
  const int stellen = nachkommastellen(l.einstellungen);
  bool erster = true;
  for (;;) {
    const double mittel = formel_auswerten(l, stellen, erster);
    erster = false;
    if (einmal || mittel == 0.0) return;
    for (;;) {
      std::fputs("Formel: ", l.aus);
      const Wort w = lies_wort(l.ein, l.zeile);
      if (w == Wort::ende) {
        std::fputs("\n", l.aus);
        return;
      }
      if (w == Wort::gelesen) break;
      std::fputs(zu_lang, l.aus);
    }
  }
}

// --formula with -m: every line of the batch file weighed as typed, the first one already in zeile.
void formelliste(Lauf &l) {
  const int stellen = nachkommastellen(l.einstellungen);
  formel_auswerten(l, stellen, true);
  std::string_view z;
  while (naechste_zeile(l, z)) {
    setze(l.zeile, bis_nul(z));
    formel_auswerten(l, stellen, false);
  }
}

void lange_optionen(std::FILE *aus) {
  std::fputs("\nLange Optionen (nur als ganzes Wort, sonst gelten die Buchstaben als Flags):\n", aus);
  std::fputs("  --json     Ergebnisse als JSON-Dokument\n", aus);
  std::fputs("  --csv      Ergebnisse als CSV-Tabelle, eine Zeile je Text\n", aus);
  std::fputs("  --formula  Formeln wie eingegeben wiegen, ohne Peptid-Schreibweise und Bericht\n", aus);
  std::fputs("  --mz[=N]   m/z von [M+zH]z+ fuer z = 1 bis N (Vorgabe 3, hoechstens 50)\n", aus);
  std::fputs("  --isotope  Isotopenmuster (Massen und Haeufigkeiten nach NIST, nicht aus den Massentabellen)\n", aus);
  std::fputs("  --help     diese Hilfe\n", aus);
  std::fputs("  --version  Versionsnummer\n", aus);
}

// An argument that is exactly one of the long options; any other argument beginning with '-' holds letter flags.
bool lange_option(std::string_view argument, Aufruf &a, Einstellungen &e) {
  if (argument == "--help") {
    a.hilfe = true;
  } else if (argument == "--version") {
    if (!a.hilfe) a.version = true;
  } else if (argument == "--formula") {
    a.formel = true;
  } else if (argument == "--json") {
    a.json = true;
  } else if (argument == "--csv") {
    a.csv = true;
  } else if (argument == "--isotope") {
    e.isotopenmuster = true;
  } else if (argument == "--mz") {
    e.mz_ladungen = 3;
  } else if (argument.starts_with("--mz=")) {
    const std::string_view zahl = argument.substr(5);
    int n = 0;
    const auto [ende, fehler] = std::from_chars(zahl.data(), zahl.data() + zahl.size(), n);
    if (fehler != std::errc() || ende != zahl.data() + zahl.size() || zahl.empty() || zahl[0] == '-' || n < 1 || n > 50)
      a.mz_falsch = true;
    else
      e.mz_ladungen = n;
  } else {
    return false;
  }
  return true;
}

int textlauf(Lauf &l, const Aufruf &a) {
  if (a.nicht_optionen >= 3 || (a.erstes != nullptr && a.erstes[0] == '?') || l.einstellungen.gesetzt('?')) {
    usage(l, l.aus);
    return 0;
  }
  const int status = eingabe(l, a.erstes, a.formel);
  if (status >= 0) return status;
  pflag = 0;
  setflags(l, "PS");
  if (a.formel) {
    if (l.einstellungen.gesetzt('M'))
      formelliste(l);
    else
      formelschleife(l, a.nicht_optionen != 0);
    return 0;
  }
  formelschleife(l, a.nicht_optionen != 0);
  chemikalienverbrauch(l, l.peptidkette.data(), l.einstellungen.ansatzgroesse);
  return 0;
}

int lauf(Lauf &l, int argc, char **argv) {
  Aufruf a;
  for (int i = 1; i < argc; ++i) {
    if (argv[i] == nullptr) continue;
    if (lange_option(argv[i], a, l.einstellungen)) {
      if (a.hilfe) a.version = false;
    } else if (argv[i][0] == '-') {
      setflags(l, argv[i]);
    } else if (a.nicht_optionen++ == 0) {
      a.erstes = argv[i];
    }
  }
  if (a.hilfe) {
    usage(l, l.aus);
    lange_optionen(l.aus);
    return 0;
  }
  if (a.version) {
    std::fprintf(l.aus, "zendrak %s\n", version);
    return 0;
  }
  if (a.mz_falsch) {
    std::fputs("Ladungszahl fuer --mz muss zwischen 1 und 50 liegen.\n", l.fehl);
    return 2;
  }
  if (a.json || a.csv) return datenlauf(l, a);
  return textlauf(l, a);
}

}  // namespace

// Reads one word as "%s" does: white space first is passed over, the word ends before white space.
// A word longer than the buffer is read to its end and refused.
Wort lies_wort(std::FILE *ein, std::array<char, zeilengroesse> &ziel) {
  int c = getc_unlocked(ein);
  while (c != EOF && ist_leerraum(c)) c = getc_unlocked(ein);
  if (c == EOF) return Wort::ende;
  std::size_t n = 0;
  bool zu_viel = false;
  for (; c != EOF && !ist_leerraum(c); c = getc_unlocked(ein)) {
    if (n < hoechstlaenge)
      ziel[n++] = static_cast<char>(c);
    else
      zu_viel = true;
  }
  if (c != EOF) std::ungetc(c, ein);
  ziel[n] = '\0';
  return zu_viel ? Wort::ueberlang : Wort::gelesen;
}

Notationskopf notation_zerlegen(std::string_view text) {
  const std::size_t erste = text.find('~');
  const std::size_t zweite = text.find('~', erste + 1);
  Notationskopf n;
  n.kette = text.substr(erste + 1, zweite == std::string_view::npos ? std::string_view::npos : zweite - erste - 1);
  n.acetyl = text.starts_with("Ac");
  n.amid = zweite != std::string_view::npos && text.size() > zweite + 1 && text[zweite + 1] == 'N';
  return n;
}

bool notation_lesen(Lauf &l, std::array<char, zeilengroesse> &text, std::array<char, zeilengroesse> &kette) {
  const std::string_view t(text.data());
  const Notationskopf n = notation_zerlegen(t);
  setze(kette, n.kette);
  if (n.amid) l.amidflag = 1;
  if (n.acetyl) {
    l.acetylflag = 1;
    if (t.size() > 2 && t[2] == '~') {
      if (t.size() + 1 > hoechstlaenge) return false;
      setze(text, "Ace~" + std::string(t.substr(3)));
    }
  }
  return true;
}

// Writes the first text in full notation. Returns false when it would pass 399 characters.
bool volle_notation(Lauf &l) {
  const std::string_view t(l.zeile.data());
  if (t.find('~') != std::string_view::npos) return notation_lesen(l, l.zeile, l.peptidkette);
  setze(l.peptidkette, t);
  const std::string voll = peptidkopf(t, l.acetylflag != 0, l.amidflag != 0);
  if (voll.size() > hoechstlaenge) return false;
  setze(l.zeile, voll);
  return true;
}

int nachkommastellen(const Einstellungen &e) {
  for (char d = '9'; d >= '4'; --d)
    if (e.gesetzt(d)) return d - '0';
  return 3;
}

int stapel_oeffnen(Lauf &l, std::FILE *meldungen) {
  l.dateiname1 = l.zeile;
  if (!l.stapel.offen() && !l.stapel.oeffnen(l.dateiname1.data())) {
    std::fprintf(meldungen, "Datei '%s' nicht gefunden.\n", l.dateiname1.data());
    return 1;
  }
  std::string_view z;
  if (!l.stapel.lies(z)) {
    std::fprintf(meldungen, "kann Peptid von '%s' nicht einlesen.\n", l.dateiname1.data());
    return 1;
  }
  int nummer = 1;
  if (zeile_zu_lang(z)) {
    zeile_zu_lang_melden(l, meldungen, nummer);
    return 1;
  }
  setze(l.zeile, bis_nul(z));
  l.anzahlpeptide = 1;
  while (l.stapel.lies(z)) {
    if (nummer < INT_MAX) ++nummer;
    if (zeile_zu_lang(z)) {
      zeile_zu_lang_melden(l, meldungen, nummer);
      return 1;
    }
    if (l.anzahlpeptide < INT_MAX) ++l.anzahlpeptide;
  }
  // Counted; now back to its start, and past the first line, which is already in zeile. A pipe cannot go back:
  // its lines were kept aside as they were counted.
  if (!l.stapel.zurueckspulen()) {
    std::fprintf(meldungen, "Datei '%s' nicht gefunden.\n", l.dateiname1.data());
    return 1;
  }
  l.stapel.lies(z);
  return 0;
}

void usage(const Lauf &l, std::FILE *aus) {
  std::fprintf(aus, "zendrak Version %s\n", version);
  std::fputs("Anwendung: zendrak [-Flags] [Peptid]\n", aus);
  std::fputs("     oder: zendrak [Peptid] [-Flags]\n", aus);
  std::fputs("  Flags: a=Ansatzgroesse setzen (0.05  0.1  0.25  0.5  1.0 ...  default: 0.1)\n", aus);
  std::fprintf(aus, "         b=Beladung des Harzes setzen (default: %.3f)\n", l.einstellungen.harzbelad);
  std::fputs("         r=Reihenfolge nach Abkuerzungen (sonst alfabetisch nach Aminosaeuren)\n", aus);
  std::fprintf(aus, "         z1.5=Zusatzvolumen auf 1.5 ml setzen (default %.1fml)\n", l.einstellungen.zusatzvolumen);
  std::fputs("         c=Conz. variabel gemaess Tabelle im Programm\n", aus);
  std::fputs("         n=Amidflag setzen (Endgruppe NH2 statt OH)\n", aus);
  std::fputs("         e=Acetylflag setzen\n", aus);
  std::fputs("         L=Leichter abspaltbare Seitenkettenschutzgruppe beim Cys: Mmt\n", aus);
  std::fputs("         m=Mengen fuer mehrere Peptide zusammen berechnen (Textdatei angeben)\n", aus);
}

Muster muster_berechnen(const char *text) {
  std::array<char, MGKERN_MELDUNG_GROESSE> fehler{};
  std::array<char, MGKERN_MELDUNG_GROESSE> warnung{};
  error_reset(fehler.data(), warnung.data());
  Muster m;
  const int anzahl = isotopenmuster(text, muster_schwelle, nullptr, 0, &m.daten);
  if (anzahl >= 0) {
    m.peaks.resize(static_cast<std::size_t>(anzahl));
    isotopenmuster(text, muster_schwelle, m.peaks.data(), m.peaks.size(), &m.daten);
    m.vorhanden = true;
  } else {
    m.warnung = warnung[0] != '\0' ? warnung.data() : "kein Isotopenmuster (Fehler in der Formel)";
  }
  error_reset(nullptr, nullptr);
  return m;
}

bool naechste_zeile(Lauf &l, std::string_view &zeile) { return l.stapel.offen() && l.stapel.lies(zeile); }

Wiegung wiegen(const char *text) {
  std::array<char, MGKERN_MELDUNG_GROESSE> fehler{};
  std::array<char, MGKERN_MELDUNG_GROESSE> warnung{};
  Wiegung w;
  error_reset(fehler.data(), warnung.data());
  std::array<char, 1200> normiert{};  // a capital in notation grows to three characters
  formel_normieren(text, normiert.data(), zeilengroesse, static_cast<int>(normiert.size()));
  w.normiert = normiert.data();
  w.klammern = klammertest(normiert.data());
  char *ende = nullptr;
  w.mittel = mol_weight(normiert.data(), &ende, 0);
  w.iso = mol_weight(normiert.data(), &ende, 1);
  w.actinium = get_actinium_warnung() != 0;
  w.warnung_masse = warnung.data();
  w.fehler_masse = fehler.data();

  error_reset(fehler.data(), warnung.data());
  const int pflag_vorher = pflag;
  pflag = 0;
  char *summe = getsummenformel(text, nullptr);
  w.warnung_summe = warnung.data();
  w.fehler_summe = fehler.data();
  w.summe = summe != nullptr ? summe : "";
  std::free(summe);

  pflag = 1;
  summe = getsummenformel(text, nullptr);
  w.summe_sg = summe != nullptr ? summe : "";
  std::array<char, 1> leer{};
  char *formel = summe != nullptr ? summe : leer.data();
  w.mittel_sg = mol_weight(formel, &ende, 0);
  w.iso_sg = mol_weight(formel, &ende, 1);
  std::free(summe);
  pflag = pflag_vorher;
  error_reset(nullptr, nullptr);  // the buffers end here
  return w;
}

bool Stapelleser::oeffnen(const char *name) { return oeffnen(std::fopen(name, "r")); }

bool Stapelleser::oeffnen(std::FILE *datei) {
  datei_.reset(datei);
  kopie_.reset();
  pos_ = ende_ = 0;
  if (datei_ == nullptr) return false;
  if (daten_.empty()) daten_.resize(stapelblock);
  if (std::fseek(datei_.get(), 0, SEEK_CUR) != 0) kopie_.reset(std::tmpfile());  // a pipe
  return true;
}

bool Stapelleser::zurueckspulen() {
  pos_ = ende_ = 0;
  if (kopie_ != nullptr) datei_ = std::move(kopie_);
  return datei_ != nullptr && std::fseek(datei_.get(), 0, SEEK_SET) == 0;
}

void Stapelleser::schliessen() {
  datei_.reset();
  kopie_.reset();
  pos_ = ende_ = 0;
}

bool Stapelleser::fuellen() {
  pos_ = 0;
  ende_ = datei_ != nullptr ? std::fread(daten_.data(), 1, daten_.size(), datei_.get()) : 0;
  if (kopie_ != nullptr && ende_ > 0 && std::fwrite(daten_.data(), 1, ende_, kopie_.get()) != ende_) kopie_.reset();
  return ende_ > 0;
}

bool Stapelleser::lies(std::string_view &zeile) {
  const std::size_t hoechstens = uebertrag_.text.size() - 1;
  if (pos_ < ende_) {
    const char *anfang = daten_.data() + pos_;
    const std::size_t nimm = std::min(ende_ - pos_, hoechstens);
    const auto *zeilenende = static_cast<const char *>(std::memchr(anfang, '\n', nimm));
    if (zeilenende != nullptr || nimm == hoechstens) {  // the whole line, or all of it that is read, in the block
      std::size_t n = zeilenende != nullptr ? static_cast<std::size_t>(zeilenende - anfang) : nimm;
      pos_ += zeilenende != nullptr ? n + 1 : n;
      if (zeilenende != nullptr && n > 0 && anfang[n - 1] == '\r') --n;
      zeile = std::string_view(anfang, n);
      return true;
    }
  }
  if (!lies(uebertrag_)) return false;
  zeile = std::string_view(uebertrag_.text.data(), static_cast<std::size_t>(uebertrag_.laenge));
  return true;
}

bool Stapelleser::lies(Stapelzeile &zeile) {
  const std::size_t hoechstens = zeile.text.size() - 1;  // one more than an accepted line may have
  std::size_t n = 0;
  for (;;) {
    if (pos_ == ende_ && !fuellen()) {
      if (n == 0) return false;
      break;
    }
    const char *anfang = daten_.data() + pos_;
    const std::size_t nimm = std::min(ende_ - pos_, hoechstens - n);
    const auto *zeilenende = static_cast<const char *>(std::memchr(anfang, '\n', nimm));
    const std::size_t teil = zeilenende != nullptr ? static_cast<std::size_t>(zeilenende - anfang) : nimm;
    std::memcpy(zeile.text.data() + n, anfang, teil);
    n += teil;
    pos_ += teil;
    if (zeilenende != nullptr) {
      ++pos_;
      break;
    }
    if (n == hoechstens) break;  // too long to be accepted; the rest is never read
  }
  // A line that filled the buffer is longer than any accepted line; it needs no carriage return handling.
  if (n < hoechstens && n > 0 && zeile.text[n - 1] == '\r') --n;
  zeile.text[n] = '\0';
  zeile.laenge = static_cast<int>(n);
  return true;
}

void setflags(Lauf &l, const char *text) {
  Einstellungen &e = l.einstellungen;
  const char *p = text;
  while (*p != '\0') {
    char c = *p++;
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    const auto code = static_cast<unsigned char>(c);
    if (code < e.argflag.size()) e.argflag[code] = 1;
    const bool wert = ist_ziffer(p[0]) && p[1] == '.';
    switch (c) {
      case 'A':
      case 'B':
      case 'Z':
        if (wert) {
          double &ziel = (c == 'A') ? e.ansatzgroesse : (c == 'B') ? e.harzbelad : e.zusatzvolumen;
          ziel = std::strtod(p, nullptr);
          p += 2;
          while (ist_ziffer(*p)) ++p;
        } else if (c == 'A') {
          e.ansatzgroesse = 0;
        } else if (c == 'B') {
          std::fputs("Missing float number at option -b\n", l.fehl);
        } else if (ist_ziffer(*p)) {
          e.zusatzvolumen = *p++ - '0';
        } else {
          e.zusatzvolumen = 0;
        }
        break;
      case 'N': l.amidflag = 1; break;
      case 'E': l.acetylflag = 1; break;
      default: break;
    }
  }
}

int getline(std::FILE *file, char *buffer, int size) {
  int gespeichert = 0;
  return lies_zeichen(file, buffer, size, gespeichert);
}

void erste_aminosaeure_ermitteln(const char *text, std::array<char, 8> &ersteaminos) {
  const char *strich = std::strrchr(text, '-');
  if (strich == nullptr || strich - text < 3) {
    ersteaminos[0] = '\0';
    return;
  }
  setze(ersteaminos, std::string_view(strich - 3, 3));
}

char *peptid_uebernehmen(Lauf &l, std::string_view text, bool &passt) {
  setze(l.zeile, text);
  std::string_view kette(l.zeile.data());
  std::array<char, zeilengroesse> tilde_kette;  // written before it is read
  passt = true;
  if (kette.find('~') != std::string_view::npos) {
    l.acetylflag = 0;
    l.amidflag = 0;
    passt = notation_lesen(l, l.zeile, tilde_kette);
    kette = tilde_kette.data();
  }
  setze(l.naechste_kette, kette);
  return l.naechste_kette.data();
}

// The chain and the flags as peptid_uebernehmen takes them, seen in the line as read: the report reads no line
// again, so it needs no copy of it.
std::string_view naechstespeptid(Lauf &l) {
  std::string_view zeile;
  if (!naechste_zeile(l, zeile)) return {};
  const std::string_view text = bis_nul(zeile);
  if (text.find('~') == std::string_view::npos) return text;
  const Notationskopf n = notation_zerlegen(text);
  l.amidflag = n.amid ? 1 : 0;
  l.acetylflag = n.acetyl ? 1 : 0;
  return n.kette;
}

void mystrncpy(char *destination, const char *source, int count, std::FILE *fehler) {
  int n = 0;
  while (n + 1 < count && source[n] != '\0') {
    destination[n] = source[n];
    ++n;
  }
  if (source[n] != '\0') std::fputs("Error in strncpy() source string too long\n", fehler);
  destination[n] = '\0';
}

}  // namespace zendrak

int zendrak_run(int argc, char **argv, std::FILE *in, std::FILE *out, std::FILE *err) {
  const zendrak::Kernzustand kern;
  zendrak::Lauf l(in, out, err);
  const int status = zendrak::lauf(l, argc, argv);
  l.stapel.schliessen();
  std::fflush(l.aus);
  std::fflush(l.fehl);
  return status;
}
