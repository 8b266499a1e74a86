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

namespace zendrak {
namespace {

constexpr const char *version = "0.92";
constexpr const char *zu_lang = "Eingabe zu lang (hoechstens 399 Zeichen).\n";
constexpr std::size_t hoechstlaenge = zeilengroesse - 1;
constexpr std::size_t stapelblock = 65536;

// Copies a text that is known to fit, with its terminator.
template <std::size_t N>
void setze(std::array<char, N> &ziel, std::string_view text) {
  const std::size_t n = std::min(text.size(), N - 1);
  text.copy(ziel.data(), n);
  ziel[n] = '\0';
}

bool ist_ziffer(int c) { return c >= '0' && c <= '9'; }
bool ist_leerraum(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

enum class Wort { gelesen, ueberlang, ende };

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

bool zeile_zu_lang(const Stapelzeile &z) { return z.laenge > static_cast<int>(hoechstlaenge); }

// The chain and the end-group flags of a text in notation; Ac~ at the start is rewritten to Ace~.
// Returns false when the rewritten text would not fit.
bool notation_lesen(Lauf &l, std::array<char, zeilengroesse> &text, std::array<char, zeilengroesse> &kette) {
  const std::string_view t(text.data());
  const std::size_t erste = t.find('~');
  const std::size_t zweite = t.find('~', erste + 1);
  setze(kette, t.substr(erste + 1, zweite == std::string_view::npos ? std::string_view::npos : zweite - erste - 1));
  if (zweite != std::string_view::npos && t.size() > zweite + 1 && t[zweite + 1] == 'N') l.amidflag = 1;
  if (t.starts_with("Ac")) {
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
  const char *anfang = l.acetylflag ? "Ace~" : "H~";
  const char *ende = l.amidflag ? "~NH2" : "~OH";
  if (std::strlen(anfang) + t.size() + std::strlen(ende) > hoechstlaenge) return false;
  setze(l.zeile, std::string(anfang) + l.peptidkette.data() + ende);
  return true;
}

void usage(const Lauf &l) {
  std::FILE *aus = l.aus;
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

int nachkommastellen(const Einstellungen &e) {
  for (char d = '9'; d >= '4'; --d)
    if (e.gesetzt(d)) return d - '0';
  return 3;
}

void zeile_zu_lang_melden(const Lauf &l, int nummer) {
  std::fprintf(l.aus, "Zeile %d in '%s' zu lang (hoechstens 399 Zeichen).\n", nummer, l.dateiname1.data());
}

// Opens the batch file, checks and counts its lines and leaves it at the second line; the first line goes to
// zeile. Returns the exit status of a failure, or 0.
int stapel_oeffnen(Lauf &l) {
  l.dateiname1 = l.zeile;
  if (!l.stapel.oeffnen(l.dateiname1.data())) {
    std::fprintf(l.aus, "Datei '%s' nicht gefunden.\n", l.dateiname1.data());
    return 1;
  }
  Stapelzeile z;
  if (!l.stapel.lies(z)) {
    std::fprintf(l.aus, "kann Peptid von '%s' nicht einlesen.\n", l.dateiname1.data());
    return 1;
  }
  int nummer = 1;
  if (zeile_zu_lang(z)) {
    zeile_zu_lang_melden(l, nummer);
    return 1;
  }
  setze(l.zeile, z.text.data());
  l.anzahlpeptide = 1;
  Stapelzeile weitere;
  while (l.stapel.lies(weitere)) {
    if (nummer < INT_MAX) ++nummer;
    if (zeile_zu_lang(weitere)) {
      zeile_zu_lang_melden(l, nummer);
      return 1;
    }
    if (l.anzahlpeptide < INT_MAX) ++l.anzahlpeptide;
  }
  // Counted; now open it again and pass over the first line, which is already in zeile.
  if (!l.stapel.oeffnen(l.dateiname1.data())) {
    std::fprintf(l.aus, "Datei '%s' nicht gefunden.\n", l.dateiname1.data());
    return 1;
  }
  l.stapel.lies(weitere);
  return 0;
}

// Finds the first text, the batch file and the scale, and writes the text in full notation.
// Returns -1 to go on, or the exit status of a failure.
int eingabe(Lauf &l, const char *argument) {
  const bool stapel = l.einstellungen.gesetzt('M');
  if (argument != nullptr && std::strlen(argument) > hoechstlaenge) {
    std::fputs(zu_lang, l.aus);
    return 1;
  }
  setze(l.zeile, argument != nullptr ? argument : "");
  if (l.zeile[0] == '\0') {
    std::fputs(stapel ? "Datei mit mehreren Peptiden: " : "Peptid: ", l.aus);
    switch (lies_wort(l.ein, l.zeile)) {
      case Wort::ende: std::fputs("\nKeine Eingabe.\n", l.aus); return 1;
      case Wort::ueberlang: std::fputs(zu_lang, l.aus); return 1;
      case Wort::gelesen: break;
    }
  }
  if (stapel) {
    const int status = stapel_oeffnen(l);
    if (status != 0) return status;
  }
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
void zeile_zeigen(std::FILE *aus, const char *vorspann, const char *text) {
  std::fputs(vorspann, aus);
  std::fputs(text, aus);
  std::fputc('\n', aus);
}

void meldungen_zeigen(const Lauf &l) {
  if (l.warnungstext[0] != '\0') std::fprintf(l.aus, "%s\n", l.warnungstext.data());
  if (l.fehlertext[0] != '\0') std::fprintf(l.aus, "Error: %s\n", l.fehlertext.data());
}

// Appends a number as "%.*f" writes it; to_chars rounds the same way, only faster.
char *zahl_anhaengen(char *ziel, char *grenze, double wert, int stellen) {
  if (std::isfinite(wert)) {
    const auto [ende, fehler] = std::to_chars(ziel, grenze, wert, std::chars_format::fixed, stellen);
    if (fehler == std::errc()) return ende;
  }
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

void meldungen_zuruecksetzen(Lauf &l) { error_reset(l.fehlertext.data(), l.warnungstext.data()); }

// One pass of the formula loop over zeile; returns the average mass it ends with.
double formel_auswerten(Lauf &l, int stellen, bool erster_durchgang) {
  std::FILE *aus = l.aus;
  meldungen_zuruecksetzen(l);
  zeile_zeigen(aus, "Eingegebene Formel: ", l.zeile.data());
  std::array<char, 1200> normiert{};  // a capital in notation grows to three characters
  formel_normieren(l.zeile.data(), normiert.data(), zeilengroesse, static_cast<int>(normiert.size()));
  if (erster_durchgang) erste_aminosaeure_ermitteln(normiert.data(), l.ersteaminos);
  if (std::strcmp(normiert.data(), l.zeile.data()) != 0) zeile_zeigen(aus, "Normierte Formel: ", normiert.data());
  const int klammern = klammertest(normiert.data());
  if (klammern != 0) std::fprintf(aus, "fehlende Klammer %s\n", klammern < 0 ? "auf" : "zu");
  char *ende = nullptr;
  double mittel = mol_weight(normiert.data(), &ende, 0);
  double iso = mol_weight(normiert.data(), &ende, 1);
  if (get_actinium_warnung() != 0) std::fputs("Hinweis: Ac = Actinium, Ace = Acetyl\n", aus);
  meldungen_zeigen(l);
  massenzeile(aus, stellen, mittel, iso);

  meldungen_zuruecksetzen(l);
  pflag = 0;
  char *summe = getsummenformel(l.zeile.data(), nullptr);
  meldungen_zeigen(l);
  zeile_zeigen(aus, "Summenformel: ", summe != nullptr ? summe : "");
  std::free(summe);

  pflag = 1;
  summe = getsummenformel(l.zeile.data(), nullptr);
  zeile_zeigen(aus, "Summenformel mit Seitenketten-Schutzgruppen: ", summe != nullptr ? summe : "");
  std::array<char, 1> leer{};
  char *text = summe != nullptr ? summe : leer.data();
  mittel = mol_weight(text, &ende, 0);
  iso = mol_weight(text, &ende, 1);
  std::fputs("MG mit Seitenketten: ", aus);
  massenzeile(aus, stellen, mittel, iso);
  std::free(summe);
  return mittel;
}

void formelschleife(Lauf &l, bool einmal) {
  const int stellen = nachkommastellen(l.einstellungen);
  pflag = 0;
  setflags(l, "PS");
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

int lauf(Lauf &l, int argc, char **argv) {
  int nicht_optionen = 0;
  const char *erstes = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (argv[i] == nullptr) continue;
    if (argv[i][0] == '-') {
      setflags(l, argv[i]);
    } else if (nicht_optionen++ == 0) {
      erstes = argv[i];
    }
  }
  if (nicht_optionen >= 3 || (erstes != nullptr && erstes[0] == '?') || l.einstellungen.gesetzt('?')) {
    usage(l);
    return 0;
  }
  const int status = eingabe(l, erstes);
  if (status >= 0) return status;
  formelschleife(l, nicht_optionen != 0);
  chemikalienverbrauch(l, l.peptidkette.data(), l.einstellungen.ansatzgroesse);
  return 0;
}

}  // namespace

bool Stapelleser::oeffnen(const char *name) {
  datei_.reset(std::fopen(name, "r"));
  pos_ = ende_ = 0;
  if (datei_ != nullptr && daten_.empty()) daten_.resize(stapelblock);
  return datei_ != nullptr;
}

void Stapelleser::schliessen() {
  datei_.reset();
  pos_ = ende_ = 0;
}

bool Stapelleser::fuellen() {
  pos_ = 0;
  ende_ = datei_ != nullptr ? std::fread(daten_.data(), 1, daten_.size(), datei_.get()) : 0;
  return ende_ > 0;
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

char *naechstespeptid(Lauf &l) {
  Stapelzeile z;
  if (!l.stapel.offen() || !l.stapel.lies(z)) z = Stapelzeile{};
  setze(l.zeile, z.text.data());
  std::string_view kette(l.zeile.data());
  std::array<char, zeilengroesse> tilde_kette{};
  if (kette.find('~') != std::string_view::npos) {
    l.acetylflag = 0;
    l.amidflag = 0;
    notation_lesen(l, l.zeile, tilde_kette);
    kette = tilde_kette.data();
  }
  setze(l.naechste_kette, kette);
  return l.naechste_kette.data();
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

namespace {

// The kernel's state as a run begins and after it ends, also when the run is left by an exception: no diagnostics
// buffers (the run's own die with it), bare residues, Cys with Trt.
struct Kernzustand {
  Kernzustand() { zuruecksetzen(); }
  ~Kernzustand() { zuruecksetzen(); }
  Kernzustand(const Kernzustand &) = delete;
  Kernzustand &operator=(const Kernzustand &) = delete;

  static void zuruecksetzen() {
    error_reset(nullptr, nullptr);
    pflag = 0;
    cys_schutzgruppe_waehlen(MGKERN_CYS_TRT);
  }
};

}  // namespace

int zendrak_run(int argc, char **argv, std::FILE *in, std::FILE *out, std::FILE *err) {
  const Kernzustand kern;
  zendrak::Lauf l(in, out, err);
  const int status = zendrak::lauf(l, argc, argv);
  l.stapel.schliessen();
  std::fflush(l.aus);
  std::fflush(l.fehl);
  return status;
}
