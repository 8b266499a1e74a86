// Runs the command-line transcripts of tests/golden/*.txt against a built program (format: tests/golden/README).
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A command put before the program, from GOLDEN_VORSATZ split at blanks (a memory checker, say); it gets more time.
std::vector<std::string> vorsatz;
// Time a run may take before its process group is killed; vorsatz_lesen raises it to 600 s
// whenever a prefix command is set, so it must run before any case starts.
auto zeitgrenze = std::chrono::seconds(20);

// Splits at single blanks only, and runs of blanks give no empty words: "valgrind  -q" yields two
// words. An unset or all-blank variable leaves vorsatz empty and the limit at 20 s.
void vorsatz_lesen() {
  const char *text = std::getenv("GOLDEN_VORSATZ");
  if (text == nullptr) return;
  std::string wort;
  for (const char *p = text;; ++p) {
    if (*p == ' ' || *p == '\0') {
      if (!wort.empty()) vorsatz.push_back(wort);
      wort.clear();
      if (*p == '\0') break;
    } else {
      wort.push_back(*p);
    }
  }
  if (!vorsatz.empty()) zeitgrenze = std::chrono::seconds(600);
}

// One case from a case file: the expected streams and exit status, and the directories and files
// to create in the work directory before the run.
struct Fall {
  std::string name;
  int zeile = 0;  // line of the "==" marker, for messages
  std::vector<std::string> argumente;
  std::string eingabe;
  std::vector<std::pair<std::string, std::string>> dateien;
  std::vector<std::string> ordner;
  std::string ausgabe;
  std::string fehlerausgabe;
  int status = 0;
};

// Carries "file:line: text"; main prints it and stops with status 2.
struct Lesefehler {
  std::string text;
};

[[noreturn]] void lesefehler(const std::string &datei, int zeile, const std::string &text) {
  throw Lesefehler{datei + ":" + std::to_string(zeile) + ": " + text};
}

// -1 marks a character that is not a hex digit; the \x escape checks for it.
int hexwert(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes one case-file line. Sets *ohne_ende when the line ends in \c (no line end after it).
// In a repeat body (in_wiederholung) the text ends at the first unescaped '}', and *pos is left after it.
std::string entschluessele(std::string_view zeile, std::size_t *pos, bool in_wiederholung, bool *ohne_ende,
                           const std::string &datei, int nummer) {
  std::string text;
  while (*pos < zeile.size()) {
    const char c = zeile[*pos];
    // Only an unescaped '}' closes a repeat; "\}" falls through to the escape switch and stays
    // literal.
    if (in_wiederholung && c == '}') {
      ++*pos;
      return text;
    }
    ++*pos;
    if (c != '\\') {
      text += c;
      continue;
    }
    if (*pos >= zeile.size()) lesefehler(datei, nummer, "'\\' at the end of a line (write \\\\ for a backslash)");
    const char e = zeile[(*pos)++];
    switch (e) {
      case '\\': text += '\\'; break;
      case 'n': text += '\n'; break;
      case 'r': text += '\r'; break;
      case 't': text += '\t'; break;
      case '}': text += '}'; break;
      case 'x': {
        // Both digits must lie inside the line before either is read; h * 16 + l makes "\x4f" the
        // byte 79.
        const int h = *pos + 1 < zeile.size() ? hexwert(zeile[*pos]) : -1;
        const int l = h >= 0 ? hexwert(zeile[*pos + 1]) : -1;
        if (l < 0) lesefehler(datei, nummer, "\\x needs two hex digits");
        text += static_cast<char>(h * 16 + l);
        *pos += 2;
        break;
      }
      case 'c':
        // \c is allowed only as the very last escape of a line outside a repeat; it suppresses the
        // '\n' that lies_faelle adds.
        if (in_wiederholung || *pos != zeile.size()) lesefehler(datei, nummer, "\\c must end the line");
        *ohne_ende = true;
        break;
      case '{': {
        if (in_wiederholung) lesefehler(datei, nummer, "repeats do not nest");
        // Searches from the count onward, so for "\{3:ab}" the count text is "3".
        const std::size_t doppelpunkt = zeile.find(':', *pos);
        if (doppelpunkt == std::string_view::npos) lesefehler(datei, nummer, "\\{ needs the form \\{COUNT:TEXT}");
        const std::string zahl(zeile.substr(*pos, doppelpunkt - *pos));
        // At most eight digits keeps the value within what std::stoul returns without throwing.
        if (zahl.empty() || zahl.size() > 8 ||
            !std::all_of(zahl.begin(), zahl.end(), [](char z) { return z >= '0' && z <= '9'; }))
          lesefehler(datei, nummer, "bad count in \\{COUNT:TEXT}: '" + zahl + "'");
        *pos = doppelpunkt + 1;
        bool unbenutzt = false;
        // The body is decoded with in_wiederholung set, which refuses a nested \{ and a \c, and
        // leaves *pos just after the closing '}'; "\{3:ab}" appends "ababab".
        const std::string koerper = entschluessele(zeile, pos, true, &unbenutzt, datei, nummer);
        const unsigned long anzahl = std::stoul(zahl);
        for (unsigned long i = 0; i < anzahl; ++i) text += koerper;
        break;
      }
      default: lesefehler(datei, nummer, std::string("unknown escape \\") + e);
    }
  }
  // The line ended before the repeat's '}'.
  if (in_wiederholung) lesefehler(datei, nummer, "\\{ without its '}'");
  return text;
}

// Checked only between sections; inside a text section blank and '#' lines are content.
bool ist_leer_oder_kommentar(std::string_view zeile) { return zeile.empty() || zeile.front() == '#'; }

// A final line without '\n' is kept, a trailing '\n' adds no empty line, and empty content gives
// no lines.
std::vector<std::string> zerlege_zeilen(const std::string &inhalt) {
  std::vector<std::string> zeilen;
  std::size_t anfang = 0;
  while (anfang < inhalt.size()) {
    const std::size_t ende = inhalt.find('\n', anfang);
    if (ende == std::string::npos) {
      zeilen.push_back(inhalt.substr(anfang));
      break;
    }
    zeilen.push_back(inhalt.substr(anfang, ende - anfang));
    anfang = ende + 1;
  }
  return zeilen;
}

// Refuses empty names, absolute paths and any ".." component, so created paths stay below the work
// directory by their text.
bool ist_sicherer_pfad(const std::string &name) {
  if (name.empty() || name.front() == '/') return false;
  for (const auto &teil : fs::path(name)) {
    if (teil == "..") return false;
  }
  return true;
}

// Reads a whole case file into cases; throws Lesefehler with file and line on any fault of the format.
std::vector<Fall> lies_faelle(const std::string &datei) {
  // Binary mode keeps '\r' bytes, so expected output can contain them.
  std::ifstream ein(datei, std::ios::binary);
  if (!ein) throw Lesefehler{datei + ": cannot open"};
  std::ostringstream puffer;
  puffer << ein.rdbuf();
  const std::vector<std::string> zeilen = zerlege_zeilen(puffer.str());

  std::vector<Fall> faelle;
  Fall *fall = nullptr;
  // Starts true so a file without cases passes and the first "== " is not refused.
  bool abgeschlossen = true;  // the current case has its "-- status" line
  std::size_t i = 0;
  while (i < zeilen.size()) {
    const std::string &zeile = zeilen[i];
    const int nummer = static_cast<int>(i) + 1;
    ++i;
    if (zeile.rfind("== ", 0) == 0) {
      if (!abgeschlossen) lesefehler(datei, fall->zeile, "case without a '-- status' line");
      faelle.push_back(Fall{});
      // Points into faelle; push_back may move earlier elements, but fall is reset right after it.
      fall = &faelle.back();
      fall->name = zeile.substr(3);
      fall->zeile = nummer;
      abgeschlossen = false;
      continue;
    }
    if (zeile.rfind("-- ", 0) != 0) {
      if (!ist_leer_oder_kommentar(zeile)) lesefehler(datei, nummer, "text outside a section");
      continue;
    }
    // Sections must follow an "== " line and come before its status line, since status closes the
    // case.
    if (fall == nullptr || abgeschlossen) lesefehler(datei, nummer, "section outside a case");

    // A header is "-- KIND VALUE": KIND is the first word, VALUE the rest after leading blanks.
    std::istringstream kopf(zeile.substr(3));
    std::string art, wert;
    kopf >> art;
    std::getline(kopf >> std::ws, wert);
    if (art == "status") {
      char *ende = nullptr;
      const long s = std::strtol(wert.c_str(), &ende, 10);
      // The end pointer check refuses trailing text such as "1x"; 0 to 255 is the range an exit
      // status can have.
      if (wert.empty() || *ende != '\0' || s < 0 || s > 255) lesefehler(datei, nummer, "status needs 0 to 255");
      fall->status = static_cast<int>(s);
      abgeschlossen = true;
      continue;
    }
    if (art == "dir") {
      if (!ist_sicherer_pfad(wert)) lesefehler(datei, nummer, "bad directory name '" + wert + "'");
      fall->ordner.push_back(wert);
      continue;
    }

    // A text section: its lines up to the next marker.
    std::string text;
    std::vector<std::string> einzelzeilen;
    // A text section runs to the next line starting "-- " or "== "; a content line that starts so
    // must begin with an escape such as \x2d.
    while (i < zeilen.size() && zeilen[i].rfind("-- ", 0) != 0 && zeilen[i].rfind("== ", 0) != 0) {
      bool ohne_ende = false;
      std::size_t pos = 0;
      std::string stueck = entschluessele(zeilen[i], &pos, false, &ohne_ende, datei, static_cast<int>(i) + 1);
      // Each args line is one argument with no line end; a NUL is refused because argv strings end
      // at the first NUL.
      if (art == "args") {
        if (ohne_ende) lesefehler(datei, static_cast<int>(i) + 1, "\\c has no meaning in args");
        if (stueck.find('\0') != std::string::npos) lesefehler(datei, static_cast<int>(i) + 1, "NUL in an argument");
        einzelzeilen.push_back(std::move(stueck));
      } else {
        // Other sections join their lines with '\n' after each unless it ended in \c: lines "a"
        // and "b\c" give "a\nb".
        text += stueck;
        if (!ohne_ende) text += '\n';
      }
      ++i;
    }
    if (art == "args") {
      // A repeated args, stdin, stdout or stderr section replaces the earlier one; file sections
      // add up.
      fall->argumente = std::move(einzelzeilen);
    } else if (art == "stdin") {
      fall->eingabe = std::move(text);
    } else if (art == "stdout") {
      fall->ausgabe = std::move(text);
    } else if (art == "stderr") {
      fall->fehlerausgabe = std::move(text);
    } else if (art == "file") {
      if (!ist_sicherer_pfad(wert)) lesefehler(datei, nummer, "bad file name '" + wert + "'");
      fall->dateien.emplace_back(wert, std::move(text));
    } else {
      lesefehler(datei, nummer, "unknown section '" + art + "'");
    }
  }
  // The last case of the file must also have its status line.
  if (!abgeschlossen) lesefehler(datei, fall->zeile, "case without a '-- status' line");
  return faelle;
}

// Directory creation errors are ignored here; the result reflects only whether the stream wrote.
bool schreibe_datei(const fs::path &pfad, const std::string &inhalt) {
  std::error_code fehler;
  fs::create_directories(pfad.parent_path(), fehler);
  std::ofstream aus(pfad, std::ios::binary | std::ios::trunc);
  aus.write(inhalt.data(), static_cast<std::streamsize>(inhalt.size()));
  return static_cast<bool>(aus);
}

// A file that cannot be read yields an empty string.
std::string lies_datei(const fs::path &pfad) {
  std::ifstream ein(pfad, std::ios::binary);
  std::ostringstream puffer;
  puffer << ein.rdbuf();
  return puffer.str();
}

struct Lauf {
  std::string ausgabe;
  std::string fehlerausgabe;
  int status = -1;
  // When problem is set, status stays -1 and pruefe reports the problem instead of a status.
  std::string problem;  // empty when the program ended normally with an exit status
};

// Runs the program in verzeichnis/arbeit with the case's arguments; standard streams go through files.
Lauf starte(const std::string &programm, const Fall &fall, const fs::path &verzeichnis) {
  Lauf lauf;
  const fs::path arbeit = verzeichnis / "arbeit";
  fs::create_directory(arbeit);
  for (const auto &name : fall.ordner) fs::create_directories(arbeit / name);
  for (const auto &[name, inhalt] : fall.dateien) {
    if (!schreibe_datei(arbeit / name, inhalt)) {
      lauf.problem = "cannot write the file " + name;
      return lauf;
    }
  }
  const fs::path eingabe = verzeichnis / "stdin", ausgabe = verzeichnis / "stdout", fehler = verzeichnis / "stderr";
  if (!schreibe_datei(eingabe, fall.eingabe)) {
    lauf.problem = "cannot write standard input";
    return lauf;
  }

  std::vector<std::string> texte(vorsatz.begin(), vorsatz.end());
  // With a prefix, the program goes in by its absolute path so the prefix command can find it;
  // without, argv[0] is "zendrak" and execv gets the path separately.
  texte.emplace_back(vorsatz.empty() ? "zendrak" : programm);
  texte.insert(texte.end(), fall.argumente.begin(), fall.argumente.end());
  // argv points into texte's strings, so texte must live until the exec.
  std::vector<char *> argv;
  for (auto &t : texte) argv.push_back(t.data());
  argv.push_back(nullptr);

  const pid_t kind = fork();
  if (kind < 0) {
    lauf.problem = std::string("fork: ") + std::strerror(errno);
    return lauf;
  }
  if (kind == 0) {
    // The child leads its own process group, so the timeout kill reaches processes the prefix
    // command starts; the parent's setpgid below closes the race where it kills before the child
    // has run this.
    setpgid(0, 0);
    const int e = open(eingabe.c_str(), O_RDONLY);
    const int a = open(ausgabe.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int f = open(fehler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Exit 126 when the redirect files or the work directory cannot be set up.
    if (e < 0 || a < 0 || f < 0 || chdir(arbeit.c_str()) != 0) _exit(126);
    dup2(e, 0);
    dup2(a, 1);
    dup2(f, 2);
    close(e);
    close(a);
    close(f);
    if (vorsatz.empty()) {
      // execv takes the path as given; execvp searches PATH, needed for a prefix such as a bare
      // tool name.
      execv(programm.c_str(), argv.data());
    } else {
      execvp(argv[0], argv.data());
    }
    // After fork only write and _exit are used, so the child does not flush the runner's buffered
    // stdio.
    const char meldung[] = "golden_runner: execv failed\n";
    [[maybe_unused]] const ssize_t n = write(2, meldung, sizeof meldung - 1);
    _exit(127);
  }
  setpgid(kind, kind);

  int wstatus = 0;
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    // Polling with WNOHANG every 2 ms lets the loop check the deadline; EINTR just retries.
    const pid_t r = waitpid(kind, &wstatus, WNOHANG);
    if (r == kind) break;
    if (r < 0 && errno != EINTR) {
      lauf.problem = std::string("waitpid: ") + std::strerror(errno);
      return lauf;
    }
    if (std::chrono::steady_clock::now() - start > zeitgrenze) {
      // Kills the whole group, then the child itself, then reaps it so no zombie remains.
      kill(-kind, SIGKILL);
      kill(kind, SIGKILL);
      waitpid(kind, &wstatus, 0);
      lauf.problem = "no end after " + std::to_string(zeitgrenze.count()) + " s: killed";
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // Output is read even after a kill, so a failure report shows what the program wrote before it.
  lauf.ausgabe = lies_datei(ausgabe);
  lauf.fehlerausgabe = lies_datei(fehler);
  if (!lauf.problem.empty()) return lauf;
  if (WIFEXITED(wstatus)) {
    lauf.status = WEXITSTATUS(wstatus);
  } else if (WIFSIGNALED(wstatus)) {
    // A child stopped in some other way keeps status -1 and no problem text, so the status
    // comparison fails.
    lauf.problem = "killed by signal " + std::to_string(WTERMSIG(wstatus)) + " (" + strsignal(WTERMSIG(wstatus)) + ")";
  }
  return lauf;
}

// One line of text as the case files write it: printable ASCII as is, everything else escaped.
std::string sichtbar(std::string_view zeile, std::size_t hoechstens = 400) {
  std::string text;
  for (std::size_t i = 0; i < zeile.size(); ++i) {
    if (i == hoechstens) {
      text += "... (" + std::to_string(zeile.size() - hoechstens) + " more bytes)";
      break;
    }
    const auto c = static_cast<unsigned char>(zeile[i]);
    if (c == '\\') {
      text += "\\\\";
    } else if (c == '\t') {
      text += "\\t";
    } else if (c == '\r') {
      text += "\\r";
    } else if (c >= 0x20 && c < 0x7f) {
      text += static_cast<char>(c);
    } else {
      static constexpr char ziffern[] = "0123456789abcdef";
      text += "\\x";
      text += ziffern[c >> 4];
      text += ziffern[c & 15];
    }
  }
  return text;
}

// Lines of a text; the last one records whether a line end follows it.
struct Textzeile {
  std::string_view text;
  bool mit_ende;
};

// Unlike zerlege_zeilen, it records whether each line had its '\n', so "a\n" and "a" differ; the
// views point into text, which must outlive them.
std::vector<Textzeile> zeilen_von(std::string_view text) {
  std::vector<Textzeile> zeilen;
  std::size_t anfang = 0;
  while (anfang < text.size()) {
    const std::size_t ende = text.find('\n', anfang);
    if (ende == std::string_view::npos) {
      zeilen.push_back({text.substr(anfang), false});
      break;
    }
    zeilen.push_back({text.substr(anfang, ende - anfang), true});
    anfang = ende + 1;
  }
  return zeilen;
}

// A last line without its line end is shown with \c, as the case file writes it.
std::string als_zeile(const Textzeile &z) { return sichtbar(z.text) + (z.mit_ende ? "" : "\\c"); }

// Shows a text around line 'mitte' (0-based), whole when it is short.
void zeige_text(const char *titel, const std::vector<Textzeile> &zeilen, std::size_t mitte) {
  std::printf("    %s (%zu lines):\n", titel, zeilen.size());
  std::size_t von = 0, bis = zeilen.size();
  if (zeilen.size() > 120) {
    von = mitte > 20 ? mitte - 20 : 0;
    bis = std::min(zeilen.size(), mitte + 21);
  }
  if (von > 0) std::printf("      ... %zu lines\n", von);
  for (std::size_t i = von; i < bis; ++i) std::printf("    %5zu|%s\n", i + 1, als_zeile(zeilen[i]).c_str());
  if (bis < zeilen.size()) std::printf("      ... %zu lines\n", zeilen.size() - bis);
}

// The first differing line compares both text and line-end flag; when one text ends first, its
// side shows "(end of text)".
void vergleiche(const char *strom, const std::string &erwartet, const std::string &erhalten) {
  if (erwartet == erhalten) return;
  const auto soll = zeilen_von(erwartet), ist = zeilen_von(erhalten);
  std::size_t i = 0;
  while (i < soll.size() && i < ist.size() && soll[i].text == ist[i].text && soll[i].mit_ende == ist[i].mit_ende) ++i;
  std::printf("  %s differs at line %zu:\n", strom, i + 1);
  std::printf("    expected: %s\n", i < soll.size() ? als_zeile(soll[i]).c_str() : "(end of text)");
  std::printf("    actual:   %s\n", i < ist.size() ? als_zeile(ist[i]).c_str() : "(end of text)");
  zeige_text("expected", soll, i);
  zeige_text("actual", ist, i);
}

// Each case gets a fresh directory from mkdtemp; it is removed before comparing, because the
// streams are already in lauf.
bool pruefe(const std::string &programm, const Fall &fall, const fs::path &basis) {
  std::string muster = (basis / "zendrak-golden-XXXXXX").string();
  if (mkdtemp(muster.data()) == nullptr) {
    std::printf("FAIL %s\n  mkdtemp: %s\n", fall.name.c_str(), std::strerror(errno));
    return false;
  }
  const fs::path verzeichnis = muster;
  const Lauf lauf = starte(programm, fall, verzeichnis);
  std::error_code fehler;
  fs::remove_all(verzeichnis, fehler);

  // A case passes only with no problem and all of status, stdout and stderr equal.
  const bool gut = lauf.problem.empty() && lauf.status == fall.status && lauf.ausgabe == fall.ausgabe &&
                   lauf.fehlerausgabe == fall.fehlerausgabe;
  std::printf("%s %s\n", gut ? "ok  " : "FAIL", fall.name.c_str());
  if (gut) return true;
  if (!lauf.problem.empty()) std::printf("  %s\n", lauf.problem.c_str());
  // The status is reported only when the program ended normally, since otherwise it stays -1.
  if (lauf.problem.empty() && lauf.status != fall.status)
    std::printf("  exit status: expected %d, actual %d\n", fall.status, lauf.status);
  vergleiche("stdout", fall.ausgabe, lauf.ausgabe);
  vergleiche("stderr", fall.fehlerausgabe, lauf.fehlerausgabe);
  return false;
}

}  // namespace

// Exit 2 for usage, program or case-file errors, 1 if any case failed, 0 otherwise; a format error
// in a later file stops the run after earlier files already ran.
int main(int argc, char **argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: golden_runner PROGRAM CASEFILE...\n");
    return 2;
  }
  vorsatz_lesen();
  std::error_code fehler;
  // Made absolute because the child changes into the work directory before exec.
  const std::string programm = fs::absolute(argv[1], fehler).string();
  if (fehler || access(programm.c_str(), X_OK) != 0) {
    std::fprintf(stderr, "golden_runner: %s is not an executable program\n", argv[1]);
    return 2;
  }
  const char *tmp = std::getenv("TMPDIR");
  // TMPDIR when set and non-empty, else the system temporary directory; an error there leaves an
  // empty base path.
  const fs::path basis = tmp != nullptr && *tmp != '\0' ? fs::path(tmp) : fs::temp_directory_path(fehler);

  int bestanden = 0, durchgefallen = 0;
  for (int i = 2; i < argc; ++i) {
    std::vector<Fall> faelle;
    try {
      faelle = lies_faelle(argv[i]);
    } catch (const Lesefehler &f) {
      std::fprintf(stderr, "golden_runner: %s\n", f.text.c_str());
      return 2;
    }
    for (const Fall &fall : faelle) {
      if (pruefe(programm, fall, basis)) {
        ++bestanden;
      } else {
        ++durchgefallen;
      }
      // Flushes after each case so progress shows when stdout is piped.
      std::fflush(stdout);
    }
  }
  std::printf("%d passed, %d failed\n", bestanden, durchgefallen);
  return durchgefallen == 0 ? 0 : 1;
}
