#!/usr/bin/python3
"""Writes unimod.cpp: every modification of Unimod with its composition, sites and masses, the indexes of its names
and numbers, and the two lookups the ProForma reader asks.

Run by hand when the data changes, not by the build:  /usr/bin/python3 unimod_erzeugen.py [UNIMOD_XML] > unimod.cpp
The data is Unimod's own file as Debian's openms-common 2.6.0 ships it (/usr/share/openms/CHEMISTRY/unimod.xml); the
element numbers come from Debian's python3-periodictable 1.6.

With --vergleiche UNIMOD_CPP it writes nothing but compares what it would write with that file, for the test: status 0
when they are the same byte for byte, 1 (and the first differences) when not, 77 when the data file or
python3-periodictable is not installed.
"""
import argparse
import difflib
import io
import os
import re
import sys
import xml.etree.ElementTree as ET

DATEI = "/usr/share/openms/CHEMISTRY/unimod.xml"
PAKET = "openms-common 2.6.0+cleaned1-3"
NS = {"u": "http://www.unimod.org/xmlns/schema/unimod_2"}
UEBERSPRUNGEN = 77  # the status ctest is told means skipped

# Records from 99900 on are not Unimod's: the packagers of the file appended them (one repeats a Unimod title).
ERSTE_FREMDE = 99900

# Added by hand, after Unimod's entries: the cross-link of two cysteines, and the half of it on each cysteine.
#   Disulfide: XLMOD.obo of the same package (data-version releases/2016-07-13), XLMOD:02009, monoisotopicMass
#   -2.01565007, specificities (C)&(C). XLMOD gives no average: H-2 with Unimod's average mass of H, 1.00794.
#   half cystine: PSI-MOD.obo of the same package, MOD:00798 "half cystine", DiffFormula H -1, origin C; the
#   masses are Unimod's of H (mono 1.007825035, average 1.00794); its accession is PSI-MOD's.
HAND = [
    # name, accession, composition, sites, monoisotopic, average
    ("Disulfide", "XLMOD:02009", {"H": -2}, "C", -2.01565007, -2.01588),
    ("half cystine", "MOD:00798", {"H": -1}, "C", -1.007825035, -1.00794),
]

SYMBOL = re.compile(r"([0-9]*)([A-Z][a-z]?)")
REIHE = ["A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V",
         "W", "X", "Y", "Z", "n", "c"]  # the order of the sites: residue letters, then the N- and C-terminus


def zerlege(symbol):
    """(element symbol, mass number): ("C", 0) for natural carbon, ("C", 13) for 13C."""
    treffer = SYMBOL.fullmatch(symbol)
    if not treffer:
        sys.exit("unknown symbol in a composition: " + repr(symbol))
    return treffer.group(2), int(treffer.group(1) or 0)


def reihenfolge(zusammensetzung):
    """The composition's (symbol, mass number) in the order of the formula text: natural elements first, C, then H,
    then the others alphabetically (Hill's order, but H first also without C), then the isotopes by mass number."""
    natuerlich = sorted((k for k in zusammensetzung if k[1] == 0), key=lambda k: (k[0] != "C", k[0] != "H", k[0]))
    isotope = sorted((k for k in zusammensetzung if k[1] != 0), key=lambda k: (k[1], k[0]))
    return natuerlich + isotope


def formel(zusammensetzung):
    """The composition in ProForma's formula syntax, such as C-6N-2[13C6][15N2]: a count only where it is not 1,
    negative counts signed, an isotope in brackets with its count."""
    teile = []
    for symbol, a in reihenfolge(zusammensetzung):
        n = zusammensetzung[(symbol, a)]
        teil = symbol + ("" if n == 1 else str(n))
        teile.append("[%d%s]" % (a, teil) if a else teil)
    return "".join(teile)


def atome(zusammensetzung, periodictable):
    """The parts as the kernel counts them, in the order of the formula text: (element number, mass number,
    count)."""
    teile = []
    for symbol, a in reihenfolge(zusammensetzung):
        element = periodictable.elements.symbol(symbol)
        if not 1 <= element.number <= 112 or (a and a not in element.isotopes):
            sys.exit("no such element or isotope for the kernel: %d%s" % (a, symbol))
        teile.append((element.number, a, zusammensetzung[(symbol, a)]))
    return teile


# A residue Unimod lists only at a terminus of the chain ("Any N-term", "Protein N-term") is followed by ^ or $.
ENDE = {"Any N-term": "^", "Protein N-term": "^", "Any C-term": "$", "Protein C-term": "$", "Anywhere": ""}


def stellen(mod):
    """The sites the entry lists: residue letters, each alone or followed by ^ (only at the N-terminus) or $ (only
    at the C-terminus), then n for an N-terminus, c for a C-terminus. A letter listed anywhere needs no other."""
    s = set()
    for spez in mod.findall("u:specificity", NS):
        ort, lage = spez.get("site"), spez.get("position")
        if ort in ("N-term", "C-term"):
            s.add({"N-term": "n", "C-term": "c"}[ort])
        elif lage in ENDE:
            s.add(ort + ENDE[lage])
        else:
            sys.exit("position " + repr(lage))
    s = {x for x in s if len(x) == 1 or x[0] not in s}
    if not {x[0] for x in s} <= set(REIHE):
        sys.exit("site " + repr(s))
    return "".join(sorted(s, key=lambda x: (REIHE.index(x[0]), x)))


def text(wert):
    """A C++ string literal of a plain ASCII text."""
    if not wert.isascii() or not wert.isprintable() or '"' in wert or "\\" in wert:
        sys.exit("text not plain ASCII: " + repr(wert))
    return '"' + wert + '"'


def eintraege(baum):
    """Unimod's entries in the file's order, then those added by hand: (name, accession, composition as
    {(symbol, mass number): count}, sites, mono, average, alternative names)."""
    zeilen = []
    for mod in baum.getroot().find("u:modifications", NS).findall("u:mod", NS):
        if int(mod.get("record_id")) >= ERSTE_FREMDE:
            continue
        delta = mod.find("u:delta", NS)
        zusammensetzung = {}
        for el in delta.findall("u:element", NS):  # the delta's own elements; its neutral losses are not the delta
            schluessel = zerlege(el.get("symbol"))
            zusammensetzung[schluessel] = zusammensetzung.get(schluessel, 0) + int(el.get("number"))
        zusammensetzung = {k: n for k, n in zusammensetzung.items() if n != 0}  # substitutions list S(0) and the like
        # An alternative name beyond ASCII (a trademark sign) cannot be typed in the program's Latin-1 texts.
        alt = [a.text for a in mod.findall("u:alt_name", NS) if a.text and a.text.isascii()]
        zeilen.append((mod.get("title"), "UNIMOD:" + mod.get("record_id"), zusammensetzung, stellen(mod),
                       float(delta.get("mono_mass")), float(delta.get("avge_mass")), alt))
    for name, acc, z, s, mono, mittel in HAND:
        zeilen.append((name, acc, {zerlege(k): n for k, n in z.items()}, s, mono, mittel, []))
    return zeilen


def namensindex(zeilen):
    """Every name in lower case with its entry. A title wins over another entry's alternative name; an alternative
    name that several entries share (Unimod uses some as a description, such as "SILAC") names none of them."""
    namen = {}
    for i, zeile in enumerate(zeilen):
        schluessel = zeile[0].lower()
        if schluessel in namen:
            sys.exit("two entries named " + zeile[0])
        namen[schluessel] = i
    alternativen = {}
    for i, zeile in enumerate(zeilen):
        for a in zeile[6]:
            alternativen.setdefault(a.lower(), set()).add(i)
    for schluessel, eintrag in alternativen.items():
        if schluessel not in namen and len(eintrag) == 1:
            namen[schluessel] = eintrag.pop()
    return sorted(namen.items(), key=lambda k: k[0].encode())


SCHLUSS = """// clang-format on

static_assert(std::size(liste) == anzahl_unimod + 2);
static_assert(std::size(liste) < 65536 && std::size(teile) < 65536);

// What the lookups rely on: the parts lie one entry after the other, each an element of the kernel; the names are in
// lower case, sorted by bytes, each once; the numbers sorted, each the one of its entry's accession.
constexpr bool teile_stimmen() {
  std::size_t naechster = 0;
  for (const Modifikation &m : liste) {
    if (m.atome.data() != std::data(teile) + naechster) return false;
    naechster += m.atome.size();
  }
  for (const Atome &a : teile) {
    if (a.element < 1 || a.element > 112 || a.anzahl == 0) return false;
  }
  return naechster == std::size(teile);
}
static_assert(teile_stimmen());

constexpr bool namen_stimmen() {
  for (std::size_t i = 0; i < std::size(namen); ++i) {
    if (namen[i].eintrag >= std::size(liste)) return false;
    for (const char c : namen[i].name) {
      if (static_cast<unsigned char>(c) > 127 || (c >= 'A' && c <= 'Z')) return false;
    }
    if (i > 0 && !(namen[i - 1].name < namen[i].name)) return false;
  }
  return true;
}
static_assert(namen_stimmen());

constexpr bool ist_accession(std::string_view accession, int nummer) {
  constexpr std::string_view vorsatz = "UNIMOD:";
  if (!accession.starts_with(vorsatz)) return false;
  long long wert = 0;
  for (const char c : accession.substr(vorsatz.size())) {
    if (c < '0' || c > '9' || wert > 1000000) return false;
    wert = wert * 10 + (c - '0');
  }
  return accession.size() > vorsatz.size() && accession[vorsatz.size()] != '0' && wert == nummer;
}

constexpr bool nummern_stimmen() {
  for (std::size_t i = 0; i < std::size(nummern); ++i) {
    if (nummern[i].eintrag >= anzahl_unimod) return false;
    if (!ist_accession(liste[nummern[i].eintrag].accession, nummern[i].nummer)) return false;
    if (i > 0 && nummern[i - 1].nummer >= nummern[i].nummer) return false;
  }
  return std::size(nummern) == anzahl_unimod;
}
static_assert(nummern_stimmen());

constexpr char klein(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// A key of the index against a name as asked, the name's letters taken in lower case: below 0, 0 or above.
int vergleiche(std::string_view schluessel, std::string_view name) {
  const std::size_t n = std::min(schluessel.size(), name.size());
  for (std::size_t i = 0; i < n; ++i) {
    const auto a = static_cast<unsigned char>(schluessel[i]);
    const auto b = static_cast<unsigned char>(klein(name[i]));
    if (a != b) return a < b ? -1 : 1;
  }
  return schluessel.size() == name.size() ? 0 : (schluessel.size() < name.size() ? -1 : 1);
}

bool ist_vor_name(const Namenszeile &zeile, std::string_view name) { return vergleiche(zeile.name, name) < 0; }
bool ist_vor_nummer(const Nummernzeile &zeile, long long nummer) { return zeile.nummer < nummer; }

}  // namespace

constinit const std::span<const Modifikation> modifikationen = liste;

const Modifikation *modifikation_nach_name(std::string_view name) {
  const Namenszeile *stelle = std::lower_bound(std::begin(namen), std::end(namen), name, ist_vor_name);
  if (stelle == std::end(namen) || vergleiche(stelle->name, name) != 0) return nullptr;
  return &liste[stelle->eintrag];
}

const Modifikation *modifikation_nach_nummer(long long nummer) {
  const Nummernzeile *stelle = std::lower_bound(std::begin(nummern), std::end(nummern), nummer, ist_vor_nummer);
  if (stelle == std::end(nummern) || stelle->nummer != nummer) return nullptr;
  return &liste[stelle->eintrag];
}

}  // namespace mgkern
"""


def spalten(zeilen, grenzen):
    """Rows of cells aligned in columns: each cell but the last padded to the widest of its column, but no wider than
    its limit; a longer cell pushes the rest of its row along."""
    breiten = [min(max(len(z[k]) for z in zeilen), grenze) for k, grenze in enumerate(grenzen)]
    aus = []
    for z in zeilen:
        zellen = [zelle.ljust(breite) for zelle, breite in zip(z[:-1], breiten)] + [z[-1]]
        aus.append(("    " + "".join(zellen)).rstrip())
    return aus


def schreibe(zeilen, namen, version, periodictable, aus):
    aus.write("// Unimod's modifications, from Unimod's data file unimod.xml as Debian's %s ships it\n"
              "// (/usr/share/openms/CHEMISTRY/unimod.xml), and two added by hand after them: Disulfide (XLMOD:02009)\n"
              "// and half cystine (PSI-MOD MOD:00798). Written by unimod_erzeugen.py; do not edit by hand.\n" % version)
    aus.write('#include "unimod.h"\n\n#include <algorithm>\n#include <cstddef>\n#include <iterator>\n\n'
              "namespace mgkern {\nnamespace {\n\n")
    aus.write("constexpr std::size_t anzahl_unimod = %d;  // Unimod's entries; the two added by hand follow\n\n"
              % (len(zeilen) - len(HAND)))
    aus.write("// clang-format off\n")
    aus.write("// The compositions, one entry's parts a line: element number, mass number (0: natural), count.\n")
    aus.write("constexpr Atome teile[] = {\n")
    anfaenge, zellen = [], []
    for zeile in zeilen:
        teile = atome(zeile[2], periodictable)
        anfaenge.append((sum(n for _, n in anfaenge), len(teile)))
        if teile:
            zellen.append((" ".join("{%d, %d, %d}," % t for t in teile) + " ", "// " + zeile[0]))
    aus.write("\n".join(spalten(zellen, [68])) + "\n};\n\n")
    aus.write("constexpr std::span<const Atome> teil(std::size_t anfang, std::size_t anzahl) {\n"
              "  return {std::data(teile) + anfang, anzahl};\n}\n\n")
    aus.write("// name, accession, composition (ProForma's formula syntax and its parts), sites (n, c: the termini),\n"
              "// Unimod's monoisotopic and average delta\n")
    aus.write("constexpr Modifikation liste[] = {\n")
    zellen = []
    for (name, acc, z, s, mono, mittel, _), (anfang, anzahl) in zip(zeilen, anfaenge):
        zellen.append(("{" + text(name) + ", ", text(acc) + ", ", text(formel(z)) + ", ",
                       "teil(%d, %d), " % (anfang, anzahl), text(s) + ", ", repr(mono) + ", ", repr(mittel) + "},"))
    aus.write("\n".join(spalten(zellen, [26, 15, 22, 15, 12, 12])) + "\n};\n\n")
    aus.write("// Every title and alternative name in lower case, sorted by bytes, with its entry in the list above; an\n"
              "// alternative name several entries share is left out, and so is one beyond ASCII.\n"
              "struct Namenszeile {\n  std::string_view name;\n  unsigned short eintrag;\n};\n"
              "constexpr Namenszeile namen[] = {\n")
    zellen = [("{" + text(k) + ", ", "%d}," % i) for k, i in namen]
    aus.write("\n".join(spalten(zellen, [52])) + "\n};\n\n")
    aus.write("// Unimod's accession numbers, sorted, with their entries: the file is not in their order.\n"
              "struct Nummernzeile {\n  int nummer;\n  unsigned short eintrag;\n};\n"
              "constexpr Nummernzeile nummern[] = {\n")
    nummern = sorted((int(z[1][len("UNIMOD:"):]), i) for i, z in enumerate(zeilen) if z[1].startswith("UNIMOD:"))
    zellen = [("{%d, " % n, "%d}," % i) for n, i in nummern]
    aus.write("\n".join(spalten(zellen, [7])) + "\n};\n")
    aus.write(SCHLUSS)


def main():
    leser = argparse.ArgumentParser(description="Writes unimod.cpp to standard output.")
    leser.add_argument("--vergleiche", metavar="UNIMOD_CPP",
                       help="compare with this file instead: status 0 same, 1 different, 77 no data installed")
    leser.add_argument("datei", metavar="UNIMOD_XML", nargs="?", default=DATEI)
    argumente = leser.parse_args()
    datei, vergleich = argumente.datei, argumente.vergleiche
    try:
        import periodictable
    except ImportError:
        if vergleich is None:
            raise
        print("python3-periodictable is not installed: nothing to compare")
        return UEBERSPRUNGEN
    if vergleich is not None and not os.path.exists(datei):
        print("%s is not installed (Debian's openms-common): nothing to compare" % datei)
        return UEBERSPRUNGEN
    if periodictable.__version__ != "1.6.0":
        sys.exit("python3-periodictable 1.6.0 expected, found " + periodictable.__version__)
    zeilen = eintraege(ET.parse(datei))
    namen = namensindex(zeilen)
    puffer = io.StringIO()
    schreibe(zeilen, namen, PAKET, periodictable, puffer)
    neu = puffer.getvalue()
    if vergleich is None:
        sys.stdout.write(neu)
        sys.stderr.write("%d modifications, %d names\n" % (len(zeilen), len(namen)))
        return 0
    with open(vergleich, encoding="ascii") as f:
        alt = f.read()
    if alt == neu:
        return 0
    unterschied = difflib.unified_diff(alt.splitlines(True), neu.splitlines(True), vergleich, "regenerated", n=1)
    sys.stdout.writelines(list(unterschied)[:40])
    return 1


if __name__ == "__main__":
    sys.exit(main())
