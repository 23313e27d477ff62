// The browser page in headless Chromium (playwright-core drives the
// machine's own Chromium): it opens from a file with no console error,
// run() gives the native program's bytes for a table of runs (a search's
// cells within its tolerance), the form reruns the study as an input
// changes, a refused input shows the command line's message, marks the
// field and dims the results, a link restores the form, a long run can be
// stopped and is stopped by a newer input, the charts read the table's
// cells, the downloads are the finished run's files, the unit selector
// converts, a tab keeps its inputs, and a phone shows the results first.
// Screenshots go to FLARON_SHOTS (default: the system's temporary folder).
//
// FLARON_PAGE: build/wasm/flaron.html; FLARON_BINARY: the native program.

import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdtempSync, mkdirSync, readFileSync, rmSync, readdirSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { execSync } from "node:child_process";
import { chromium } from "playwright-core";

const PAGE = process.env.FLARON_PAGE;
const SHOTS = process.env.FLARON_SHOTS || join(tmpdir(), "flaron-page-shots");
mkdirSync(SHOTS, { recursive: true });
const BINARY = process.env.FLARON_BINARY;
const pageUrl = "file://" + PAGE;

// Chromium as the machine has it, found on PATH (or named by CHROMIUM).
function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  return execSync("command -v chromium || command -v chromium-browser", { shell: "/bin/sh" })
    .toString().trim();
}

let browser;
before(async () => {
  browser = await chromium.launch({
    executablePath: chromiumPath(),
    args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
           "--disable-component-update", "--disable-sync"],
  });
});
after(async () => {
  await browser.close();
});

// A fresh page, its console errors kept; resolves once its first study is
// shown (or at once, without wait).
async function openPage(url = pageUrl, { wait = true } = {}) {
  const page = await browser.newPage();
  const problems = [];
  page.on("console", (message) => {
    if (message.type() === "error") problems.push(message.text());
  });
  page.on("pageerror", (error) => problems.push(error.message));
  await page.goto(url);
  if (wait) await waitDone(page);
  return { page, problems };
}

async function waitDone(page) {
  await page.waitForFunction(() => {
    const text = document.getElementById("state").textContent;
    return text.startsWith("Done") || text === "Refused";
  }, null, { timeout: 60000 });
}

// The native program's run of the words in a scratch folder: its status,
// standard output and error, and the files it wrote.
function nativeRun(words) {
  const folder = mkdtempSync(join(tmpdir(), "flaron-native-"));
  try {
    const run = spawnSync(BINARY, words, { cwd: folder, encoding: "utf8" });
    const files = {};
    for (const name of readdirSync(folder)) files[name] = readFileSync(join(folder, name), "utf8");
    return { status: run.status, stdout: run.stdout, stderr: run.stderr, files };
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// Two outputs alike: the same text between the numbers, and the same
// numbers. A number of at most 9 significant digits (a single-precision
// column, a fixed-decimal cell) must be the same characters; a full-digit
// double may differ by rounding: the page's maths library and the
// machine's differ in the last bit of some sin, cos, atan2, log10 and
// Bessel values, and a sum that cancels (a deep null, a good match)
// magnifies that to a few hundred units in the last place. 1e-12 of the
// value's magnitude (at least 1) bounds that and is far below any slip to
// single precision.
const NUMBER = /(-?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?)/;
function significantDigits(text) {
  return text.replace(/[eE].*$/, "").replace(/[-.]/g, "").replace(/^0+/, "").length;
}
// A cell that comes out of a search (a best radius, a band's focus) is
// wherever the search stopped within its tolerance, 1e-4 of the value, on
// either side: the page's and the native program's agree within that, and
// so do the cells computed from them (a slant radius goes as the square of
// the radius: twice that).
const SEARCH_TOLERANCE = 1e-4;
function sameSearchCell(a, b, derived) {
  const u = Number(a);
  const v = Number(b);
  if (a === b) return true;
  if (Number.isNaN(u) || Number.isNaN(v)) return false;
  return Math.abs(u - v) <= (derived ? 2 : 1) * SEARCH_TOLERANCE * Math.max(1, Math.abs(v));
}

// Two CSVs of a search's rows alike: its searched columns and those
// computed from them within the search's tolerance, the rest as sameOutput.
function sameSearchCsv(page, native, searched) {
  const a = page.trim().split("\n").map((line) => line.split(","));
  const b = native.trim().split("\n").map((line) => line.split(","));
  if (a.length !== b.length || a[0].join() !== b[0].join()) return false;
  const names = a[0];
  const inputs = new Set(["s", "frequency_ghz", "best", "cone", "bracket_end", "points"]);
  for (let i = 1; i < a.length; ++i) {
    for (let j = 0; j < names.length; ++j) {
      if (inputs.has(names[j])) {
        if (a[i][j] !== b[i][j]) return false;
      } else if (!sameSearchCell(a[i][j], b[i][j], !searched.includes(names[j]))) {
        return false;
      }
    }
  }
  return true;
}

function sameOutput(page, native) {
  if (page === native) return true;
  const a = page.split(NUMBER);
  const b = native.split(NUMBER);
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; ++i) {
    if (a[i] === b[i]) continue;
    if (i % 2 === 0) return false;
    if (significantDigits(a[i]) <= 9 || significantDigits(b[i]) <= 9) return false;
    const u = Number(a[i]);
    const v = Number(b[i]);
    if (Math.abs(u - v) > 1e-12 * Math.max(1, Math.abs(u), Math.abs(v))) return false;
  }
  return true;
}

const RUNS = [
  ["design", "-f", "9", "-b", "30", "--s", "0:1:0.1", "--method", "tables", "-u", "in"],
  ["design", "-f", "12", "-b", "24", "--s", "0:1:0.1", "--edge-angle", "60", "--format", "csv"],
  ["response", "-a", "3", "-r", "10", "-u", "in", "-f", "8:10:0.5", "--method", "tables"],
  ["response", "-a", "46.93", "-r", "inf", "-f", "8:26:1", "--slot-depth", "6.058", "--levels", "3,10"],
  ["pattern", "-a", "2", "-r", "8", "-u", "in", "-f", "10", "--theta", "0:20:1", "--format", "cut",
   "--phi", "0,90"],
  ["pattern", "-a", "40", "-r", "200", "-f", "9,11", "--theta", "0:90:5", "--format", "csv"],
  ["feed", "-f", "20", "--f-over-d", "0.4", "--best", "--s", "0:0.6:0.1", "--plot", "feed.svg"],
  ["profile", "--band", "11:13", "-a", "30", "-r", "160", "--dxf", "h.dxf", "--format", "outline"],
  ["analyse", "--band", "11:13", "-a", "30", "-r", "160", "-f", "11:13:0.5", "--modes", "30",
   "--touchstone", "h.s1p"],
  ["design", "-f", "12", "-b", "200"],
  ["frobnicate"],
  ["--version"],
];

test("the page opens from a file with no console error and shows its first study", async () => {
  const { page, problems } = await openPage();
  assert.deepEqual(problems, []);
  const tabs = await page.$$eval("#tabs button", (buttons) => buttons.map((b) => b.textContent));
  assert.deepEqual(tabs, ["design", "response", "pattern", "feed", "profile", "analyse", "tolerance", "optimise"]);
  assert.match(await page.textContent("#table"), /aperture/);
  assert.match(await page.innerHTML("#plot"), /<svg/);
  await page.close();
});

test("run() gives the native program's bytes", async () => {
  const { page } = await openPage();
  for (const words of RUNS) {
    const ours = await page.evaluate((w) => flaronPage.run(w), words);
    const theirs = nativeRun(words);
    const what = words.join(" ");
    assert.equal(ours.status, theirs.status, what);
    assert.equal(ours.stderr, theirs.stderr, what);
    assert.ok(sameOutput(ours.stdout, theirs.stdout), what);
    assert.deepEqual(Object.keys(ours.files).sort(), Object.keys(theirs.files).sort(), what);
    for (const name of Object.keys(theirs.files)) {
      assert.ok(sameOutput(ours.files[name], theirs.files[name]), what + ": " + name);
    }
  }
  // What needs a module the page has not: one line naming the option.
  const png = await page.evaluate(() => flaronPage.run(["design", "-f", "9", "-b", "30", "--plot", "x.png"]));
  assert.equal(png.status, 2);
  assert.match(png.stderr, /^flaron: --plot: cannot write 'x.png': .*browser page/);
  await page.close();
});

test("an input changed reruns the study: its table, its plot and the link", async () => {
  const { page } = await openPage();
  const table = await page.textContent("#table");
  const plot = await page.innerHTML("#plot");
  await page.fill('input[name="--beamwidth"]', "30");
  await page.waitForFunction((old) => document.getElementById("table").textContent !== old, table);
  await waitDone(page);
  assert.notEqual(await page.innerHTML("#plot"), plot);
  assert.match(await page.textContent("#plot"), /30 deg/);
  assert.match(page.url(), /beamwidth=30/);
  // A refused value shows the command line's own message.
  await page.fill('input[name="--beamwidth"]', "200");
  await page.waitForFunction(() => !document.getElementById("errors").hidden);
  assert.equal(await page.textContent("#errors"),
               "flaron: --beamwidth: 200 is outside (0, 180)\ntry 'flaron design --help'");
  await page.close();
});

// The command each study's form starts with, from its study's example: a
// value after its option, a flag checked, in the form's order.
const FIRST_FORMS = {
  design: "flaron design --frequency 12 --beamwidth 24 --s 0:1:0.1",
  response: "flaron response --aperture 60 --slant 240 --frequency 10:14:0.25",
  pattern: "flaron pattern --aperture 60 --slant 240 --frequency 12 --theta 0:90:0.5",
  feed: "flaron feed --frequency 12 --f-over-d 0.4 --best --s 0:0.6:0.1",
  profile: "flaron profile --band 11:13 --aperture 40 --slant 160",
  analyse: "flaron analyse --band 11:13 --aperture 40 --slant 160 --frequency 11:13:0.25 --modes 40",
  tolerance: "flaron tolerance --band 11:13 --aperture 40 --slant 160 --frequency 11:13:0.5 --modes 40 " +
    "--depth-tolerance 0.05 --width-tolerance 0.05 --samples 16",
  optimise: "flaron optimise --band 11:13 --aperture 40 --slant 160 --modes 20 --points 5 --max-analyses 100",
};
// Studies whose cells come out of a search: the page's path (its own
// kernel, one thread) may end elsewhere within the search's tolerance.
const SEARCHED_STUDIES = new Set(["optimise"]);

test("each study's form starts from its example, run as the native program runs it", async () => {
  const { page } = await openPage();
  const names = await page.$$eval("#tabs button", (buttons) => buttons.map((b) => b.dataset.study));
  assert.deepEqual(names, Object.keys(FIRST_FORMS));
  for (const name of names) {
    await page.click(`#tabs button[data-study="${name}"]`);
    await waitDone(page);
    const state = await page.textContent("#state");
    assert.equal(state.startsWith("Done"), true, `${name}: ${state} ${await page.textContent("#errors")}`);
    const command = await page.textContent("#command");
    assert.equal(command, FIRST_FORMS[name]);
    const words = command.split(" ").slice(1);
    const theirs = nativeRun(words);
    assert.equal(theirs.status, 0, words.join(" "));
    if (SEARCHED_STUDIES.has(name)) continue;
    assert.ok(sameOutput(await page.textContent("#table"), theirs.stdout), words.join(" "));
  }
  // The files are offered by their kind: a drawing, not a solid, which
  // the installed program's module writes.
  await page.click('#tabs button[data-study="profile"]');
  await waitDone(page);
  const offered = await page.$$eval("#downloads button", (buttons) => buttons.map((b) => b.textContent));
  assert.ok(offered.some((name) => name.endsWith(".dxf")) && !offered.some((name) => name.endsWith(".step")),
            offered.join(", "));
  await page.close();
});

test("a link restores the study and its form", async () => {
  const { page } = await openPage(pageUrl + "#feed&frequency=20&f-over-d=0.4&best=true&s=0%3A0.4%3A0.1");
  assert.equal(await page.getAttribute('#tabs button[data-study="feed"]', "aria-selected"), "true");
  assert.equal(await page.inputValue('input[name="--frequency"]'), "20");
  assert.equal(await page.inputValue('input[name="--f-over-d"]'), "0.4");
  assert.ok(await page.isChecked('input[name="--best"]'));
  assert.match(await page.textContent("#table"), /best aperture efficiency 0\.707 at S = 0/);
  await page.close();
});

test("a search's cells agree within its tolerance, the others digit for digit", async () => {
  const { page } = await openPage();
  for (const [words, searched] of [
    [["feed", "-f", "20", "--f-over-d", "0.4", "--best", "--s", "0:0.6:0.1", "--format", "csv"],
     ["aperture_radius_mm"]],
    [["feed", "-f", "12", "--f-over-d", "0.5", "--best", "--s", "0.6", "--format", "csv"], ["aperture_radius_mm"]],
    [["feed", "--band", "10.7:12.75", "--f-over-d", "0.4", "--best", "--s", "0:0.6:0.2", "--format", "csv"],
     ["aperture_radius_mm", "focus_offset_mm"]],
  ]) {
    const ours = await page.evaluate((w) => flaronPage.run(w), words);
    const theirs = nativeRun(words);
    assert.equal(ours.stderr, theirs.stderr, words.join(" "));
    assert.ok(sameSearchCsv(ours.stdout, theirs.stdout, searched), words.join(" "));
  }
  // The tolerance is what it says: one part in 1e4 passes, two do not.
  assert.ok(sameSearchCell("15.1701", "15.1716", false));
  assert.ok(!sameSearchCell("15.1701", "15.1736", false));
  await page.close();
});

test("a long run shows its progress and stops when cancelled", async () => {
  const { page } = await openPage(pageUrl + "#analyse&band=11%3A13&aperture=40&slant=160&modes=120", { wait: false });
  await page.waitForSelector("#cancel:not([hidden])");
  await page.waitForFunction(() => document.getElementById("state").textContent.startsWith("Computing"));
  await page.click("#cancel");
  await page.waitForFunction(() => document.getElementById("state").textContent === "Cancelled");
  assert.ok(await page.$eval("#stale", (note) => !note.hidden && /Cancelled/.test(note.textContent)));
  assert.ok(await page.$eval("#progress", (bar) => bar.hidden));
  await page.screenshot({ path: join(SHOTS, "page-cancelled.png") });
  // The page runs again afterwards.
  await page.click('#tabs button[data-study="design"]');
  await waitDone(page);
  assert.match(await page.textContent("#table"), /aperture/);
  await page.close();
});

// The text of a chart's read-out, series by series, at a fraction of its
// plot's width.
async function hoverChart(page, title, fraction) {
  const chart = page.locator(".chart", { has: page.locator(".u-title", { hasText: title }) }).first();
  const over = chart.locator(".u-over");
  const box = await over.boundingBox();
  await page.mouse.move(box.x + box.width * fraction, box.y + box.height / 2);
  return chart.locator(".u-legend .u-series").evaluateAll((rows) => rows.map((row) => ({
    label: row.querySelector(".u-label").textContent, value: row.querySelector(".u-value").textContent })));
}

// The HTML table as {names, rows} of text.
async function gridOf(page) {
  return page.$eval("#grid table", (table) => ({
    names: [...table.querySelectorAll("th")].map((cell) => cell.title),
    rows: [...table.querySelectorAll("tbody tr")].map((row) => [...row.children].map((cell) => cell.textContent)),
  }));
}

test("a chart reads the table's cells at the cursor, its axes legible", async () => {
  const { page } = await openPage();
  for (const fraction of [0.31, 0.72]) {
    const readout = await hoverChart(page, "Lengths", fraction);
    const grid = await gridOf(page);
    const row = grid.rows.find((cells) => cells[0] === readout[0].value);
    assert.ok(row, "a row at S = " + readout[0].value);
    const radius = readout.find((series) => series.label === "aperture radius");
    assert.equal(radius.value, row[grid.names.indexOf("aperture_radius_mm")]);
  }
  const fonts = await page.$$eval(".chart canvas", (canvases) => canvases.length);
  assert.ok(fonts >= 3);
  // Series toggles: a legend entry clicked hides its series.
  const entry = page.locator(".chart .u-legend .u-series").nth(1);
  await entry.click();
  assert.match(await entry.getAttribute("class"), /u-off/);
  await page.screenshot({ path: join(SHOTS, "page-design.png"), fullPage: true });
  await page.close();
});

test("a refusal dims the results, marks and names the field, and turns the downloads off", async () => {
  const { page } = await openPage();
  await page.fill('input[name="--beamwidth"]', "200");
  await page.waitForFunction(() => !document.getElementById("errors").hidden);
  assert.ok(await page.$eval("#output", (output) => output.classList.contains("stale")));
  assert.ok(await page.$eval('input[name="--beamwidth"]', (input) => input.closest("label").classList.contains("refused")));
  assert.match(await page.textContent("#stale"), /Beamwidth \[deg\] is not accepted.*not those of the form/);
  assert.ok(await page.$$eval("#downloads button", (buttons) => buttons.length > 0 && buttons.every((b) => b.disabled)));
  await page.screenshot({ path: join(SHOTS, "page-refused.png"), fullPage: true });
  await page.fill('input[name="--beamwidth"]', "30");
  await page.waitForFunction(() => !document.getElementById("output").classList.contains("stale"));
  assert.equal(await page.$$eval("#form .refused", (marked) => marked.length), 0);
  assert.ok(await page.$$eval("#downloads button", (buttons) => buttons.every((b) => !b.disabled)));
  await page.close();
});

test("a newer input stops the outdated run at once, and its result shows", async () => {
  const { page } = await openPage(pageUrl + "#analyse&band=11%3A13&aperture=40&slant=160", { wait: false });
  await page.waitForFunction(() => / of 201$/.test(document.getElementById("state").textContent), null,
                             { timeout: 60000 });
  const stopped = await page.evaluate(() => new Promise((resolve) => {
    const input = document.querySelector('input[name="--frequency"]');
    input.value = "12";
    input.dispatchEvent(new Event("input"));
    const typed = performance.now();
    const watch = () => {
      if (!/ of 201$/.test(document.getElementById("state").textContent)) resolve(performance.now() - typed);
      else requestAnimationFrame(watch);
    };
    watch();
  }));
  assert.ok(stopped < 500, "the old run's progress went after " + stopped + " ms");
  await waitDone(page);
  const grid = await gridOf(page);
  assert.deepEqual(grid.rows.map((cells) => cells[0]), ["12"]);
  await page.close();
});

// Waits until the page's helpers are loaded: `count` workers in all can
// share a run (fewer where the machine has fewer cores).
async function waitWorkers(page, count) {
  await page.waitForFunction((wanted) => flaronPage.workers() >= Math.min(wanted, navigator.hardwareConcurrency),
                             count, { timeout: 60000 });
  return page.evaluate(() => flaronPage.workers());
}

// A run as the page's form makes it (its table, CSV, JSON, figure and the
// study's files at once), on `workers` workers.
function runOnWorkers(page, words, workers) {
  return page.evaluate(({ words, workers }) => {
    const study = { name: words[0], files: [], views: [] };
    const request = flaronResults.requestOf(study);
    const files = words[0] === "analyse"
      ? ["--plot", "analyse.svg", "--touchstone", "analyse.s1p", "--cut", "analyse.cut", "--sph", "analyse.sph"]
      : request.files;
    return flaronPage.run(words, {}, null, { ...request, files, workers });
  }, { words, workers });
}

test("a run shared by several workers gives the bytes of one worker's run", async () => {
  const { page } = await openPage();
  const workers = await waitWorkers(page, 4);
  assert.ok(workers >= 2, "the machine gives " + workers + " workers");
  // The primer's horn (fewer frequencies and modes than its defaults, to
  // keep the test short), and a tolerance run's samples.
  const runs = [
    ["analyse", "--band", "10.7:14.5", "-a", "46.933", "--length", "180.51", "--shape", "hyperbolic",
     "--slots", "61", "-f", "10.7:14.5:0.2", "--modes", "40"],
    ["tolerance", "--band", "11:13", "-a", "40", "-r", "160", "-f", "11:13:0.5", "--modes", "30",
     "--samples", "12", "--depth-tolerance", "0.05", "--width-tolerance", "0.05"],
  ];
  for (const words of runs) {
    const one = await runOnWorkers(page, words, 1);
    const shared = await runOnWorkers(page, words, workers);
    const what = words.join(" ");
    assert.equal(one.status, 0, what + ": " + one.stderr);
    assert.equal(shared.status, one.status, what);
    assert.equal(shared.stdout, one.stdout, what);
    assert.equal(shared.stderr, one.stderr, what);
    assert.deepEqual(Object.keys(shared.files).sort(), Object.keys(one.files).sort(), what);
    assert.ok(Object.keys(one.files).length >= (words[0] === "analyse" ? 6 : 3), what);
    for (const name of Object.keys(one.files)) assert.equal(shared.files[name], one.files[name], what + ": " + name);
  }
  await page.close();
});

test("the tolerance tab runs its samples on the workers with a progress bar", async () => {
  const { page } = await openPage();
  const workers = await waitWorkers(page, 4);
  const requests = await page.evaluate(() => flaronPage.requests());
  await page.goto(pageUrl + "#tolerance&band=11%3A13&aperture=40&slant=160&frequency=11%3A13%3A0.5&modes=40" +
                  "&depth-tolerance=0.05&width-tolerance=0.05&samples=300");
  // The parts' progress adds up to the run's samples.
  await page.waitForFunction(() => {
    const bar = document.getElementById("progress");
    return !bar.hidden && bar.value > 0 && bar.value < bar.max &&
      / of 300$/.test(document.getElementById("state").textContent);
  });
  await page.screenshot({ path: join(SHOTS, "page-tolerance-progress.png") });
  await waitDone(page);
  // Each worker made a part, then the page's worker the run from them.
  assert.ok(await page.evaluate(() => flaronPage.requests()) >= requests + workers + 1);
  assert.match(await page.textContent("#table"), /yield/);
  await page.close();
});

test("the optimiser shows its iteration, best figures and time live, and can be cancelled", async () => {
  const { page } = await openPage(pageUrl + "#optimise&band=11%3A13&aperture=40&slant=160&modes=30&points=5" +
                                  "&max-analyses=5000", { wait: false });
  await page.waitForFunction(() => /^Searching: start \d+ of \d+, iteration [1-9]/.test(document.getElementById("state").textContent),
                             null, { timeout: 60000 });
  const first = await page.textContent("#state");
  assert.match(first, /^Searching: start \d+ of \d+, iteration \d+, \d+ analyses; best so far: least figure -?\d+\.\d{4}, return-loss margin (-?\d+\.\d{2}|none) dB, cross-polar margin (-?\d+\.\d{2}|none) dB; \d+\.\d s$/);
  await page.waitForFunction((old) => document.getElementById("state").textContent !== old, first);
  assert.ok(await page.$eval("#progress", (bar) => !bar.hidden && bar.value > 0 && bar.max === 5000));
  await page.screenshot({ path: join(SHOTS, "page-optimise-progress.png") });
  const cancelled = await page.evaluate(() => {
    const clicked = performance.now();
    document.getElementById("cancel").click();
    return new Promise((resolve) => {
      const watch = () => {
        if (document.getElementById("state").textContent === "Cancelled") resolve(performance.now() - clicked);
        else requestAnimationFrame(watch);
      };
      watch();
    });
  });
  assert.ok(cancelled < 500, "cancelled after " + cancelled + " ms");
  assert.ok(await page.$eval("#progress", (bar) => bar.hidden));
  // The page runs again afterwards, the search's text gone.
  await page.click('#tabs button[data-study="design"]');
  await waitDone(page);
  assert.match(await page.textContent("#state"), /^Done/);
  await page.close();
});

test("a download hands out the finished run's file without running the study again", async () => {
  const { page } = await openPage();
  const requests = await page.evaluate(() => flaronPage.requests());
  for (const name of ["design.csv", "design.json", "design.svg"]) {
    const [download] = await Promise.all([page.waitForEvent("download"),
                                          page.click(`#downloads button:text-is("${name}")`)]);
    const text = readFileSync(await download.path(), "utf8");
    if (name === "design.csv") {
      const theirs = nativeRun(["design", "--frequency", "12", "--beamwidth", "24", "--s", "0:1:0.1", "--format", "csv"]);
      assert.ok(sameOutput(text, theirs.stdout));
    } else {
      assert.match(text, name.endsWith(".svg") ? /^<\?xml|<svg/ : /"rows"/);
    }
  }
  assert.equal(await page.evaluate(() => flaronPage.requests()), requests);
  await page.close();
});

test("the table copies as tab-separated text", async () => {
  const context = await browser.newContext({ permissions: ["clipboard-read", "clipboard-write"] });
  const page = await context.newPage();
  await page.goto(pageUrl);
  await waitDone(page);
  await page.click("#grid button.copy");
  const text = await page.evaluate(() => navigator.clipboard.readText());
  const lines = text.trim().split("\n");
  assert.equal(lines.length, 12);
  assert.equal(lines[0].split("\t")[1], "aperture_radius_mm");
  assert.equal(lines[1].split("\t")[1], "68.526085");
  await context.close();
});

test("the unit selector converts the lengths typed, and a tab keeps its inputs", async () => {
  const { page } = await openPage(pageUrl + "#pattern&aperture=80.05&slant=240&frequency=12");
  await page.selectOption('select[name="--unit"]', "in");
  assert.equal(await page.inputValue('input[name="--aperture"]'), "3.1515748");
  assert.equal(await page.inputValue('input[name="--frequency"]'), "12");
  assert.match(await page.textContent('input[name="--aperture"] >> xpath=..'), /Aperture radius \[in\]/);
  await page.selectOption('select[name="--unit"]', "mm");
  assert.equal(await page.inputValue('input[name="--aperture"]'), "80.05");
  await waitDone(page);
  await page.click('#tabs button[data-study="design"]');
  await waitDone(page);
  await page.click('#tabs button[data-study="pattern"]');
  await waitDone(page);
  assert.equal(await page.inputValue('input[name="--aperture"]'), "80.05");
  await page.close();
});

test("a phone shows the results first, the charts legible", async () => {
  const page = await browser.newPage({ viewport: { width: 390, height: 844 } });
  await page.goto(pageUrl + "#analyse&band=11%3A13&aperture=40&slant=160&frequency=11%3A13%3A0.5");
  await waitDone(page);
  const results = await page.$eval("#results", (element) => element.getBoundingClientRect().top);
  const form = await page.$eval("#form", (element) => element.getBoundingClientRect().top);
  assert.ok(results < form);
  const chart = await page.$eval(".chart", (element) => element.getBoundingClientRect().width);
  assert.ok(chart <= 390 && chart > 300);
  await page.screenshot({ path: join(SHOTS, "page-phone.png"), fullPage: true });
  // The system's dark theme, followed at once by the page and its charts.
  const background = () => page.$eval("body", (body) => getComputedStyle(body).backgroundColor);
  assert.equal(await background(), "rgb(250, 251, 252)");
  await page.emulateMedia({ colorScheme: "dark" });
  assert.equal(await background(), "rgb(13, 17, 23)");
  await page.screenshot({ path: join(SHOTS, "page-phone-dark.png") });
  await page.close();
});
