"""The Python module against the program: analyze and report must equal what zendrak --json writes."""
import json
import os
import subprocess
import tempfile
import warnings

import pytest

import mgkern

ZENDRAK = os.environ["ZENDRAK"]


def zendrak_json(args, text=None, lines=None):
    """The document of zendrak --json ARGS TEXT, or with -m over a file of the lines."""
    if lines is None:
        cmd = [ZENDRAK, "--json", *args, text]
        run = subprocess.run(cmd, capture_output=True, check=False)
    else:
        with tempfile.NamedTemporaryFile("wb", suffix=".txt") as datei:
            datei.write(b"".join(zeile + b"\n" for zeile in lines))
            datei.flush()
            run = subprocess.run([ZENDRAK, "--json", *args, "-m", datei.name], capture_output=True, check=False)
    assert run.returncode in (0, 3), run.stderr
    return json.loads(run.stdout)


# text, keyword arguments of analyze, the same as command-line arguments
ANALYZE_CASES = [
    ("AGC", {}, []),
    ("ACDEFGHIKLMNPQRSTVWY", {"amide": True, "acetyl": True}, ["-n", "-e"]),
    ("H~AGC~OH", {"scale": 0.25, "loading": 0.45}, ["-a0.25", "-b0.45"]),
    ("Ac~KLM~NH2", {"mz": 3, "isotope": True}, ["--mz", "--isotope"]),
    ("C6H12O6", {"formula": True, "mz": 5}, ["--formula", "--mz=5"]),
    ("CuSO4*5H2O", {"formula": True, "isotope": True}, ["--formula", "--isotope"]),
    ("^13C6H12O6", {"formula": True, "isotope": True}, ["--formula", "--isotope"]),
    ("AcOH", {"formula": True}, ["--formula"]),
    ("AG(", {}, []),
    ("Xx2", {"formula": True}, ["--formula"]),
    ("AUXZ", {}, []),
    ("H~agc~OH", {}, []),
    ("K" * 130, {}, []),
    ("Gl\xfc", {"formula": True}, ["--formula"]),
    ("EM[Oxidation]EVEES[Phospho]PEK/2", {"proforma": True, "mz": 3, "isotope": True}, ["--proforma", "--mz=3", "--isotope"]),
    ("C[Disulfide#XL1]YIQNC[#XL1]PLG-[Amidated]", {"proforma": True}, ["--proforma"]),
    ("PEPT{Glycan:Hex}IDE", {"proforma": True}, ["--proforma"]),
    ("DRVYIHPF", {"properties": True}, ["--properties"]),
    ("CCWY", {"properties": True, "ph": 5.5, "pka": "emboss", "salt": "acetate", "amide": True},
     ["--properties", "--ph=5.5", "--pka=emboss", "--salt=acetate", "-n"]),
    ("K[Trimethyl]GS[Phospho]W", {"proforma": True, "properties": True, "pka": "lehninger", "salt": "hcl"},
     ["--proforma", "--properties", "--pka=lehninger", "--salt=hcl"]),
    ("DRVYIHPF", {"fragments": "abcxyz", "fragment_charge": 3, "losses": True},
     ["--fragments=abcxyz", "--fragment-charge=3", "--losses"]),
    ("EM[Oxidation]EVEES[Phospho]PEK", {"proforma": True, "fragments": "yb", "losses": True},
     ["--proforma", "--fragments=yb", "--losses"]),
    ("DRVYIHPF", {"adducts": True, "mz": 2}, ["--adducts", "--mz=2"]),
    ("C6H12O6", {"adducts": True, "formula": True}, ["--adducts", "--formula"]),
    ("PEPS[+79.966]IDE", {"proforma": True, "isotope": True, "mz": 2}, ["--proforma", "--isotope", "--mz=2"]),
]


@pytest.mark.parametrize("text, kwargs, args", ANALYZE_CASES)
def test_analyze_equals_the_program(text, kwargs, args):
    erwartet = zendrak_json(args, text.encode("latin-1"))["results"][0]
    ergebnis = mgkern.analyze(text, **kwargs)
    assert ergebnis.keys() == erwartet.keys()
    for key in erwartet:
        assert ergebnis[key] == erwartet[key], key
    assert mgkern.analyze(text.encode("latin-1"), **kwargs) == ergebnis


# lines, keyword arguments of report, the same as command-line arguments
REPORT_CASES = [
    (["AGC"], {}, []),
    (["AGC", "KLMC", "Ac~WW~NH2", "agc"], {"order": "letter", "cys_mmt": True}, ["-r", "-L"]),
    (["ACDEFGHIKLMNPQRSTVWY", "HHH"], {"variable_concentration": True, "reserve": 1.5}, ["-c", "-z1.5"]),
    (["KK", "RR"], {"amide": True, "acetyl": True, "scale": 0.05, "loading": 0.35}, ["-n", "-e", "-a0.05", "-b0.35"]),
    (["G", "", "A B", "AG(\r"], {}, []),
    (["EM[Oxidation]EVEES[Phospho]PEK", "[Acetyl]-AGC-[Amidated]", "AUGC", "PEP{x}", "[Biotin]-KK"],
     {"proforma": True, "cys_mmt": True}, ["--proforma", "-L"]),
]


@pytest.mark.parametrize("lines, kwargs, args", REPORT_CASES)
def test_report_equals_the_program(lines, kwargs, args):
    erwartet = zendrak_json(args, lines=[zeile.encode("latin-1") for zeile in lines])["report"]
    bericht = mgkern.report(lines, **kwargs)
    assert bericht.keys() == erwartet.keys()
    for key in erwartet:
        assert bericht[key] == erwartet[key], key


def test_modifications_table_and_proforma_faults():
    tabelle = mgkern.modifications()
    phospho = next(m for m in tabelle if m["name"] == "Phospho")
    assert phospho == {"name": "Phospho", "accession": "UNIMOD:21", "formula": "HO3P", "sites": "CDEHKRSTY",
                       "monoisotopic_delta": 79.966331, "average_delta": 79.9799}
    assert {m["name"] for m in tabelle} >= {"Oxidation", "Acetyl", "Amidated", "Disulfide", "half cystine"}
    assert next(m for m in tabelle if m["name"] == "Gln->pyro-Glu")["sites"] == "Q^"
    # What the program refuses as a usage fault raises ValueError with its message.
    for kwargs in ({"formula": True}, {"amide": True}, {"acetyl": True}):
        with pytest.raises(ValueError, match="--proforma schliesst"):
            mgkern.analyze("AGC", proforma=True, **kwargs)
    with pytest.raises(ValueError, match="--proforma schliesst"):
        mgkern.report(["AGC"], proforma=True, amide=True)
    # A refused text is a result with its error, no numbers.
    abgelehnt = mgkern.analyze("<13C>AGC", proforma=True)
    assert abgelehnt["errors"] == ["ProForma: globale Modifikation < an Stelle 1 nicht unterstuetzt"]
    assert abgelehnt["average_mass"] is None and abgelehnt["modifications"] is None


def test_kernel_functions_on_the_text_as_given():
    assert mgkern.mass("H~AGC~OH") == mgkern.analyze("AGC")["average_mass"]
    assert mgkern.mass("H~AGC~OH", isotopic=True) == mgkern.analyze("AGC")["monoisotopic_mass"]
    assert mgkern.sum_formula("H~AGC~OH") == "C8H15N3O4S"
    assert mgkern.sum_formula("H~AGC~OH", protected=True) == "C27H29N3O4S"
    assert mgkern.normalize("H~AG C~OH") == "H-AlaGlyCys-OH"
    assert mgkern.mz(1000.0, 2) == (1000.0 + 2 * 1.007276466621) / 2
    muster = mgkern.isotope_pattern("C6H12O6")
    assert muster == mgkern.analyze("C6H12O6", formula=True, isotope=True)["isotope_pattern"]
    assert len(mgkern.isotope_pattern("C6H12O6", threshold=5)["peaks"]) == 2


@pytest.mark.parametrize(
    "call, fehler, meldung",
    [
        (lambda: mgkern.mass("AGC"), mgkern.FormulaError, "Unbekannt:AGC"),
        (lambda: mgkern.sum_formula("Ca(OH2"), mgkern.FormulaError, None),
        (lambda: mgkern.isotope_pattern("^13C6H12O6"), mgkern.FormulaError, "kein Isotopenmuster fuer markierte Formeln"),
        (lambda: mgkern.isotope_pattern("Tc2O7"), mgkern.FormulaError, "kein Isotopenmuster fuer Tc"),
        (lambda: mgkern.mass("H2O\u2013"), ValueError, None),
        (lambda: mgkern.mass("H2\0O"), ValueError, None),
        (lambda: mgkern.mass("C" * 400), ValueError, "Eingabe zu lang (hoechstens 399 Zeichen)."),
        (lambda: mgkern.analyze("C" * 400), ValueError, "Eingabe zu lang (hoechstens 399 Zeichen)."),
        (lambda: mgkern.analyze("K" * 398), ValueError, "Eingabe zu lang (hoechstens 399 Zeichen)."),
        (lambda: mgkern.analyze("AGC", mz=51), ValueError, "Ladungszahl fuer --mz muss zwischen 1 und 50 liegen."),
        (lambda: mgkern.analyze("AGC", mz=2**70), ValueError, "Ladungszahl fuer --mz muss zwischen 1 und 50 liegen."),
        (lambda: mgkern.analyze("AGC", scale=0), ValueError, None),
        (lambda: mgkern.analyze("AGC", loading=10), ValueError, None),
        (lambda: mgkern.report(["AGC"], scale=float("nan")), ValueError, None),
        (lambda: mgkern.report(["AGC"], reserve=-0.5), ValueError, None),
        (lambda: mgkern.analyze(""), ValueError, "Keine Eingabe."),
        (lambda: mgkern.analyze(42), TypeError, None),
        (lambda: mgkern.mz(100.0, 0), ValueError, None),
        (lambda: mgkern.mz(100.0, 2**40), ValueError, None),
        (lambda: mgkern.report([]), ValueError, None),
        (lambda: mgkern.report("AGC"), TypeError, None),
        (lambda: mgkern.report(["AG\nC"]), ValueError, None),
        (lambda: mgkern.report(["AGC", "G" * 400]), ValueError, "Zeile 2 in 'Peptidliste' zu lang (hoechstens 399 Zeichen)."),
        (lambda: mgkern.report(["AGC"], order="code"), ValueError, None),
    ],
)
def test_errors_raise(call, fehler, meldung):
    with pytest.raises(fehler) as info:
        call()
    if meldung is not None:
        assert str(info.value) == meldung
    assert issubclass(mgkern.FormulaError, ValueError)


def test_analyze_reports_formula_faults_instead_of_raising():
    ergebnis = mgkern.analyze("Xx2", formula=True, mz=2, isotope=True)
    assert ergebnis["errors"] == ["Unbekannt:Xx2", "Unbekanntes Element: Xx"]
    # A text with an error has no numbers: none could be taken for a result.
    zahlen = ("average_mass", "monoisotopic_mass", "sum_formula", "protected_sum_formula", "protected_average_mass",
              "protected_monoisotopic_mass", "resin", "mz", "isotope_pattern")
    assert {k: ergebnis[k] for k in zahlen} == dict.fromkeys(zahlen)
    assert mgkern.report(["AGC", "X", "GG"])["lines_with_errors"] == [2]


@pytest.mark.parametrize("text, warnung", [
    ("DRVYIHPF ", "Leerraum am Ende entfernt"),
    ("\xa0DRVYIHPF", "Leerraum am Anfang entfernt"),
    (b"\xc2\xa0DRVYIHPF\t", "Leerraum am Anfang und am Ende entfernt"),
    (b"\xef\xbb\xbfDRVYIHPF", "UTF-8-Byte-Order-Mark am Anfang uebersprungen"),
])
def test_analyze_trims_a_pasted_text(text, warnung):
    getrimmt, sauber = mgkern.analyze(text, mz=2), mgkern.analyze("DRVYIHPF", mz=2)
    assert getrimmt["warnings"] == [warnung]
    assert dict(getrimmt, input=None, warnings=None) == dict(sauber, input=None, warnings=None)


def test_warnings_and_the_kernel_state():
    with warnings.catch_warnings(record=True) as gesehen:
        warnings.simplefilter("always")
        assert mgkern.mass("AcOH") > 0
    assert [str(w.message) for w in gesehen] == ["Hinweis: Ac = Actinium, Ace = Acetyl"]
    assert gesehen[0].category is mgkern.FormulaWarning
    assert gesehen[0].filename == __file__  # the caller's line, not the module's
    # Settings of one call do not reach the next.
    mgkern.report(["C"], cys_mmt=True)
    assert mgkern.sum_formula("H~C~OH", protected=True) == "C22H21NO2S"
    assert mgkern.analyze("C")["protected_sum_formula"] == "C22H21NO2S"


def test_charge_and_isoelectric_point():
    # Angiotensin II with free ends, Bjellqvist's set: the figures of its document.
    assert mgkern.charge("DRVYIHPF", 7.0) == pytest.approx(-0.15261243751526798, abs=1e-12)
    punkt = mgkern.isoelectric_point("DRVYIHPF")
    assert punkt == pytest.approx(6.7436, abs=1e-3)
    assert abs(mgkern.charge("DRVYIHPF", punkt)) <= 1e-9
    # The ends as analyze reads them: an acetylated amide of a neutral chain has no group and no pI.
    assert mgkern.charge("GGG", 7.0, amide=True, acetyl=True) == 0.0
    assert mgkern.isoelectric_point("GGG", amide=True, acetyl=True) is None
    assert mgkern.isoelectric_point("H~GGG~OH", pka="lehninger") == pytest.approx((9.69 + 2.34) / 2)
    # ProForma: an acetylated Lys is no base; a modification not modelled has no charge.
    assert mgkern.charge("K[Acetyl]", 7.0, proforma=True, pka="lehninger") == pytest.approx(
        1 / (1 + 10 ** (7 - 9.69)) - 1 / (1 + 10 ** (2.34 - 7)))
    assert mgkern.charge("GS[Phospho]K", 7.0, proforma=True) is None
    with pytest.raises(mgkern.FormulaError, match="Zxx"):
        mgkern.charge("H~AGZ~OH", 7.0)
    with pytest.raises(ValueError, match="not a peptide"):
        mgkern.isoelectric_point("H~AG(C)~OH")
    # What the program refuses raises ValueError with its message.
    with pytest.raises(ValueError, match="--properties schliesst --formula aus"):
        mgkern.analyze("C6H12O6", formula=True, properties=True)
    with pytest.raises(ValueError, match="zwischen 0 und 14"):
        mgkern.charge("G", 14.5)
    with pytest.raises(ValueError, match="--pka kennt"):
        mgkern.isoelectric_point("G", pka="Lehninger")
    with pytest.raises(ValueError, match="--salt kennt"):
        mgkern.analyze("G", properties=True, salt="tosylate")
    for kwargs in ({"ph": 7.4}, {"pka": "emboss"}, {"salt": "hcl"}):
        with pytest.raises(ValueError, match="gelten nur mit --properties"):
            mgkern.analyze("G", **kwargs)
    assert isinstance(mgkern.charge("GGG", 7, amide=True, acetyl=True), float)
    with pytest.raises(ValueError, match="--proforma schliesst"):
        mgkern.charge("G", 7.0, proforma=True, amide=True)


def test_fragments():
    # The same list as the document's, for a peptide in one-letter code with its ends as analyze gives them.
    liste = mgkern.fragments("DRVYIHPF", ions="by", fragment_charge=2, amide=True)
    assert liste == zendrak_json(["--fragments=by", "--fragment-charge=2", "-n"], b"DRVYIHPF")["results"][0]["fragments"]
    assert [(s["ion"], s["charge"], s["loss"]) for s in liste] == [("b", 1, None), ("b", 2, None), ("y", 1, None),
                                                                   ("y", 2, None)]
    # b2 of angiotensin II: D + R + a proton.
    assert mgkern.fragments("DRVYIHPF")[0]["mz"][1] == pytest.approx(272.1353, abs=1e-3)
    with pytest.raises(ValueError, match="vernetztes Peptid"):
        mgkern.fragments("C[Disulfide#XL1]AC[#XL1]", proforma=True)
    with pytest.raises(ValueError, match="einzelnen Rest"):
        mgkern.fragments("G")
    with pytest.raises(mgkern.FormulaError, match="Zxx"):
        mgkern.fragments("H~AGZ~OH")
    for kwargs, meldung in (({"ions": "bq"}, "kennt die Ionen"), ({"fragment_charge": 6}, "zwischen 1 und 5"),
                            ({"proforma": True, "amide": True}, "--proforma schliesst")):
        with pytest.raises(ValueError, match=meldung):
            mgkern.fragments("DRVYIHPF", **kwargs)
    with pytest.raises(ValueError, match="gelten nur mit --fragments"):
        mgkern.analyze("DRVYIHPF", losses=True)
    with pytest.raises(TypeError, match="ion letters"):
        mgkern.analyze("DRVYIHPF", fragments=True)
    with pytest.raises(ValueError, match="im Text und als JSON"):
        mgkern.analyze("C6H12O6", formula=True, fragments="by")


def test_adducts():
    liste = mgkern.adducts("DRVYIHPF")
    assert [(a["name"], a["charge"]) for a in liste] == [
        ("[M+Na]1+", 1), ("[M+K]1+", 1), ("[M+NH4]1+", 1), ("[M+2Na]2+", 2), ("[M+H+Na]2+", 2), ("[M-H]1-", -1),
        ("[M-2H]2-", -2)]
    assert liste[0]["monoisotopic"] == pytest.approx(1068.524, abs=5e-4)
    assert liste == zendrak_json(["--adducts", "--proforma"], b"DRVYIHPF")["results"][0]["adducts"]
    assert mgkern.adducts("C6H12O6", formula=True)[5]["monoisotopic"] == pytest.approx(
        mgkern.mass("C6H12O6", isotopic=True) - 1.007276466621)
    with pytest.raises(mgkern.FormulaError, match="Zxx"):
        mgkern.adducts("H~AGZ~OH")
    with pytest.raises(ValueError, match="nothing to weigh"):
        mgkern.adducts("   ")


def test_isotope_pattern_of_a_charge_state():
    # The same as the document's pattern of that entry of mz, for a peptide in notation.
    dok = zendrak_json(["--mz=3", "--isotope", "--formula"], b"H~DRVYIHPF~OH")["results"][0]
    for eintrag in dok["mz"]:
        assert mgkern.isotope_pattern("H~DRVYIHPF~OH", charge=eintrag["charge"]) == eintrag["isotope_pattern"]
    assert mgkern.isotope_pattern("C6H12O6", charge=0) == mgkern.isotope_pattern("C6H12O6")
    with pytest.raises(ValueError, match="charge"):
        mgkern.isotope_pattern("C6H12O6", charge=51)
