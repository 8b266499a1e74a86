// The page: its state is a text and the program's arguments. Each change runs the program (compiled to
// WebAssembly) as `zendrak --json ARGS TEXT` would run, shows that document and draws from it. Every number shown
// is formatted by the program's own code; every text goes into the page as text.
"use strict";

const $ = (id) => document.getElementById(id);
const STAPELNAME = "peptide.txt";
const HOECHSTE_ZEILEN = 10000;
const GEZEIGTE_ZEILEN = 1000; // rows of the per-peptide table; the JSON and CSV hold all
const EIGENE_OPTIONEN = new Set(["--json", "--csv", "--help", "--version"]);
const LANGE_OPTIONEN = /^--(formula|isotope|mz(=.*)?)$/;

window.zendrak = { stand: 0, ersteAnzeigeMs: null };

let modul = null;
const zustand = { text: "H~AGC~OH", args: "-a0.1" };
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

function urlSchreiben() {
  const query = new URLSearchParams({ text: zustand.text, args: zustand.args });
  try {
    history.replaceState(null, "", "?" + query.toString());
  } catch (e) {
    // A browser that keeps file: pages from changing their address: the page works all the same.
  }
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
  for (const z of zellen) tr.appendChild(neu("td", z));
  tbody.appendChild(tr);
}

function werteZeigen(e, stellen) {
  const dl = $("werte");
  leeren(dl);
  const hinweise = $("hinweise");
  leeren(hinweise);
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
  eintrag("Summenformel", e.sum_formula, true);
  eintrag("Summenformel mit Seitenketten-Schutzgruppen", e.protected_sum_formula, true);
  eintrag("MG mit Seitenketten", zahl(e.protected_average_mass, stellen), true);
  eintrag("MG mit Seitenketten, isotopenrein", zahl(e.protected_monoisotopic_mass, stellen), true);
  if (e.resin && gueltig) eintrag("Harz", `${e.resin.name}: ${ganz(e.resin.mg)} mg`);
}

const SVG = "http://www.w3.org/2000/svg";
function svgNeu(tag, attribute, text) {
  const element = document.createElementNS(SVG, tag);
  for (const [name, wert] of Object.entries(attribute)) element.setAttribute(name, String(wert));
  if (text !== undefined) element.textContent = text;
  return element;
}

// The m/z table and the isotope pattern of the first text, from a run with --mz=5 --isotope.
function msZeigen(e, stellen) {
  const mzBody = $("mz-tabelle").tBodies[0];
  const musterBody = $("muster-tabelle").tBodies[0];
  const bild = $("muster-bild");
  leeren(mzBody);
  leeren(musterBody);
  leeren(bild);
  $("ms-hinweis").textContent = "";
  if (!e || e.errors.length > 0 || e.mz === null) {  // a text with an error, or an empty one, has no numbers
    bild.parentElement.hidden = true;
    $("ms-hinweis").textContent = "Kein gueltiges Ergebnis.";
    return;
  }
  for (const m of e.mz) zeile(mzBody, [ganz(m.charge), zahl(m.monoisotopic, stellen), zahl(m.average, stellen)]);
  const muster = e.isotope_pattern;
  bild.parentElement.hidden = !muster || muster.monoisotopic_mass === null || muster.peaks.length === 0;
  if (!muster || muster.monoisotopic_mass === null) {
    $("ms-hinweis").textContent = e.warnings.find((w) => w.startsWith("kein Isotopenmuster") || w.startsWith("Formel zu gross")) ||
      "Kein Isotopenmuster.";
    return;
  }
  $("ms-hinweis").textContent =
    `Monoisotopisch ${zahl(muster.monoisotopic_mass, stellen)}, haeufigste Masse ${zahl(muster.most_abundant_mass, stellen)}, ` +
    `mittlere Masse ${zahl(muster.mean_mass, stellen)}`;
  const peaks = muster.peaks;
  for (const p of peaks) zeile(musterBody, [zahl(p.mass, stellen), zahl(p.relative_intensity, 2)]);
  if (peaks.length === 0) return;

  const breite = 560, hoehe = 260, links = 44, rechts = 12, oben = 12, unten = 44;
  const min = peaks[0].mass - 1, max = peaks[peaks.length - 1].mass + 1;
  const x = (m) => links + ((m - min) / (max - min)) * (breite - links - rechts);
  const y = (i) => oben + (1 - i / 100) * (hoehe - oben - unten);
  const balkenBreite = Math.max(2, Math.min(24, ((breite - links - rechts) / (max - min)) * 0.6));
  bild.appendChild(svgNeu("line", { x1: links, y1: y(0), x2: breite - rechts, y2: y(0), class: "achse" }));
  bild.appendChild(svgNeu("line", { x1: links, y1: y(0), x2: links, y2: y(100), class: "achse" }));
  for (const i of [0, 50, 100]) {
    bild.appendChild(svgNeu("text", { x: links - 6, y: y(i) + 4, "text-anchor": "end" }, zahl(i, 0)));
  }
  bild.appendChild(svgNeu("text", { x: 4, y: oben + 8 }, "%"));
  const jederWievielte = Math.ceil(peaks.length / 6); // labels of up to eight digits must not touch
  peaks.forEach((p, n) => {
    const balken = svgNeu("rect", {
      x: x(p.mass) - balkenBreite / 2, y: y(p.relative_intensity), width: balkenBreite,
      height: Math.max(0, y(0) - y(p.relative_intensity)), class: "balken",
    });
    balken.appendChild(svgNeu("title", {}, `${zahl(p.mass, stellen)}: ${zahl(p.relative_intensity, 2)} %`));
    bild.appendChild(balken);
    if (n % jederWievielte === 0) {
      bild.appendChild(svgNeu("text", { x: x(p.mass), y: y(0) + 14, "text-anchor": "middle" }, zahl(p.mass, 2)));
    }
  });
  bild.appendChild(svgNeu("text", { x: breite / 2, y: hoehe - 6, "text-anchor": "middle" }, "Masse (u)"));
}

function peptideZeigen(dokument, stellen) {
  const abschnitt = $("peptide");
  const tbody = $("peptid-tabelle").tBodies[0];
  leeren(tbody);
  abschnitt.hidden = !istStapel() || !dokument;
  if (abschnitt.hidden) return;
  const ergebnisse = dokument.results;
  $("peptide-hinweis").textContent = ergebnisse.length > GEZEIGTE_ZEILEN
    ? `Die ersten ${ganz(GEZEIGTE_ZEILEN)} von ${ganz(ergebnisse.length)} Zeilen; JSON und CSV enthalten alle.` : "";
  for (const e of ergebnisse.slice(0, GEZEIGTE_ZEILEN)) {
    const gueltig = e.errors.length === 0;
    zeile(tbody, [ganz(e.line), e.input, e.notation || "", gueltig ? zahl(e.average_mass, stellen) : "",
      gueltig ? zahl(e.monoisotopic_mass, stellen) : "", gueltig ? e.sum_formula || "" : "", [...e.errors, ...e.warnings].join("; ")]);
  }
}

// The report, in the program's own formats.
function berichtZeigen(dokument) {
  const tbody = $("bericht-tabelle").tBodies[0];
  const liste = $("bericht-zeilen");
  leeren(tbody);
  leeren(liste);
  const b = dokument && dokument.report;
  $("bericht").hidden = !b;
  if (!b) return;
  const s = dokument.settings;
  $("bericht-kopf").textContent = `Mengen fuer ${zahl(s.scale_mmol, 2)} mmol-Ansatz; jeweils eine Reservemenge von ` +
    `${zahl(s.reserve_ml, 1)} ml eingerechnet.` + (b.approximate ? " Naeherungswerte." : "");
  for (const z of b.building_blocks) {
    zeile(tbody, [z.letter, z.name, ganz(z.couplings), ganz(z.cycles), zahl(z.concentration_mol_per_l, 2),
      zahl(z.v1_ml, 1), ganz(z.v2_ml), zahl(z.molar_mass, 2), zahl(z.grams, 2)]);
  }
  const punkt = (text) => liste.appendChild(neu("li", text));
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

// The controls as the program's settings show them.
function bedienungSetzen(s) {
  $("modus-formel").checked = s.formula;
  $("modus-peptid").checked = !s.formula;
  $("ansatz").value = $("ansatz").dataset.gueltig = feldwert(s.scale_mmol, 2);
  $("beladung").value = $("beladung").dataset.gueltig = feldwert(s.resin_loading_mmol_per_g, 3);
  $("reserve").value = $("reserve").dataset.gueltig = feldwert(s.reserve_ml, 1);
  $("stellen").value = ganz(s.decimals);
  $("amid").checked = s.amide;
  $("acetyl").checked = s.acetyl;
  $("cys-mmt").checked = s.cys_mmt;
  $("conz-variabel").checked = s.variable_concentration;
  $("reihenfolge").checked = s.order === "letter";
}

// ---------------------------------------------------------------------------------------------------------------
// One update: check, run, show.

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
    const text = dokument ? latin1Text(l.bytes) : "";
    letzterLauf = { ...l, dokument };
    $("json").textContent = text;
    $("stderr").textContent = l.fehl;
  } else {
    $("json").textContent = "";
    $("stderr").textContent = "";
  }
  const stellen = dokument ? dokument.settings.decimals : 3;
  if (dokument) bedienungSetzen(dokument.settings);
  werteZeigen(dokument && dokument.results[0], stellen);
  let figuren = null;
  const erster = dokument && dokument.results.length > 0 ? dokument.results[0].input : "";
  if (erster !== "" && !erster.startsWith("-")) { // as an argument, a text with - would be read as options
    const figurenDokument = dokumentVon(lauf([...args, "--json", "--mz=5", "--isotope", erster]));
    if (figurenDokument) figuren = figurenDokument.results[0];
  }
  msZeigen(figuren, stellen);
  peptideZeigen(dokument, stellen);
  berichtZeigen(dokument);
  $("json-laden").disabled = $("csv-laden").disabled = !dokument;
  if (window.zendrak.ersteAnzeigeMs === null) window.zendrak.ersteAnzeigeMs = performance.now();
  window.zendrak.stand += 1;
}

// The arguments made from the controls; the long options given before stay.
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
  feldmeldung = meldungen.join("; ");
  neueArgs.push("-a" + ansatz);
  if (Number(beladung) !== 0.6) neueArgs.push("-b" + beladung);
  if (Number(reserve) !== 0.5) neueArgs.push("-z" + reserve);
  if ($("stellen").value !== "3") neueArgs.push("-" + $("stellen").value);
  for (const [id, flag] of [["amid", "n"], ["acetyl", "e"], ["cys-mmt", "L"], ["conz-variabel", "c"], ["reihenfolge", "r"]]) {
    if ($(id).checked) neueArgs.push("-" + flag);
  }
  if ($("modus-formel").checked) neueArgs.push("--formula");
  for (const a of argumente()) if (a.startsWith("--mz") || a === "--isotope") neueArgs.push(a);
  return neueArgs.join(" ");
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
    spaeter();
  });
  const bedienung = () => {
    zustand.args = argsAusBedienung();
    spaeter();
  };
  for (const id of ["modus-peptid", "modus-formel", "stellen", "amid", "acetyl", "cys-mmt", "conz-variabel", "reihenfolge"]) {
    $(id).addEventListener("change", bedienung);
  }
  for (const id of ["ansatz", "beladung", "reserve"]) $(id).addEventListener("change", bedienung);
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
    $("text").value = text;
    aktualisieren();
  });
  $("json-laden").addEventListener("click", () => {
    if (letzterLauf && letzterLauf.dokument) herunterladen(letzterLauf.bytes, "zendrak.json", "application/json");
  });
  $("csv-laden").addEventListener("click", () => {
    const l = datenlauf("--csv", argumente());
    if (l.status === 0 || l.status === 3) herunterladen(l.bytes, "zendrak.csv", "text/csv");
  });
}

function start() {
  const query = new URLSearchParams(location.search);
  if (query.has("text")) zustand.text = query.get("text");
  if (query.has("args")) zustand.args = query.get("args");
  $("text").value = zustand.text;
  verbinden();
  zendrakModul().then((m) => {
    modul = m;
    aktualisieren();
  });
}

start();
