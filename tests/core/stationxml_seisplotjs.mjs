// The StationXML blocks of veskarin-cli against an independent parse: seisplotjs's
// parseStationXml (npm, installed by scripts/test.sh into the build folder).  For every epoch:
// the codes and interval, and for a stored one the poles and zeros to 1e-12 relative and the
// constant equal to A0 x sensitivity (2 pi per pole less one per zero for a hertz stage, the
// origin zeros of velocity and acceleration, metres for a prefixed unit).  seisplotjs's own
// convertToSacPoleZero renormalises the gain at the sensitivity frequency, so it is not used.
//
//   node stationxml_seisplotjs.mjs --cli VESKARIN_CLI --modules NODE_MODULES FILE.xml...

import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { pathToFileURL } from "node:url";
import path from "node:path";

const args = process.argv.slice(2);
const option = (name) => {
  const i = args.indexOf(name);
  if (i < 0 || i + 1 >= args.length) throw new Error(`${name} is required`);
  return args.splice(i, 2)[1];
};
const cli = option("--cli");
const modules = option("--modules");
const files = args;

const require = createRequire(path.resolve(modules, "package.json"));
let xmldom, sp;
try {
  xmldom = require("@xmldom/xmldom");
  // seisplotjs's node bundle defines a few page elements when it loads and tests nodes
  // against the DOM's classes: stand-ins and xmldom's classes let it load and parse
  for (const name of ["HTMLElement", "HTMLDivElement"]) globalThis[name] ??= class {};
  globalThis.customElements ??= { define() {}, get() { return undefined; } };
  for (const name of ["Element", "Document", "Node"]) globalThis[name] ??= xmldom[name];
  // ElementTraversal, which xmldom leaves out and seisplotjs's stage reader uses
  const elements = (node) => Array.from(node.childNodes).filter((n) => n.nodeType === 1);
  Object.defineProperty(xmldom.Element.prototype, "firstElementChild", { get() { return elements(this)[0] ?? null; } });
  Object.defineProperty(xmldom.Element.prototype, "childElementCount", { get() { return elements(this).length; } });
  sp = await import(pathToFileURL(require.resolve("seisplotjs")).href);
} catch (e) {
  console.error(`seisplotjs or @xmldom/xmldom is not installed in ${modules} (scripts/test.sh installs them): ${e.message}`);
  process.exit(1);
}

let passed = 0, failed = 0;
const fail = (what) => { failed++; console.log(`FAIL ${what}`); };
const check = (ok, what) => (ok ? passed++ : fail(what));
const close = (a, b) => Math.abs(a - b) <= 1e-12 * Math.max(Math.abs(a), Math.abs(b));

// The ground-motion input units and what they take: origin zeros and metres per unit.
function groundMotion(unit) {
  const m = /^(NM|UM|MM|CM|M)(|\/S|\/SEC|\/S\*\*2|\/S\/S|\/SEC\*\*2|\/SEC\/SEC|\/S\^2|\/S2)$/.exec((unit ?? "").trim().toUpperCase());
  if (!m) return null;
  const metres = { NM: 1e-9, UM: 1e-6, MM: 1e-3, CM: 1e-2, M: 1 }[m[1]];
  const derivatives = m[2] === "" ? 0 : /\*\*2|\/S\/S|\/SEC\/SEC|\^2|S2$/.test(m[2]) ? 2 : 1;
  return { metres, derivatives };
}

const stamp = (dt) => dt.toUTC().toFormat("yyyy.MM.dd HH:mm:ss");
const openEnded = (dt) => dt.year > 2037 || (dt.year === 2037 && dt.month === 12 && dt.day === 31);

// The roots and constant of SAC text as the program writes it (every root listed).
function readSac(text) {
  const lines = text.split(/\r?\n/);
  const out = { zeros: [], poles: [], constant: NaN };
  let list = null;
  for (const line of lines) {
    const t = line.trim();
    if (t.startsWith("ZEROS")) list = out.zeros;
    else if (t.startsWith("POLES")) list = out.poles;
    else if (t.startsWith("CONSTANT")) { out.constant = Number(t.split(/\s+/)[1]); list = null; }
    else if (list && t && !t.startsWith("*")) { const [re, im] = t.split(/\s+/).map(Number); list.push([re, im]); }
  }
  return out;
}

const run = (...a) => execFileSync(cli, a, { encoding: "utf8" });

for (const file of files) {
  const name = path.basename(file);
  let networks;
  try {
    const doc = new xmldom.DOMParser().parseFromString(readFileSync(file, "utf8"), "text/xml");
    networks = sp.stationxml.parseStationXml(doc);
  } catch (e) {
    console.log(`skip ${name}: seisplotjs cannot read it (${e.message})`);
    continue;
  }
  const theirs = [];
  for (const n of networks) for (const s of n.stations) for (const c of s.channels) {
    if (c.response) theirs.push({ n, s, c });
  }
  const rows = run("blocks", file).split("\n").filter((l) => l).map((l) => l.split("\t"));
  check(rows.length === theirs.length, `${name}: ${rows.length} blocks, seisplotjs ${theirs.length} epochs`);
  theirs.slice(0, rows.length).forEach(({ n, s, c }, i) => {
    const row = rows[i];
    const what = `${name} block ${row[0]}`;
    const [, net, sta, loc, cha, start, end, family, , , constant] = row;
    check(net === n.networkCode && sta === s.stationCode && loc === c.locationCode && cha === c.channelCode,
          `${what}: codes ${net}.${sta}.${loc}.${cha}, seisplotjs ${n.networkCode}.${s.stationCode}.${c.locationCode}.${c.channelCode}`);
    check(start === stamp(c.startDate), `${what}: start ${start}, seisplotjs ${stamp(c.startDate)}`);
    const theirEnd = c.endDate && !openEnded(c.endDate) ? stamp(c.endDate) : "";
    check(end === theirEnd, `${what}: end ${end}, seisplotjs ${theirEnd}`);

    const r = c.response;
    const stage = (r.stages ?? []).find((st) => st.filter instanceof sp.stationxml.PolesZeros);
    const sensitivity = r.instrumentSensitivity;
    const motion = groundMotion(sensitivity?.inputUnits ?? stage?.filter.inputUnits);
    if (family === "-") {
      check(!stage || !motion || !sensitivity, `${what}: not stored, but seisplotjs has a ground-motion PolesZeros stage`);
      return;
    }
    if (!stage || !motion || !sensitivity) return fail(`${what}: stored, but seisplotjs has no usable response`);
    const pz = stage.filter;
    const hertz = pz.pzTransferFunctionType.trim().toUpperCase() === "LAPLACE (HERTZ)";
    const scale = hertz ? 2 * Math.PI : 1;
    const root = (z) => [z.real() * scale, z.imag() * scale];
    const zeros = [...Array(motion.derivatives).fill([0, 0]), ...pz.zeros.map(root)];
    const poles = pz.poles.map(root);
    const a0 = pz.normalizationFactor * (hertz ? scale ** (pz.poles.length - pz.zeros.length) : 1);
    const expected = (a0 * sensitivity.sensitivity) / motion.metres;

    const text = run("load", file, "--block", row[0]).split("\ntext:\n")[1] ?? "";
    const ours = readSac(text);
    const same = (a, b) => a.length === b.length && a.every(([re, im], k) => close(re, b[k][0]) && close(im, b[k][1]));
    check(same(ours.zeros, zeros), `${what}: zeros ${JSON.stringify(ours.zeros)}, seisplotjs ${JSON.stringify(zeros)}`);
    check(same(ours.poles, poles), `${what}: poles ${JSON.stringify(ours.poles)}, seisplotjs ${JSON.stringify(poles)}`);
    check(close(Number(constant), expected), `${what}: constant ${constant}, A0 x sensitivity ${expected}`);
    check(close(ours.constant, expected), `${what}: text's constant ${ours.constant}, A0 x sensitivity ${expected}`);
  });
}
if (passed === 0) fail("nothing was compared");
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
