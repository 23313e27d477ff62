// The README's picture of the page: the page opened from a file in
// headless Chromium at a link's state, once its study is shown; with
// "shared", run again once every worker is loaded, so that the run is
// shared among them (a link's first run has the page's worker alone).
//
//   node tests/page/screenshot.mjs build/wasm/flaron.html "#pattern&..." out.png [shared]

import { execSync } from "node:child_process";
import { resolve } from "node:path";
import { chromium } from "playwright-core";

const [page_, state = "", output = "page.png", shared = ""] = process.argv.slice(2);
const executablePath = process.env.CHROMIUM ||
  execSync("command -v chromium", { shell: "/bin/sh" }).toString().trim();
const browser = await chromium.launch({ executablePath, args: ["--disable-gpu"] });
const page = await browser.newPage({ viewport: { width: 1280, height: 900 } });
await page.goto("file://" + resolve(page_) + state);
await page.waitForFunction(() => document.getElementById("state").textContent.startsWith("Done"),
                           null, { timeout: 60000 });
if (shared === "shared") {
  await page.waitForFunction(() => flaronPage.workers() >= navigator.hardwareConcurrency, null,
                             { timeout: 120000 });
  await page.evaluate(() => {
    const field = document.querySelector("#form input[type=text]");
    field.dispatchEvent(new Event("input"));
  });
  await page.waitForFunction(() => document.getElementById("state").textContent.startsWith("Computing"));
  await page.waitForFunction(() => document.getElementById("state").textContent.startsWith("Done"),
                             null, { timeout: 120000 });
}
await page.screenshot({ path: output, fullPage: false });
await browser.close();
