#!/usr/bin/python3
"""Reads the output of --json and --csv back with real parsers and holds it against the text mode.

Call: /usr/bin/python3 tests/daten_test.py PATH_TO_ZENDRAK SCHEMA_PATH

For each case the program runs three times (--json, --csv, text) in a fresh temporary directory. The JSON document
must parse and match the schema; the CSV table must parse as RFC 4180 with LF line ends and carry the same values;
every mass, sum formula and report number must round to what the text mode prints, with the decimals in force. A
result with an error has no numbers; a trimmed text has those the text mode prints for it trimmed. Batch lines after
the first, which the text mode does not weigh, are weighed by one text run each. A table of cases then holds the
warnings on texts that were probably not meant as written.
"""
import csv
import io
import json
import os
import re
import subprocess
import sys
import tempfile
import time

import jsonschema

# name, options, argument (or None), batch file (or None), standard input, decimals, exit status of --json/--csv
FAELLE = [
    ("argument", [], "AGC", None, "", 3, 0),
    ("Rink, HOBt, acetyl", ["-a0.25", "-c"], "Ace~RIVD~NH2", None, "", 3, 0),
    ("Cys with Mmt", ["-L"], "CG", None, "", 3, 0),
    ("decimals 6", ["-6"], "H~KR~NH2", None, "", 6, 0),
    ("high byte, control character", [], "G\xe4A\x01G", None, "", 3, 3),
    ("batch", ["-a0.5", "-r"], None, "AGC\nH~KR~NH2\nDE\nGAGx\n\nGA\r\nAc~G~OH\n", "", 3, 3),
    ("standard input", [], None, None, "AGC H~C~OH\nAc~G~OH ^13CH4 CaOH)2\nq NaCl\n", 3, 3),
    ("over-long word", [], None, None, "G " + 400 * "C" + " H2O", 3, 3),
    ("over-long batch line", [], None, "G\n" + 396 * "A" + "\nGA\n", "", 3, 3),
    ("formula", ["--formula"], "C6H12O6", None, "", 3, 0),
    ("formula, 9 decimals", ["--formula", "-9"], "CuSO4*5H2O", None, "", 9, 0),
    ("formula, standard input", ["--formula"], None, None, "H2O NaCl\nC6H12O6 Ca(OH)2\nq KCl", 3, 3),
    ("mass not finite", ["--formula"], 33 * "(" + "Pb" + 33 * ")2147483647", None, "", 3, 3),
    ("formula, batch with errors", ["--formula"], None, 'H2O+NaCl\nXy2\n=2H2O\n@Na\nH2O,"KCl"\nNaCl\n', "", 3, 3),
    ("argument trimmed", [], "\xa0DRVYIHPF\t ", None, "", 3, 0),
    ("batch trimmed, warned", ["-n"], None, "\xef\xbb\xbf AGC\xc2\xa0\nH~KR~OH\n\t\nGG \nDRVY-NH2\nG\xc3\xa4\n", "", 3, 3),
    ("formula trimmed", ["--formula"], None, None, "\xa0H2O NaCl\xa0 CH3-CH2-OH", 3, 0),
]
SPALTEN = ("line,input,notation,normalized,chain,average_mass,monoisotopic_mass,sum_formula,protected_sum_formula,"
           "protected_average_mass,protected_monoisotopic_mass,resin,resin_mg,errors,warnings").split(",")
ZU_LANG = "Eingabe zu lang (hoechstens 399 Zeichen)."
NICHT_ENDLICH = ("nan", "-nan", "inf", "-inf")
ZAHLEN = ("average_mass", "monoisotopic_mass", "sum_formula", "protected_sum_formula", "protected_average_mass",
          "protected_monoisotopic_mass", "resin", "mz", "isotope_pattern")
LEER = ("leere Zeile", "leerer Text")

fehler = []
fall_jetzt = ""


def pruefe(bedingung, fall, text):
    if not bedingung:
        fehler.append(f"[{fall}] {text}")
    return bedingung


def starte(programm, args, stdin="", datei=None):
    """Runs the program in a fresh directory; bytes of every text are Latin-1."""
    with tempfile.TemporaryDirectory() as ordner:
        if datei is not None:
            with open(f"{ordner}/peps.txt", "wb") as f:
                f.write(datei.encode("latin-1"))
        lauf = subprocess.run([programm] + [a.encode("latin-1") for a in args], input=stdin.encode("latin-1"),
                              cwd=ordner, capture_output=True, timeout=60)
    return lauf.returncode, lauf.stdout, lauf.stderr


def kuerzeste_zahl(text):
    """json.loads hook: a number must be the shortest text that reads back as the same double."""
    try:
        wert = float(text)
    except ValueError:
        fehler.append(f"[{fall_jetzt}] {text!r} is no number")
        return None
    mantisse = re.sub(r"^[-+]|[eE].*$", "", text)
    ziffern = lambda m: m.replace(".", "").strip("0")
    kuerzeste = re.sub(r"[eE].*$", "", repr(abs(wert)))
    if len(ziffern(mantisse)) > len(ziffern(kuerzeste)) or re.search(r"\.\d*0$|\.$", mantisse):
        fehler.append(f"[{fall_jetzt}] number {text} is not the shortest text of {wert!r}")
    return wert


def gerundet(wert, gedruckt, stellen):
    """Whether a value from JSON/CSV is what the text mode printed with `stellen` decimals."""
    if gedruckt is None or gedruckt in NICHT_ENDLICH:
        return wert is None
    return wert is not None and "%.*f" % (stellen, wert) == gedruckt


def texte(ausgabe):
    """The per-text blocks of the text mode's output, up to the report."""
    bloecke = []
    for zeile in ausgabe.split("\n"):
        if zeile.startswith("Berechnungen fuer Chemikalienverbrauch"):
            break
        if "Eingegebene Formel: " in zeile or zeile.endswith(ZU_LANG):  # a refused text: its message, no numbers
            bloecke.append({"notation": zeile.split("Eingegebene Formel: ", 1)[1] if "Eingegebene" in zeile else None,
                            "normalized": None, "masse": None, "summe": None, "geschuetzt": None,
                            "masse_geschuetzt": None, "fehler": [ZU_LANG] * zeile.endswith(ZU_LANG), "hinweise": []})
            continue
        if not bloecke:
            continue
        b = bloecke[-1]
        if m := re.fullmatch(r"(MG mit Seitenketten: )?Molgewicht=(\S+)  \((\S+) Isotopenrein\)", zeile):
            b["masse_geschuetzt" if m[1] else "masse"] = (m[2], m[3])
        elif zeile.startswith("Normierte Formel: "):
            b["normalized"] = zeile[len("Normierte Formel: "):]
        elif zeile.startswith("Summenformel: "):
            b["summe"] = zeile[len("Summenformel: "):]
        elif zeile.startswith("Summenformel mit Seitenketten-Schutzgruppen: "):
            b["geschuetzt"] = zeile[len("Summenformel mit Seitenketten-Schutzgruppen: "):]
        elif zeile.startswith("Error: ") or zeile.startswith("fehlende Klammer"):
            b["fehler"].append(zeile[len("Error: "):] if zeile.startswith("Error: ") else zeile)
        elif zeile.startswith("Hinweis: ") or zeile.startswith("Isotope "):
            b["hinweise"].append(zeile)
    return bloecke


def bericht(ausgabe):
    """The numbers of the text mode's report, as printed."""
    zeilen = ausgabe.split("Berechnungen fuer Chemikalienverbrauch im Peptidsynthesizer\n", 1)[1].split("\n")
    b = {"peptides": [], "ignored": [], "rows": [], "approximate": False, "acetylation": None}
    in_tabelle = False
    for zeile in zeilen:
        if zeile.startswith("Peptid: "):
            b["peptides"].append(zeile[len("Peptid: "):])
        elif m := re.fullmatch(r"unknown: (.) ignored", zeile, re.S):
            b["ignored"].append((len(b["peptides"]), m[1]))
        elif m := re.fullmatch(r"Mengen fuer (\S+) mmol-Ansatz\.", zeile):
            b["scale"] = m[1]
        elif m := re.fullmatch(r"Es ist jeweils eine Reservemenge von (\S+) ml mit eingerechnet\.", zeile):
            b["reserve"] = m[1]
        elif zeile.startswith("   Aminosaeure"):
            in_tabelle = True
        elif in_tabelle and zeile == "":
            in_tabelle = False
        elif in_tabelle and zeile[23:].split():
            b["rows"].append((zeile[0], zeile[3:23].rstrip(), *zeile[23:].split()))
        elif zeile.startswith("Unbekannte Ansatzgroesse"):
            b["approximate"] = True
        elif m := re.fullmatch(r"Harz: (.*) (\S+) mmol/g: (\S+) mg", zeile):
            b["resin"] = m.groups()
        elif m := re.fullmatch(r"Activator: (\S+) ml .*?\t(\S+) g HBTU \+ (\S+) ml DMF", zeile):
            b["activator"] = m.groups()
        elif m := re.fullmatch(r"Act\.-Base: (\S+) ml .*?\t(\S+) ml DIEA \+ (\S+) ml NMP", zeile):
            b["base"] = m.groups()
        elif m := re.fullmatch(r"Deprotect: (\S+)ml .*?\t(\S+) ml Piperidin \+ (\S+) ml DMF", zeile):
            b["deprotection"] = m.groups() + (None,)
        elif m := re.fullmatch(r"Deprot: (\S+)ml .*?: (\S+)ml Piperidin \+ (\S+)g HOBt \+ (\S+)ml DMF", zeile):
            b["deprotection"] = (m[1], m[2], m[4], m[3])
        elif m := re.fullmatch(r"DMF: (\S+) ml", zeile):
            b["dmf"] = m[1]
        elif m := re.fullmatch(r"Acetylieren: (\S+) ml CH2Cl2 \+ (\S+) ul DIEA \+ (\S+) ul Ac2O .*", zeile):
            b["acetylation"] = m.groups()
    return b


def zugeschnitten(text, erstes):
    """The text as the data modes weigh it: blanks, tabs and non-breaking blanks cut at both ends, a byte-order mark
    at the start of the first text skipped."""
    if erstes and text.startswith("\xef\xbb\xbf"):
        text = text[3:]
    rand = r"(?:[ \t\xa0]|\xc2\xa0)*"
    return re.sub(f"^{rand}|{rand}$", "", text)


def vergleiche_text(fall, r, t, stellen):
    """One JSON result against one text-mode block."""
    pruefe(r["notation"] == t["notation"], fall,
           f"line {r['line']}: notation {r['notation']!r}, text {t['notation']!r}")
    normiert = t["notation"] if t["normalized"] is None else t["normalized"]  # printed only where it differs
    pruefe(r["normalized"] == normiert, fall, f"line {r['line']}: normalized {r['normalized']!r}, text {normiert!r}")
    if r["errors"]:  # the text mode prints numbers with the error; the data modes have none
        pruefe(all(r.get(k) is None for k in ZAHLEN), fall, f"line {r['line']}: numbers despite errors {r}")
        t = dict(t, masse=None, masse_geschuetzt=None, summe="", geschuetzt="")
    for schluessel, gedruckt in (("average_mass", t["masse"]), ("protected_average_mass", t["masse_geschuetzt"])):
        mono = schluessel.replace("average", "monoisotopic")
        paar = gedruckt or (None, None)
        pruefe(gerundet(r[schluessel], paar[0], stellen) and gerundet(r[mono], paar[1], stellen), fall,
               f"line {r['line']}: {schluessel}/{mono} {r[schluessel]!r}/{r[mono]!r}, text prints {gedruckt}")
    for schluessel, gedruckt in (("sum_formula", t["summe"]), ("protected_sum_formula", t["geschuetzt"])):
        pruefe(r[schluessel] == gedruckt or (gedruckt == "" and r[schluessel] is None), fall,
               f"line {r['line']}: {schluessel} {r[schluessel]!r}, text prints {gedruckt!r}")
    pruefe([f for f in r["errors"] if f != "Masse nicht endlich"] == t["fehler"], fall,
           f"line {r['line']}: errors {r['errors']}, text prints {t['fehler']}")
    pruefe(all(h in r["warnings"] or h.split(": ", 1)[-1] in r["warnings"] for h in t["hinweise"]), fall,
           f"line {r['line']}: warnings {r['warnings']}, text prints {t['hinweise']}")


def vergleiche_bericht(fall, j, b):
    """The JSON report against the text mode's report."""
    pruefe(j["peptides"] == b["peptides"], fall, f"peptides {j['peptides']}, text {b['peptides']}")
    pruefe(len(j["building_blocks"]) == len(b["rows"]), fall,
           f"{len(j['building_blocks'])} building blocks, text {b['rows']}")
    for z, (buchstabe, name, n, zyklen, konz, v1, v2, gramm) in zip(j["building_blocks"], b["rows"]):
        pruefe((z["letter"], z["name"][:20].rstrip(), str(z["couplings"]), str(z["cycles"]), str(z["v2_ml"]))
               == (buchstabe, name, n, zyklen, v2) and gerundet(z["concentration_mol_per_l"], konz, 2)
               and gerundet(z["v1_ml"], v1, 1) and gerundet(z["grams"], gramm, 2), fall,
               f"building block {z}, text {(buchstabe, name, n, zyklen, konz, v1, v2, gramm)}")
    pruefe(j["approximate"] == b["approximate"], fall, f"approximate {j['approximate']}")
    name, beladung, mg = b["resin"]
    pruefe(j["resin"]["name"] in (name, name.strip('"')) and str(j["resin"]["mg"]) == mg
           and gerundet(j["resin"]["loading_mmol_per_g"], beladung, 3), fall, f"resin {j['resin']}, text {b['resin']}")
    for teil, schluessel, stellen in (("activator", ("ml", "hbtu_g", "dmf_ml"), (0, 2, 1)),
                                      ("base", ("ml", "diea_ml", "nmp_ml"), (1, 1, 1)),
                                      ("deprotection", ("ml", "piperidine_ml", "dmf_ml", "hobt_g"), (0, 0, 0, 2))):
        pruefe(all(gerundet(j[teil][k], g, s) for k, g, s in zip(schluessel, b[teil], stellen)), fall,
               f"{teil} {j[teil]}, text {b[teil]}")
    pruefe(gerundet(j["dmf_ml"], b["dmf"], 0), fall, f"dmf_ml {j['dmf_ml']}, text {b['dmf']}")
    acetyl = j["acetylation"] and tuple(str(j["acetylation"][k]) for k in ("ml", "diea_ul", "ac2o_ul"))
    pruefe(acetyl == b["acetylation"], fall, f"acetylation {j['acetylation']}, text {b['acetylation']}")
    ignoriert = [(i["peptide"], i["character"]) for i in j["ignored"]]
    pruefe(ignoriert == b["ignored"], fall, f"ignored {j['ignored']}, text {b['ignored']}")
    for i in j["ignored"]:
        kette = j["peptides"][i["peptide"] - 1].split("~")[1]
        pruefe(kette[i["position"] - 1: i["position"]] == i["character"], fall, f"ignored {i}: not in chain {kette!r}")


def csv_feld(wert):
    """What the CSV holds for a JSON value."""
    if wert is None:
        return ""
    if isinstance(wert, list):
        wert = "; ".join(wert)
    return "'" + wert if wert[:1] in ("=", "+", "-", "@") else wert


def vergleiche_csv(fall, roh, ergebnisse):
    text = roh.decode("utf-8")
    zeilen = list(csv.reader(io.StringIO(text, newline=""), strict=True))
    neu = io.StringIO()
    csv.writer(neu, lineterminator="\n").writerows(zeilen)
    pruefe(neu.getvalue() == text, fall, "CSV is not RFC 4180 with minimal quoting and LF line ends")
    if not pruefe(zeilen[:1] == [SPALTEN] and len(zeilen) == len(ergebnisse) + 1, fall, "CSV header or row count"):
        return
    for zeile, r in zip(zeilen[1:], ergebnisse):
        if not pruefe(len(zeile) == len(SPALTEN), fall, f"CSV line {r['line']} has {len(zeile)} fields: {zeile}"):
            continue
        feld = dict(zip(SPALTEN, zeile))
        for s in ("input", "notation", "normalized", "chain", "sum_formula", "protected_sum_formula", "errors",
                  "warnings"):
            pruefe(feld[s] == csv_feld(r[s]), fall, f"CSV line {r['line']} {s}: {feld[s]!r}, JSON {r[s]!r}")
        for s in ("average_mass", "monoisotopic_mass", "protected_average_mass", "protected_monoisotopic_mass"):
            gleich = feld[s] == "" if r[s] is None else feld[s] != "" and kuerzeste_zahl(feld[s]) == r[s]
            pruefe(gleich, fall, f"CSV line {r['line']} {s}: {feld[s]!r}, JSON {r[s]!r}")
        harz = r["resin"] or {"name": None, "mg": None}
        pruefe((feld["line"], feld["resin"], feld["resin_mg"]) == (str(r["line"]), csv_feld(harz["name"]),
               "" if harz["mg"] is None else str(harz["mg"])), fall, f"CSV line {r['line']}: line/resin {zeile}")


def pruefe_fall(programm, pruefer, fall):
    global fall_jetzt
    name, optionen, argument, datei, stdin, stellen, status = fall
    fall_jetzt = name
    args = optionen + ([argument] if argument is not None else []) + (["-m", "peps.txt"] if datei is not None else [])
    formel = "--formula" in optionen
    rc_j, roh_j, err_j = starte(programm, ["--json"] + args, stdin, datei)
    rc_c, roh_c, err_c = starte(programm, ["--csv"] + args, stdin, datei)
    # The text mode on the texts as the data modes weigh and count them: trimmed.
    args_t = optionen + ([zugeschnitten(argument, True)] if argument is not None else []) \
        + (["-m", "peps.txt"] if datei is not None else [])
    datei_t = None if datei is None else "".join(
        zugeschnitten(z, i == 0) + "\n" for i, z in enumerate(datei.split("\n")[:-1]))
    stdin_t = " ".join(zugeschnitten(w, i == 0) for i, w in enumerate(re.split(r"[ \t\n\v\f\r]+", stdin)) if w)
    rc_t, roh_t, _ = starte(programm, args_t, stdin_t, datei_t)
    pruefe((rc_j, rc_c, rc_t) == (status, status, 0), name, f"exit status json/csv/text {rc_j}/{rc_c}/{rc_t}, "
           f"expected {status}/{status}/0; stderr {err_j[:200]!r}")
    pruefe(err_j == b"" and err_c == b"", name, f"standard error {err_j[:200]!r} {err_c[:200]!r}")
    try:
        pruefe(roh_j.isascii(), name, "JSON output is not pure ASCII")
        dok = json.loads(roh_j.decode("utf-8"), parse_float=kuerzeste_zahl)
        pruefer.validate(dok)
    except (ValueError, jsonschema.ValidationError) as e:
        pruefe(False, name, f"JSON does not parse or fit the schema: {str(e)[:300]}")
        return
    ergebnisse = dok["results"]
    if datei is not None:
        eingaben = [z[:-1] if z.endswith("\r") else z for z in datei.split("\n")[:-1]]
    else:
        eingaben = [argument] if argument is not None else re.split(r"[ \t\n\v\f\r]+", stdin.strip(" \t\n\v\f\r"))
    eingaben = [e[:399] for e in eingaben]
    pruefe([r["input"] for r in ergebnisse] == eingaben, name, f"inputs {[r['input'] for r in ergebnisse]}")
    pruefe([r["line"] for r in ergebnisse] == list(range(1, len(ergebnisse) + 1)), name, "line numbers")
    erwartet = {"decimals": stellen, "formula": formel, "cys_mmt": "-L" in optionen,
                "variable_concentration": "-c" in optionen, "order": "letter" if "-r" in optionen else "alphabetical"}
    pruefe({k: dok["settings"][k] for k in erwartet} == erwartet, name, f"settings {dok['settings']}")
    pruefe((status == 3) == any(r["errors"] for r in ergebnisse), name, "errors do not match the exit status")
    pruefe(next(iter(dok)) == "format" and dok["format"] == 2, name, "the document does not begin with format 2")
    if dok["report"] is not None:
        gezaehlt = ergebnisse if datei is not None else ergebnisse[:1]  # the report counts a batch, else one text
        pruefe(dok["report"]["lines_with_errors"] == [r["line"] for r in gezaehlt if r["errors"]], name,
               f"lines_with_errors {dok['report']['lines_with_errors']}")
    vergleiche_csv(name, roh_c, ergebnisse)

    ausgabe = roh_t.decode("latin-1")
    bloecke = texte(ausgabe)
    if stdin:  # the text mode stops at a text that weighs 0
        pruefe(1 <= len(bloecke) <= len(ergebnisse), name, f"text mode printed {len(bloecke)} texts")
    else:  # without --formula, it weighs only a batch file's first line
        pruefe(len(bloecke) == (len(ergebnisse) if formel else 1), name,
               f"text mode printed {len(bloecke)} texts for {len(ergebnisse)} results")
    if formel:
        pruefe(dok["report"] is None, name, "report is not null with --formula")
    else:
        b = bericht(ausgabe)
        vergleiche_bericht(name, dok["report"], b)
        pruefe(gerundet(dok["settings"]["scale_mmol"], b["scale"], 2) and gerundet(dok["settings"]["reserve_ml"],
               b["reserve"], 1) and gerundet(dok["settings"]["resin_loading_mmol_per_g"], b["resin"][1], 3), name,
               f"settings {dok['settings']}")
    einzeln = [o for o in optionen if o not in ("-n", "-e")]  # a full notation carries its own end groups
    for i, r in enumerate(ergebnisse):
        if any(w in LEER for w in r["warnings"]):
            pruefe(zugeschnitten(r["input"], i == 0) == "" and r["notation"] is None and not r["errors"]
                   and all(r.get(k) is None for k in ZAHLEN), name, f"line {r['line']}: empty text {r}")
            continue
        if zugeschnitten(r["input"], i == 0) != r["input"]:  # the text mode's figures of the trimmed text
            text_z = starte(programm, einzeln + ["--formula" if formel else "-a0.1", r["notation"]])[1]
            if pruefe(texte(text_z.decode("latin-1")), name, f"line {r['line']}: no text weighed for the trimmed"):
                vergleiche_text(name, r, texte(text_z.decode("latin-1"))[0], stellen)
            continue
        if r["chain"] is not None:
            pruefe("~" in (r["notation"] or "") and r["chain"] == r["notation"].split("~")[1], name,
                   f"line {r['line']}: chain {r['chain']!r} for notation {r['notation']!r}")
        if i < len(bloecke):
            vergleiche_text(name, r, bloecke[i], stellen)
        mit_harz = r["chain"] is not None and re.fullmatch("[A-Z]+", r["chain"])
        if formel:  # a formula in notation has its resin too; the text mode prints no report to compare with
            if not mit_harz:
                pruefe(r["resin"] is None, name, f"line {r['line']}: resin {r['resin']} for chain {r['chain']!r}")
            continue
        if not (mit_harz or datei is not None):
            pruefe(r["resin"] is None, name, f"line {r['line']}: resin {r['resin']} for chain {r['chain']!r}")
            continue
        # A batch line, and a text with a resin: weighed alone as a first text, as its report line shows it.
        allein = dok["report"]["peptides"][i] if datei is not None else r["notation"]
        text_e = starte(programm, einzeln + [allein])[1].decode("latin-1")
        if datei is not None and pruefe(texte(text_e), name, f"line {r['line']}: no text weighed for {allein!r}"):
            vergleiche_text(name, r, texte(text_e)[0], stellen)
        if mit_harz:
            harz = bericht(text_e)["resin"]
            pruefe(r["resin"] is not None and r["resin"]["name"] in (harz[0], harz[0].strip('"'))
                   and str(r["resin"]["mg"]) == harz[2], name, f"line {r['line']}: resin {r['resin']}, text {harz}")
        else:
            pruefe(r["resin"] is None, name, f"line {r['line']}: resin {r['resin']} for chain {r['chain']!r}")


GEMEINT = "sieht aus wie Einbuchstabencode mit Bindestrichen; gemeint ist wohl "
# options, batch file (or None; else the last option is the text), the warnings of each result
WARNUNGEN = [
    (["H-DRVYIHPF-OH"], None, [[GEMEINT + "H~DRVYIHPF~OH"]]),
    (["Ac-DRVY-NH2"], None, [[GEMEINT + "Ace~DRVY~NH2"]]),
    (["DRVYIHPF-NH2"], None, [[GEMEINT + "H~DRVYIHPF~NH2"]]),
    (["-e", "-n", "H-DRVY"], None, [[GEMEINT + "H~DRVY~NH2"]]),
    (["--formula", "Ace-CYIQNCPLG-NH2"], None, [[GEMEINT + "Ace~CYIQNCPLG~NH2"]]),
    (["H-AlaGlyCys-OH"], None, [[]]),
    (["--formula", "CH3-CH2-OH"], None, [[]]),
    (["--formula", "H-CN"], None, [[]]),
    (["--formula", "CO-NH2"], None, [[]]),
    (["H-CN"], None, [[GEMEINT + "H~CN~OH"]]),  # a chain: the N is Asn
    (["KKKK-NH2"], None, [[GEMEINT + "H~KKKK~NH2"]]),
    (["H-KPV"], None, [[GEMEINT + "H~KPV~OH"]]),
    (["--formula", "-n", "H-DRVY"], None, [[GEMEINT + "H~DRVY~NH2"]]),
    (["--formula", "NaCl\xe2\x80\xa0"], None, [["UTF-8-Zeichen; das Programm liest Latin-1"]]),  # a dagger
    (["--formula", "NaCl\xa0"], None, [["Leerraum am Ende entfernt"]]),
    (["DRVYIHPF "], None, [["Leerraum am Ende entfernt"]]),
    (["\xc2\xa0\tDRVYIHPF\xa0"], None, [["Leerraum am Anfang und am Ende entfernt"]]),
    (["\xef\xbb\xbfDRVYIHPF"], None, [["UTF-8-Byte-Order-Mark am Anfang uebersprungen"]]),
    (["--formula", "H\xc3\xa42O"], None, [["UTF-8-Zeichen; das Programm liest Latin-1"]]),
    (["--formula", "H\xe42O"], None, [[]]),  # Latin-1, as the program reads it
    (["--formula", " \xa0"], None, [["leerer Text"]]),
    (["-e"], "\xef\xbb\xbfH~AG~NH2\nGG\n \nAc~K~OH\nKK\nH~A~OH\nAA\n", [
        ["UTF-8-Byte-Order-Mark am Anfang uebersprungen"], ["Endgruppe ~NH2 aus Zeile 1 uebernommen"], ["leere Zeile"],
        [], [], [], ["Endgruppe H~ aus Zeile 6 uebernommen"]]),
    ([], "Ace~AGC~NH2\nGG\n", [[], ["Endgruppen Ace~ und ~NH2 aus Zeile 1 uebernommen"]]),
    (["-n"], "Ace~AGC~NH2\nGG \n", [[], ["Leerraum am Ende entfernt", "Endgruppe Ace~ aus Zeile 1 uebernommen"]]),
    # Counted as weighed: the acetyl of a line behind a byte-order mark reaches the report and the next line.
    ([], "\xef\xbb\xbfAc~AGC~NH2\nGG\n", [["UTF-8-Byte-Order-Mark am Anfang uebersprungen"],
                                          ["Endgruppen Ace~ und ~NH2 aus Zeile 1 uebernommen"]]),
    ([], "\nAGC\n", [["leere Zeile", "Harz des Berichts ohne Aminosaeure (erster Text leer)"], []]),
]


def pruefe_warnungen(programm, pruefer):
    """The warnings on texts probably not meant as written, in both data modes; a result with one but no error has
    its numbers, an empty text has none."""
    for optionen, datei, erwartet in WARNUNGEN:
        args = optionen + (["-m", "peps.txt"] if datei is not None else [])
        fall = f"warnings {args} {datei!r}"
        _, roh, _ = starte(programm, ["--json"] + args, "", datei)
        dok = json.loads(roh)
        pruefer.validate(dok)
        warnungen = [[w for w in r["warnings"] if not w.startswith("Hinweis")] for r in dok["results"]]
        pruefe(warnungen == erwartet, fall, f"warnings {warnungen}, expected {erwartet}")
        for r in dok["results"]:
            leer = any(w in LEER for w in r["warnings"])
            pruefe(leer == (r["average_mass"] is None) or r["errors"], fall, f"line {r['line']}: numbers {r}")
        _, roh_c, _ = starte(programm, ["--csv"] + args, "", datei)
        zeilen = list(csv.reader(io.StringIO(roh_c.decode("utf-8"), newline="")))[1:]
        ohne_bericht = [[w for w in r["warnings"] if not w.startswith("Harz des Berichts")] for r in dok["results"]]
        pruefe([z[-1] for z in zeilen] == ["; ".join(w) for w in ohne_bericht], fall,
               f"CSV warnings {[z[-1] for z in zeilen]}")


# A batch in ProForma and the same peptides in notation: a modified residue is counted as its base letter, U as
# none, a refused line not at all, so the report's figures must agree with those of the notation.
PROFORMA_BERICHT = [
    ("EM[Oxidation]EVEES[Phospho]PEK", "H~EMEVEESPEK~OH"),
    ("C[Disulfide#XL1]YIQNC[#XL1]PLG-[Amidated]", "H~CYIQNCPLG~NH2"),
    ("[Acetyl]-K[Acetyl]LMC-[Amidated]", "Ace~KLMC~NH2"),
    ("AUGC", "H~AGC~OH"),
    ("PEPT{Glycan:Hex}IDE", None),
    ("DRVYIHPF", "H~DRVYIHPF~OH"),
    ("AGS[Phospho]", "H~AGS~OH"),  # its C-terminal residue comes preloaded on the resin
]


def pruefe_proforma_bericht(programm, pruefer):
    proforma = "".join(p + "\n" for p, _ in PROFORMA_BERICHT)
    notation = "".join(n + "\n" for _, n in PROFORMA_BERICHT if n)
    for optionen in ([], ["-a0.25", "-c", "-L", "-r"]):
        fall = f"ProForma report {optionen}"
        rc, roh, _ = starte(programm, ["--json", "--proforma", "-m", "peps.txt"] + optionen, "", proforma)
        dok = json.loads(roh)
        pruefer.validate(dok)
        b = dok["report"]
        _, roh_n, _ = starte(programm, ["--json", "-m", "peps.txt"] + optionen, "", notation)
        n = json.loads(roh_n)["report"]
        pruefe(rc == 3, fall, f"status {rc}")
        gleich = [k for k in n if k not in ("peptides", "ignored", "lines_with_errors")]
        pruefe({k: b[k] for k in gleich} == {k: n[k] for k in gleich}, fall,
               f"figures differ: {[k for k in gleich if b[k] != n[k]]}")
        pruefe(b["lines_not_counted"] == [5] and b["lines_with_errors"] == [5], fall,
               f"lines {b['lines_not_counted']} {b['lines_with_errors']}")
        pruefe(b["ignored"] == [{"peptide": 4, "position": 2, "character": "U"}], fall, f"ignored {b['ignored']}")
        stellen = [(s["peptide"], s["position"], s["residue"], s["modification"], s["resin"])
                   for s in b["modified_positions"]]
        pruefe(stellen == [(1, 2, "M", "[Oxidation]", None), (1, 7, "S", "[Phospho]", None),
                           (2, 1, "C", "[Disulfide]", None), (2, 6, "C", "[Disulfide]", None),
                           (3, 1, "K", "[Acetyl]", None), (6, 3, "S", "[Phospho]", "Fmoc-Ser-Wang")], fall,
               f"modified positions {stellen}")


# Peptides for --properties: free and capped ends, bridges declared or not, Aib, an error, a formula-like line.
EIGENSCHAFTEN = "DRVYIHPF\nH~CCWCC~NH2\nAc~GBGK~OH\nH~AGZ~OH\nC6H12O6\nKKKKY\nDDEEW\n"
EIGENSCHAFTEN_PROFORMA = ("K[Trimethyl]GGW\nGS[Phospho]KW\nQ[Gln->pyro-Glu]KEY\n[Acetyl]-C[Disulfide#XL1]WC[#XL1]-[Amidated]\n"
                          "K[Succinyl]Y\nEM[Oxidation]PTIDEK\n")
EIGENSCHAFTEN_SPALTEN = ("isoelectric_point,ph,net_charge,extinction_280_reduced,extinction_280_cystines,"
                         "absorbance_280_reduced,absorbance_280_cystines,gravy,basic_groups,salt_form,"
                         "salt_average_mass,net_peptide_content").split(",")


def ladung(gruppen, ph):
    """The net charge from the document's groups, as a page drawing the curve computes it."""
    summe = 0.0
    for g in gruppen:
        if g["pka"] is None:
            summe += g["sign"] * g["count"]
        elif g["sign"] > 0:
            summe += g["count"] / (1 + 10 ** (ph - g["pka"]))
        else:
            summe -= g["count"] / (1 + 10 ** (g["pka"] - ph))
    return summe


def pruefe_eigenschaften(programm, pruefer):
    """--properties: the document's figures hold together, the table carries them, the text mode prints them."""
    _, roh, _ = starte(programm, ["--json", "--formula", "C2HF3O2"])
    tfa = json.loads(roh)["results"][0]["average_mass"]
    for optionen, text in ((["--pka=emboss", "--ph=4.5"], EIGENSCHAFTEN), (["--proforma"], EIGENSCHAFTEN_PROFORMA),
                           (["--proforma", "--pka=lehninger"], EIGENSCHAFTEN_PROFORMA)):
        fall = f"properties {optionen}"
        args = ["--properties", "-m", "peps.txt"] + optionen
        _, roh, _ = starte(programm, ["--json"] + args, "", text)
        dok = json.loads(roh)
        pruefer.validate(dok)
        _, roh_csv, _ = starte(programm, ["--csv"] + args, "", text)
        zeilen = list(csv.DictReader(io.StringIO(roh_csv.decode("utf-8"), newline="")))
        for r, z in zip(dok["results"], zeilen, strict=True):
            e = r["properties"]
            wo = f"{fall} line {r['line']}"
            if e is None:
                pruefe(all(z[s] == "" for s in EIGENSCHAFTEN_SPALTEN), wo, "CSV cells without properties")
                continue
            if e["ionisable_groups"] is not None:
                pruefe(abs(ladung(e["ionisable_groups"], e["ph"]) - e["net_charge"]) < 1e-12, wo, "charge from groups")
                if e["isoelectric_point"] is not None:
                    pruefe(abs(ladung(e["ionisable_groups"], e["isoelectric_point"])) <= 1e-9, wo, "charge at the pI")
            if e["salt"] is not None and e["salt"]["form"] == "tfa":
                erwartet = r["average_mass"] + e["salt"]["counter_ions"] * tfa
                pruefe(abs(e["salt"]["average_mass"] - erwartet) < 1e-9, wo, "salt mass")
            werte = [e["isoelectric_point"], e["ph"], e["net_charge"], e["extinction_coefficient_280"]["reduced"],
                     e["extinction_coefficient_280"]["cystines"], e["absorbance_280_1g_per_l"]["reduced"],
                     e["absorbance_280_1g_per_l"]["cystines"], e["gravy"], e["basic_groups"]]
            salz = e["salt"] or {}
            werte += [salz.get("form"), salz.get("average_mass"), salz.get("net_peptide_content")]
            for s, w in zip(EIGENSCHAFTEN_SPALTEN, werte):
                gleich = z[s] == "" if w is None else (z[s] == w if isinstance(w, str) else kuerzeste_zahl(z[s]) == w)
                pruefe(gleich, wo, f"CSV {s}: {z[s]!r}, JSON {w!r}")
            # The text mode of the same text prints the figures rounded.
            _, aus, _ = starte(programm, [r["notation"], "--properties"] + optionen)
            ausgabe = aus.decode("latin-1")
            if e["isoelectric_point"] is not None:
                pruefe(f"Isoelektrischer Punkt: {e['isoelectric_point']:.2f} (" in ausgabe, wo, "pI in the text mode")
            if e["gravy"] is not None:
                pruefe(f"GRAVY: {e['gravy']:.3f}".replace("-0.000", "0.000") in ausgabe, wo, "GRAVY in the text mode")
            pruefe(f"Extinktionskoeffizient 280 nm: {e['extinction_coefficient_280']['reduced']:.0f} (reduziert)"
                   in ausgabe, wo, "extinction in the text mode")


PROTON = 1.007276466621


def pruefe_fragmente(programm, pruefer):
    """--fragments: the document's series hold to the schema, and b(1+) + y(1+) of every split is the mass plus two
    protons; the text mode's table prints the same figures."""
    for optionen, text in ((["-n"], "DRVYIHPF\nAc~KLMBJO~OH\nG\nH~AGZ~OH\n"),
                           (["--proforma"], "EM[Oxidation]EVEES[Phospho]PEK\n[Acetyl]-S[+79.966]UK\nC[Disulfide#XL1]AC[#XL1]\n")):
        fall = f"fragments {optionen}"
        _, roh, _ = starte(programm, ["--json", "--fragments=abcxyz", "--fragment-charge=3", "--losses", "-m",
                                      "peps.txt"] + optionen, "", text)
        dok = json.loads(roh)
        pruefer.validate(dok)
        pruefe(dok["settings"]["fragments"] == {"ions": "abcxyz", "charge": 3, "losses": True}, fall, "settings")
        mit = 0
        for r in dok["results"]:
            if r["fragments"] is None:
                continue
            mit += 1
            serien = {(s["ion"], s["charge"], s["loss"]): s["mz"] for s in r["fragments"]}
            b, y = serien[("b", 1, None)], serien[("y", 1, None)]
            n = len(b) + 1
            for k in range(1, n):
                pruefe(abs(b[k - 1] + y[n - k - 1] - r["monoisotopic_mass"] - 2 * PROTON) < 1e-9, fall,
                       f"line {r['line']}: b{k} + y{n - k}")
            _, aus, _ = starte(programm, [r["notation"], "--fragments=by"] + optionen)
            zeilen = aus.decode("latin-1").split("Fragmente (isotopenrein, m/z):\n")[1].split("\n")
            pruefe(zeilen[1].split()[2] == f"{b[0]:.3f}", fall, f"line {r['line']}: text mode's b1 {zeilen[1]!r}")
        pruefe(mit == 2, fall, f"{mit} results with fragments")


def pruefe_addukte(programm, pruefer):
    """--adducts: the table's adduct columns hold the document's monoisotopic m/z; [M-H]1- is the mass less a proton."""
    text = "DRVYIHPF\nAc~GGG~NH2\nH~AGZ~OH\n"
    _, roh, _ = starte(programm, ["--json", "--adducts", "-m", "peps.txt"], "", text)
    dok = json.loads(roh)
    pruefer.validate(dok)
    _, roh_csv, _ = starte(programm, ["--csv", "--adducts", "-m", "peps.txt"], "", text)
    zeilen = list(csv.DictReader(io.StringIO(roh_csv.decode("utf-8"), newline="")))
    for r, z in zip(dok["results"], zeilen, strict=True):
        wo = f"adducts line {r['line']}"
        if r["adducts"] is None:
            pruefe(r["errors"] != [] and all(z[n] == "" for n in ("[M+Na]1+", "[M-2H]2-")), wo, "empty cells")
            continue
        for a in r["adducts"]:
            pruefe(kuerzeste_zahl(z[a["name"]]) == a["monoisotopic"], wo, f"CSV {a['name']} {z[a['name']]!r}")
        minus_h = next(a for a in r["adducts"] if a["name"] == "[M-H]1-")
        pruefe(abs(minus_h["monoisotopic"] - (r["monoisotopic_mass"] - PROTON)) < 1e-9, wo, "[M-H]1-")


def pruefe_am_terminal(programm):
    """Words typed at a terminal: each result is shown before the program waits for the next word."""
    import pty
    import select
    for modus, erwartet in (("--csv", b"\n2,NaCl,"), ("--json", b'"line":1,"input":"H~AGC~OH"')):
        haupt, neben = pty.openpty()
        lesen, schreiben = os.pipe()
        p = subprocess.Popen([programm, modus], stdin=lesen, stdout=neben, stderr=subprocess.DEVNULL)
        os.write(schreiben, b"H~AGC~OH NaCl\n")
        gesehen = b""
        ende = time.monotonic() + 30  # a slow machine waits longer, a hung program fails
        while erwartet not in gesehen and time.monotonic() < ende:
            if select.select([haupt], [], [], 0.1)[0]:
                gesehen += os.read(haupt, 65536)
        pruefe(erwartet in gesehen, "terminal", f"{modus}: {erwartet!r} not shown while input is open")
        os.close(schreiben)
        p.wait()
        for fd in (haupt, neben, lesen):
            os.close(fd)


def pruefe_volle_ausgabe(programm):
    """Every mode on a full disk: no cut output passed off as success, one message."""
    with tempfile.TemporaryDirectory() as ordner:
        datei = os.path.join(ordner, "peptide.txt")
        with open(datei, "w") as f:
            f.write("AGC\nH~KR~NH2\n" * 2000)
        meldung = b"Ausgabe konnte nicht geschrieben werden.\n"
        for args, eingabe in ((["AGC", "-a0.1"], b""), ([], b"AGC\n0.1\nH2O\nq\n"), (["-m", datei, "-a0.1"], b""),
                              (["--formula", "H2O"], b""), (["--formula", "-m", datei], b""), (["--json", "AGC"], b""),
                              (["--csv", "-m", datei], b""), (["--json", "-m", datei, "--mz", "--isotope"], b"")):
            with open("/dev/full", "wb") as voll:
                p = subprocess.run([programm] + args, input=eingabe, stdout=voll, stderr=subprocess.PIPE)
            pruefe(p.returncode == 1 and p.stderr == meldung, "/dev/full",
                   f"{args}: status {p.returncode}, standard error {p.stderr!r}")
        # Standard error full: a run that has something to say there fails too; one that has not, does not.
        for args, status in ((["AGC", "-bx"], 1), (["--JSON"], 1), (["AGC", "-a0.1"], 0)):
            with open("/dev/full", "wb") as voll:
                p = subprocess.run([programm] + args, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=voll)
            pruefe(p.returncode == status, "/dev/full", f"{args} with standard error full: status {p.returncode}")


def main():
    programm, schema_pfad = os.path.abspath(sys.argv[1]), sys.argv[2]
    with open(schema_pfad, encoding="utf-8") as f:
        schema = json.load(f)
    jsonschema.Draft202012Validator.check_schema(schema)
    pruefer = jsonschema.Draft202012Validator(schema)
    for fall in FAELLE:
        try:
            pruefe_fall(programm, pruefer, fall)
        except Exception as e:  # output too far off to compare further
            pruefe(False, fall[0], f"{type(e).__name__}: {e}")
    pruefe_warnungen(programm, pruefer)
    pruefe_proforma_bericht(programm, pruefer)
    pruefe_eigenschaften(programm, pruefer)
    pruefe_fragmente(programm, pruefer)
    pruefe_addukte(programm, pruefer)
    pruefe_am_terminal(programm)
    pruefe_volle_ausgabe(programm)
    for zeile in fehler:
        print("FAIL", zeile)
    return 1 if fehler else 0


if __name__ == "__main__":
    sys.exit(main())
