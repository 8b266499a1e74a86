// The web page in headless chromium, driven over the DevTools protocol, against the native program: for each case
// the page's JSON document must be the one the program writes for the same text and arguments.
//
//   node --experimental-websocket tests/web/seite_test.mjs PAGE.html ZENDRAK [--bildschirmfotos DIR]
//
// Besides the document, the panels are read off the page and checked against the program's numbers: the values,
// m/z, adducts, isotope pattern, modifications, properties, the charge curve (at five pH values against a run of
// the program at each), the fragment table and the sticks of the spectrum (their places read back through the
// axis), the batch table with its chosen line, resin and marks, and the lines above and in the report.
// Prints one line per check ("ok   ..." or "FAIL ..." with the first difference) and the time to the first result;
// exit status 0 when every check passes, 1 otherwise. With --bildschirmfotos, the README's pictures go into DIR.

import { spawn, spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

const WARTEN_MS = 30000;

// text, args, batch; `abgelehnt`: the page must refuse it with its own message; `feindlich`: markup that must
// stay text.
const FAELLE = [
  { text: 'H~AGC~OH', args: '-a0.25n --isotope' },
  { text: 'ACDEFGHIKLMNPQRSTVWY', args: '-e -L -r -c -b0.45 -z1.5 -7' },
  { text: 'C6H12O6', args: '--formula --mz=5 --isotope' },
  { text: 'CuSO4*5H2O', args: '--formula --mz' },
  { text: 'Xx2', args: '--formula' },
  { text: 'Ca(OH2', args: '--formula' },
  { text: 'AG(', args: '' },
  { text: 'AGC\nKLMC\nAc~WW~NH2\n\nHHH\n', args: '-a0.1 -r', stapel: true },
  { text: 'EM[Oxidation]EVT[Phospho]K', args: '--proforma --mz=3 --isotope --adducts --properties --fragments=abcxyz --fragment-charge=2 --losses' },
  { text: 'DRVYIHPF', args: '--properties --ph=5.5 --pka=emboss --salt=acetate --mz=2 --isotope --adducts', zeile: null, ladung: 2 },
  { text: '[Acetyl]-K[Trimethyl]AC[Carbamidomethyl]DE-[Amidated]', args: '--proforma --properties --pka=lehninger --fragments' },
  { text: 'AGS[Phospho]K\n[Biotin]-AGC\nAG{x}\n\nDRVYIHPF\n', args: '--proforma --mz=2 --isotope --properties --fragments', stapel: true, zeile: 5, ladung: 1 },
  { text: '[Acetyl]-K[Trimethyl]K[Trimethyl]-[Amidated]', args: '--proforma --properties' }, // no pI below pH 14
  { text: 'EM[+15.9950]K[Formula:C2H2O]', args: '--proforma --mz=2 --isotope --fragments', ladung: 2 }, // no pattern
  { text: 'AGC\nKLM\n', args: '--mz=2', stapel: true, zeile: 9, ladung: 7, verworfen: true }, // neither is there
  { text: 'C6H12O6', args: '--formula --mz=2 --adducts' },
  { text: '<img src=x onerror=alert(1)>', args: '', feindlich: true },
  { text: 'A'.repeat(400), args: '' }, // the program refuses it (exit 1): the page shows its message
  { text: 'H~AGC~OH\u2013', args: '', abgelehnt: true }, // outside Latin-1: the program would see other bytes
  { text: 'H~AGC~OH', args: '-m', abgelehnt: true },
  { text: 'H~AGC~OH', args: '--json', abgelehnt: true },
  { text: '--help', args: '', abgelehnt: true }, // the program would read it as an option
];

// Interactions on the default page, in this order; `erwartet` is checked on the program's document for the
// text and args the page then holds in its URL, so the control is seen to have had its effect.
const SCHRITTE = [
  { name: 'typing H~KLM~OH into #text',
    aktion: `{ const t = document.getElementById('text'); t.value = 'H~KLM~OH';
               t.dispatchEvent(new Event('input', { bubbles: true })); }`,
    erwartet: (doc, text) => (text === 'H~KLM~OH' ? null : `URL text ${JSON.stringify(text)}`) },
  { name: 'clicking #amid', aktion: `document.getElementById('amid').click()`,
    erwartet: (doc) => (doc.settings?.amide === true ? null : 'settings.amide is not true') },
  { name: 'choosing 5 decimals in #stellen',
    aktion: `{ const s = document.getElementById('stellen'); s.value = '5';
               s.dispatchEvent(new Event('change', { bubbles: true })); }`,
    erwartet: (doc) => (doc.settings?.decimals === 5 ? null : 'settings.decimals is not 5') },
  { name: 'typing 0.25 into #ansatz',
    aktion: `{ const a = document.getElementById('ansatz'); a.value = '0.25';
               a.dispatchEvent(new Event('change', { bubbles: true })); }`,
    erwartet: (doc) => (doc.settings?.scale_mmol === 0.25 ? null : 'settings.scale_mmol is not 0.25') },
  { name: 'choosing #modus-formel', aktion: `document.getElementById('modus-formel').click()`,
    erwartet: (doc) => (doc.settings?.formula === true ? null : 'settings.formula is not true') },
  { name: 'choosing #modus-proforma', aktion: `document.getElementById('modus-proforma').click()`,
    erwartet: (doc) => (doc.settings?.proforma === true && !doc.settings.amide ? null : 'settings.proforma is not true') },
  { name: 'typing a modified peptide into #text', aktion: eingeben('text', 'EM[Oxidation]EVTK[Acetyl]R', 'input'),
    erwartet: (doc) => (doc.results[0].modifications?.length === 2 ? null : 'not two modifications') },
  { name: 'clicking #adducts', aktion: `document.getElementById('adducts').click()`,
    erwartet: (doc) => (doc.results[0].adducts?.length === 7 ? null : 'no adducts') },
  { name: 'choosing 3 in #mz', aktion: eingeben('mz', '3'),
    erwartet: (doc) => (doc.results[0].mz?.length === 3 ? null : 'not three charge states') },
  { name: 'clicking the m/z row of z = 2', aktion: zeileKlicken('mz-tabelle', 2),
    erwartet: (doc, text, q) => (q.get('ladung') === '2' ? null : 'the address holds no ladung=2') },
  { name: 'clicking #properties', aktion: `document.getElementById('properties').click()`,
    erwartet: (doc) => (doc.settings?.ph === 7 ? null : 'settings.ph is not 7') },
  { name: 'typing 5.5 into #ph', aktion: eingeben('ph', '5.5'),
    erwartet: (doc) => (doc.settings?.ph === 5.5 ? null : 'settings.ph is not 5.5') },
  { name: 'choosing emboss in #pka', aktion: eingeben('pka', 'emboss'),
    erwartet: (doc) => (doc.settings?.pka_set === 'emboss' ? null : 'settings.pka_set is not emboss') },
  { name: 'choosing acetate in #salt', aktion: eingeben('salt', 'acetate'),
    erwartet: (doc) => (doc.settings?.salt === 'acetate' ? null : 'settings.salt is not acetate') },
  { name: 'clicking #fragments', aktion: `document.getElementById('fragments').click()`,
    erwartet: (doc) => (doc.settings?.fragments?.ions === 'by' ? null : 'settings.fragments.ions is not by') },
  { name: 'clicking #ion-a', aktion: `document.getElementById('ion-a').click()`,
    erwartet: (doc) => (doc.settings?.fragments?.ions === 'aby' ? null : 'settings.fragments.ions is not aby') },
  { name: 'choosing 2 in #fragment-charge', aktion: eingeben('fragment-charge', '2'),
    erwartet: (doc) => (doc.settings?.fragments?.charge === 2 ? null : 'settings.fragments.charge is not 2') },
  { name: 'clicking #losses', aktion: `document.getElementById('losses').click()`,
    erwartet: (doc) => (doc.settings?.fragments?.losses === true ? null : 'settings.fragments.losses is not true') },
  { name: 'choosing #modus-formel with properties and fragments on', aktion: `document.getElementById('modus-formel').click()`,
    erwartet: (doc, text, q) => (doc.settings?.formula === true && !q.has('ladung') ? null : 'not a formula, or a charge state shown') },
  { name: 'choosing #modus-proforma again', aktion: `document.getElementById('modus-proforma').click()`,
    erwartet: (doc, text, q) => (doc.settings?.ph === 5.5 && doc.settings.pka_set === 'emboss' &&
      doc.settings.fragments?.ions === 'aby' && doc.settings.fragments.losses && q.get('ladung') === '2'
      ? null : 'the properties, fragments or charge state chosen before are lost') },
  { name: 'clicking #isotope off', aktion: `document.getElementById('isotope').click()`,
    erwartet: (doc, text, q) => (doc.results[0].isotope_pattern === undefined && !q.has('ladung') ? null
      : 'an isotope pattern without --isotope, or a charge state in the address') },
  { name: 'clicking #isotope on again', aktion: `document.getElementById('isotope').click()`,
    erwartet: (doc, text, q) => (q.get('ladung') === '2' ? null : 'the charge state chosen is lost') },
  { name: 'typing a batch into #text', aktion: eingeben('text', 'AGS[Phospho]K\n[Biotin]-AGC\nAG{x}\n\nDRVYIHPF\n', 'input'),
    erwartet: (doc) => (doc.report?.lines_with_errors?.join() === '3' ? null : 'lines_with_errors is not [3]') },
  { name: 'clicking the batch row of line 5', aktion: zeileKlicken('peptid-tabelle', 4),
    erwartet: (doc, text, q) => (q.get('zeile') === '5' ? null : 'the address holds no zeile=5') },
  { name: 'clicking line 3 among the lines with errors', aktion: `document.querySelector('#bericht-zeilenhinweise li.fehler button').click()`,
    erwartet: (doc, text, q) => (q.get('zeile') === '3' ? null : 'the address holds no zeile=3') },
];

const BILDER = [
  { datei: 'web.png', text: 'H~AGC~OH', args: '-a0.25 --mz=5 --isotope', bis: 'bericht' },
  { datei: 'web-eigenschaften.png', text: '[Acetyl]-SYSM[Oxidation]EHFRWGKPV-[Amidated]', args: '-a0.1 --proforma --mz=3 --properties',
    bis: 'eigenschaften' },
  { datei: 'web-fragmente.png', text: 'LRRAS[Phospho]LG', args: '-a0.1 --proforma --fragments --fragment-charge=2 --losses',
    von: 'ergebnis', bis: 'fragmente' },
  { datei: 'web-stapel.png', text: 'AGC\nKLMC\nAc~WW~NH2\n\nHHH\nAG(\n', args: '-a0.1 --mz=3', mehr: { zeile: '3' },
    von: 'peptide', bis: 'ms' },
];

// A control given a value, announced by the event the page listens to.
function eingeben(id, wert, ereignis = 'change') {
  return `{ const f = document.getElementById(${JSON.stringify(id)}); f.value = ${JSON.stringify(wert)};
            f.dispatchEvent(new Event(${JSON.stringify(ereignis)}, { bubbles: true })); }`;
}

function zeileKlicken(tabelle, index) {
  return `document.querySelectorAll('#${tabelle} tbody tr')[${index}].click()`;
}

const [seitePfad, zendrak, ...rest] = process.argv.slice(2);
const fotoIndex = rest.indexOf('--bildschirmfotos');
const fotos = fotoIndex >= 0 ? rest[fotoIndex + 1] : null;
if (!seitePfad || !zendrak || (fotoIndex >= 0 && !fotos)) {
  console.error('usage: seite_test.mjs PAGE.html ZENDRAK [--bildschirmfotos DIR]');
  process.exit(1);
}
const seiteUrl = pathToFileURL(resolve(seitePfad)).href;
const arbeit = mkdtempSync(join(tmpdir(), 'seite_test-'));
let chromium = null;
let [bestanden, fehlschlaege] = [0, 0];
let aktuell = 'start'; // the check under way, named in every line about it

function melde(name, fehler) {
  if (fehler) fehlschlaege++;
  else bestanden++;
  console.log(fehler ? `FAIL ${name}: ${fehler}` : `ok   ${name}`);
}

// The check `aktuell`: `pruefung` returns the difference or null; a throw (a timeout, say) fails it alone.
async function pruefe(pruefung) {
  let fehler;
  try {
    fehler = await pruefung();
  } catch (e) {
    fehler = e.message;
  }
  melde(aktuell, fehler);
  return !fehler;
}

function bezeichnung(text, args) {
  const kurz = text.length > 40 ? `${JSON.stringify(text.slice(0, 12))}... (${text.length} characters)` : null;
  return `${kurz ?? JSON.stringify(text)} [${args}]`;
}

// The program's own run: as a batch on a file with exactly the text, else with the text as its argument.
function programm(text, args, stapel, format = ['--json']) {
  const liste = args.split(/\s+/).filter(Boolean);
  let argv = [...format, ...liste, text];
  if (stapel) {
    const datei = join(arbeit, 'stapel.txt');
    writeFileSync(datei, text);
    argv = [...format, ...liste, '-m', datei];
  }
  const r = spawnSync(zendrak, argv, { encoding: 'latin1' });
  if (r.error) throw r.error;
  return { json: r.stdout, stderr: r.stderr, status: r.status };
}

// First difference between two parsed documents, or null; numbers inside isotope_pattern come from a
// floating-point convolution whose last bits may differ between compilers.
function unterschied(a, b, pfad = '$', iso = false) {
  if (typeof a === 'number' && typeof b === 'number') {
    const gleich = iso ? Math.abs(a - b) <= 1e-12 * Math.max(Math.abs(a), Math.abs(b)) : a === b;
    return gleich ? null : `${pfad}: page ${a}, program ${b}`;
  }
  const objekt = (x) => x !== null && typeof x === 'object';
  if (!objekt(a) || !objekt(b) || Array.isArray(a) !== Array.isArray(b)) {
    return a === b ? null : `${pfad}: page ${JSON.stringify(a)}, program ${JSON.stringify(b)}`;
  }
  if (Array.isArray(a) && a.length !== b.length) return `${pfad}: page ${a.length} items, program ${b.length}`;
  const ka = Object.keys(a).sort().join(), kb = Object.keys(b).sort().join();
  if (ka !== kb) return `${pfad}: page keys {${ka}}, program keys {${kb}}`;
  for (const k of Object.keys(a)) {
    const weiter = Array.isArray(a) ? `${pfad}[${k}]` : `${pfad}.${k}`;
    const u = unterschied(a[k], b[k], weiter, iso || k === 'isotope_pattern');
    if (u) return u;
  }
  return null;
}

// What the page shows against what the program writes: the document, or nothing and the same message.
function vergleiche(zustand, text, args, stapel) {
  const p = programm(text, args, stapel);
  if (![0, 1, 2, 3].includes(p.status)) return { fehler: `program ended with status ${p.status}` };
  if (zustand.json === null || zustand.stderr === null) return { fehler: '#json or #stderr missing' };
  if (zustand.stderr !== p.stderr) {
    return { fehler: `#stderr ${JSON.stringify(zustand.stderr)}, program ${JSON.stringify(p.stderr)}` };
  }
  if (p.status === 1 || p.status === 2) {
    return { fehler: zustand.json === '' ? null : `#json not empty: ${zustand.json.slice(0, 80)}` };
  }
  const erwartet = JSON.parse(p.json);
  let doc;
  try {
    doc = JSON.parse(zustand.json);
  } catch (e) {
    return { fehler: `#json is no JSON (${e.message}): ${JSON.stringify(zustand.json.slice(0, 80))}` };
  }
  const fehler = unterschied(doc, erwartet);
  // Without an isotope pattern (whose last bits may differ) the page's text is the program's, byte for byte: the
  // same bytes the download button gives.
  if (!fehler && !p.json.includes('"isotope_pattern"') && zustand.json !== p.json) {
    return { fehler: '#json has the same values as the program, but not the same text', doc };
  }
  return { fehler, doc };
}

// ---------------------------------------------------------------------------------------------------------------
// The panels against the program's document.

// What the page shows, read in the page: tables as cells, the pictures as coordinates and labels.
const ANSICHT = `(() => {
  const q = (sel) => [...document.querySelectorAll(sel)];
  const zellen = (tr) => [...tr.cells].map((c) => c.textContent);
  const sichtbar = (id) => { const el = document.getElementById(id); return !!el && el.getClientRects().length > 0; };
  const paare = (id) => Object.fromEntries(q('#' + id + ' dt').map((dt) => [dt.textContent, dt.nextElementSibling.textContent]));
  const zahlAttr = (el, name) => Number(el.getAttribute(name));
  const ticks = (bild, klasse) => q('#' + bild + ' g.' + klasse).map((g) => ({ text: g.querySelector('text').textContent,
    x: zahlAttr(g.querySelector('line'), 'x1'), y: zahlAttr(g.querySelector('line'), 'y1') }));
  const punkt = document.querySelector('#ladung-bild circle.ph-punkt');
  return {
    titel: document.getElementById('ergebnis-titel').textContent,
    msHinweis: document.getElementById('ms-hinweis').textContent,
    werte: paare('werte'),
    mods: sichtbar('mod-tabelle') ? q('#mod-tabelle tbody tr').map(zellen) : null,
    mz: sichtbar('mz-tabelle') ? q('#mz-tabelle tbody tr').map((tr) => ({ zellen: zellen(tr), gewaehlt: tr.classList.contains('gewaehlt') })) : null,
    addukte: sichtbar('addukt-tabelle') ? q('#addukt-tabelle tbody tr').map(zellen) : null,
    muster: sichtbar('muster-bereich') ? { titel: document.getElementById('muster-ueberschrift').textContent,
      zeilen: q('#muster-tabelle tbody tr').map(zellen), balken: q('#muster-bild rect.balken').length } : null,
    eigenschaften: sichtbar('eigenschaften') ? paare('eigenschaft-werte') : null,
    kurve: sichtbar('ladung-figur') ? { punkte: document.getElementById('ladung-kurve').getAttribute('points'),
      tx: ticks('ladung-bild', 'tick-x'), ty: ticks('ladung-bild', 'tick-y'),
      punkt: punkt ? { x: zahlAttr(punkt, 'cx'), y: zahlAttr(punkt, 'cy') } : null,
      marken: q('#ladung-bild text[class$="-marke-text"]').map((t) => t.textContent) } : null,
    fragmente: sichtbar('fragmente') && sichtbar('fragment-figur') ? { kopf: zellen(document.querySelector('#fragment-tabelle thead tr')),
      zeilen: q('#fragment-tabelle tbody tr').map(zellen), tx: ticks('fragment-bild', 'tick-x'),
      sticks: q('#fragment-bild line.stick').map((l) => ({ name: l.dataset.name, x: zahlAttr(l, 'x1'), zeile: l.dataset.zeile,
        n: l.classList.contains('n-ion') })) } : null,
    fragmentabschnitt: sichtbar('fragmente'),
    peptide: sichtbar('peptide') ? q('#peptid-tabelle tbody tr').map((tr) => ({ zellen: zellen(tr),
      fehler: tr.classList.contains('mit-fehler'), warnung: tr.classList.contains('mit-warnung'), gewaehlt: tr.classList.contains('gewaehlt') })) : null,
    berichtOben: q('#bericht-zeilenhinweise li').map((li) => li.textContent),
    berichtZeilen: q('#bericht-zeilen li').map((li) => li.textContent),
  };
})()`;

// A figure shown with `stellen` decimals for the value: its digits, and within half a unit of the last.
function zahlPasst(text, wert, stellen) {
  const form = stellen > 0 ? new RegExp(`^-?[0-9]+\\.[0-9]{${stellen}}$`) : /^-?[0-9]+$/;
  return typeof text === 'string' && typeof wert === 'number' && form.test(text) &&
    Math.abs(Number(text) - wert) <= 0.5 * 10 ** -stellen * (1 + 1e-9) + 1e-12 * Math.abs(wert);
}

function zahlFehler(was, text, wert, stellen) {
  return zahlPasst(text, wert, stellen) ? null : `${was}: page ${JSON.stringify(text)}, program ${wert}`;
}

// The first of a list of checks that fails.
function erster(...pruefungen) {
  for (const p of pruefungen) {
    const f = typeof p === 'function' ? p() : p;
    if (f) return f;
  }
  return null;
}

// A linear axis from its ticks (label and place): the value at a place.
function achse(ticks, ort) {
  if (ticks.length < 2) return null;
  const [a, b] = [ticks[0], ticks[ticks.length - 1]];
  const [ta, tb] = [Number(a.text), Number(b.text)];
  return (p) => ta + ((p - a[ort]) / (b[ort] - a[ort])) * (tb - ta);
}

const HOCH = { 2: '\u00b2', 3: '\u00b3', 4: '\u2074', 5: '\u2075' };

function seriennameText(serie) {
  return serie.ion + (serie.charge > 1 ? `${serie.charge}+` : '') + (serie.loss ? `-${serie.loss}` : '');
}

function ortText(m, kette) {
  if (m.position === 0) return 'N-Terminus';
  if (m.residue === null || m.position > kette.length) return 'C-Terminus';
  return String(m.position);
}

// The panels of the result shown against the program's document; zeileNr: the batch line chosen, null for one
// text; ladung: the charge state whose pattern is shown (0: M).
function paneleFehler(a, doc, zeileNr, ladung) {
  const stellen = doc.settings.decimals;
  if (zeileNr !== null && !doc.results.some((r) => r.line === zeileNr)) return `the address holds line ${zeileNr}, the batch has none`;
  const e = (zeileNr !== null && doc.results.find((r) => r.line === zeileNr)) || doc.results[0];
  const gueltig = e.errors.length === 0;
  const mods = gueltig && Array.isArray(e.modifications) ? e.modifications : [];
  const mitMustern = gueltig && e.isotope_pattern !== undefined; // a pattern to choose, of M or of an ion
  const ion = mitMustern && Array.isArray(e.mz) ? e.mz.find((m) => m.charge === ladung) : undefined;
  const muster = !gueltig ? null : ion ? ion.isotope_pattern : e.isotope_pattern;
  const p = gueltig ? e.properties : null;
  if (ladung !== 0 && !ion) return `the address holds charge state ${ladung}, whose pattern is not shown`;
  return erster(
    zeileNr !== null && a.titel !== `Ergebnis der Zeile ${e.line}` ? `title ${JSON.stringify(a.titel)}, line ${e.line}` : null,
    a.werte.Eingabe !== e.input ? `Eingabe ${JSON.stringify(a.werte.Eingabe)}, program ${JSON.stringify(e.input)}` : null,
    () => !gueltig ? (a.werte.Molgewicht === 'kein gueltiges Ergebnis' ? null : 'an invalid result with a Molgewicht') : erster(
      zahlFehler('Molgewicht', a.werte.Molgewicht, e.average_mass, stellen),
      zahlFehler('Isotopenrein', a.werte.Isotopenrein, e.monoisotopic_mass, stellen),
      zahlFehler('MG mit Seitenketten', a.werte['MG mit Seitenketten'], e.protected_average_mass, stellen),
      a.werte.Summenformel !== (e.sum_formula ?? 'keine (Massenverschiebung ohne Formel)') ? `Summenformel ${a.werte.Summenformel}, program ${e.sum_formula}` : null,
      e.resin && a.werte.Harz !== `${e.resin.name}: ${e.resin.mg} mg` ? `Harz ${a.werte.Harz}` : null),
    // Modifications: place, residue, name, accession, formula and both deltas.
    () => (mods.length === 0) !== (a.mods === null) ? `modifications shown: ${a.mods !== null}, program: ${mods.length}`
      : erster(...mods.map((m, i) => () => {
        const z = a.mods[i];
        if (!z) return `modification ${i + 1} missing`;
        if (z[0] !== ortText(m, e.chain) || z[1] !== (m.residue ?? '') || z[3] !== (m.accession ?? '') ||
            z[4] !== (m.formula ?? '') || (m.name !== null && z[2] !== m.name)) return `modification row ${JSON.stringify(z)}`;
        if (z[2] !== (m.name ?? (m.formula !== null ? 'Formel' : 'Massenverschiebung'))) return `modification name ${z[2]}`;
        return zahlFehler(`delta of ${z[2]}`, z[5].replace(/^\+/, ''), m.monoisotopic_delta, stellen) ??
          (m.average_delta === null ? (z[6] === '' ? null : `average delta ${z[6]}`)
            : zahlFehler(`average delta of ${z[2]}`, z[6].replace(/^\+/, ''), m.average_delta, stellen));
      })),
    // m/z: the row of M, then one per charge state, the one whose pattern is shown chosen.
    () => !(gueltig && Array.isArray(e.mz)) ? (a.mz === null ? null : 'an m/z table without m/z')
      : a.mz === null || a.mz.length !== e.mz.length + 1 ? `m/z rows ${a.mz?.length}, program ${e.mz.length} and M`
      : erster(a.mz[0].zellen[0] !== 'M' || a.mz[0].gewaehlt !== (mitMustern && !ion) ? 'the row of M' : null,
        ...e.mz.map((m, i) => () => {
          const z = a.mz[i + 1];
          return erster(z.zellen[0] !== String(m.charge) ? `charge ${z.zellen[0]}` : null,
            zahlFehler(`m/z ${m.charge}+`, z.zellen[1], m.monoisotopic, stellen),
            zahlFehler(`m/z ${m.charge}+ average`, z.zellen[2], m.average, stellen),
            z.gewaehlt !== (m === ion) ? `the row of ${m.charge}+ chosen: ${z.gewaehlt}` : null);
        })),
    () => !(gueltig && Array.isArray(e.adducts)) ? (a.addukte === null ? null : 'adducts without --adducts')
      : a.addukte?.length !== e.adducts.length ? 'adduct rows' : erster(...e.adducts.map((d, i) => () => erster(
        a.addukte[i][0] !== d.name ? `adduct ${a.addukte[i][0]}, program ${d.name}` : null,
        zahlFehler(d.name, a.addukte[i][1], d.monoisotopic, stellen), zahlFehler(d.name, a.addukte[i][2], d.average, stellen)))),
    // The isotope pattern of M or of the charge state chosen.
    () => !(muster && muster.monoisotopic_mass !== null && muster.peaks.length > 0) ? (a.muster === null ? null : 'a pattern shown')
      : a.muster === null ? 'no pattern shown'
      : erster(a.muster.titel !== `Isotopenmuster von ${ion ? `[M+${ion.charge}H]${ion.charge}+` : 'M'}` ? `pattern title ${a.muster.titel}` : null,
        a.muster.zeilen.length !== muster.peaks.length || a.muster.balken !== muster.peaks.length ? 'pattern peaks' : null,
        ...muster.peaks.map((pk, i) => () => erster(zahlFehler('peak', a.muster.zeilen[i][0], pk.mass, stellen),
          zahlFehler('intensity', a.muster.zeilen[i][1], pk.relative_intensity, 2)))),
    // Without a pattern, the program's reason is given.
    () => gueltig && muster === null && !e.warnings.some((w) => (w.includes('kein Isotopenmuster') ||
      w.startsWith('Formel zu gross')) && a.msHinweis.includes(w)) ? `no reason for the missing pattern: ${a.msHinweis}` : null,
    // Properties, in the text mode's lines.
    () => doc.settings.ph === undefined ? (a.eigenschaften === null ? null : 'properties without --properties')
      : !p ? null : erster(
        p.isoelectric_point !== null
          ? zahlFehler('pI', a.eigenschaften['Isoelektrischer Punkt']?.split(' ')[0], p.isoelectric_point, 2)
          : (a.eigenschaften['Isoelektrischer Punkt']?.startsWith('- (') ? null : 'a pI where the program has none'),
        p.net_charge !== null
          ? zahlFehler('net charge', a.eigenschaften[`Nettoladung bei pH ${p.ph.toFixed(2)}`], p.net_charge, 2) : null,
        zahlFehler('GRAVY', a.eigenschaften.GRAVY, p.gravy, 3),
        a.eigenschaften['Extinktionskoeffizient 280 nm'] !== `${p.extinction_coefficient_280.reduced} (reduziert), ` +
          `${p.extinction_coefficient_280.cystines} (Cystine) l/(mol*cm)` ? 'extinction coefficient' : null,
        p.salt.average_mass !== null ? zahlFehler('salt', a.eigenschaften.Gegenionen?.match(/Molgewicht=([-0-9.]+)/)?.[1],
          p.salt.average_mass, stellen) : null,
        (p.ionisable_groups !== null) !== (a.kurve !== null) ? `charge curve shown: ${a.kurve !== null}` : null),
    () => fragmenteFehler(a, doc, e, stellen),
    () => peptideFehler(a, doc, e, stellen, zeileNr !== null));
}

// The fragment table cell by cell, and each stick at its m/z, read back through the axis's ticks.
function fragmenteFehler(a, doc, e, stellen) {
  if (doc.settings.fragments === undefined) return a.fragmentabschnitt ? 'fragments without --fragments' : null;
  if (!Array.isArray(e.fragments)) return a.fragmente === null ? null : 'fragments shown for a result without';
  if (a.fragmente === null) return 'no fragments shown';
  const f = a.fragmente, n = e.chain.length;
  const kopf = ['Nr', 'Rest', ...e.fragments.map(seriennameText), 'Nr'];
  if (f.kopf.join('|') !== kopf.join('|')) return `fragment table head ${f.kopf.join(' ')}`;
  if (f.zeilen.length !== n) return `fragment rows ${f.zeilen.length}, residues ${n}`;
  for (let i = 0; i < n; ++i) {
    const z = f.zeilen[i];
    const rest = e.chain[i] + (e.modifications ?? []).filter((m) => m.position === i + 1 && m.residue !== null)
      .map((m) => `[${m.name ?? (m.formula !== null ? `Formula:${m.formula}` : (m.monoisotopic_delta >= 0 ? '+' : '') + m.monoisotopic_delta)}]`).join('');
    if (z[0] !== String(i + 1) || z[kopf.length - 1] !== String(n - i) || z[1] !== rest) return `fragment row ${i + 1}: ${z.join(' ')}`;
    for (const [s, serie] of e.fragments.entries()) {
      const reste = 'abc'.includes(serie.ion) ? i + 1 : n - i;
      const wert = reste < n ? serie.mz[reste - 1] : null;
      const zelle = z[2 + s];
      if (typeof wert !== 'number' ? zelle !== '-' : !zahlPasst(zelle, wert, stellen)) {
        return `fragment ${seriennameText(serie)} in row ${i + 1}: page ${zelle}, program ${wert}`;
      }
    }
  }
  const mzBei = achse(f.tx, 'x');
  if (!mzBei) return 'the spectrum has no axis';
  const sticks = new Map(f.sticks.map((st) => [st.name, st]));
  let anzahl = 0;
  for (const serie of e.fragments) {
    const nTerminal = 'abc'.includes(serie.ion);
    for (const [k, mz] of serie.mz.entries()) {
      if (typeof mz !== 'number') continue;
      ++anzahl;
      const name = serie.ion + (k + 1) + (serie.charge > 1 ? HOCH[serie.charge] + '\u207a' : '') + (serie.loss ? `-${serie.loss}` : '');
      const st = sticks.get(name);
      if (!st) return `no stick ${name}`;
      if (Math.abs(mzBei(st.x) - mz) > 1e-9 * mz) return `stick ${name} at m/z ${mzBei(st.x)}, program ${mz}`;
      if (st.n !== nTerminal || st.zeile !== String(nTerminal ? k : n - k - 1)) return `stick ${name}: series colour or row`;
    }
  }
  return f.sticks.length === anzahl ? null : `${f.sticks.length} sticks, program ${anzahl} fragments`;
}

// The batch table: a row per line with its resin and marks, the line shown chosen; the report's line lists.
function peptideFehler(a, doc, e, stellen, stapel) {
  const b = doc.report;
  if (a.peptide === null) return stapel ? 'no batch table for a batch' : null;
  if (!stapel) return 'a batch table for one text';
  if (a.peptide.length !== Math.min(doc.results.length, 1000)) return `${a.peptide.length} batch rows`;
  for (const [i, r] of a.peptide.entries()) {
    const x = doc.results[i];
    const fehler = x.errors.length > 0;
    const status = fehler ? 'Fehler' : x.warnings.length > 0 ? 'Warnung' : '';
    if (r.zellen[0] !== String(x.line) || r.zellen[1] !== status || r.fehler !== fehler || r.warnung !== (!fehler && status !== '')) {
      return `batch row ${i + 1}: ${r.zellen.slice(0, 2).join(' ')} (marks ${r.fehler}, ${r.warnung})`;
    }
    if (r.zellen[7] !== (x.resin ? `${x.resin.name}: ${x.resin.mg} mg` : '')) return `batch row ${i + 1} resin ${r.zellen[7]}`;
    if (!fehler && x.monoisotopic_mass !== null && !zahlPasst(r.zellen[4], x.average_mass, stellen)) return `batch row ${i + 1} mass`;
    if (r.gewaehlt !== (x === e)) return `batch row ${i + 1} chosen: ${r.gewaehlt}`;
  }
  const oben = [];
  if (b.lines_with_errors.length > 0) oben.push(`Zeilen mit Fehlern: ${b.lines_with_errors.join(', ')}`);
  if (b.lines_not_counted?.length > 0) oben.push(`Nicht gezaehlte Zeilen: ${b.lines_not_counted.join(', ')}`);
  return a.berichtOben.join('|') === oben.join('|') ? null : `above the report ${JSON.stringify(a.berichtOben)}`;
}

// The lines of the report on modified positions and lines not read, each as the text mode writes it.
function berichtFehler(a, text, args, stapel) {
  const eigene = a.berichtZeilen.filter((z) => /^(Peptid [0-9]+, (Position|N-Terminus|C-Terminus)|Zeile [0-9]+ nicht gelesen)/.test(z));
  if (eigene.length === 0) return null;
  const p = programm(text, args, stapel, []);
  const zeilen = new Set(p.json.split('\n'));
  const fehlt = eigene.find((z) => !zeilen.has(z));
  return fehlt ? `report line not in the text mode: ${fehlt}` : null;
}

// For one text, the panels' lines as the text mode prints them, byte for byte: the values, m/z and adducts, the
// modifications, the properties and the fragment table (its rows with the blanks of the layout squeezed).
function textmodusFehler(a, text, args, stapel) {
  // A batch's text mode prints the report alone; a text with an error has figures there, none on the page.
  if (stapel || a.werte.Molgewicht === 'kein gueltiges Ergebnis') return null;
  const p = programm(text, args, false, []);
  if (p.status !== 0 && p.status !== 3) return null;
  const gepresst = new Set(p.json.split('\n').map((z) => z.trim().split(/ +/).join(' ')));
  const erwartet = [];
  const w = a.werte;
  if (w.Molgewicht && w.Molgewicht !== 'kein gueltiges Ergebnis') {
    erwartet.push(`Molgewicht=${w.Molgewicht}  (${w.Isotopenrein} Isotopenrein)`, `Summenformel: ${w.Summenformel}`,
      `MG mit Seitenketten: Molgewicht=${w['MG mit Seitenketten']}  (${w['MG mit Seitenketten, isotopenrein']} Isotopenrein)`);
  }
  for (const r of (a.mz ?? []).slice(1)) {
    erwartet.push(`m/z [M+${r.zellen[0]}H]${r.zellen[0]}+: ${r.zellen[1]} isotopenrein, ${r.zellen[2]} mittel`);
  }
  for (const r of a.addukte ?? []) erwartet.push(`m/z ${r[0]}: ${r[1]} isotopenrein, ${r[2]} mittel`);
  for (const r of a.mods ?? []) {
    const ort = /^[0-9]+$/.test(r[0]) ? r[1] + r[0] : r[0];
    const was = r[3] ? `${r[2]} (${r[3]}) ${r[4]}` : r[2] === 'Formel' ? `Formel ${r[4]}` : r[2] === 'Massenverschiebung' ? r[2] : `${r[2]} ${r[4]}`;
    erwartet.push(`Modifikation: ${ort} ${was} ${r[5]}`);
  }
  for (const [name, wert] of Object.entries(a.eigenschaften ?? {})) erwartet.push(`${name}: ${wert}`);
  // In the text mode's order, and none left out: its lines of these kinds, one for one.
  const art = /^(Molgewicht=|Summenformel: |MG mit Seitenketten: |m\/z |Modifikation: |Isoelektrischer Punkt: |Nettoladung bei |Extinktionskoeffizient |Absorption |GRAVY: |Gegenionen: )/;
  const seine = p.json.split('\n').filter((z) => art.test(z));
  const ordnung = (z) => ['Molgewicht=', 'Summenformel: ', 'MG mit Seitenketten: ', 'Modifikation: ', 'm/z ', '']
    .findIndex((anfang) => z.startsWith(anfang));
  erwartet.sort((x, y) => ordnung(x) - ordnung(y)); // the page's panels in the text mode's order; stable within one
  for (let i = 0; i < Math.max(seine.length, erwartet.length); ++i) {
    if (seine[i] !== erwartet[i]) return `text mode line ${i + 1}: page ${JSON.stringify(erwartet[i])}, program ${JSON.stringify(seine[i])}`;
  }
  for (const r of a.fragmente ? [a.fragmente.kopf, ...a.fragmente.zeilen] : []) {
    if (!gepresst.has(r.join(' '))) return `fragment row not in the text mode: ${JSON.stringify(r.join(' '))}`;
  }
  return null;
}

// The charge curve read back through its axes, at five pH values against the program run at each; and the
// point marked at the chosen pH.
function kurveFehler(a, doc, text, args, stapel, zeileNr) {
  if (!a.kurve) return null;
  const phBei = achse(a.kurve.tx, 'x'), ladungBei = achse(a.kurve.ty, 'y');
  if (!phBei || !ladungBei) return 'the charge plot has no axes';
  const punkte = a.kurve.punkte.split(' ').map((p) => p.split(',').map(Number));
  const ohnePh = args.split(/\s+/).filter((x) => x && !x.startsWith('--ph='));
  for (const ph of [2, 4.5, 7, 9.3, 12]) {
    const [x, y] = punkte[Math.round(ph * 20)];
    if (Math.abs(phBei(x) - ph) > 1e-9) return `the curve's point for pH ${ph} lies at pH ${phBei(x)}`;
    const lauf = programm(text, [...ohnePh, `--ph=${ph}`].join(' '), stapel);
    const d = JSON.parse(lauf.json);
    const r = (zeileNr !== null && d.results.find((x) => x.line === zeileNr)) || d.results[0];
    const soll = r.properties.net_charge;
    if (Math.abs(ladungBei(y) - soll) > 1e-9) return `charge at pH ${ph}: curve ${ladungBei(y)}, program ${soll}`;
  }
  const e = (zeileNr !== null && doc.results.find((x) => x.line === zeileNr)) || doc.results[0];
  const pr = e.properties;
  if (!a.kurve.punkt || Math.abs(phBei(a.kurve.punkt.x) - pr.ph) > 1e-9 || Math.abs(ladungBei(a.kurve.punkt.y) - pr.net_charge) > 1e-9) {
    return 'the point marked at the chosen pH';
  }
  const marken = a.kurve.marken.join(' | ');
  if (pr.isoelectric_point !== null && !marken.includes('pI ')) return `no pI marked: ${marken}`;
  return marken.includes(`pH ${pr.ph.toFixed(2)}`) ? null : `the pH not marked: ${marken}`;
}

// The DevTools protocol over one WebSocket, with the page's commands in a flat session.
class Cdp {
  constructor(ws) {
    this.ws = ws;
    this.nummer = 0;
    this.offen = new Map();
    this.hoerer = [];
    ws.onmessage = (e) => {
      const m = JSON.parse(e.data);
      if (m.id !== undefined) {
        const o = this.offen.get(m.id);
        this.offen.delete(m.id);
        if (m.error) o?.fehler(new Error(`${o.methode}: ${m.error.message}`));
        else o?.ok(m.result);
      } else {
        for (const h of [...this.hoerer]) if (h.methode === m.method) h.fn(m.params);
      }
    };
    ws.onclose = () => {
      for (const o of this.offen.values()) o.fehler(new Error(`${o.methode}: connection closed`));
    };
  }
  senden(methode, params = {}) {
    const id = ++this.nummer;
    this.ws.send(JSON.stringify({ id, method: methode, params, sessionId: this.sitzung }));
    return new Promise((ok, fehler) => this.offen.set(id, { ok, fehler, methode }));
  }
  auf(methode, fn) {
    this.hoerer.push({ methode, fn });
  }
  naechstes(methode) {
    return mitFrist(new Promise((ok) => {
      const h = { methode, fn: (p) => (this.hoerer.splice(this.hoerer.indexOf(h), 1), ok(p)) };
      this.hoerer.push(h);
    }), methode);
  }
}

function mitFrist(versprechen, was, ms = WARTEN_MS) {
  let uhr;
  const frist = new Promise((_, fehler) => (uhr = setTimeout(() => fehler(new Error(`${was}: timeout`)), ms)));
  return Promise.race([versprechen, frist]).finally(() => clearTimeout(uhr));
}

async function starteChromium() {
  const profil = join(arbeit, 'profil');
  const argv = ['--headless=new', '--remote-debugging-port=0', `--user-data-dir=${profil}`, '--no-first-run',
    '--no-default-browser-check', '--disable-gpu', '--hide-scrollbars', 'about:blank'];
  if (process.getuid() === 0) argv.push('--no-sandbox');
  // Own process group: the renderers and the zygote end with it.
  chromium = spawn('/usr/bin/chromium', argv, { stdio: ['ignore', 'ignore', 'pipe'], detached: true });
  let ausgabe = '';
  return mitFrist(new Promise((ok, fehler) => {
    chromium.stderr.on('data', (d) => {
      ausgabe = (ausgabe + d).slice(-4000); // keep draining, or chromium blocks on a full pipe
      const m = ausgabe.match(/DevTools listening on (ws:\/\/\S+)/);
      if (m) ok(m[1]);
    });
    chromium.on('error', fehler);
    chromium.on('exit', (status) => fehler(new Error(`chromium ended (${status}): ${ausgabe}`)));
  }), 'chromium start');
}

const laeuft = () => chromium && chromium.exitCode === null && chromium.signalCode === null;

async function beenden() {
  if (laeuft()) {
    const ende = new Promise((ok) => chromium.on('exit', ok));
    try {
      process.kill(-chromium.pid, 'SIGKILL');
    } catch {}
    await mitFrist(ende, 'chromium exit', 5000).catch(() => {});
  }
  rmSync(arbeit, { recursive: true, force: true, maxRetries: 5 });
}
process.on('SIGINT', () => beenden().finally(() => process.exit(1)));
process.on('SIGTERM', () => beenden().finally(() => process.exit(1)));
// Last resort, also after an uncaught error (a closed stdout, say): nothing may outlive the driver.
process.on('exit', () => {
  try {
    if (laeuft()) process.kill(-chromium.pid, 'SIGKILL');
  } catch {}
  rmSync(arbeit, { recursive: true, force: true, maxRetries: 5 });
});

async function pruefen() {
  const ws = new WebSocket(await starteChromium());
  await mitFrist(new Promise((ok, fehler) => ((ws.onopen = ok), (ws.onerror = fehler))), 'DevTools connection');
  const cdp = new Cdp(ws);
  const { targetId } = await cdp.senden('Target.createTarget', { url: 'about:blank' });
  cdp.sitzung = (await cdp.senden('Target.attachToTarget', { targetId, flatten: true })).sessionId;

  // Everything the page does that it must not, with the case it happened in.
  const vorfaelle = { 'requests leaving the page': [], 'exceptions': [], 'console errors': [], 'CSP violations': [],
    'dialogs': [] };
  // Shortened: a data: URL in a message can be the whole WebAssembly module.
  const notiere = (art, text) => vorfaelle[art].push(`${aktuell}: ${text.split('\n')[0].slice(0, 160)}`);
  cdp.auf('Network.requestWillBeSent', ({ request: r }) => r.url.split(/[?#]/)[0] === seiteUrl ||
    notiere('requests leaving the page', r.url));
  cdp.auf('Runtime.exceptionThrown', ({ exceptionDetails: d }) =>
    notiere('exceptions', d.exception?.description ?? d.text));
  cdp.auf('Runtime.consoleAPICalled', (p) => {
    const text = p.args.map((a) => a.value ?? a.description ?? '').join(' ');
    if (text.includes('Refused to')) notiere('CSP violations', text);
    else if (p.type === 'error') notiere('console errors', text);
  });
  cdp.auf('Log.entryAdded', ({ entry: e }) => {
    if (e.source === 'security' || e.text.includes('Refused to')) notiere('CSP violations', e.text);
  });
  cdp.auf('Page.javascriptDialogOpening', (p) => {
    notiere('dialogs', `${p.type} ${JSON.stringify(p.message)}`);
    cdp.senden('Page.handleJavaScriptDialog', { accept: false }).catch(() => {});
  });
  for (const domaene of ['Page', 'Runtime', 'Network', 'Log']) await cdp.senden(`${domaene}.enable`);

  const auswerten = async (ausdruck) => {
    const r = await cdp.senden('Runtime.evaluate', { expression: ausdruck, returnByValue: true });
    if (r.exceptionDetails) throw new Error(r.exceptionDetails.exception?.description ?? r.exceptionDetails.text);
    return r.result.value;
  };
  const warteAufStand = async (mindestens) => {
    const bis = Date.now() + WARTEN_MS;
    for (;;) {
      const stand = await auswerten('window.zendrak?.stand ?? 0');
      if (stand >= mindestens) return;
      if (Date.now() > bis) throw new Error(`window.zendrak.stand still ${stand} after ${WARTEN_MS} ms`);
      await new Promise((ok) => setTimeout(ok, 25));
    }
  };
  const oeffne = async (text, args, mehr = {}) => {
    const url = text === undefined ? seiteUrl : `${seiteUrl}?${new URLSearchParams({ text, args, ...mehr })}`;
    const geladen = cdp.naechstes('Page.loadEventFired');
    geladen.catch(() => {}); // awaited below, unless the navigation fails first
    const r = await cdp.senden('Page.navigate', { url });
    if (r.errorText) throw new Error(`navigation: ${r.errorText}`);
    await geladen;
    await warteAufStand(1);
  };
  // The panels read off the page, checked against the document for the line and charge state in its address.
  const ansichtFehler = async (doc, text, args, stapel, q) => {
    const a = await auswerten(ANSICHT);
    const zeileNr = stapel ? Number(q.get('zeile') ?? '1') : null;
    const ladung = Number(q.get('ladung') ?? '0');
    return paneleFehler(a, doc, zeileNr, ladung) ?? berichtFehler(a, text, args, stapel) ?? textmodusFehler(a, text, args, stapel) ??
      kurveFehler(a, doc, text, args, stapel, zeileNr);
  };
  const zustand = () => auswerten(`(() => {
    const t = (id) => document.getElementById(id)?.textContent ?? null;
    return { json: t('json'), stderr: t('stderr'), meldung: t('meldung'), suche: location.search,
      stand: window.zendrak.stand, ersteAnzeigeMs: window.zendrak.ersteAnzeigeMs,
      eingabe: document.getElementById('text')?.value ?? null,
      bilder: document.querySelectorAll('img').length, sichtbar: document.body.innerText };
  })()`);

  // The default page: H~AGC~OH with the args it shows (-a0.1 when its URL holds none).
  aktuell = 'default page';
  const zeiten = [];
  let z;
  const standardOk = await pruefe(async () => {
    await oeffne();
    z = await zustand();
    zeiten.push(z.ersteAnzeigeMs);
    const args = z.suche ? new URLSearchParams(z.suche).get('args') ?? '' : '-a0.1';
    aktuell = `default page ${bezeichnung('H~AGC~OH', args)}`;
    return vergleiche(z, 'H~AGC~OH', args).fehler;
  });
  const ersteAnzeigeMs = zeiten[0];

  // Each step builds on the one before, and all on the default page.
  for (const schritt of standardOk ? SCHRITTE : []) {
    aktuell = schritt.name;
    await pruefe(async () => {
      await auswerten(schritt.aktion);
      await warteAufStand(z.stand + 1);
      z = await zustand();
      const q = new URLSearchParams(z.suche);
      const [text, args] = [q.get('text'), q.get('args') ?? ''];
      if (text === null) return `location.search holds no text: ${JSON.stringify(z.suche)}`;
      aktuell = `${schritt.name} ${bezeichnung(text, args)}`;
      if (text !== z.eingabe) return `URL text ${JSON.stringify(text)}, #text ${JSON.stringify(z.eingabe)}`;
      const stapel = text.includes('\n');
      const v = vergleiche(z, text, args, stapel);
      return v.fehler ?? schritt.erwartet(v.doc, text, q) ?? await ansichtFehler(v.doc, text, args, stapel, q);
    });
  }

  for (const fall of FAELLE) {
    aktuell = bezeichnung(fall.text, fall.args);
    await pruefe(async () => {
      const mehr = {};
      if (fall.zeile) mehr.zeile = String(fall.zeile);
      if (fall.ladung) mehr.ladung = String(fall.ladung);
      await oeffne(fall.text, fall.args, mehr);
      z = await zustand();
      zeiten.push(z.ersteAnzeigeMs);
      if (fall.abgelehnt) {
        if (!z.meldung?.trim()) return '#meldung is empty';
        return z.json === '' ? null : `#json not empty: ${z.json?.slice(0, 80)}`;
      }
      const v = vergleiche(z, fall.text, fall.args, fall.stapel);
      const q = new URLSearchParams(z.suche);
      // A line and a charge state asked for stay in the address, unless the document lacks them.
      for (const name of ['zeile', 'ladung']) {
        const soll = fall[name] && !fall.verworfen ? String(fall[name]) : null;
        if (fall[name] && q.get(name) !== soll) return `the address holds ${name}=${q.get(name)}, expected ${soll}`;
      }
      const fehler = v.fehler ?? (v.doc ? await ansichtFehler(v.doc, fall.text, fall.args, !!fall.stapel, q) : null);
      if (fehler || !fall.feindlich) return fehler;
      // Let a handler that slipped through have its turn before looking.
      await new Promise((ok) => setTimeout(ok, 200));
      z = await zustand();
      if (z.bilder) return `${z.bilder} <img> element(s) in the page`;
      if (vorfaelle.dialogs.some((d) => d.startsWith(aktuell))) return 'a dialog opened';
      return z.sichtbar.includes(fall.text) ? null : 'the text is not shown as typed';
    });
  }

  // The table of known modifications, searched: Phospho as the program weighs it on a serine.
  aktuell = 'searching the known modifications for UNIMOD:21';
  await pruefe(async () => {
    await oeffne('AS[Phospho]K', '--proforma -5');
    const stand = (await zustand()).stand;
    await auswerten(`{ document.getElementById('mod-details').open = true;
      ${eingeben('mod-suche', 'unimod:21 ', 'input')} }`);
    const zeilen = await auswerten(`[...document.querySelectorAll('#mod-bekannt tbody tr')].map((tr) => [...tr.cells].map((c) => c.textContent))`);
    const anzahl = await auswerten(`document.getElementById('mod-anzahl').textContent`);
    const m = JSON.parse(programm('AS[Phospho]K', '--proforma -5', false).json).results[0].modifications[0];
    const treffer = zeilen.filter((z) => z[1] === 'UNIMOD:21');
    if (treffer.length !== 1 || treffer[0][0] !== m.name || treffer[0][2] !== m.formula) return `rows ${JSON.stringify(zeilen.slice(0, 3))}`;
    if (!zahlPasst(treffer[0][4].replace(/^\+/, ''), m.monoisotopic_delta, 5)) return `delta ${treffer[0][4]}, program ${m.monoisotopic_delta}`;
    if (!/^[0-9]+ von [0-9]{4} Modifikationen$/.test(anzahl)) return `count ${JSON.stringify(anzahl)}`;
    return (await zustand()).stand === stand ? null : 'searching ran the program again';
  });

  // A row of the fragment table under the mouse marks the sticks of its fragments, and only those.
  aktuell = 'hovering the fragment row of residue 3';
  await pruefe(async () => {
    await oeffne('PEPTIDEK', '--fragments=by --fragment-charge=2');
    const hervor = async () => auswerten(`[...document.querySelectorAll('#fragment-bild line.stick.hervor')].map((l) => l.dataset.name).sort().join(' ')`);
    await auswerten(`document.querySelectorAll('#fragment-tabelle tbody tr')[2].dispatchEvent(new MouseEvent('mouseenter'))`);
    const markiert = await hervor();
    const soll = ['b3', 'b3\u00b2\u207a', 'y6', 'y6\u00b2\u207a'].sort().join(' ');
    if (markiert !== soll) return `marked ${JSON.stringify(markiert)}, expected ${JSON.stringify(soll)}`;
    await auswerten(`document.querySelectorAll('#fragment-tabelle tbody tr')[2].dispatchEvent(new MouseEvent('mouseleave'))`);
    return (await hervor()) === '' ? null : 'marks left after the mouse left';
  });

  // The README's pictures: each a stretch of the page, from the top of one element (or the page) to the bottom
  // of another.
  for (const bild of fotos ? BILDER : []) {
    aktuell = `screenshot ${bild.datei}`;
    await pruefe(async () => {
      await cdp.senden('Emulation.setDeviceMetricsOverride', { width: 1280, height: 900, deviceScaleFactor: 1,
        mobile: false });
      await oeffne(bild.text, bild.args, bild.mehr ?? {});
      const [oben, unten] = await auswerten(`(() => {
        const r = (id) => document.getElementById(id).getBoundingClientRect();
        return [${bild.von ? `r(${JSON.stringify(bild.von)}).top + scrollY - 8` : '0'}, r(${JSON.stringify(bild.bis)}).bottom + scrollY + 8];
      })()`);
      const { data } = await cdp.senden('Page.captureScreenshot', { format: 'png', captureBeyondViewport: true,
        clip: { x: 0, y: Math.floor(oben), width: 1280, height: Math.ceil(unten - oben), scale: 1 } });
      writeFileSync(join(fotos, bild.datei), Buffer.from(data, 'base64'));
      return null;
    });
  }

  for (const [was, liste] of Object.entries(vorfaelle)) {
    melde(`no ${was}`, liste.length ? `${liste.length}: ${liste.slice(0, 3).join(' | ')}` : null);
  }
  const gemessen = zeiten.filter((t) => typeof t === 'number');
  console.log(`time to first result: ${ersteAnzeigeMs?.toFixed?.(0) ?? '?'} ms on the default page` +
    (gemessen.length ? `, at most ${Math.max(...gemessen).toFixed(0)} ms over ${gemessen.length} loads` : ''));
}

try {
  await pruefen();
} catch (e) {
  melde('driver', e.stack ?? e.message);
} finally {
  await beenden();
}
console.log(`${bestanden} passed, ${fehlschlaege} failed`);
process.exit(fehlschlaege ? 1 : 0);
