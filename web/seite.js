// The page: its state is a text and the program's arguments, with the batch line and the charge state shown.
// Each change runs the program (compiled to WebAssembly) as `zendrak --json ARGS TEXT` would run, shows that
// document and draws from it. Every number shown is formatted by the program's own code; every text goes into the
// page as text.
"use strict";

const $ = (id) => document.getElementById(id);
const STAPELNAME = "peptide.txt";
const HOECHSTE_ZEILEN = 10000;
const GEZEIGTE_ZEILEN = 1000; // rows of the per-peptide table; the JSON and CSV hold all
const GEZEIGTE_MODIFIKATIONEN = 200; // rows of the table of known modifications at a time
const EIGENE_OPTIONEN = new Set(["--json", "--csv", "--help", "--version"]);
const LANGE_OPTIONEN =
  /^--(formula|isotope|adducts|proforma|properties|losses|mz(=.*)?|ph=.*|pka=.*|salt=.*|fragments(=.*)?|fragment-charge=.*)$/;
const FRAGMENT_OPTIONEN = /^--(fragments(=.*)?|fragment-charge=.*|losses)$/; // the CSV has no fragments
const STANDARD_ARGS = "-a0.1 --mz=5 --isotope";

window.zendrak = { stand: 0, ersteAnzeigeMs: null };

let modul = null;
// zeile: the batch line whose result the panels show; ladung: the charge state whose pattern is shown (0: M).
const zustand = { text: "H~AGC~OH", args: STANDARD_ARGS, zeile: 1, ladung: 0 };
let letzterLauf = null; // the JSON run of the state shown: { status, bytes, dokument, fehl }
let feldmeldung = ""; // what the controls could not take, shown with the next update

// ---------------------------------------------------------------------------------------------------------------
// Texts as the program sees them: Latin-1 bytes.

function latin1Bytes(text) {
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i) {
    const code = text.charCodeAt(i);
    if (code > 255) return null;
    bytes[i] = code;
  }
  return bytes;
}

function latin1Text(bytes) {
  let text = "";
  for (let i = 0; i < bytes.length; i += 8192) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
  return text;
}

// Runs the program once; args are the arguments after its name. A batch is written to its file first.
function lauf(args, stapel) {
  const teile = args.map((a) => latin1Bytes(a));
  const laenge = teile.reduce((n, b) => n + b.length + 1, 0);
  const argPtr = modul._malloc(Math.max(laenge, 1));
  const namePtr = modul._malloc(STAPELNAME.length + 1);
  const inhalt = stapel || new Uint8Array(0);
  const datenPtr = modul._malloc(Math.max(inhalt.length, 1));
  let pos = argPtr;
  for (const b of teile) {
    modul.HEAPU8.set(b, pos);
    modul.HEAPU8[pos + b.length] = 0;
    pos += b.length + 1;
  }
  modul.HEAPU8.set(latin1Bytes(stapel ? STAPELNAME : ""), namePtr);
  modul.HEAPU8[namePtr + (stapel ? STAPELNAME.length : 0)] = 0;
  modul.HEAPU8.set(inhalt, datenPtr);
  const status = modul._zendrak_web_lauf(argPtr, teile.length, namePtr, datenPtr, inhalt.length);
  modul._free(argPtr);
  modul._free(namePtr);
  modul._free(datenPtr);
  const holen = (ptr, n) => modul.HEAPU8.slice(ptr, ptr + n); // a copy: memory may grow on the next run
  const bytes = holen(modul._zendrak_web_aus(), modul._zendrak_web_aus_laenge());
  const fehl = latin1Text(holen(modul._zendrak_web_fehl(), modul._zendrak_web_fehl_laenge()));
  return { status, bytes, fehl };
}

// A number as the program prints it with "%.*f"; ganz() for whole numbers.
function zahl(wert, stellen) {
  if (typeof wert !== "number") return "";
  const ptr = modul._zendrak_web_zahl(wert, stellen);
  let ende = ptr;
  while (modul.HEAPU8[ende] !== 0) ++ende;
  return latin1Text(modul.HEAPU8.subarray(ptr, ende));
}

const ganz = (wert) => zahl(wert, 0);

// As the text mode writes a charge or a hydropathy: without the sign of a figure that rounds to zero.
function gerundet(wert, stellen) {
  const text = zahl(wert, stellen);
  return /^-[0.]*$/.test(text) ? text.slice(1) : text;
}

// A delta as the text mode writes it, "%+.*f".
function mitVorzeichen(wert, stellen) {
  const text = zahl(wert, stellen);
  return text.startsWith("-") ? text : "+" + text;
}

// A setting's value in a field: at least the given decimals, more where they are needed to read back the same
// value, so that a field never changes a setting by rounding it.
function feldwert(wert, stellen) {
  for (let d = stellen; d < 9; ++d) {
    const text = zahl(wert, d);
    if (Number(text) === wert) return text;
  }
  return zahl(wert, 9);
}

// The document of a run, or null where the program wrote none (or, given a text it reads as options, wrote
// something else).
function dokumentVon(l) {
  if (l.status !== 0 && l.status !== 3) return null;
  try {
    const dokument = JSON.parse(latin1Text(l.bytes));
    return dokument && Array.isArray(dokument.results) ? dokument : null;
  } catch (e) {
    return null;
  }
}

// ---------------------------------------------------------------------------------------------------------------
// The state: arguments split at runs of blanks; refused where they are the page's own business.

function argumente() {
  return zustand.args.split(/[ \t]+/).filter((a) => a !== "");
}

function ablehnung(args, textBytes) {
  if (textBytes === null) return "Der Text enthaelt Zeichen ausserhalb von Latin-1; das Programm liest nur Latin-1.";
  for (const a of args) {
    if (EIGENE_OPTIONEN.has(a)) return `Das Argument ${a} ist Sache dieser Seite: die Daten stehen unten.`;
    if (a.startsWith("--") && !LANGE_OPTIONEN.test(a)) return `Unbekannte lange Option: ${a}`;
    if (!a.startsWith("-")) return `Nur Optionen als Argumente; der Text gehoert ins Textfeld: ${a}`;
    if (!a.startsWith("--") && /[mM?]/.test(a)) {
      return "Die Flags m und ? sind Sache dieser Seite: mehrere Peptide ins Textfeld schreiben, eines je Zeile.";
    }
    if (latin1Bytes(a) === null) return "Die Argumente enthalten Zeichen ausserhalb von Latin-1.";
  }
  if (!istStapel() && zustand.text.startsWith("-")) {
    return "Ein Text, der mit - beginnt, waere fuer das Programm eine Option; bitte ohne - schreiben.";
  }
  const zeilen = zustand.text.split("\n").length - (zustand.text.endsWith("\n") ? 1 : 0);
  if (zeilen > HOECHSTE_ZEILEN) return `Hoechstens ${ganz(HOECHSTE_ZEILEN)} Zeilen; dieser Text hat mehr.`;
  return null;
}

// A text holding a line end is a batch: its lines are the file's.
function istStapel() {
  return zustand.text.includes("\n");
}

// `zendrak --json ARGS TEXT`, or with -m on a file of the lines.
function datenlauf(format, args) {
  const text = latin1Bytes(zustand.text);
  return istStapel() ? lauf([...args, format, "-m", STAPELNAME], text) : lauf([...args, format, zustand.text]);
}

// The address: the text, the arguments, and the batch line and the charge state shown (by default those chosen).
function urlSchreiben(zeileGezeigt = zustand.zeile, ladungGezeigt = zustand.ladung) {
  const query = new URLSearchParams({ text: zustand.text, args: zustand.args });
  if (istStapel() && zeileGezeigt !== 1) query.set("zeile", String(zeileGezeigt));
  if (ladungGezeigt !== 0) query.set("ladung", String(ladungGezeigt));
  try {
    history.replaceState(null, "", "?" + query.toString());
  } catch (e) {
    // A browser that keeps file: pages from changing their address: the page works all the same.
  }
}

// A whole number from the address, or the default.
function zahlAusAdresse(query, name, vorgabe) {
  const text = query.get(name);
  return text !== null && /^[0-9]{1,6}$/.test(text) ? Number(text) : vorgabe;
}

// ---------------------------------------------------------------------------------------------------------------
// Drawing

function leeren(element) {
  while (element.firstChild) element.removeChild(element.firstChild);
}

function neu(tag, text, klasse) {
  const element = document.createElement(tag);
  if (text !== undefined && text !== null) element.textContent = text;
  if (klasse) element.className = klasse;
  return element;
}

function zeile(tbody, zellen) {
  const tr = document.createElement("tr");
  for (const z of zellen) tr.appendChild(z instanceof Node ? z : neu("td", z));
  tbody.appendChild(tr);
  return tr;
}

// A row that can be chosen by click or by keyboard.
function waehlbar(tr, gewaehlt, waehlen) {
  tr.tabIndex = 0;
  tr.classList.add("waehlbar");
  tr.classList.toggle("gewaehlt", gewaehlt);
  tr.setAttribute("aria-selected", gewaehlt ? "true" : "false");
  tr.addEventListener("click", waehlen);
  tr.addEventListener("keydown", (ereignis) => {
    if (ereignis.key === "Enter" || ereignis.key === " ") {
      ereignis.preventDefault();
      waehlen();
    }
  });
}

// The result whose figures the panels show: the chosen batch line, else the first.
function gezeigtesErgebnis(dokument) {
  if (!dokument || dokument.results.length === 0) return null;
  return (istStapel() && dokument.results.find((e) => e.line === zustand.zeile)) || dokument.results[0];
}

function werteZeigen(e, stellen) {
  const dl = $("werte");
  leeren(dl);
  const hinweise = $("hinweise");
  leeren(hinweise);
  $("ergebnis-titel").textContent = e && istStapel() ? `Ergebnis der Zeile ${ganz(e.line)}` : "Ergebnis";
  if (!e) return;
  for (const f of e.errors) hinweise.appendChild(neu("li", "Fehler: " + f, "fehler"));
  for (const w of e.warnings) hinweise.appendChild(neu("li", w, "warnung"));
  const gueltig = e.errors.length === 0;
  const eintrag = (name, wert, zahlwert) => {
    dl.appendChild(neu("dt", name));
    if (zahlwert && !gueltig) dl.appendChild(neu("dd", "kein gueltiges Ergebnis", "ungueltig"));
    else dl.appendChild(neu("dd", wert === null ? "" : wert));
  };
  eintrag("Eingabe", e.input);
  if (e.notation !== null && e.notation !== e.input) eintrag("Schreibweise", e.notation);
  eintrag("Normierte Formel", e.normalized);
  eintrag("Molgewicht", zahl(e.average_mass, stellen), true);
  eintrag("Isotopenrein", zahl(e.monoisotopic_mass, stellen), true);
  // A valid result without a formula is weighed with a mass shift.
  const ohneFormel = "keine (Massenverschiebung ohne Formel)";
  eintrag("Summenformel", e.sum_formula ?? ohneFormel, true);
  eintrag("Summenformel mit Seitenketten-Schutzgruppen", e.protected_sum_formula ?? ohneFormel, true);
  eintrag("MG mit Seitenketten", zahl(e.protected_average_mass, stellen), true);
  eintrag("MG mit Seitenketten, isotopenrein", zahl(e.protected_monoisotopic_mass, stellen), true);
  if (e.resin && gueltig) eintrag("Harz", `${e.resin.name}: ${ganz(e.resin.mg)} mg`);
}

// Where a modification sits, as the text mode names it.
function modifikationsort(m, kette) {
  if (m.position === 0) return "N-Terminus";
  if (m.residue === null || m.position > kette.length) return "C-Terminus";
  return ganz(m.position);
}

// Its name in a residue's brackets: the name, else the formula, else the shift.
function modifikationsname(m) {
  if (m.name !== null) return m.name;
  if (m.formula !== null) return "Formula:" + m.formula;
  return (m.monoisotopic_delta >= 0 ? "+" : "") + String(m.monoisotopic_delta);
}

function modifikationenZeigen(e, stellen) {
  const tabelle = $("mod-tabelle");
  const tbody = tabelle.tBodies[0];
  leeren(tbody);
  const mods = e && Array.isArray(e.modifications) ? e.modifications : [];
  tabelle.hidden = mods.length === 0;
  for (const m of mods) {
    zeile(tbody, [modifikationsort(m, e.chain || ""), m.residue || "", m.name || (m.formula ? "Formel" : "Massenverschiebung"),
      m.accession || "", m.formula || "", mitVorzeichen(m.monoisotopic_delta, stellen),
      m.average_delta === null ? "" : mitVorzeichen(m.average_delta, stellen)]);
  }
}

// The m/z table, the adducts and the isotope pattern of the charge state chosen (M by default).
function msZeigen(e, stellen) {
  const mzBody = $("mz-tabelle").tBodies[0];
  const musterBody = $("muster-tabelle").tBodies[0];
  leeren(mzBody);
  leeren(musterBody);
  $("ms-hinweis").textContent = "";
  const bereich = $("muster-bereich");
  const gueltig = e && e.errors.length === 0 && e.monoisotopic_mass !== null;
  const mz = gueltig && Array.isArray(e.mz) ? e.mz : [];
  $("mz-tabelle").hidden = mz.length === 0;
  const hinweise = [];
  if (!gueltig) hinweise.push("Kein gueltiges Ergebnis.");
  else if (!Array.isArray(e.mz)) hinweise.push("m/z mit der Option --mz.");
  addukteZeigen(gueltig ? e.adducts : null, stellen);

  // The pattern shown (with --isotope): of M, or of the ion chosen, which must be in the table.
  const mitMustern = gueltig && e.isotope_pattern !== undefined;
  const ion = gezeigtesIon(e);
  const muster = !gueltig ? null : ion ? ion.isotope_pattern : e.isotope_pattern;
  $("mz-tabelle").tHead.rows[0].cells[3].hidden = !mitMustern;
  // A row of the table: M (charge 0) or an ion; with patterns, one to choose.
  const reihe = (ladung, zellen) => {
    const tr = zeile(mzBody, zellen);
    if (!mitMustern) return;
    const gezeigt = ladung === (ion ? ion.charge : 0);
    tr.appendChild(neu("td", gezeigt ? "gezeigt" : ""));
    waehlbar(tr, gezeigt, () => ladungWaehlen(ladung));
    tr.title = ladung === 0 ? "Isotopenmuster des neutralen Molekuels zeigen" : `Isotopenmuster von ${ionname(ladung)} zeigen`;
  };
  if (mz.length > 0) reihe(0, [neu("td", "M"), zahl(e.monoisotopic_mass, stellen), zahl(e.average_mass, stellen)]);
  for (const m of mz) reihe(m.charge, [ganz(m.charge), zahl(m.monoisotopic, stellen), zahl(m.average, stellen)]);
  const name = ionname(ion ? ion.charge : 0);
  if (gueltig && muster === undefined) hinweise.push("Isotopenmuster mit der Option --isotope.");
  const mitMuster = muster && muster.monoisotopic_mass !== null && muster.peaks.length > 0;
  bereich.hidden = !mitMuster;
  if (gueltig && muster !== undefined && !mitMuster) {  // why, in the program's words
    const allgemein = (w) => w.includes("kein Isotopenmuster") || w.startsWith("Formel zu gross");
    hinweise.push((ion && e.warnings.find((w) => w.startsWith(`kein Isotopenmuster fuer ${name}`))) ||
      e.warnings.find(allgemein) || "Kein Isotopenmuster.");
  }
  if (mitMuster) {
    const einheit = ion ? "m/z" : "Masse";
    hinweise.push(`Isotopenmuster von ${name}: monoisotopisch ${zahl(muster.monoisotopic_mass, stellen)}, haeufigste ` +
      `${einheit} ${zahl(muster.most_abundant_mass, stellen)}, mittlere ${einheit} ${zahl(muster.mean_mass, stellen)}`);
    $("muster-ueberschrift").textContent = `Isotopenmuster von ${name}`;
    $("muster-tabelle").tHead.rows[0].cells[0].textContent = ion ? "m/z" : "Masse";
    for (const p of muster.peaks) zeile(musterBody, [zahl(p.mass, stellen), zahl(p.relative_intensity, 2)]);
    musterZeichnen($("muster-bild"), muster.peaks, stellen, ion ? "m/z" : "Masse (u)");
  }
  $("ms-hinweis").textContent = hinweise.join(" ");
}

// "M", or "[M+2H]2+".
function ionname(ladung) {
  return ladung === 0 ? "M" : `[M+${ganz(ladung)}H]${ganz(ladung)}+`;
}

// The m/z entry whose pattern is shown: the charge state chosen, where the result has it with patterns.
function gezeigtesIon(e) {
  const mitMustern = e && e.errors.length === 0 && Array.isArray(e.mz) && e.isotope_pattern !== undefined;
  return (mitMustern && e.mz.find((m) => m.charge === zustand.ladung)) || null;
}

function ladungWaehlen(ladung) {
  zustand.ladung = ladung;
  zeigen();
}

function addukteZeigen(addukte, stellen) {
  const tabelle = $("addukt-tabelle");
  const tbody = tabelle.tBodies[0];
  leeren(tbody);
  tabelle.hidden = !Array.isArray(addukte);
  for (const a of addukte || []) zeile(tbody, [a.name, zahl(a.monoisotopic, stellen), zahl(a.average, stellen)]);
}

const PKA_NAMEN = { bjellqvist: "Bjellqvist", emboss: "EMBOSS", lehninger: "Lehninger" };
const SALZ_NAMEN = { tfa: "TFA", acetate: "Acetat", hcl: "HCl" };

// The properties in the text mode's lines, and the charge curve from the groups of the charge model.
function eigenschaftenZeigen(e, s, stellen) {
  const abschnitt = $("eigenschaften");
  abschnitt.hidden = s.ph === undefined;
  const dl = $("eigenschaft-werte");
  leeren(dl);
  const figur = $("ladung-figur");
  figur.hidden = true;
  $("ladung-hinweis").textContent = "";
  if (abschnitt.hidden) return;
  const p = e && e.properties;
  if (!p) {
    $("ladung-hinweis").textContent = "Kein gueltiges Ergebnis.";
    return;
  }
  const eintrag = (name, wert) => {
    dl.appendChild(neu("dt", name));
    dl.appendChild(neu("dd", wert));
  };
  const modelliert = p.ionisable_groups !== null;
  const piGrund = (e.warnings.find((w) => w.startsWith("kein isoelektrischer Punkt: ")) || "").slice(28);
  eintrag("Isoelektrischer Punkt", !modelliert ? "- (Ladung nicht modelliert)"
    : p.isoelectric_point === null ? `- (${piGrund})` : `${gerundet(p.isoelectric_point, 2)} (pKa nach ${PKA_NAMEN[p.pka_set]})`);
  eintrag(`Nettoladung bei pH ${zahl(p.ph, 2)}`, p.net_charge === null ? "-" : gerundet(p.net_charge, 2));
  const ex = p.extinction_coefficient_280, ab = p.absorbance_280_1g_per_l;
  eintrag("Extinktionskoeffizient 280 nm", `${ganz(ex.reduced)} (reduziert), ${ganz(ex.cystines)} (Cystine) l/(mol*cm)`);
  eintrag("Absorption 1 g/l, 280 nm", `${zahl(ab.reduced, 3)} (reduziert), ${zahl(ab.cystines, 3)} (Cystine)`);
  eintrag("GRAVY", p.gravy === null ? "-" : gerundet(p.gravy, 3));
  eintrag("Gegenionen", p.salt.average_mass === null ? "- (Ladung nicht modelliert)"
    : `${ganz(p.basic_groups)} ${SALZ_NAMEN[p.salt.form]}; Salz: Molgewicht=${zahl(p.salt.average_mass, stellen)} ` +
      `(Peptidanteil ${zahl(100 * p.salt.net_peptide_content, 1)} %)`);
  if (!modelliert) {
    $("ladung-hinweis").textContent = "Keine Ladungskurve: die Ladung einer Modifikation ist nicht modelliert (siehe Hinweise).";
    return;
  }
  figur.hidden = false;
  ladungZeichnen($("ladung-bild"), p.ionisable_groups, p.isoelectric_point, p.ph, p.net_charge);
}

// "b", "y2+", "b-H2O", "y3+-NH3", as the text mode heads its columns.
function serienname(serie) {
  return serie.ion + (serie.charge > 1 ? ganz(serie.charge) + "+" : "") + (serie.loss ? "-" + serie.loss : "");
}

// The fragment table as the text mode lays it out: a row per residue, the N-terminal fragments that end with it,
// the C-terminal ones that begin with it; and the spectrum drawn from the same figures.
function fragmenteZeigen(e, s, stellen) {
  const abschnitt = $("fragmente");
  abschnitt.hidden = s.fragments === undefined;
  const tabelle = $("fragment-tabelle");
  leeren(tabelle.tHead);
  leeren(tabelle.tBodies[0]);
  const bild = $("fragment-bild");
  leeren(bild);
  const hinweise = $("fragment-hinweise");
  leeren(hinweise);
  const serien = e && Array.isArray(e.fragments) ? e.fragments : null;
  $("fragment-figur").hidden = tabelle.hidden = !serien;
  if (abschnitt.hidden || !serien) {
    if (!abschnitt.hidden) hinweise.appendChild(neu("li", "Keine Fragmente (siehe Hinweise)."));
    return;
  }
  const kette = e.chain || "";
  const n = kette.length;
  const kopf = zeile(tabelle.tHead, []);
  for (const name of ["Nr", "Rest", ...serien.map(serienname), "Nr"]) {
    const th = neu("th", name);
    th.scope = "col";
    kopf.appendChild(th);
  }
  const mods = Array.isArray(e.modifications) ? e.modifications : [];
  for (let i = 0; i < n; ++i) {
    let rest = kette[i];
    for (const m of mods) if (m.position === i + 1 && m.residue !== null) rest += `[${modifikationsname(m)}]`;
    const zellen = [ganz(i + 1), rest];
    for (const serie of serien) {
      const reste = "abc".includes(serie.ion) ? i + 1 : n - i;
      const wert = reste < n ? serie.mz[reste - 1] : null;
      zellen.push(typeof wert === "number" ? zahl(wert, stellen) : "-");
    }
    zellen.push(ganz(n - i));
    const tr = zeile(tabelle.tBodies[0], zellen);
    tr.dataset.zeile = String(i);
    tr.addEventListener("mouseenter", () => fragmenteHervorheben(bild, i));
    tr.addEventListener("mouseleave", () => fragmenteHervorheben(bild, null));
  }
  fragmenteZeichnen(bild, fragmentsticks(serien, n), stellen);
}

// The batch table: a row per line, with its resin and marks for errors and warnings; a row chosen shows its
// result in the panels.
function peptideZeigen(dokument, stellen) {
  const abschnitt = $("peptide");
  const tbody = $("peptid-tabelle").tBodies[0];
  leeren(tbody);
  abschnitt.hidden = !istStapel() || !dokument;
  if (abschnitt.hidden) return;
  const ergebnisse = dokument.results;
  const gezeigt = gezeigtesErgebnis(dokument);
  $("peptide-hinweis").textContent = ergebnisse.length > GEZEIGTE_ZEILEN
    ? `Die ersten ${ganz(GEZEIGTE_ZEILEN)} von ${ganz(ergebnisse.length)} Zeilen; JSON und CSV enthalten alle.` : "";
  for (const e of ergebnisse.slice(0, GEZEIGTE_ZEILEN)) {
    const gueltig = e.errors.length === 0;
    const status = !gueltig ? "Fehler" : e.warnings.length > 0 ? "Warnung" : "";
    const tr = zeile(tbody, [ganz(e.line), neu("td", status, "status"), e.input, e.notation || "",
      gueltig ? zahl(e.average_mass, stellen) : "", gueltig ? zahl(e.monoisotopic_mass, stellen) : "",
      gueltig ? e.sum_formula || "" : "", e.resin ? `${e.resin.name}: ${ganz(e.resin.mg)} mg` : "",
      [...e.errors, ...e.warnings].join("; ")]);
    if (!gueltig) tr.classList.add("mit-fehler");
    else if (status) tr.classList.add("mit-warnung");
    waehlbar(tr, e === gezeigt, () => zeileWaehlen(e.line));
  }
}

function zeileWaehlen(nummer) {
  zustand.zeile = nummer;
  zeigen();
  const gewaehlt = $("peptid-tabelle").querySelector("tr.gewaehlt");
  if (gewaehlt) gewaehlt.focus();
}

// Line numbers as buttons that choose their line.
function zeilenknoepfe(li, nummern, text) {
  li.appendChild(document.createTextNode(text));
  nummern.forEach((nummer, i) => {
    if (i > 0) li.appendChild(document.createTextNode(", "));
    const knopf = neu("button", ganz(nummer), "zeilenknopf");
    knopf.type = "button";
    knopf.title = `Zeile ${ganz(nummer)} zeigen`;
    knopf.addEventListener("click", () => zeileWaehlen(nummer));
    li.appendChild(knopf);
  });
}

// The report, in the program's own formats.
function berichtZeigen(dokument) {
  const tbody = $("bericht-tabelle").tBodies[0];
  const liste = $("bericht-zeilen");
  const oben = $("bericht-zeilenhinweise");
  leeren(tbody);
  leeren(liste);
  leeren(oben);
  const b = dokument && dokument.report;
  $("bericht").hidden = !b;
  if (!b) return;
  if (istStapel() && b.lines_with_errors.length > 0) {
    zeilenknoepfe(oben.appendChild(neu("li", null, "fehler")), b.lines_with_errors, "Zeilen mit Fehlern: ");
  }
  if (Array.isArray(b.lines_not_counted) && b.lines_not_counted.length > 0) {
    zeilenknoepfe(oben.appendChild(neu("li", null, "warnung")), b.lines_not_counted, "Nicht gezaehlte Zeilen: ");
  }
  const s = dokument.settings;
  $("bericht-kopf").textContent = `Mengen fuer ${zahl(s.scale_mmol, 2)} mmol-Ansatz; jeweils eine Reservemenge von ` +
    `${zahl(s.reserve_ml, 1)} ml eingerechnet.` + (b.approximate ? " Naeherungswerte." : "");
  for (const z of b.building_blocks) {
    zeile(tbody, [z.letter, z.name, ganz(z.couplings), ganz(z.cycles), zahl(z.concentration_mol_per_l, 2),
      zahl(z.v1_ml, 1), ganz(z.v2_ml), zahl(z.molar_mass, 2), zahl(z.grams, 2)]);
  }
  const punkt = (text) => liste.appendChild(neu("li", text));
  for (const m of b.modified_positions || []) {
    const wo = `Peptid ${ganz(m.peptide)}, `;
    if (m.residue === null) {
      punkt(wo + `${m.position === 0 ? "N-Terminus" : "C-Terminus"}: ${m.modification} nicht gezaehlt; pruefen`);
    } else if (m.resin !== null) {
      punkt(wo + `Position ${ganz(m.position)}: ${m.residue}${m.modification} auf dem vorgeladenen Harz ${m.resin}; Harz pruefen`);
    } else {
      punkt(wo + `Position ${ganz(m.position)}: ${m.residue}${m.modification} als ${m.building_block} gezaehlt; Baustein pruefen`);
    }
  }
  for (const nummer of b.lines_not_counted || []) {
    const e = dokument.results.find((r) => r.line === nummer);
    // Its first error; else why it is empty, the last word on reading it.
    const grund = !e ? "" : e.errors.length > 0 ? e.errors[0] : e.warnings[e.warnings.length - 1] || "";
    punkt(`Zeile ${ganz(nummer)} nicht gelesen: ${grund}`);
  }
  if (b.resin) punkt(`Harz: ${b.resin.name} ${zahl(b.resin.loading_mmol_per_g, 3)} mmol/g: ${ganz(b.resin.mg)} mg`);
  const a = b.activator, base = b.base, d = b.deprotection;
  punkt(`Aktivator: ${zahl(a.ml, 0)} ml 0.5 M HBTU in DMF: ${zahl(a.hbtu_g, 2)} g HBTU + ${zahl(a.dmf_ml, 1)} ml DMF`);
  punkt(`Base: ${zahl(base.ml, 1)} ml 2 M DIEA in NMP: ${zahl(base.diea_ml, 1)} ml DIEA + ${zahl(base.nmp_ml, 1)} ml NMP`);
  punkt(d.hobt_g === null
    ? `Entschuetzen: ${zahl(d.ml, 0)} ml 20% Piperidin in DMF: ${zahl(d.piperidine_ml, 0)} ml Piperidin + ${zahl(d.dmf_ml, 0)} ml DMF`
    : `Entschuetzen: ${zahl(d.ml, 0)} ml 20% Piperidin + 0.1 M HOBt in DMF: ${zahl(d.piperidine_ml, 0)} ml Piperidin + ` +
      `${zahl(d.hobt_g, 2)} g HOBt + ${zahl(d.dmf_ml, 0)} ml DMF`);
  punkt(`DMF: ${zahl(b.dmf_ml, 0)} ml`);
  if (b.acetylation) {
    const ac = b.acetylation;
    punkt(`Acetylieren: ${ganz(ac.ml)} ml CH2Cl2 + ${ganz(ac.diea_ul)} ul DIEA + ${ganz(ac.ac2o_ul)} ul Ac2O, ` +
      "1 Std schuetteln");
  }
  for (const i of b.ignored) punkt(`Peptid ${ganz(i.peptide)}, Stelle ${ganz(i.position)}: ${i.character} ignoriert`);
}

// ---------------------------------------------------------------------------------------------------------------
// The table of known modifications: the kernel's, read once from the module when first opened.

let bekannteModifikationen = null;

function bekannteLaden() {
  if (bekannteModifikationen !== null) return;
  const ptr = modul._zendrak_web_modifikationen();
  const text = latin1Text(modul.HEAPU8.slice(ptr, ptr + modul._zendrak_web_modifikationen_laenge()));
  bekannteModifikationen = text.split("\n").filter((z) => z !== "").map((z) => {
    const [name, accession, formel, stellen, mono, mittel] = z.split("\t");
    return { name, accession, formel, stellen, mono: Number(mono), mittel: Number(mittel),
      suche: [name, accession, formel, stellen].join("\t").toLowerCase() };
  });
}

function bekannteZeigen() {
  if ($("mod-details").open === false || modul === null) return;
  bekannteLaden();
  const stellen = letzterLauf && letzterLauf.dokument ? letzterLauf.dokument.settings.decimals : 3;
  const worte = $("mod-suche").value.toLowerCase().split(/\s+/).filter((w) => w !== "");
  const treffer = bekannteModifikationen.filter((m) => worte.every((w) => m.suche.includes(w)));
  const tbody = $("mod-bekannt").tBodies[0];
  leeren(tbody);
  for (const m of treffer.slice(0, GEZEIGTE_MODIFIKATIONEN)) {
    zeile(tbody, [m.name, m.accession, m.formel, m.stellen, mitVorzeichen(m.mono, stellen), mitVorzeichen(m.mittel, stellen)]);
  }
  $("mod-anzahl").textContent = `${ganz(treffer.length)} von ${ganz(bekannteModifikationen.length)} Modifikationen` +
    (treffer.length > GEZEIGTE_MODIFIKATIONEN ? `; die ersten ${ganz(GEZEIGTE_MODIFIKATIONEN)} gezeigt` : "");
}

// ---------------------------------------------------------------------------------------------------------------
// The controls

const MZ_WAHL = [1, 2, 3, 4, 5, 6, 8, 10, 15, 20, 30, 40, 50];

// The value of --mz in the arguments (3 for --mz alone), or 0 without it.
function mzAusArgs(args) {
  let wert = 0;
  for (const a of args) {
    if (a === "--mz") wert = 3;
    else if (a.startsWith("--mz=") && /^[0-9]+$/.test(a.slice(5))) wert = Number(a.slice(5));
  }
  return wert;
}

// The controls as the program's settings (and, for --mz and --isotope, the arguments) show them.
function bedienungSetzen(s, args) {
  $("modus-formel").checked = s.formula;
  $("modus-proforma").checked = s.proforma;
  $("modus-peptid").checked = !s.formula && !s.proforma;
  $("ansatz").value = $("ansatz").dataset.gueltig = feldwert(s.scale_mmol, 2);
  $("beladung").value = $("beladung").dataset.gueltig = feldwert(s.resin_loading_mmol_per_g, 3);
  $("reserve").value = $("reserve").dataset.gueltig = feldwert(s.reserve_ml, 1);
  $("stellen").value = ganz(s.decimals);
  $("amid").checked = s.amide;
  $("acetyl").checked = s.acetyl;
  $("cys-mmt").checked = s.cys_mmt;
  $("conz-variabel").checked = s.variable_concentration;
  $("reihenfolge").checked = s.order === "letter";
  const mz = mzAusArgs(args);
  const wahl = $("mz");
  if (![...wahl.options].some((o) => o.value === String(mz))) wahl.appendChild(new Option(ganz(mz), String(mz)));
  wahl.value = String(mz);
  $("isotope").checked = args.includes("--isotope");
  $("adducts").checked = s.adducts;
  // A formula has neither: their boxes keep what they held, for the way back to a peptide.
  if (!s.formula) $("properties").checked = s.ph !== undefined;
  if (s.ph !== undefined) {
    $("ph").value = $("ph").dataset.gueltig = feldwert(s.ph, 0);
    $("pka").value = s.pka_set;
    $("salt").value = s.salt;
  }
  if (!s.formula) $("fragments").checked = s.fragments !== undefined;
  if (s.fragments !== undefined) {
    for (const ion of "abcxyz") $("ion-" + ion).checked = s.fragments.ions.includes(ion);
    $("fragment-charge").value = ganz(s.fragments.charge);
    $("losses").checked = s.fragments.losses;
  }
  freigeben();
}

// Controls that the chosen ones make meaningless are greyed: -n and -e with ProForma, the details of an option
// that is off, properties and fragments of a formula.
function freigeben() {
  const proforma = $("modus-proforma").checked, formel = $("modus-formel").checked;
  for (const id of ["amid", "acetyl"]) $(id).disabled = proforma;
  for (const id of ["properties", "fragments"]) $(id).disabled = formel;
  for (const id of ["ph", "pka", "salt"]) $(id).disabled = !$("properties").checked || formel;
  for (const id of ["ion-a", "ion-b", "ion-c", "ion-x", "ion-y", "ion-z", "fragment-charge", "losses"]) {
    $(id).disabled = !$("fragments").checked || formel;
  }
}

// The arguments made from the controls.
function argsAusBedienung() {
  const neueArgs = [];
  // A field the options cannot express keeps its last valid value, and says so; the other controls still act.
  const meldungen = [];
  const wert = (id, muster, min, max, name) => {
    const feld = $(id);
    const text = feld.value.trim();
    if (muster.test(text) && Number(text) >= min && Number(text) <= max) return text;
    meldungen.push(`${name}: ${feld.title}`);
    return feld.dataset.gueltig;
  };
  const ansatz = wert("ansatz", /^[0-9]\.[0-9]+$/, 0.01, 9.99, "Ansatzgroesse");
  const beladung = wert("beladung", /^[0-9]\.[0-9]+$/, 0.01, 9.99, "Beladung");
  const reserve = wert("reserve", /^[0-9](\.[0-9]+)?$/, 0, 9.9, "Reservevolumen");
  const proforma = $("modus-proforma").checked, formel = $("modus-formel").checked;
  neueArgs.push("-a" + ansatz);
  if (Number(beladung) !== 0.6) neueArgs.push("-b" + beladung);
  if (Number(reserve) !== 0.5) neueArgs.push("-z" + reserve);
  if ($("stellen").value !== "3") neueArgs.push("-" + $("stellen").value);
  for (const [id, flag] of [["amid", "n"], ["acetyl", "e"], ["cys-mmt", "L"], ["conz-variabel", "c"], ["reihenfolge", "r"]]) {
    if ($(id).checked && !(proforma && (flag === "n" || flag === "e"))) neueArgs.push("-" + flag);
  }
  if (formel) neueArgs.push("--formula");
  if (proforma) neueArgs.push("--proforma");
  if ($("mz").value !== "0") neueArgs.push("--mz=" + $("mz").value);
  if ($("isotope").checked) neueArgs.push("--isotope");
  if ($("adducts").checked) neueArgs.push("--adducts");
  if ($("properties").checked && !formel) {
    neueArgs.push("--properties");
    const ph = wert("ph", /^[0-9]{1,2}(\.[0-9]+)?$/, 0, 14, "pH");
    if (Number(ph) !== 7) neueArgs.push("--ph=" + ph);
    if ($("pka").value !== "bjellqvist") neueArgs.push("--pka=" + $("pka").value);
    if ($("salt").value !== "tfa") neueArgs.push("--salt=" + $("salt").value);
  }
  if ($("fragments").checked && !formel) {
    let ionen = [..."abcxyz"].filter((ion) => $("ion-" + ion).checked).join("");
    if (ionen === "") {
      meldungen.push("Fragmente: mindestens ein Ionentyp; b und y genommen");
      ionen = "by";
    }
    neueArgs.push(ionen === "by" ? "--fragments" : "--fragments=" + ionen);
    if ($("fragment-charge").value !== "1") neueArgs.push("--fragment-charge=" + $("fragment-charge").value);
    if ($("losses").checked) neueArgs.push("--losses");
  }
  feldmeldung = meldungen.join("; ");
  return neueArgs.join(" ");
}

// ---------------------------------------------------------------------------------------------------------------
// One update: check, run, show.


// The panels from the document of the last run, for the line and the charge chosen.
function zeigen() {
  const dokument = letzterLauf && letzterLauf.dokument;
  const stellen = dokument ? dokument.settings.decimals : 3;
  const e = gezeigtesErgebnis(dokument);
  // The address holds what is shown: the first line for a line the batch lacks, M for a charge state without its
  // pattern; the choice itself stays, for when the document has it again.
  if (dokument) {
    const ion = gezeigtesIon(e);
    urlSchreiben(e && istStapel() ? e.line : 1, ion ? ion.charge : 0);
  }
  peptideZeigen(dokument, stellen);
  werteZeigen(e, stellen);
  modifikationenZeigen(e, stellen);
  msZeigen(e, stellen);
  const s = dokument ? dokument.settings : {};
  eigenschaftenZeigen(e, s, stellen);
  fragmenteZeigen(e, s, stellen);
  berichtZeigen(dokument);
  window.zendrak.stand += 1;
}

function aktualisieren() {
  const args = argumente();
  const meldung = ablehnung(args, latin1Bytes(zustand.text));
  $("meldung").textContent = meldung || feldmeldung;
  feldmeldung = "";
  $("args").value = zustand.args;
  urlSchreiben();
  letzterLauf = null;
  let dokument = null;
  if (!meldung) {
    const l = datenlauf("--json", args);
    dokument = dokumentVon(l);
    letzterLauf = { ...l, dokument };
    $("json").textContent = dokument ? latin1Text(l.bytes) : "";
    $("stderr").textContent = l.fehl;
  } else {
    $("json").textContent = "";
    $("stderr").textContent = "";
  }
  if (dokument) bedienungSetzen(dokument.settings, args);
  textfeldHoehe();
  $("json-laden").disabled = $("csv-laden").disabled = !dokument;
  zeigen();
  bekannteZeigen();
  if (window.zendrak.ersteAnzeigeMs === null) window.zendrak.ersteAnzeigeMs = performance.now();
}

// The text box grows with its lines (wrapped ones too), from three up to twenty.
function textfeldHoehe() {
  const feld = $("text");
  feld.rows = 3;
  while (feld.rows < 20 && feld.scrollHeight > feld.clientHeight) feld.rows += 1;
}

function herunterladen(bytes, name, typ) {
  const url = URL.createObjectURL(new Blob([bytes], { type: typ }));
  const a = document.createElement("a");
  a.href = url;
  a.download = name;
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 1000);
}

let geplant = null;
function spaeter() {
  if (geplant !== null) clearTimeout(geplant);
  geplant = setTimeout(() => {
    geplant = null;
    aktualisieren();
  }, istStapel() ? 150 : 0);
}

function verbinden() {
  $("text").addEventListener("input", () => {
    zustand.text = $("text").value;
    textfeldHoehe();
    spaeter();
  });
  const bedienung = () => {
    freigeben();
    zustand.args = argsAusBedienung();
    spaeter();
  };
  const steuerungen = ["modus-peptid", "modus-formel", "modus-proforma", "stellen", "amid", "acetyl", "cys-mmt",
    "conz-variabel", "reihenfolge", "ansatz", "beladung", "reserve", "mz", "isotope", "adducts", "properties", "ph",
    "pka", "salt", "fragments", "ion-a", "ion-b", "ion-c", "ion-x", "ion-y", "ion-z", "fragment-charge", "losses"];
  for (const id of steuerungen) $(id).addEventListener("change", bedienung);
  $("args").addEventListener("change", () => {
    zustand.args = $("args").value;
    spaeter();
  });
  $("datei").addEventListener("change", async () => {
    const datei = $("datei").files[0];
    if (!datei) return;
    let text = latin1Text(new Uint8Array(await datei.arrayBuffer()));
    if (text !== "" && !text.endsWith("\n")) text += "\n";
    zustand.text = text;
    zustand.zeile = 1;
    $("text").value = text;
    aktualisieren();
  });
  $("json-laden").addEventListener("click", () => {
    if (letzterLauf && letzterLauf.dokument) herunterladen(letzterLauf.bytes, "zendrak.json", "application/json");
  });
  $("csv-laden").addEventListener("click", () => {
    const l = datenlauf("--csv", argumente().filter((a) => !FRAGMENT_OPTIONEN.test(a)));
    if (l.status === 0 || l.status === 3) herunterladen(l.bytes, "zendrak.csv", "text/csv");
  });
  $("mod-details").addEventListener("toggle", bekannteZeigen);
  $("mod-suche").addEventListener("input", bekannteZeigen);
}

function start() {
  const query = new URLSearchParams(location.search);
  if (query.has("text")) zustand.text = query.get("text");
  if (query.has("args")) zustand.args = query.get("args");
  zustand.zeile = zahlAusAdresse(query, "zeile", 1);
  zustand.ladung = zahlAusAdresse(query, "ladung", 0);
  $("text").value = zustand.text;
  verbinden();
  zendrakModul().then((m) => {
    modul = m;
    const wahl = $("mz");
    wahl.appendChild(new Option("aus", "0"));
    for (const z of MZ_WAHL) wahl.appendChild(new Option(ganz(z), String(z)));
    aktualisieren();
  });
}

start();
