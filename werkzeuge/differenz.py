#!/usr/bin/env -S /usr/bin/python3
"""Runs two builds of zendrak on the same generated cases and reports every byte in which they differ.

  werkzeuge/differenz.py OLD NEW [N] [--seed S] [--jobs J] [--timeout SEC] [--show K] [--case I]
  werkzeuge/differenz.py --selbstpruefung PROGRAM [N] [--seed S] [--jobs J] [--timeout SEC]

A case is a command line, standard input and the files of the working directory. It is derived from the seed and
its number alone, so any case can be produced again: --case I runs case I on both builds and prints it. Each run
gets a fresh temporary directory as its working directory; standard output, standard error and exit status of the
two builds are compared byte for byte (a few cases write standard output to /dev/full, and then only standard
error and status count). The summary gives the cases per category and the differences; the first K differing
cases follow in the notation of tests/golden/README (OLD's output as the expected text, ready to be pasted into a
transcript) with a unified diff of every stream that differs. Exit status 1 on any difference, timeouts included.

Categories: the text mode's (one-letter chains, notations, formulas, letter flags, the prompts, the scale, batch
files, the usage text, and byte edits of these) and, for a share of the case numbers drawn apart from them, the
long options: --json and --csv on an argument, a batch file (-m, /dev/stdin too) and words of standard input;
--formula on an argument, a batch file and the Formel prompt; --mz, --mz=N and --isotope in the text mode; and byte
edits of these. Which numbers go to the long options is drawn from a stream of its own, so the other numbers
give the text mode's cases as they were before the long options came in.

--selbstpruefung runs PROGRAM against itself and against three wrappers of it, which change the last digit of
standard output, add a character to standard error, or change the exit status, and exits 1 unless the comparison reports no difference
against itself and exactly the planted one in every case where a wrapper changed something.
"""

import argparse
import difflib
import multiprocessing
import os
import random
import re
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import time

# ---------------------------------------------------------------------------------------------------------------
# Building blocks of the generated input

STANDARD = "ACDEFGHIKLMNPQRSTVWY"
SELTEN = "UXZBJO"  # placeholders and the non-standard residues
KLEIN = "abcdefghijklmnopqrstuvwxyz"
ZIFFERN = "0123456789"
SONDER = "-=_()[]^*~?.,;:!$%&/+#'\"@{}|<>\\"

# Symbols of the mass tables: elements, groups, residues (in table order, longer before shorter prefixes).
TABELLE = (
    "Ace Ac Ag Ala Al Aib Aha Arg Ar Asn Asp As Am At Au Ba Be Bi Bk Br Boc Bzl Bu Ca Cd Ce Cf Cl Cm Cp Cr Cs "
    "Co Cu Cys Dy Er Es Et Eu Fe Fmoc Fm Fr Ga Gd Ge Gly Gln Glu He Hf Hg Ho His Ile In Ir Kr La Li Lr Lu Leu "
    "Lys Md Met Me Mg Mn Mo Mz MZ Na Nb Nd Ne Ni No Np Oha Os Pa Pbf Pb Pd Phe Ph Pm Po Pro Pr Pt Pu Pz PZ Ra "
    "Rb Re Rh Rn Ru Sb Sc Ser Se Si Sm Sn Sr Ta Tb Tc Te Thr Th Ti Tl Tm Trp Tyr Val Xe Yb Zn Zr Rf Db Sg Bh "
    "Hs Mt Ds Rg Cn"
).split()
EINZELN = list("BCDFHIJKNOPSTUVWYZ")  # single letters with a mass
HAEUFIG = ["C", "H", "N", "O", "S", "P", "Cl", "Br", "Na", "K", "Ca", "Cu", "Fe", "D", "T"]
GRUPPEN = ["Fmoc", "Boc", "Pbf", "Me", "Et", "Ph", "PZ", "Pz", "Mz", "MZ", "Bzl", "Bu", "Cp", "Ace", "Ac", "Z"]
RESTE = ["Ala", "Arg", "Asn", "Asp", "Cys", "Gln", "Glu", "Gly", "His", "Ile", "Leu", "Lys", "Met", "Phe", "Pro",
         "Ser", "Thr", "Trp", "Tyr", "Val", "Aib", "Aha", "Oha"]
UNBEKANNT = ["Xy", "Q", "A", "E", "G", "L", "M", "R", "X", "Uxx", "Xxx", "Zxx", "Trt", "Mmt", "Tbu", "Hx", "Pq"]
ANZAHLEN = ["0", "1", "2", "3", "4", "6", "10", "12", "20", "100", "00", "07", "2147483647", "2147483648",
            "99999999999", "18446744073709551617"]
ISOTOPE = ["^13C", "^13C6", "^15N", "^15N2", "^2H", "^18O", "^34S", "^30C", "^1H", "^0C", "^13", "^13c", "^13Cl",
           "^99999999999C", "^37Cl2", "^D", "^T", "^D2", "^T0", "^", "^^13C", "^13C0"]
STERNE = ["*5H2O", "*H2O", "*0", "*0H2O", "*^13C6", "*^X1", "*^D2", "*^T", "*^15N2", "*^30C", "*2*3C", "*",
          "**", "*99999999999H", "*2(H2O)", "*^13C6*2H2O", "*-H2O", "*12", "*^", "*^D"]
TRENNER = ["-", "=", "_"]
BEKANNT = ["C6H12O6", "CuSO4*5H2O", "H2O", "(CH3)2CO", "[Cu(NH3)4]SO4", "Ca(OH)2", "CaOH)2", "Ca(OH2", "Ca)OH(",
           "^13CH4", "C6H12O6*^13C6", "H2O*^D2", "^30C", "Ac", "Ace", "PZ", "Pz", "Xy", "Fmoc-Lys(Boc)-OH",
           "H~KR~NH2", "H~AUG~OH", "Ac~G~OH", "H~C~OH", "CH3-CH2-OH", "Co", "CO", "H-AlaGlyCys-OH", "Boc-Gly-OH",
           "Fmoc-Cys(Trt)-OH", "NaCl", "C2H5OH", "Ac-Gly~AGC~OH", "Ace~RIVD~NH2", "(", ")", "[]", "()", "H2O)"]
NULLWORTE = ["q", "Q", "0", "()", "$", "-", "Uxx", "^", "*", "quit", "x", "[]", "~~", "1", ".", "@"]

N_ENDEN = ["H", "H", "H", "Ac", "Ace", "Ace", "", "NH2", "OH", "Ac-Gly", "Me", "Fmoc", "h", "AC", "Ace-", "H2N",
           "Boc", "Ac-", "A", "HH", "Z"]
C_ENDEN = ["OH", "OH", "NH2", "NH2", "", "H", "NHMe", "N", "OMe", "Ac", "NHEt", "O-Me", "nh2", "NH", "OH-Me",
           "NH2NH2", "NMe2", "OtBu"]

A_WERTE = ["0.05", "0.1", "0.25", "0.5", "1.0", "0.12", "9.99", "0.1000001", "0.10", "0.2", "0.15", "0.0", "0.",
           "1.5e-1", "9.9e99", "0.3333", "2.5", "0.01", "0.075", "1.", "0.25x", "0.0001", "5.0", "0.099999",
           "0.250", "1.0e2", "0.5e-400", "0.11", "0.3", "0.4", "0.75", "2.0", "0.025"]
A_OHNE = ["", "5", ".5", "12.5", "0", "n", "-1", "x0.25", " 0.25"]
B_WERTE = ["0.45", "0.0", "0.6", "1.0", "0.25", "9.99", "0.3e1", "0.55", "0.7", "1.5e-1", "0.00001"]
B_OHNE = ["", "1", ".5", "12.5", "x"]
Z_WERTE = ["0", "9", "1.5", "", "25", "2", "0.0", "9.9", "3.25", "1", "0.5", "1.0e1", "x", "5."]
BUCHSTABEN = "rcneLlRCNEL"
RAUSCHEN = ["P", "S", "p", "s", "h", "x", "k", "~", "^", "[", "{", "_", "", "-", "\xbf", "\xc1", "\xce", "\xe4",
            "=", "0", "1", "2", "3"]

SKALA = ["0.25", "0.1", "0.10", "0.05", "1.0", "0.5", "garbage", "AGC", "q", "", "nan", "inf", "-inf", "-1", "1e308",
         "0", "1\xbd", "0x1p-3", "1e", "1.5e-1", ".5", "+0.3", "0.0000001", "99999", "1e-320", "NaN(12)",
         "infinity", "5,5", "0.12", "9.99", "-0", "1e-", "0.", "\xe4", "1e5000", "00.25", "0.2x"]
LEERZEICHEN = "[ \t\n\v\f\r]"  # what ends a word read by "%s"; bytes such as \xa0 do not
LEER = [" ", "\n", "\n", "\n", "\t", "\r\n", "  \n ", "\v", "\f", "\n\n", " \t "]

KATEGORIEN = [("einbuchstaben", 18), ("tilde", 12), ("formel", 14), ("optionen", 12), ("sitzung", 14),
              ("ansatz", 7), ("stapel", 18), ("hilfe", 2), ("verzerrt", 3)]
# The long options' categories, for this share of the case numbers
LANGE_KATEGORIEN = [("json_csv_text", 22), ("json_csv_stapel", 24), ("json_csv_eingabe", 14), ("formula", 14),
                    ("mz_isotope", 16), ("lang_verzerrt", 10)]
LANGER_ANTEIL = 0.4


def gewichtet(r, paare):
    return r.choices([p[0] for p in paare], weights=[p[1] for p in paare])[0]


def laenge(r):
    k = r.random()
    if k < 0.05:
        return 0
    if k < 0.62:
        return r.randint(1, 12)
    if k < 0.88:
        return r.randint(13, 60)
    if k < 0.95:
        return r.randint(61, 390)
    return r.randint(388, 402)  # the 399-character buffers, with and without the wrapping


def hohes_zeichen(r):
    return chr(r.randint(0x80, 0xFF))


def kette(r, n=None, rein=None):
    """A chain in one-letter code; rein decides whether anything but the 20 standard letters may occur."""
    if n is None:
        n = laenge(r)
    if rein is None:
        rein = r.random() < 0.5
    if rein:
        return "".join(r.choice(STANDARD) for _ in range(n))
    teile = []
    for _ in range(n):
        k = r.random()
        if k < 0.78:
            teile.append(r.choice(STANDARD))
        elif k < 0.88:
            teile.append(r.choice(SELTEN))
        elif k < 0.93:
            teile.append(r.choice(KLEIN))
        elif k < 0.96:
            teile.append(r.choice(ZIFFERN))
        elif k < 0.985:
            teile.append(r.choice(SONDER))
        else:
            teile.append(hohes_zeichen(r))
    return "".join(teile)


def tilde(r, n=None):
    """A peptide in notation: N-terminal group, ~, chain, ~, C-terminal group; now and then one or three ~."""
    if n is None:
        n = laenge(r) if r.random() < 0.2 else r.randint(0, 20)
    mitte = kette(r, n)
    vorn, hinten = r.choice(N_ENDEN), r.choice(C_ENDEN)
    k = r.random()
    if k < 0.82:
        return f"{vorn}~{mitte}~{hinten}"
    if k < 0.90:
        return f"{vorn}~{mitte}"
    if k < 0.95:
        return f"{vorn}~{mitte}~{hinten}~{kette(r, r.randint(0, 4))}"
    return r.choice(["~", "~~", "~~~", f"~{mitte}~", f"{mitte}~", f"Ac~{mitte}", f"~~{mitte}"])


def symbol(r, sauber):
    k = r.random()
    if k < 0.35:
        return r.choice(HAEUFIG)
    if k < 0.55:
        return r.choice(TABELLE)
    if k < 0.70:
        return r.choice(GRUPPEN)
    if k < 0.83:
        return r.choice(RESTE)
    if k < 0.90 or sauber:
        return r.choice(EINZELN)
    return r.choice(UNBEKANNT)


GUTE_STERNE = ["*5H2O", "*H2O", "*^13C6", "*^D2", "*^T", "*^15N2", "*2*3C", "*2(H2O)", "*^13C6*2H2O", "*12"]
GUTE_ISOTOPE = ["^13C", "^13C6", "^15N", "^15N2", "^2H", "^18O", "^34S", "^37Cl2", "^30C", "^13C0"]


def formel(r, tiefe=0, sauber=None):
    """A formula text: symbols with counts, brackets, separators, isotope terms, a '*' tail. A clean one keeps to
    what weighs more than 0; the others take anything, unbalanced brackets and stray bytes included."""
    if sauber is None:
        sauber = r.random() < 0.6
    teile = []
    for _ in range(r.randint(1 if tiefe == 0 else 0, 6 if tiefe == 0 else 3)):
        k = r.random()
        if k < 0.62 or (sauber and k >= 0.84):
            teile.append(symbol(r, sauber))
        elif k < 0.76 and tiefe < 4:
            auf = r.choice("(([")
            zu = {"(": ")", "[": "]"}[auf]
            schluss = zu if sauber else gewichtet(r, [(zu, 80), ("", 8), (")" if zu == "]" else "]", 6),
                                                      (zu + zu, 6)])
            teile.append(auf + (formel(r, tiefe + 1, sauber) or "H") + schluss)
        elif k < 0.84:
            teile.append(r.choice(GUTE_ISOTOPE if sauber else ISOTOPE))
        elif k < 0.88:
            teile.append(r.choice(TRENNER))
        elif k < 0.91:
            teile.append(r.choice(KLEIN) + r.choice(["", "H", "2"]))
        elif k < 0.94:
            teile.append(r.choice(SONDER + ZIFFERN + ","))
        elif k < 0.96:
            teile.append(hohes_zeichen(r))
        else:
            teile.append(r.choice(["Ac", "Ace", "AcOH", "Ac2O", "AcNH2"]))
        if r.random() < 0.4:
            teile.append(r.choice(ANZAHLEN[1:] if sauber else ANZAHLEN))
        if r.random() < 0.12:
            teile.append(r.choice(TRENNER) * r.randint(1, 2))
    text = "".join(teile)
    if tiefe == 0 and r.random() < 0.18:
        text += r.choice(GUTE_STERNE if sauber else STERNE)
        if r.random() < 0.4:
            text += formel(r, 3, sauber)
    if tiefe == 0 and r.random() < 0.02:
        n = r.randint(20, 200)
        text = "(" * n + text + ")" * (n if sauber else r.choice([n, n - 1, n + 1, 0]))
    return text


def lang(r):
    """A word around and beyond the 399-character limit."""
    n = r.choice([399, 400, 401, r.randint(390, 420), r.randint(400, 1500)])
    stueck = r.choice(["C", "H2O", "A", "G", "(", "Fmoc", kette(r, 5, True), formel(r)]) or "C"
    return (stueck * (n // len(stueck) + 1))[:n]


def formelwort(r):
    """One word typed at the "Formel: " prompt (no white space)."""
    k = r.random()
    if k < 0.42:
        w = formel(r)
    elif k < 0.60:
        w = tilde(r)
    elif k < 0.68:
        w = kette(r, r.randint(1, 12))
    elif k < 0.82:
        w = r.choice(BEKANNT)
    elif k < 0.87:
        w = lang(r)
    elif k < 0.92:
        w = "".join(r.choice(SONDER + ZIFFERN + KLEIN) if r.random() < 0.8 else hohes_zeichen(r)
                    for _ in range(r.randint(1, 8)))
    elif k < 0.97:
        w = r.choice(["0.25", "12", "-5", "1e3", "+1", "2H2O", "-H2O", "=O", "_C"])
    else:
        w = formel(r)[:5] + "\x00" + formel(r)
    return re.sub(LEERZEICHEN, "", w) or "C"


# ---------------------------------------------------------------------------------------------------------------
# Options

def wert(r, buchstabe, werte, anteil):
    b = buchstabe.upper() if r.random() < 0.1 else buchstabe
    return b + (r.choice(werte) if r.random() < anteil else r.choice(A_OHNE if b in "aA" else B_OHNE))


def atom(r):
    """One option inside an option argument."""
    k = r.random()
    if k < 0.28:
        return wert(r, "a", A_WERTE, 0.9)
    if k < 0.38:
        return wert(r, "b", B_WERTE, 0.85)
    if k < 0.48:
        return r.choice("zZ") + r.choice(Z_WERTE)
    if k < 0.75:
        return r.choice(BUCHSTABEN)
    if k < 0.87:
        return r.choice("456789")
    return r.choice(RAUSCHEN)


def option(r, schwer=False):
    anzahl = 1 if r.random() < (0.5 if schwer else 0.8) else r.randint(2, 4)
    return "-" + "".join(atom(r) for _ in range(anzahl))


def optionen(r, bis, schwer=False):
    return [option(r, schwer) for _ in range(r.randint(0, bis))]


def mischen(r, opts, nichtopts):
    """Interleaves both lists at random, each keeping its order."""
    ergebnis, i, j = [], 0, 0
    while i < len(opts) or j < len(nichtopts):
        if j == len(nichtopts) or (i < len(opts) and r.random() < 0.5):
            ergebnis.append(opts[i])
            i += 1
        else:
            ergebnis.append(nichtopts[j])
            j += 1
    return ergebnis


WERTMUSTER = re.compile(r"[0-9]\.[0-9]*([eE][+-]?[0-9]+)?")
LANGE_OPTIONEN = ("--help", "--version", "--formula", "--json", "--csv", "--isotope", "--mz")


def lange_option(a):
    """Whether an argument is a long option; any other that begins with '--' is a usage fault (older builds read it
    as letter flags, as they read any argument that begins with '-')."""
    return a in LANGE_OPTIONEN or a.startswith("--mz=")


def lage(args):
    """What the command line asks for: (scale prompt, nothing read, number of non-option arguments, first
    non-option argument). Follows the option scan closely enough to feed the right prompts; nothing is read after
    the usage text, --help, --version or a refused --mz=N."""
    ansatz, frage, nicht, erstes, formel = 0.1, False, 0, None, False
    for a in args:
        if lange_option(a):
            if a == "--formula":
                formel = True
            elif a in ("--help", "--version") or (a.startswith("--mz=") and not mz_gueltig(a[5:])):
                frage = True
            continue
        if not a.startswith("-"):
            nicht += 1
            if erstes is None:
                erstes = a
            continue
        i = 0
        while i < len(a):
            c = a[i].upper()
            i += 1
            if c == "?":
                frage = True
            elif c in "ABZ":
                treffer = WERTMUSTER.match(a, i)
                if treffer:
                    if c == "A":
                        ansatz = float(treffer.group(0))
                    i = treffer.start() + 2
                    while i < len(a) and a[i] in ZIFFERN:
                        i += 1
                elif c == "A":
                    ansatz = 0.0
                elif c == "Z" and i < len(a) and a[i] in ZIFFERN:
                    i += 1
    hilfe = frage or nicht >= 3 or (erstes or "").startswith("?")
    return ansatz == 0.0 and not formel, hilfe, nicht, erstes


# ---------------------------------------------------------------------------------------------------------------
# Standard input

def leer(r):
    return r.choice(LEER)


def eingabe(r, args, erstes_wort):
    """Standard input for the prompts that the command line leads to: the word at "Peptid: " or "Datei mit
    mehreren Peptiden: ", the answer at the scale prompt, then words at "Formel: " up to one that weighs 0, or
    the end of input."""
    skala, hilfe, nicht, erstes = lage(args)
    if hilfe:
        return leer(r) + erstes_wort() if r.random() < 0.2 else ""
    woerter = []
    if not erstes:
        woerter.append(erstes_wort())
    if skala:
        woerter.append(r.choice(SKALA))
    if nicht == 0:
        for _ in range(r.choice([0, 1, 1, 2, 2, 3, 4, 6, 10])):
            woerter.append(formelwort(r))
        k = r.random()
        if k < 0.45:
            woerter.append(r.choice(["q", "q", "q", "0"]))
        elif k < 0.65:
            woerter.append(r.choice(NULLWORTE))
        # otherwise the input just ends
        if r.random() < 0.1:
            woerter.append(formelwort(r))  # after the end of the loop, never read
    elif r.random() < 0.08:
        woerter.append(formelwort(r))  # nobody asks for it
    if not woerter:
        return ""
    text = (leer(r) if r.random() < 0.1 else "") + leer(r).join(woerter)
    text += r.choice(["\n", "\n", "\n", "", " ", "\r\n", "\n\n"])
    if r.random() < 0.04:
        text = text[: r.randint(0, len(text))]
    return text


# ---------------------------------------------------------------------------------------------------------------
# Categories; each returns (arguments, files, stdin); a file whose content is None is a directory

def fall_einbuchstaben(r):
    pep = kette(r)
    args = mischen(r, optionen(r, 2), [pep] + ([kette(r, 3)] if r.random() < 0.05 else []))
    return args, [], eingabe(r, args, lambda: kette(r, r.randint(0, 30)))


def fall_tilde(r):
    pep = tilde(r)
    opts = optionen(r, 2)
    if r.random() < 0.75:
        args = mischen(r, opts, [pep])
    else:
        args = opts
    return args, [], eingabe(r, args, lambda: re.sub(LEERZEICHEN, "", pep) or "H~G~OH")


def fall_formel(r):
    opts = optionen(r, 2)
    if r.random() < 0.35:
        args = mischen(r, opts, [formel(r)])
        return args, [], eingabe(r, args, lambda: formelwort(r))
    args = opts
    erstes = lambda: r.choice([kette(r, r.randint(1, 10), True), tilde(r, r.randint(0, 10)), formelwort(r)])
    return args, [], eingabe(r, args, erstes)


def fall_optionen(r):
    pep = r.choice([kette(r, r.randint(0, 25)), tilde(r, r.randint(0, 25)), kette(r, r.randint(1, 8), True)])
    nicht = [pep] + ([kette(r, 3)] if r.random() < 0.1 else [])
    opts = [option(r, True) for _ in range(r.randint(1, 6))]
    if r.random() < 0.15:
        nicht = []
    args = mischen(r, opts, nicht)
    return args, [], eingabe(r, args, lambda: kette(r, r.randint(0, 20)))


def fall_sitzung(r):
    args = optionen(r, 2)
    if r.random() < 0.1:
        args = mischen(r, args, [""])  # an empty argument: prompt, but one pass only
    erstes = lambda: r.choice([kette(r, r.randint(1, 30), True), kette(r, r.randint(1, 30), True),
                               kette(r, r.randint(0, 30)), tilde(r), formelwort(r), lang(r)])
    return args, [], eingabe(r, args, erstes)


def fall_ansatz(r):
    opts = optionen(r, 2) + ["-" + r.choice(["a", "A", "a5", "a.5", "a12.5", "a0.0", "an", "a0", "a0.", "a-1"])]
    r.shuffle(opts)
    nicht = [kette(r, r.randint(1, 15))] if r.random() < 0.7 else []
    args = mischen(r, opts, nicht)
    return args, [], eingabe(r, args, lambda: kette(r, r.randint(1, 15)))


def stapelzeile(r):
    k = r.random()
    if k < 0.45:
        return kette(r, r.randint(0, 30), r.random() < 0.6)
    if k < 0.65:
        return tilde(r, r.randint(0, 25))
    if k < 0.72:
        return ""
    if k < 0.77:
        return r.choice([" ", "\t", "  AG  ", " \r", "\r", "\x00AG", "AG\x00K", "\x1a", "\xef\xbb\xbfAG"])
    if k < 0.84:
        return kette(r, r.choice([391, 392, 398, 399, 400, 401, 450, 798, 799, 800, r.randint(300, 900)]))
    if k < 0.92:
        return formel(r)
    return "".join(hohes_zeichen(r) if r.random() < 0.4 else r.choice(STANDARD) for _ in range(r.randint(1, 12)))


def stapeldatei(r):
    n = r.choice([1, 1, 2, 2, 3, 3, 4, 5, 6, 8, 10, 15, 20, 30, 50])
    stil = gewichtet(r, [("\n", 60), ("\r\n", 25), ("gemischt", 15)])
    teile = []
    for _ in range(n):
        ende = stil if stil != "gemischt" else r.choice(["\n", "\r\n", "\r\r\n", "\n", "\r"])
        teile.append(stapelzeile(r) + ende)
    text = "".join(teile)
    if r.random() < 0.25:
        text = text.rstrip("\n")  # no line end after the last line
    return text


def stapel_waehlen(r):
    """A batch file: (name, content); the content is False for a missing file and None for a directory."""
    name = r.choice(["peps.txt", "peps.txt", "p", "liste.txt", "stapel", "d\xe4t.txt", "x.y.z", "P"])
    art = gewichtet(r, [("datei", 66), ("fehlt", 8), ("leer", 6), ("ordner", 3), ("einzeilig", 7),
                        ("leerzeilen", 4), ("lang", 6)])
    if art == "datei":
        inhalt = stapeldatei(r)
    elif art == "fehlt":
        inhalt = False
    elif art == "leer":
        inhalt = ""
    elif art == "ordner":
        inhalt = None
    elif art == "einzeilig":
        inhalt = r.choice([kette(r, r.randint(0, 20)), tilde(r, 5), kette(r, r.randint(395, 420))])
    elif art == "leerzeilen":
        inhalt = r.choice(["\n", "\r\n", " \n"]) * r.randint(1, 20)
    else:
        inhalt = "".join(kette(r, r.randint(380, 1000), True) + r.choice(["\n", "\r\n"])
                         for _ in range(r.randint(1, 4)))
    return name, inhalt


STAPELFLAGS = ["m", "m", "m", "M", "mr", "rm", "ma0.25", "a0.5m", "mn", "em"]


def fall_stapel(r):
    name, inhalt = stapel_waehlen(r)
    dateien = [] if inhalt is False else [(name, inhalt)]
    opts = optionen(r, 2) + ["-" + r.choice(STAPELFLAGS)]
    r.shuffle(opts)
    if r.random() < 0.7:
        nicht = [name] + ([kette(r, 3)] if r.random() < 0.05 else [])
        args = mischen(r, opts, nicht)
    else:
        args = opts  # the name is typed at the prompt
    return args, dateien, eingabe(r, args, lambda: name)


def fall_hilfe(r):
    k = r.random()
    if k < 0.3:
        args = mischen(r, optionen(r, 2) + ["-" + r.choice(["?", "r?", "?n", "b0.45?", "z2?", "a0.25?"])],
                       [kette(r, 4)] if r.random() < 0.5 else [])
    elif k < 0.5:
        args = mischen(r, optionen(r, 2), [r.choice(["?", "?x", "??", "?AGC"])])
    elif k < 0.75:
        args = mischen(r, optionen(r, 2), [kette(r, r.randint(0, 5)) for _ in range(r.randint(3, 5))])
    else:
        args = mischen(r, [r.choice(["-b0.45", "-z2", "-b", "-z", "-b0.0", "-z9", "-z1.5"]), "-?"] + optionen(r, 1),
                       [])
    if r.random() < 0.2:
        args.append("-m")
    return args, [], eingabe(r, args, lambda: kette(r, 3))


def verzerren(r, text, ohne_null):
    """A few random byte edits of a text."""
    zeichen = list(text)
    for _ in range(r.randint(1, 4)):
        k = r.random()
        stelle = r.randint(0, len(zeichen))
        if k < 0.4:
            neu = r.choice([r.choice(SONDER), r.choice(STANDARD), hohes_zeichen(r), chr(r.randint(1, 31)),
                            " ", "~", "*", "^", "("])
            zeichen.insert(stelle, neu)
        elif k < 0.7 and zeichen:
            del zeichen[min(stelle, len(zeichen) - 1)]
        elif zeichen:
            a = r.randint(0, len(zeichen) - 1)
            zeichen[stelle:stelle] = zeichen[a : a + r.randint(1, 20)]
    text = "".join(zeichen)
    return text.replace("\x00", "") if ohne_null else text


def fall_verzerrt(r):
    art = r.choice(["einbuchstaben", "tilde", "formel", "optionen", "sitzung", "stapel"])
    args, dateien, text = ERZEUGER[art](r)
    if args and r.random() < 0.6:
        i = r.randrange(len(args))
        args[i] = verzerren(r, args[i], True)
    else:
        text = verzerren(r, text, False)
    if dateien and dateien[0][1] and r.random() < 0.5:
        dateien = [(dateien[0][0], verzerren(r, dateien[0][1], False))]
    return args, dateien, text


# ---------------------------------------------------------------------------------------------------------------
# The long options: --json, --csv, --formula, --mz[=N], --isotope

MZ_FALSCH = ["", "+3", "-3", "03", "050", "3x", " 3", "3 ", "1e1", "3.0", "=3", "00", "-0", "2147483648",
             "4294967299", "18446744073709551617", "0x10", "\xb3", "3\xa0"]
# Near misses: usage faults now; letter flags in older builds (where the m in --formel or --mz3 asks for a batch
# file), so that a comparison with such a build shows the change
BEINAHE = ["--jsno", "--JSON", "--Json", "--json=", "--json ", "--cs", "--csvx", "--formel", "--formula=1",
           "--isotopes", "--Isotope", "--mz3", "--MZ", "--mz:3", "-json", "---json", "--", "-mz=3", "--mz-3",
           "--hel", "--versio"]
# Texts that CSV and JSON have to quote or escape, and the first characters a spreadsheet would read as a formula
FALLEN = ["=GAG", "+H2O", "-H2O", "@H2O", "=", "@", "+", "G\"A", "G,A", "\"", ",", "\"\"", "A\\G", "\\", "'A",
          "\x01A", "G\x7fA", "G\x1bA", "\xe9", "A\xff", "G;A", "=1+1", "@SUM(A1)", "H~=GAG~OH"]


def mz_gueltig(zahl):
    """Whether N of --mz=N is taken: decimal digits only, 1 to 50."""
    return re.fullmatch("[0-9]+", zahl) is not None and 1 <= int(zahl) <= 50


def mz(r):
    k = r.random()
    if k < 0.3:
        return "--mz"
    if k < 0.85:
        return f"--mz={r.randint(1, 50)}"
    if k < 0.92:
        return f"--mz={r.randint(0, 60)}"
    return "--mz=" + r.choice(MZ_FALSCH)


def datenmodus(r):
    """--json or --csv; now and then both (refused) or one twice."""
    k = r.random()
    if k < 0.47:
        return ["--json"]
    if k < 0.94:
        return ["--csv"]
    return r.choice([["--json", "--csv"], ["--csv", "--json"], ["--json", "--json"], ["--csv", "--csv"]])


def zusatz(r, formel, mz_anteil, isotope):
    """--formula, --mz[=N] and --isotope with the given shares; now and then a second --mz (a refused one stays
    refused), a long option twice, a near miss, --help or --version."""
    opts = []
    if r.random() < formel:
        opts.append("--formula")
    if r.random() < mz_anteil:
        opts.append(mz(r))
    if r.random() < isotope:
        opts.append("--isotope")
    if r.random() < 0.05:
        opts.append(mz(r))
    if opts and r.random() < 0.04:
        opts.append(r.choice(opts))
    if r.random() < 0.06:
        opts.append(r.choice(BEINAHE))
    if r.random() < 0.015:
        opts.append(r.choice(["--help", "--version"]))
    return opts


def feindlich(r):
    return "".join(r.choice([chr(r.randint(1, 31)), "\"", "\\", ",", "'", " ", "\x7f", hohes_zeichen(r),
                             r.choice(STANDARD), r.choice(STANDARD)]) for _ in range(r.randint(1, 12)))


def datentext(r):
    """One text as an argument: chain, notation, formula, a known text, one around the 399-character limit, the
    characters CSV and JSON must escape. An argument holds no NUL."""
    k = r.random()
    if k < 0.25:
        t = kette(r)
    elif k < 0.45:
        t = tilde(r)
    elif k < 0.63:
        t = formel(r)
    elif k < 0.75:
        t = r.choice(BEKANNT)
    elif k < 0.81:
        t = lang(r)
    elif k < 0.87:
        t = feindlich(r)
    elif k < 0.94:
        t = r.choice(FALLEN)
    else:
        t = verzerren(r, formelwort(r), True)
    return t.replace("\x00", "")


def datenwort(r):
    k = r.random()
    if k < 0.72:
        return formelwort(r)
    if k < 0.82:
        return r.choice(NULLWORTE)
    if k < 0.90:
        return r.choice(FALLEN)
    return re.sub(LEERZEICHEN, "", datentext(r)) or "C"


def datenwoerter(r):
    """Standard input of a data mode without a text: words up to the end of input (one that weighs 0 does not end
    it), or none at all; rarely many, for an output of more than one block."""
    n = r.choice([0, 1, 1, 2, 2, 3, 4, 5, 8, 12, 20, 40])
    if r.random() < 0.03:
        n = r.randint(300, 1200)
    text = (leer(r) if r.random() < 0.1 else "") + "".join(datenwort(r) + leer(r) for _ in range(n))
    if text and r.random() < 0.3:
        text = text.rstrip(" \t\n\v\f\r")  # the last word ends at the end of input
    return text


def kurze_zeilen(text):
    """A line over 399 characters refuses the whole batch; cut to 399, the lines are weighed."""
    return re.sub("[^\r\n]{400,}", lambda m: m.group(0)[:399], text)


def datenstapel(r):
    """A batch file for the data modes: the text mode's kinds, most of them with the lines that would refuse the
    whole file cut to the limit; a large one (more than one block of rows); /dev/stdin with the lines on standard
    input."""
    k = r.random()
    if k < 0.06:
        return "peps.txt", kurze_zeilen("".join(stapelzeile(r) + r.choice(["\n", "\n", "\r\n"])
                                                for _ in range(r.randint(300, 1500))))
    if k < 0.14:
        return "/dev/stdin", stapeldatei(r)
    name, inhalt = stapel_waehlen(r)
    if inhalt and r.random() < 0.7:
        inhalt = kurze_zeilen(inhalt)
    return name, inhalt


def mit_stapel(r, opts, name, inhalt, name_anteil):
    """Adds the -m flag, the file and its name (or no name, then a prompt asks or a data mode refuses)."""
    opts.append("-" + r.choice(STAPELFLAGS))
    r.shuffle(opts)
    if name == "/dev/stdin":
        return opts, [name], [], inhalt
    dateien = [] if inhalt is False else [(name, inhalt)]
    return opts, [name] if r.random() < name_anteil else [], dateien, None


def fall_json_csv_text(r):
    opts = datenmodus(r) + zusatz(r, 0.3, 0.3, 0.25) + optionen(r, 2)
    r.shuffle(opts)
    k = r.random()
    if k < 0.9:
        nicht = [datentext(r)]
    elif k < 0.94:
        nicht = [""]  # an empty argument: the words of standard input
    else:
        nicht = [datentext(r) for _ in range(r.randint(2, 3))]
    text = datenwoerter(r) if nicht == [""] or r.random() < 0.1 else ""
    return mischen(r, opts, nicht), [], text


def fall_json_csv_stapel(r):
    name, inhalt = datenstapel(r)
    opts, nicht, dateien, text = mit_stapel(r, datenmodus(r) + zusatz(r, 0.3, 0.25, 0.2) + optionen(r, 2), name,
                                            inhalt, 0.9)
    if text is None:
        text = datenwoerter(r) if r.random() < 0.1 else ""  # nobody reads it
    return mischen(r, opts, nicht), dateien, text


def fall_json_csv_eingabe(r):
    opts = datenmodus(r) + zusatz(r, 0.3, 0.25, 0.2) + optionen(r, 2)
    r.shuffle(opts)
    return opts, [], datenwoerter(r) if r.random() < 0.95 else ""


def fall_formula(r):
    """--formula in the text mode: on an argument, a batch file, or the Formel prompt."""
    opts = ["--formula"] + zusatz(r, 0, 0.25, 0.2) + optionen(r, 2)
    r.shuffle(opts)
    k = r.random()
    dateien = []
    if k < 0.4:
        nicht = [r.choice([formel(r), datentext(r)])]
    elif k < 0.7:
        name, inhalt = datenstapel(r)
        opts, nicht, dateien, text = mit_stapel(r, opts, name, inhalt, 0.8)
        if text is not None:
            return mischen(r, opts, nicht), dateien, text
        args = mischen(r, opts, nicht)
        return args, dateien, eingabe(r, args, lambda: name)
    else:
        nicht = []
    args = mischen(r, opts, nicht)
    return args, dateien, eingabe(r, args, lambda: formelwort(r))


def fall_mz_isotope(r):
    """--mz[=N] and --isotope in the text mode, on an argument, a batch file or the prompts."""
    opts = [mz(r)] if r.random() < 0.65 else []
    if not opts or r.random() < 0.4:
        opts.append("--isotope")
    opts += zusatz(r, 0, 0.05, 0.05) + optionen(r, 2)
    r.shuffle(opts)
    k = r.random()
    if k < 0.5:
        nicht = [r.choice([kette(r, r.randint(0, 30)), kette(r, r.randint(1, 15), True), tilde(r), formel(r),
                           r.choice(BEKANNT)])]
    elif k < 0.65:
        name, inhalt = stapel_waehlen(r)
        opts, nicht, dateien, _ = mit_stapel(r, opts, name, inhalt, 0.8)
        args = mischen(r, opts, nicht)
        return args, dateien, eingabe(r, args, lambda: name)
    else:
        nicht = []
    args = mischen(r, opts, nicht)
    return args, [], eingabe(r, args, lambda: r.choice([kette(r, r.randint(1, 20)), tilde(r), formelwort(r)]))


def fall_lang_verzerrt(r):
    art = r.choice(["json_csv_text", "json_csv_stapel", "json_csv_eingabe", "formula", "mz_isotope"])
    args, dateien, text = ERZEUGER[art](r)
    k = r.random()
    if args and k < 0.5:
        i = r.randrange(len(args))
        args[i] = verzerren(r, args[i], True)
    elif dateien and dateien[0][1] and k < 0.8:
        dateien = [(dateien[0][0], verzerren(r, dateien[0][1], False))]
    else:
        text = verzerren(r, text, False)
    return args, dateien, text


ERZEUGER = {
    "einbuchstaben": fall_einbuchstaben, "tilde": fall_tilde, "formel": fall_formel, "optionen": fall_optionen,
    "sitzung": fall_sitzung, "ansatz": fall_ansatz, "stapel": fall_stapel, "hilfe": fall_hilfe,
    "verzerrt": fall_verzerrt, "json_csv_text": fall_json_csv_text, "json_csv_stapel": fall_json_csv_stapel,
    "json_csv_eingabe": fall_json_csv_eingabe, "formula": fall_formula, "mz_isotope": fall_mz_isotope,
    "lang_verzerrt": fall_lang_verzerrt,
}


class Fall:
    def __init__(self, nummer, kategorie, argumente, dateien, eingabe, voll=False):
        self.nummer = nummer
        self.kategorie = kategorie
        self.argumente = argumente  # bytes
        self.dateien = dateien  # (name, content or None for a directory), bytes
        self.eingabe = eingabe  # bytes
        self.voll = voll  # standard output is /dev/full


def latin(text):
    return text.encode("latin-1")


def erzeugen(saat, nummer):
    r = random.Random(f"zendrak/{saat}/{nummer}")
    langes = random.Random(f"zendrak/{saat}/{nummer}/lang").random() < LANGER_ANTEIL
    kategorie = gewichtet(r, LANGE_KATEGORIEN if langes else KATEGORIEN)
    args, dateien, text = ERZEUGER[kategorie](r)
    return Fall(nummer, kategorie, [latin(a) for a in args],
                [(latin(n), None if i is None else latin(i)) for n, i in dateien], latin(text),
                langes and r.random() < 0.03)


# ---------------------------------------------------------------------------------------------------------------
# Running

UMGEBUNG = {"PATH": "/usr/bin:/bin", "LC_ALL": "C", "LANG": "C"}


def ausfuehren(programm, fall, basis, zeitgrenze):
    """Runs one build on a case in a fresh directory; the status is None after a timeout."""
    ordner = tempfile.mkdtemp(dir=basis)
    voll = open("/dev/full", "wb") if fall.voll else None
    try:
        for name, inhalt in fall.dateien:
            pfad = os.path.join(os.fsencode(ordner), name)
            if inhalt is None:
                os.mkdir(pfad)
            else:
                with open(pfad, "wb") as f:
                    f.write(inhalt)
        # argv[0] is the same for both builds, wherever they lie
        with subprocess.Popen([b"zendrak"] + fall.argumente, executable=programm, cwd=ordner, env=UMGEBUNG,
                              stdin=subprocess.PIPE, stdout=voll or subprocess.PIPE, stderr=subprocess.PIPE,
                              start_new_session=True) as p:
            try:
                aus, fehl = p.communicate(fall.eingabe, timeout=zeitgrenze)
                return aus or b"", fehl, p.returncode
            except subprocess.TimeoutExpired:
                os.killpg(p.pid, signal.SIGKILL)
                aus, fehl = p.communicate()
                return aus or b"", fehl, None
    finally:
        if voll:
            voll.close()
        shutil.rmtree(ordner, ignore_errors=True)


STROEME = ("stdout", "stderr", "status")


def abweichungen(a, b):
    """Names of the streams in which two runs differ; a timeout counts as a difference in its own right."""
    namen = [s for s, x, y in zip(STROEME, a, b) if x != y]
    if a[2] is None or b[2] is None:
        namen.append("timeout")
    return namen


AUFTRAG = {}


def vorbereiten(auftrag):
    AUFTRAG.update(auftrag)
    signal.signal(signal.SIGINT, signal.SIG_IGN)  # the parent handles Ctrl-C


def vergleichen(fall, alt, neu):
    a = AUFTRAG
    erst = ausfuehren(alt, fall, a["basis"], a["zeitgrenze"])
    dann = ausfuehren(neu, fall, a["basis"], a["zeitgrenze"])
    return erst, dann, abweichungen(erst, dann)


def pruefen(nummer):
    a = AUFTRAG
    fall = erzeugen(a["saat"], nummer)
    return nummer, fall.kategorie, vergleichen(fall, a["alt"], a["neu"])[2]


# ---------------------------------------------------------------------------------------------------------------
# Self-check: PROGRAM against itself and against wrappers that plant one difference

ZIFFER_HUELLE = """#!/bin/bash
# Runs zendrak on the same arguments and adds 1 to the last digit of its standard output (9 becomes 0);
# standard input, standard error and the exit status pass through. Standard output that is no pipe (/dev/full)
# the program meets as it is.
if [ -p /dev/stdout ]; then
  (exec -a zendrak {programm} "$@") | perl -0777 -pe 's/([0-9])([^0-9]*)\\z/(($1 + 1) % 10) . $2/e'
  exit "${{PIPESTATUS[0]}}"
fi
exec -a zendrak {programm} "$@"
"""

STATUS_HUELLE = """#!/bin/bash
# Runs zendrak on the same arguments and flips the lowest bit of its exit status; every stream passes through.
(exec -a zendrak {programm} "$@")
exit $(( $? ^ 1 ))
"""

FEHL_HUELLE = """#!/bin/bash
# Runs zendrak on the same arguments and writes one more character to its standard error; the rest passes through.
(exec -a zendrak {programm} "$@")
status=$?
printf '.' >&2
exit "$status"
"""

# name, wrapper script (None: PROGRAM itself), the streams that must be reported given PROGRAM's own run
HUELLEN = [
    ("selbst", None, lambda lauf: []),
    ("ziffer", ZIFFER_HUELLE, lambda lauf: ["stdout"] if re.search(rb"[0-9]", lauf[0]) else []),
    ("fehl", FEHL_HUELLE, lambda lauf: ["stderr"]),
    ("status", STATUS_HUELLE, lambda lauf: ["status"]),
]


def selbst_pruefen(nummer):
    """One case, PROGRAM as OLD, each wrapper as NEW: (number, category, [(wrapper, reported, planted)])."""
    a = AUFTRAG
    fall = erzeugen(a["saat"], nummer)
    ergebnis = []
    for (name, _, gepflanzt), pfad in zip(HUELLEN, a["huellen"]):
        erst, _, namen = vergleichen(fall, a["programm"], pfad)
        ergebnis.append((name, namen, gepflanzt(erst)))
    return nummer, fall.kategorie, ergebnis


def selbstpruefung(argv):
    p = argparse.ArgumentParser(usage="%(prog)s --selbstpruefung PROGRAM [N] [--seed S] [--jobs J] [--timeout SEC]",
                                description="Checks that planted differences are reported, and no others.")
    p.add_argument("--selbstpruefung", action="store_true", required=True)
    p.add_argument("programm", metavar="PROGRAM", help="a build of zendrak")
    p.add_argument("anzahl", metavar="N", nargs="?", type=int, default=300, help="number of cases (300)")
    p.add_argument("--seed", type=int, default=1, help="seed of the generator (1)")
    p.add_argument("--jobs", type=int, default=os.cpu_count() or 1, help="parallel workers (one per core)")
    p.add_argument("--timeout", type=float, help="seconds per run before it is killed (no limit)")
    args = p.parse_args(argv)
    if not os.access(args.programm, os.X_OK):
        p.error(f"not an executable file: {args.programm}")
    programm = os.path.abspath(args.programm)

    basis = tempfile.mkdtemp(prefix="differenz.")
    try:
        huellen = []
        for name, skript, _ in HUELLEN:
            if skript is None:
                huellen.append(programm)
                continue
            pfad = os.path.join(basis, name)
            with open(pfad, "w") as f:
                f.write(skript.format(programm=shlex.quote(programm)))
            os.chmod(pfad, 0o755)
            huellen.append(pfad)
        auftrag = {"saat": args.seed, "programm": programm, "huellen": huellen, "basis": basis,
                   "zeitgrenze": args.timeout}
        AUFTRAG.update(auftrag)
        je_huelle = {name: [0, 0, []] for name, _, _ in HUELLEN}  # planted, reported, mismatches
        with multiprocessing.Pool(args.jobs, vorbereiten, (auftrag,)) as pool:
            for nummer, kategorie, ergebnis in pool.imap_unordered(selbst_pruefen, range(args.anzahl), chunksize=10):
                for name, namen, gepflanzt in ergebnis:
                    z = je_huelle[name]
                    z[0] += bool(gepflanzt)
                    z[1] += bool(namen)
                    if namen != gepflanzt:
                        z[2].append((nummer, kategorie, namen, gepflanzt))
    finally:
        shutil.rmtree(basis, ignore_errors=True)

    print(f"PROGRAM {programm}\n{args.anzahl} cases, seed {args.seed}")
    gut = True
    for name, (gepflanzt, gemeldet, falsch) in je_huelle.items():
        print(f"  {name:<8}planted in {gepflanzt:>6}, reported in {gemeldet:>6}, mismatches {len(falsch)}")
        for nummer, kategorie, namen, soll in sorted(falsch)[:20]:
            print(f"    case {nummer} ({kategorie}): reported {' '.join(namen) or 'nothing'}, "
                  f"planted {' '.join(soll) or 'nothing'}")
        if falsch or (name != "selbst" and gepflanzt == 0):
            gut = False  # a wrapper that changed nothing proves nothing
    print("self-check passed" if gut else "self-check FAILED")
    return 0 if gut else 1


# ---------------------------------------------------------------------------------------------------------------
# Output in the notation of tests/golden/README

def maskieren(daten, zeilenende=False):
    teile = []
    i = 0
    while i < len(daten):
        b = daten[i]
        lauf = 1
        while i + lauf < len(daten) and daten[i + lauf] == b:
            lauf += 1
        if b == 0x5C:
            z = "\\\\"
        elif b == 0x09:
            z = "\\t"
        elif b == 0x0D:
            z = "\\r"
        elif b == 0x0A and zeilenende:
            z = "\\n"
        elif b < 0x20 or b >= 0x7F:
            z = f"\\x{b:02x}"
        else:
            z = chr(b)
        if lauf >= 12:
            teile.append("\\{%d:%s}" % (lauf, z.replace("}", "\\}")))
            i += lauf
            continue
        teile.append(z)
        i += 1
    text = "".join(teile)
    if text.endswith(" "):
        text = text[:-1] + "\\x20"
    if text.startswith("-- ") or text.startswith("== "):
        text = "\\x" + ("2d" if text[0] == "-" else "3d") + text[1:]
    return text


def zeilen(daten):
    """A stream as lines of the notation; a text without a final line end gets \\c."""
    if not daten:
        return []
    stuecke = daten.split(b"\n")
    offen = stuecke[-1] != b""
    if not offen:
        stuecke.pop()
    ergebnis = [maskieren(s) for s in stuecke]
    if offen:
        ergebnis[-1] += "\\c"
    return ergebnis


def beschreiben(fall, saat, alt):
    aus = [f"== differenz.py --seed {saat} --case {fall.nummer} ({fall.kategorie})"]
    if fall.voll:
        aus.append("# standard output is /dev/full, which tests/golden cannot express; it is not compared")
    if fall.argumente:
        aus.append("-- args")
        aus += [maskieren(a, True) for a in fall.argumente]
    if fall.eingabe:
        aus.append("-- stdin")
        aus += zeilen(fall.eingabe)
    for name, inhalt in fall.dateien:
        # golden_runner takes a name as it stands, without escapes: its bytes go out raw
        if inhalt is None:
            aus.append("-- dir " + name.decode("latin-1"))
        else:
            aus.append("-- file " + name.decode("latin-1"))
            aus += zeilen(inhalt)
    if alt[0]:
        aus.append("-- stdout")
        aus += zeilen(alt[0])
    if alt[1]:
        aus.append("-- stderr")
        aus += zeilen(alt[1])
    aus.append("-- status " + ("(timeout)" if alt[2] is None else str(alt[2])))
    return aus


def unterschied(name, x, y, grenze=80):
    if name == "status":
        x, y = [str(x)], [str(y)]
    else:
        x, y = zeilen(x), zeilen(y)
    diff = list(difflib.unified_diff(x, y, f"OLD {name}", f"NEW {name}", lineterm=""))
    if len(diff) > grenze:
        diff = diff[:grenze] + [f"... ({len(diff) - grenze} more diff lines)"]
    return diff


def zeigen(fall, args):
    basis = AUFTRAG["basis"]
    alt = ausfuehren(args.alt, fall, basis, args.timeout)
    neu = ausfuehren(args.neu, fall, basis, args.timeout)
    print("\n".join(beschreiben(fall, args.seed, alt)))
    namen = abweichungen(alt, neu)
    if not namen:
        print("# both builds agree" if args.case is not None else "# both builds agree on a second run: flaky")
    for name in namen:
        if name == "timeout":
            print(f"# timeout after {args.timeout} s: OLD {'yes' if alt[2] is None else 'no'}, "
                  f"NEW {'yes' if neu[2] is None else 'no'}")
        else:
            i = STROEME.index(name)
            print("\n".join(unterschied(name, alt[i], neu[i])))
    return namen


# ---------------------------------------------------------------------------------------------------------------

def main():
    if "--selbstpruefung" in sys.argv[1:]:
        return selbstpruefung(sys.argv[1:])
    p = argparse.ArgumentParser(description="Compares two builds of zendrak on generated cases, byte for byte.")
    p.add_argument("alt", metavar="OLD", help="the reference build")
    p.add_argument("neu", metavar="NEW", help="the build under test")
    p.add_argument("anzahl", metavar="N", nargs="?", type=int, default=100000, help="number of cases (100000)")
    p.add_argument("--seed", type=int, default=1, help="seed of the generator (1)")
    p.add_argument("--jobs", type=int, default=os.cpu_count() or 1, help="parallel workers (one per core)")
    p.add_argument("--timeout", type=float, default=10.0, help="seconds per run before it is killed (10)")
    p.add_argument("--show", type=int, default=3, help="differing cases printed in full (3)")
    p.add_argument("--case", type=int, help="run and print only this case")
    p.add_argument("--selbstpruefung", metavar="PROGRAM", help="instead: check this tool with wrappers of PROGRAM "
                   "that plant a difference (see --selbstpruefung -h)")
    args = p.parse_args()
    sys.stdout.reconfigure(encoding="latin-1")  # every byte of a file name as it is
    for programm in (args.alt, args.neu):
        if not os.access(programm, os.X_OK):
            p.error(f"not an executable file: {programm}")
    args.alt, args.neu = os.path.abspath(args.alt), os.path.abspath(args.neu)

    basis = tempfile.mkdtemp(prefix="differenz.")
    auftrag = {"saat": args.seed, "alt": args.alt, "neu": args.neu, "basis": basis, "zeitgrenze": args.timeout}
    AUFTRAG.update(auftrag)
    try:
        if args.case is not None:
            return 1 if zeigen(erzeugen(args.seed, args.case), args) else 0

        beginn = time.monotonic()
        je_kategorie = {k: [0, 0] for k, _ in KATEGORIEN + LANGE_KATEGORIEN}
        je_strom = {s: 0 for s in STROEME + ("timeout",)}
        abweichend = []
        with multiprocessing.Pool(args.jobs, vorbereiten, (auftrag,)) as pool:
            for nummer, kategorie, namen in pool.imap_unordered(pruefen, range(args.anzahl), chunksize=50):
                je_kategorie[kategorie][0] += 1
                if namen:
                    je_kategorie[kategorie][1] += 1
                    abweichend.append(nummer)
                    for n in namen:
                        je_strom[n] += 1
        dauer = time.monotonic() - beginn

        print(f"OLD {args.alt}\nNEW {args.neu}")
        print(f"{args.anzahl} cases, seed {args.seed}, {args.jobs} workers, {dauer:.1f} s")
        print(f"  {'category':<18}{'cases':>8}{'differ':>8}")
        for k, (n, d) in je_kategorie.items():
            print(f"  {k:<18}{n:>8}{d:>8}")
        print(f"differences: {len(abweichend)}" +
              ("" if not abweichend else " (" + ", ".join(f"{s} {n}" for s, n in je_strom.items() if n) + ")"))
        abweichend.sort()
        for nummer in abweichend[: args.show]:
            print()
            zeigen(erzeugen(args.seed, nummer), args)
        if len(abweichend) > args.show:
            print(f"\nfurther differing cases: {' '.join(map(str, abweichend[args.show:args.show + 50]))}"
                  + (" ..." if len(abweichend) > args.show + 50 else ""))
        return 1 if abweichend else 0
    finally:
        shutil.rmtree(basis, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
