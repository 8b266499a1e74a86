// The Python module mgkern: the kernel's functions on a text, and the program's results and report as the JSON
// document of zendrak --json holds them, computed by the program's own code.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <array>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "abruf.h"
#include "mgkern.h"

namespace py = pybind11;

namespace {

constexpr std::size_t hoechstlaenge = zendrak::zeilengroesse - 1;

// Both exception classes are created once in PYBIND11_MODULE, before any function of the module
// can run. These globals keep a strong reference to them, and ausnahme and melden raise through
// them.
py::object formelfehler_typ;   // mgkern.FormulaError
py::object formelwarnung_typ;  // mgkern.FormulaWarning

// Latin-1 maps every byte from 0 to 255 to one code point, so decoding never fails on the content.
// A null result therefore means the interpreter could not allocate, and its pending error is
// rethrown. reinterpret_steal takes over the new reference, so it is released once.
py::str latin1(const std::string &text) {
  PyObject *str = PyUnicode_DecodeLatin1(text.data(), static_cast<Py_ssize_t>(text.size()), nullptr);
  if (str == nullptr) throw py::error_already_set();
  return py::reinterpret_steal<py::str>(str);
}

// Sets the pending Python error to an instance of typ carrying the message decoded as Latin-1,
// then throws error_already_set so that pybind11 hands exactly that error back to the caller. It
// never returns, which lets callers use it in expression branches.
[[noreturn]] void ausnahme(PyObject *typ, const std::string &meldung) {
  PyErr_SetObject(typ, latin1(meldung).ptr());
  throw py::error_already_set();
}

// A text for the kernel: str as Latin-1, or bytes; never a NUL, and as the program refuses them no more than 399
// characters (a batch line's length the program checks itself, with its own message).
std::string kerntext(const py::handle &text, bool laenge_pruefen = true) {
  std::string bytes;
  if (PyUnicode_Check(text.ptr())) {
    PyObject *kodiert = PyUnicode_AsLatin1String(text.ptr());  // UnicodeEncodeError, a ValueError
    if (kodiert == nullptr) throw py::error_already_set();
    // The encoded bytes object is a new reference and is stolen, then copied into the std::string.
    bytes = py::reinterpret_steal<py::bytes>(kodiert).cast<std::string>();
  } else if (PyBytes_Check(text.ptr())) {
    // Borrowed, not stolen: the caller still owns the bytes object.
    bytes = py::reinterpret_borrow<py::bytes>(text).cast<std::string>();
  } else {
    throw py::type_error("text must be str or bytes, not " + std::string(Py_TYPE(text.ptr())->tp_name));
  }
  // The kernel receives c_str(), so a NUL inside the text would silently cut it short. Refusing it
  // keeps what Python passed and what the kernel reads identical.
  if (bytes.find('\0') != std::string::npos) throw py::value_error("text contains a NUL character");
  // bericht passes false here because the program checks batch lines itself and reports them in
  // its own words.
  if (laenge_pruefen && bytes.size() > hoechstlaenge)
    ausnahme(PyExc_ValueError, "Eingabe zu lang (hoechstens 399 Zeichen).");
  return bytes;
}

// Copies of the kernel's error and warning buffers, taken while a Kernaufruf still lives, so they
// can be reported after it has ended.
struct Meldungen {
  std::string fehler, warnung;
};

// One call of the kernel: the state of a run (Cys with Trt; afterwards pflag and the Cys choice as they were, and
// no buffers), with diagnostics buffers of its own and pflag as given.
class Kernaufruf {
 public:
  // Builds the run state with pflag p and Cys protected by Trt, then calls schritt() on it before
  // any kernel function is called through this object.
  explicit Kernaufruf(int p) : zustand_(p, MGKERN_CYS_TRT) { zustand_.schritt(); }

  // Copies both buffers into std::string, so the messages outlive zustand_ and its buffers.
  Meldungen meldungen() const { return {std::string(zustand_.fehler()), std::string(zustand_.warnung())}; }

 private:
  zendrak::Kernzustand zustand_;
};

// Raises FormulaError for an error; a warning becomes a FormulaWarning. Called once the kernel section has
// ended, as a warning filter may run Python code.
void melden(const Meldungen &m) {
  // An error wins: when both buffers hold text, only FormulaError is raised and the warning is
  // dropped.
  if (!m.fehler.empty()) ausnahme(formelfehler_typ.ptr(), m.fehler);
  // Uses stacklevel 1 with the category FormulaWarning. If a filter turns warnings into errors,
  // warn raises, and that exception leaves the function in place of the result.
  if (!m.warnung.empty()) py::module_::import("warnings").attr("warn")(latin1(m.warnung), formelwarnung_typ, 1);
}

double masse(const py::object &text, bool isotopisch) {
  const std::string t = kerntext(text);
  double m = 0;
  Meldungen meldungen;
  {
    const Kernaufruf k(0);
    // 1 asks the kernel for the monoisotopic mass, 0 for the average.
    m = calculate_mol_weight(t.c_str(), isotopisch ? 1 : 0);
    meldungen = k.meldungen();
  }
  melden(meldungen);
  // NaN or an infinite mass is raised as FormulaError even when the kernel left no message.
  if (!std::isfinite(m)) ausnahme(formelfehler_typ.ptr(), "Masse nicht endlich");
  return m;
}

py::str summenformel(const py::object &text, bool geschuetzt) {
  const std::string t = kerntext(text);
  std::string summe;
  Meldungen meldungen;
  {
    // pflag 1 makes the residues carry their side-chain protecting groups, as the docstring of
    // sum_formula says.
    const Kernaufruf k(geschuetzt ? 1 : 0);
    // The kernel returns a malloc'd text, the same one the C test releases with free(). unique_ptr
    // frees it on every path out of this block, including an exception.
    const std::unique_ptr<char, decltype(&std::free)> text_summe(getsummenformel(t.c_str(), nullptr), &std::free);
    // A null result is treated as out of memory; pybind11 turns std::bad_alloc into Python's
    // MemoryError.
    if (text_summe == nullptr) throw std::bad_alloc();
    // Copied out before text_summe frees the kernel's buffer at the end of the block.
    summe = text_summe.get();
    meldungen = k.meldungen();
  }
  melden(meldungen);
  return latin1(summe);
}

py::str normieren(const py::object &text) {
  const std::string t = kerntext(text);
  // Zero-filled, so output the kernel never writes reads as an empty string. As an example of
  // growth, the C in 'H~C~OH' is written as 'Cys'.
  std::array<char, 3 * zendrak::zeilengroesse> normiert{};  // a capital in notation grows to three characters
  Meldungen meldungen;
  {
    const Kernaufruf k(0);
    // The input limit and the output capacity are passed separately, because the output may be up
    // to three times longer than the input.
    formel_normieren(t.c_str(), normiert.data(), zendrak::zeilengroesse, static_cast<int>(normiert.size()));
    meldungen = k.meldungen();
  }
  melden(meldungen);
  return latin1(normiert.data());
}

// A charge as the program reads it, 1 to 50 for analyze; any int is refused with a ValueError, not a TypeError.
long long ladung_lesen(const py::handle &wert) {
  // bool is a subclass of int in Python, so True would otherwise count as charge 1. It is refused
  // explicitly.
  if (!PyLong_Check(wert.ptr()) || PyBool_Check(wert.ptr())) throw py::type_error("charge must be an int");
  int ueberlauf = 0;
  const long long z = PyLong_AsLongLongAndOverflow(wert.ptr(), &ueberlauf);
  // On overflow the value saturates instead of raising OverflowError. For example, 2**70 becomes
  // LLONG_MAX, and the caller's range check then refuses it with a ValueError.
  return ueberlauf != 0 ? (ueberlauf > 0 ? LLONG_MAX : LLONG_MIN) : z;
}

double mz(double masse, const py::object &ladung) {
  const long long z = ladung_lesen(ladung);
  // The upper bound keeps the static_cast to int lossless. A charge of 0 or -1 is refused here.
  if (z < 1 || z > INT_MAX) throw py::value_error("charge must be 1 or more, and an int of C");
  return mz_berechnen(masse, static_cast<int>(z));
}

py::dict muster(const py::object &text, double schwelle, long long ladung) {
  if (ladung < 0 || ladung > 50) throw py::value_error("charge must be 0 (the molecule) to 50");
  const std::string t = kerntext(text);
  const int z = static_cast<int>(ladung);
  mgkern_musterdaten daten{};
  std::vector<mgkern_peak> peaks;
  Meldungen meldungen;
  int anzahl = -1;
  {
    const Kernaufruf k(0);
    // The first call has no buffer and a capacity of 0. It returns the number of peaks, or a
    // negative number on failure, and fills daten. The second call writes that many peaks into the
    // sized vector. The C test shows the count is returned even when the capacity is smaller.
    anzahl = isotopenmuster_ion(t.c_str(), z, schwelle, nullptr, 0, &daten);
    if (anzahl >= 0) {
      peaks.resize(static_cast<std::size_t>(anzahl));
      isotopenmuster_ion(t.c_str(), z, schwelle, peaks.data(), peaks.size(), &daten);
    }
    meldungen = k.meldungen();
  }
  // On failure the message is the kernel's error if any, else its warning; TcO4, for instance,
  // leaves only a warning. A fixed text is used when both are empty.
  if (anzahl < 0) {
    ausnahme(formelfehler_typ.ptr(), !meldungen.fehler.empty()    ? meldungen.fehler
                                     : !meldungen.warnung.empty() ? meldungen.warnung
                                                                  : "kein Isotopenmuster (Fehler in der Formel)");
  }
  // On success, a warning of the kernel still reaches Python as a FormulaWarning.
  melden(meldungen);
  py::list liste;
  for (const mgkern_peak &p : peaks)
    liste.append(py::dict(py::arg("mass") = p.masse, py::arg("relative_intensity") = p.intensitaet));
  // The keys match the isotope pattern in the program's JSON.
  return py::dict(py::arg("monoisotopic_mass") = daten.monoisotopisch, py::arg("most_abundant_mass") = daten.haeufigste,
                  py::arg("mean_mass") = daten.mittel, py::arg("peaks") = liste);
}

// Scale, loading and reserve within what the options can give (-a, -b and -z take one digit before the point).
void mengen_pruefen(zendrak::Einstellungen &e, double ansatz, double beladung, double reserve) {
  // Written as !(...) so that NaN, for which every comparison is false, is refused too. Scale and
  // loading lie in the open interval (0, 10), so 10.0 fails and 9.99 passes; the reserve may also
  // be 0.
  if (!(ansatz > 0 && ansatz < 10)) throw py::value_error("scale must be above 0 and below 10 (mmol)");
  if (!(beladung > 0 && beladung < 10)) throw py::value_error("loading must be above 0 and below 10 (mmol/g)");
  if (!(reserve >= 0 && reserve < 10)) throw py::value_error("reserve must be 0 or more and below 10 (ml)");
  e.ansatzgroesse = ansatz;
  e.harzbelad = beladung;
  e.zusatzvolumen = reserve;
}

// The document the program writes for the request, parsed; a run that writes none raises ValueError with the
// program's message.
py::dict dokument(const zendrak::Datenauftrag &auftrag) {
  // Statuses 1 and 2 mean the program wrote no document. Any other status is parsed.
  const zendrak::Datenantwort antwort = zendrak::daten_dokument(auftrag);
  if (antwort.status == 1 || antwort.status == 2) {
    std::string meldung = antwort.meldungen;
    while (!meldung.empty() && meldung.back() == '\n') meldung.pop_back();
    ausnahme(PyExc_ValueError, meldung);
  }
  // The document is parsed with Python's json module, so the result consists of plain dicts,
  // lists, numbers, str and None.
  return py::module_::import("json").attr("loads")(py::str(antwort.dokument));
}

// ProForma texts carry their own ends: with formula, amide or acetyl it is the program's usage fault.
void proforma_pruefen(bool proforma, bool formel, bool amid, bool acetyl) {
  // bericht passes false for formel because report has no formula option.
  if (proforma && (formel || amid || acetyl))
    ausnahme(PyExc_ValueError, "--proforma schliesst --formula, -n und -e aus: die Enden stehen im ProForma-Text.");
}

// --properties with its pH, pKa set and salt form (None: the program's default), as the program takes them: with
// --formula, or a value without properties, it is refused.
void eigenschaften_setzen(zendrak::Einstellungen &e, bool eigenschaften, const py::object &ph, const py::object &pka,
                          const py::object &salz, bool formel) {
  // Both conflicts are checked before any value is read, so a wrong combination is reported before
  // a bad value.
  if (eigenschaften && formel)
    ausnahme(PyExc_ValueError, "--properties schliesst --formula aus: eine Formel ist kein Peptid.");
  // Any of the three values without properties is refused, even when properties is false only by
  // default.
  if (!eigenschaften && (!ph.is_none() || !pka.is_none() || !salz.is_none()))
    ausnahme(PyExc_ValueError, "--ph, --pka und --salt gelten nur mit --properties.");
  if (!ph.is_none()) {
    // A non-number raises pybind11's cast error. NaN fails the range check because of the negated
    // comparison.
    const double wert = ph.cast<double>();
    if (!(wert >= 0.0 && wert <= 14.0)) ausnahme(PyExc_ValueError, "pH fuer --ph muss zwischen 0 und 14 liegen.");
    e.ph = wert;
  }
  // pka and salt go through the program's own option handling under their option names, so names
  // it does not know get the program's message. That message is empty when the value was taken.
  for (const auto &[name, wert] : {std::pair{"--pka", &pka}, std::pair{"--salt", &salz}}) {
    if (wert->is_none()) continue;
    const std::string fehler = zendrak::eigenschaftswert_setzen(name, wert->cast<std::string>(), e);
    if (!fehler.empty()) ausnahme(PyExc_ValueError, fehler);
  }
  // Set only after every check above has passed.
  e.eigenschaften = eigenschaften;
}

// --fragments=IONS with --fragment-charge and --losses, as the program takes them (None: no fragments).
void fragmente_setzen(zendrak::Einstellungen &e, const py::object &ionen, long long ladung, bool verluste,
                      bool formel) {
  // With no ion letters, the defaults 1 and false are the only values accepted for charge and
  // losses.
  if (ionen.is_none()) {
    if (ladung != 1 || verluste)
      ausnahme(PyExc_ValueError, "--fragment-charge und --losses gelten nur mit --fragments.");
    return;
  }
  if (formel) ausnahme(PyExc_ValueError, "Fragmente gibt es im Text und als JSON");
  // Checked before the cast, so a list or bytes gets a TypeError rather than a cast error.
  if (!py::isinstance<py::str>(ionen)) throw py::type_error("fragments must be a text of ion letters, such as 'by'");
  zendrak::Aufruf a;
  // The letters are read as if '--fragments=by' had been typed, so the program decides which
  // letters are valid. It reports a fault in a.fehler.
  zendrak::lange_option("--fragments=" + ionen.cast<std::string>(), a, e);
  if (!a.fehler.empty()) ausnahme(PyExc_ValueError, a.fehler);
  // The charge is checked only after the ion letters have been accepted.
  if (ladung < 1 || ladung > 5)
    ausnahme(PyExc_ValueError, "Ladung fuer --fragment-charge muss zwischen 1 und 5 liegen.");
  e.fragmentladung = static_cast<int>(ladung);
  e.verluste = verluste;
}

py::dict analysieren(const py::object &text, bool formel, bool amid, bool acetyl, double ansatz, double beladung,
                     const py::object &ladungen, bool isotope, bool proforma, bool eigenschaften, const py::object &ph,
                     const py::object &pka, const py::object &salz, const py::object &ionen, long long fragmentladung,
                     bool verluste, bool addukte) {
  // The checks run in this order: ProForma conflicts, properties, fragments, the text, then
  // amounts and charges. When several arguments are wrong, the first one in this order is the one
  // reported.
  proforma_pruefen(proforma, formel, amid, acetyl);
  zendrak::Datenauftrag auftrag;
  auftrag.einstellungen.addukte = addukte;
  eigenschaften_setzen(auftrag.einstellungen, eigenschaften, ph, pka, salz, formel);
  fragmente_setzen(auftrag.einstellungen, ionen, fragmentladung, verluste, formel);
  auftrag.einstellungen.proforma = proforma;
  auftrag.text = kerntext(text);
  // analyze has no reserve argument; the current value of zusatzvolumen is passed back unchanged
  // so it passes the same check.
  mengen_pruefen(auftrag.einstellungen, ansatz, beladung, auftrag.einstellungen.zusatzvolumen);
  // None leaves mz_ladungen as the request sets it; an int from 1 to 50 asks for m/z up to that
  // charge.
  if (!ladungen.is_none()) {
    const long long z = ladung_lesen(ladungen);
    if (z < 1 || z > 50) ausnahme(PyExc_ValueError, "Ladungszahl fuer --mz muss zwischen 1 und 50 liegen.");
    auftrag.einstellungen.mz_ladungen = static_cast<int>(z);
  }
  auftrag.einstellungen.isotopenmuster = isotope;
  auftrag.formel = formel;
  auftrag.amid = amid;
  auftrag.acetyl = acetyl;
  // One text gives one entry in 'results', and that entry is returned.
  return dokument(auftrag)["results"].cast<py::list>()[0].cast<py::dict>();
}

py::dict bericht(const py::object &peptide, double ansatz, double beladung, double reserve, bool amid, bool acetyl,
                 bool cys_mmt, bool variabel, const std::string &reihenfolge, bool proforma) {
  proforma_pruefen(proforma, false, amid, acetyl);
  // A str or bytes is itself iterable, so without this check each character would become a peptide
  // line.
  if (PyUnicode_Check(peptide.ptr()) || PyBytes_Check(peptide.ptr()))
    throw py::type_error("peptides must be a list of texts, not one text");
  zendrak::Datenauftrag auftrag;
  auftrag.stapel = true;
  // Accepts any iterable of str or bytes. Length is not checked here, so the program reports long
  // lines in its own words.
  for (const py::handle zeile : py::iter(peptide)) {
    const std::string text = kerntext(zeile, false);
    // A line end inside one element would split it into two batch lines.
    if (text.find('\n') != std::string::npos) throw py::value_error("a peptide must not contain a line end");
    // Every line, the last one included, ends in a line end, as in a file the program reads with
    // -m.
    auftrag.text += text;
    auftrag.text += '\n';
  }
  zendrak::Einstellungen &e = auftrag.einstellungen;
  mengen_pruefen(e, ansatz, beladung, reserve);
  // Checked after the amounts, so a bad scale is reported before a bad order.
  if (reihenfolge != "alphabetical" && reihenfolge != "letter")
    throw py::value_error("order must be 'alphabetical' or 'letter'");
  e.nach_code = reihenfolge == "letter";
  e.proforma = proforma;
  e.cys_mmt = cys_mmt;
  e.variable_konzentration = variabel;
  auftrag.amid = amid;
  auftrag.acetyl = acetyl;
  // Only the 'report' part of the batch document is returned.
  return dokument(auftrag)["report"].cast<py::dict>();
}

// One figure of a peptide's properties: None where the model has none; a text with an error raises FormulaError
// with its first message, one that is no peptide ValueError.
py::object eigenschaft(const py::object &text, double ph, const std::string &pka, bool proforma, bool amid, bool acetyl,
                       const char *schluessel) {
  // Runs analyze with properties on, the default scale 0.1 and loading 0.6, and nothing else asked
  // for. The figure is then read from the resulting 'properties'.
  const py::dict r = analysieren(text, false, amid, acetyl, 0.1, 0.6, py::none(), false, proforma, true, py::float_(ph),
                                 py::str(pka), py::none(), py::none(), 1, false, false);
  const py::list fehler = r["errors"];
  // Only the first message in 'errors' is raised.
  if (!fehler.empty()) ausnahme(formelfehler_typ.ptr(), fehler[0].cast<std::string>());
  // No 'properties' in the result means the text was not read as a peptide.
  if (r["properties"].is_none())
    throw py::value_error("not a peptide: a chain of one-letter codes, in notation of capitals, or ProForma");
  const py::object wert = r["properties"][schluessel];
  return wert.is_none() ? wert : py::float_(wert);  // JSON writes a whole number without a point
}

py::object ladung(const py::object &text, double ph, const std::string &pka, bool proforma, bool amid, bool acetyl) {
  return eigenschaft(text, ph, pka, proforma, amid, acetyl, "net_charge");
}

py::object punkt(const py::object &text, const std::string &pka, bool proforma, bool amid, bool acetyl) {
  // The pH argument is given as 7.0, the default pH named in analyze's docstring; only
  // 'isoelectric_point' is read from the result.
  return eigenschaft(text, 7.0, pka, proforma, amid, acetyl, "isoelectric_point");
}

// The fragment series of a peptide as analyze reads it; a text with an error raises FormulaError, one without
// fragments (no peptide, a cross-link, a single residue) ValueError with the reason.
py::list fragmentliste(const py::object &text, const std::string &ionen, long long ladung, bool verluste, bool proforma,
                       bool amid, bool acetyl) {
  // Runs analyze with only the fragment request, with ions, charge and losses as given, so
  // fragmente_setzen refuses what the program would refuse.
  const py::dict r = analysieren(text, false, amid, acetyl, 0.1, 0.6, py::none(), false, proforma, false, py::none(),
                                 py::none(), py::none(), py::str(ionen), ladung, verluste, false);
  const py::list fehler = r["errors"];
  if (!fehler.empty()) ausnahme(formelfehler_typ.ptr(), fehler[0].cast<std::string>());
  // The generic reason is replaced by the program's own warning that starts with 'keine
  // Fragmente'. If several such warnings exist, the last one is used.
  if (r["fragments"].is_none()) {
    std::string grund = "no fragments: not a peptide in notation of capitals or ProForma";
    for (const py::handle w : r["warnings"].cast<py::list>())
      if (w.cast<std::string>().starts_with("keine Fragmente")) grund = w.cast<std::string>();
    ausnahme(PyExc_ValueError, grund);
  }
  return r["fragments"].cast<py::list>();
}

// The adduct ions of a text as analyze reads it (formula: weighed as typed); a text with an error raises
// FormulaError.
py::list adduktliste(const py::object &text, bool formel, bool proforma, bool amid, bool acetyl) {
  // Runs analyze with adducts on and formula as given, so a formula is weighed as typed.
  const py::dict r = analysieren(text, formel, amid, acetyl, 0.1, 0.6, py::none(), false, proforma, false, py::none(),
                                 py::none(), py::none(), py::none(), 1, false, true);
  const py::list fehler = r["errors"];
  if (!fehler.empty()) ausnahme(formelfehler_typ.ptr(), fehler[0].cast<std::string>());
  if (r["adducts"].is_none()) ausnahme(PyExc_ValueError, "no adducts: a text with nothing to weigh");
  return r["adducts"].cast<py::list>();
}

py::list modifikationen() {
  // The first call, with no buffer, returns the number of entries. The second fills the vector
  // sized to that number.
  std::vector<mgkern_modifikationseintrag> eintraege(modifikationstabelle(nullptr, 0));
  modifikationstabelle(eintraege.data(), eintraege.size());
  py::list liste;
  for (const mgkern_modifikationseintrag &m : eintraege)
    liste.append(py::dict(py::arg("name") = m.name,
                          py::arg("accession") = m.accession[0] != '\0' ? py::object(py::str(m.accession)) : py::none(),
                          py::arg("formula") = m.formel, py::arg("sites") = m.stellen,
                          py::arg("monoisotopic_delta") = m.mono, py::arg("average_delta") = m.mittel));
  return liste;
}

// doku appends this note to the docstrings of the functions that call the kernel.
constexpr const char *gil_hinweis =
    "\n\nThe kernel keeps global state: the call holds the interpreter lock throughout, so calls from several "
    "threads run one at a time.";

std::string doku(const char *text) { return std::string(text) + gil_hinweis; }

}  // namespace

PYBIND11_MODULE(mgkern, m) {
  m.doc() =
      "Molar masses, sum formulas, mass-spectrometry figures and the synthesizer's consumption report of zendrak, "
      "computed by the same code as the program. Texts are str (sent to the kernel as Latin-1) or bytes; messages "
      "are the program's, in German.";
  m.attr("__version__") = ZENDRAK_VERSION;

  // PyErr_NewExceptionWithDoc returns a new reference, which is stolen into the global.
  // FormulaError derives from ValueError, so code that catches ValueError also catches kernel
  // errors.
  formelfehler_typ = py::reinterpret_steal<py::object>(PyErr_NewExceptionWithDoc(
      "mgkern.FormulaError", "A text the kernel could not read; the message is its own.", PyExc_ValueError, nullptr));
  // Deriving from UserWarning lets the usual warning filters act on FormulaWarning.
  formelwarnung_typ = py::reinterpret_steal<py::object>(PyErr_NewExceptionWithDoc(
      "mgkern.FormulaWarning", "A warning of the kernel on a text it read.", PyExc_UserWarning, nullptr));
  m.attr("FormulaError") = formelfehler_typ;
  m.attr("FormulaWarning") = formelwarnung_typ;

  // isotopic is keyword-only, so mass('H2O', True) is refused.
  m.def("mass", &masse, py::arg("text"), py::kw_only(), py::arg("isotopic") = false,
        doku("The average (or, with isotopic, the monoisotopic) molar mass of a formula, in g/mol. The text is "
             "weighed as given: 'H~AGC~OH' is a peptide, 'AGC' a formula (and an error). Raises FormulaError with "
             "the kernel's message; warnings become FormulaWarning.")
            .c_str());
  m.def("sum_formula", &summenformel, py::arg("text"), py::kw_only(), py::arg("protected") = false,
        doku("The sum formula of a text, elements in alphabetical order; with protected, the residues carry their "
             "Fmoc side-chain protecting groups (Cys with Trt). Raises FormulaError.")
            .c_str());
  m.def("normalize", &normieren, py::arg("text"),
        doku("The text as the kernel weighs it: blanks removed, each capital between '~' marks written as its "
             "three-letter code, each '~' a '-'. Raises FormulaError.")
            .c_str());
  m.def("mz", &mz, py::arg("mass"), py::arg("charge"),
        "m/z of [M+zH]z+: (mass + charge * proton mass) / charge. A charge below 1 raises ValueError.");
  // The defaults are a threshold of 0.01 and charge 0, the molecule; muster checks the charge
  // range.
  m.def("isotope_pattern", &muster, py::arg("text"), py::kw_only(), py::arg("threshold") = 0.01, py::arg("charge") = 0,
        doku("The isotope pattern of a formula: one peak per nominal mass down to threshold per cent of the "
             "highest, with the monoisotopic, most abundant and mean masses, as in the program's JSON. With a "
             "charge z of 1 to 50, that of the ion [M+zH]z+: the composition with z hydrogens more, each mass less "
             "z electrons and over z (0, the default, is the molecule). A text without a pattern (labelled, too "
             "large, an error) raises FormulaError with the kernel's message.")
            .c_str());
  // The defaults match the arguments eigenschaft, fragmentliste and adduktliste pass to
  // analysieren, so those wrappers read texts the way analyze does.
  m.def("analyze", &analysieren, py::arg("text"), py::kw_only(), py::arg("formula") = false, py::arg("amide") = false,
        py::arg("acetyl") = false, py::arg("scale") = 0.1, py::arg("loading") = 0.6, py::arg("mz") = py::none(),
        py::arg("isotope") = false, py::arg("proforma") = false, py::arg("properties") = false,
        py::arg("ph") = py::none(), py::arg("pka") = py::none(), py::arg("salt") = py::none(),
        py::arg("fragments") = py::none(), py::arg("fragment_charge") = 1, py::arg("losses") = false,
        py::arg("adducts") = false,
        doku("The result for one text exactly as zendrak --json TEXT writes it (options --formula, -n, -e, -a, -b, "
             "--mz=N, --isotope, --proforma, --properties with --ph, --pka and --salt): a peptide in one-letter code "
             "gets its end groups as the program gives them; with proforma the text is read as ProForma 2.0 and the "
             "result has its 'modifications' (proforma with formula, amide or acetyl raises ValueError, as the "
             "program refuses it); with properties its 'properties' (isoelectric point, net charge at ph, default "
             "7, extinction coefficient, GRAVY, salt form; pka 'bjellqvist', 'emboss' or 'lehninger', salt 'tfa', "
             "'acetate' or 'hcl'; properties with formula, ph, pka or salt without properties, a ph outside 0 to "
             "14, an unknown pka set or salt raise ValueError); with fragments (ion letters such as 'by') its "
             "'fragments' at charges 1 to fragment_charge, with losses its neutral losses; with adducts its "
             "'adducts' (--adducts); with mz and isotope each entry of 'mz' has its own 'isotope_pattern'. "
             "The text is weighed trimmed of blanks at its ends ('input' keeps it as given, a warning says so). "
             "Faults of the formula are reported in the result's 'errors' and 'warnings', not raised, and a result "
             "with an error has None for every mass, sum formula, m/z, isotope pattern and resin. A text of blanks "
             "alone gives a result without numbers and the warning 'leerer Text'; an empty text "
             "or one over 399 characters raises ValueError, as does a scale or loading outside (0, 10).")
            .c_str());
  m.def("charge", &ladung, py::arg("text"), py::arg("ph"), py::kw_only(), py::arg("pka") = "bjellqvist",
        py::arg("proforma") = false, py::arg("amide") = false, py::arg("acetyl") = false,
        doku("The net charge of a peptide at the pH with the pKa set ('bjellqvist', 'emboss', 'lehninger'), its "
             "text read as analyze reads it; the ends and modifications count as the program's charge model says. "
             "None when a modification's charge is not modelled. A text with an error raises FormulaError, one that "
             "is no peptide ValueError.")
            .c_str());
  m.def("isoelectric_point", &punkt, py::arg("text"), py::kw_only(), py::arg("pka") = "bjellqvist",
        py::arg("proforma") = false, py::arg("amide") = false, py::arg("acetyl") = false,
        doku("The pH from 0 to 14 where the peptide's net charge is 0, as charge reads the text; None where there "
             "is none (no ionisable group, none in 0 to 14, a modification not modelled).")
            .c_str());
  m.def("fragments", &fragmentliste, py::arg("text"), py::kw_only(), py::arg("ions") = "by",
        py::arg("fragment_charge") = 1, py::arg("losses") = false, py::arg("proforma") = false,
        py::arg("amide") = false, py::arg("acetyl") = false,
        doku("The fragment series of a peptide (MS/MS), as zendrak --json --fragments=IONS --fragment-charge=N "
             "[--losses] gives them: a list of {ion, charge, loss, mz}, mz[k] the m/z of the fragment of k + 1 "
             "residues (None where a loss does not apply); z is the radical z+1 (y - NH2). The text is read as "
             "analyze reads it. A text with an error raises FormulaError; one without fragments (no peptide, a "
             "cross-link, a single residue) and options the program refuses raise ValueError.")
            .c_str());
  m.def("adducts", &adduktliste, py::arg("text"), py::kw_only(), py::arg("formula") = false,
        py::arg("proforma") = false, py::arg("amide") = false, py::arg("acetyl") = false,
        doku("The adduct ions of a molecule, as zendrak --json --adducts gives them: a list of {name, charge, "
             "monoisotopic, average} for [M+Na]1+, [M+K]1+, [M+NH4]1+, [M+2Na]2+, [M+H+Na]2+, [M-H]1- and [M-2H]2- "
             "(charge signed; m/z = mass / |charge|). The text is read as analyze reads it; a text with an error "
             "raises FormulaError.")
            .c_str());
  m.def("modifications", &modifikationen,
        "The modifications the ProForma reader knows, as a list of dicts: name (as Unimod spells it), accession "
        "(None for none), formula (ProForma's formula syntax), sites (residue letters, ^ or $ after one: only at "
        "the N- or C-terminus; n and c the termini) and Unimod's monoisotopic_delta and average_delta.");
  // The default reserve of 0.5 lies in the range mengen_pruefen allows, from 0 up to below 10.
  m.def("report", &bericht, py::arg("peptides"), py::kw_only(), py::arg("scale") = 0.1, py::arg("loading") = 0.6,
        py::arg("reserve") = 0.5, py::arg("amide") = false, py::arg("acetyl") = false, py::arg("cys_mmt") = false,
        py::arg("variable_concentration") = false, py::arg("order") = "alphabetical", py::arg("proforma") = false,
        doku("The synthesizer's consumption for the peptides, exactly the 'report' of zendrak --json -m FILE for a "
             "file of these lines (one-letter chains or notation; options -a, -b, -z, -n, -e, -L, -c, and -r for "
             "order='letter', --proforma for proforma: each line read as ProForma 2.0, its modified positions and the "
             "lines not read in the report). An empty list or a line over 399 characters raises ValueError.")
            .c_str());
}
