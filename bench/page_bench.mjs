// The page's speed in headless Chromium: the time from opening the file to
// the first study shown (the page interactive), and the time from an input
// changed to its table and plot shown, less the 300 ms debounce, for an
// 11-row design sweep and a 361-angle pattern; the time of a whole-horn
// analysis of 201 frequencies at 120 modes (the program's defaults), once on
// as many workers as the machine has cores, and on 8, 4 and 1;
// and the sizes of flaron.js and flaron.html. The median of each over its
// repetitions.
//
//   node bench/page_bench.mjs build/wasm/flaron.html [repetitions]
//
// (playwright-core from tests/page/node_modules: bash scripts/ensure-packages.sh wasm)

import { createRequire } from "node:module";
import { execSync } from "node:child_process";
import { statSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));
const require = createRequire(join(here, "../tests/page/package.json"));
const { chromium } = require("playwright-core");

const pagePath = resolve(process.argv[2] || "build/wasm/flaron.html");
const repetitions = Number(process.argv[3] || 9);
const DEBOUNCE_MS = 300;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const executablePath = process.env.CHROMIUM ||
  execSync("command -v chromium", { shell: "/bin/sh" }).toString().trim();
const browser = await chromium.launch({ executablePath, args: ["--disable-gpu"] });

const doneShown = () => document.getElementById("state").textContent.startsWith("Done");

// Opening the page from disk to its first study's table and plot.
async function timeOpen(state) {
  const page = await browser.newPage();
  const started = Date.now();
  await page.goto("file://" + pagePath + state);
  await page.waitForFunction(doneShown, null, { timeout: 60000, polling: "raf" });
  const elapsed = Date.now() - started;
  return { page, elapsed };
}

// An input changed, in the page's own clock, to the table replaced and the
// frame after it drawn.
async function timeRecompute(page, option, values) {
  const times = [];
  for (let i = 0; i < repetitions; ++i) {
    const value = values[i % values.length];
    times.push(await page.evaluate(({ option, value }) => new Promise((resolve) => {
      const table = document.getElementById("table");
      const input = document.querySelector(`input[name="${option}"]`);
      const started = performance.now();
      const observer = new MutationObserver(() => {
        if (!document.getElementById("state").textContent.startsWith("Done")) return;
        observer.disconnect();
        requestAnimationFrame(() => resolve(performance.now() - started));
      });
      observer.observe(document.getElementById("status"), { subtree: true, childList: true,
                                                            characterData: true });
      input.value = value;
      input.dispatchEvent(new Event("input"));
      void table;
    }), { option, value }) - DEBOUNCE_MS);
  }
  return median(times);
}

const opens = [];
for (let i = 0; i < repetitions; ++i) {
  const { page, elapsed } = await timeOpen("");
  opens.push(elapsed);
  await page.close();
}
console.log(`open to interactive: ${median(opens)} ms (median of ${repetitions})`);

const design = await timeOpen("#design&frequency=12&beamwidth=24&s=0%3A1%3A0.1");
console.log(`design -f 12 -b 24 --s 0:1:0.1, an input changed: ${
  (await timeRecompute(design.page, "--beamwidth", ["24", "25", "23"])).toFixed(1)} ms`);
await design.page.close();

const pattern = await timeOpen("#pattern&aperture=40&slant=200&frequency=12&theta=0%3A180%3A0.5");
console.log(`pattern of 361 angles, an input changed: ${
  (await timeRecompute(pattern.page, "--frequency", ["12", "12.5", "11.5"])).toFixed(1)} ms`);
await pattern.page.close();

const analysis = await timeOpen("");
const analyseWords = ["analyse", "--band", "10.7:14.5", "-a", "46.933", "--length", "180.51", "--shape",
                      "hyperbolic", "--slots", "61"];
// The helpers load one after another once the page is shown.
await analysis.page.waitForFunction(() => flaronPage.workers() >= navigator.hardwareConcurrency, null,
                                    { timeout: 120000 });
const cores = await analysis.page.evaluate(() => navigator.hardwareConcurrency);
const timeAnalysis = (workers) => analysis.page.evaluate(async ({ words, workers }) => {
  const started = performance.now();
  const result = await flaronPage.run(words, {}, null, { workers });
  return { elapsed: performance.now() - started, status: result.status };
}, { words: analyseWords, workers });
const workerCounts = [...new Set([cores, 8, 4, 1].filter((count) => count <= cores))];
for (const workers of workerCounts) {
  const analysed = await timeAnalysis(workers);
  console.log(`flaron ${analyseWords.join(" ")} (status ${analysed.status}) on ${workers} workers: ${
    (analysed.elapsed / 1000).toFixed(2)} s`);
}
await analysis.page.close();

await browser.close();
const size = (name) => (statSync(join(dirname(pagePath), name)).size / 1e6).toFixed(2);
console.log(`flaron.js ${size("flaron.js")} MB, flaron.html ${size("flaron.html")} MB`);
