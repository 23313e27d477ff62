// The page: a tab and a form for each study, made from the studies'
// descriptions; each change of the form runs the command line's words in
// the worker (debounced) and shows its table, warnings and plot; the state
// lives in the URL, so that a design is shared as a link.
"use strict";

const flaronPage = (function () {
  const DEBOUNCE_MS = 300;
  const byId = (id) => document.getElementById(id);
  const state = {
    description: null,
    study: null,       // the study's description
    worker: null,
    ready: false,
    nextId: 1,
    pending: new Map(),  // id -> {resolve, words}
    shown: 0,           // the id of the run the page shows
    timer: 0,
    started: 0,
  };

  // --- the worker, from the inlined program

  function startWorker() {
    const source = byId("worker-source").textContent;
    const url = URL.createObjectURL(new Blob([source], { type: "text/javascript" }));
    const worker = new Worker(url);
    worker.onmessage = (event) => receive(event.data);
    worker.onerror = (event) => showFailure("the page's program failed to start: " + event.message);
    state.worker = worker;
    state.ready = false;
  }

  function receive(message) {
    if (message.type === "ready") {
      state.ready = true;
      if (!state.description) {
        state.description = message.description;
        buildTabs();
        restoreFromUrl();
      }
      for (const [id, job] of state.pending) state.worker.postMessage({ id, ...job.request });
      return;
    }
    const job = state.pending.get(message.id);
    if (!job) return;
    if (message.type === "progress") {
      if (job.onProgress) job.onProgress(message.done, message.total);
      return;
    }
    state.pending.delete(message.id);
    job.resolve(message.result);
  }

  // Runs the words in the worker; resolves to {status, stdout, stderr, files}.
  function run(words, inputs, onProgress) {
    const id = state.nextId++;
    const request = { words, inputs: inputs || {} };
    return new Promise((resolve) => {
      state.pending.set(id, { resolve, request, onProgress });
      if (state.ready) state.worker.postMessage({ id, ...request });
    });
  }

  // A long run stopped: the worker ends, and a new one starts.
  function cancel() {
    state.worker.terminate();
    for (const job of state.pending.values()) {
      job.resolve({ status: -1, stdout: "", stderr: "cancelled\n", files: {} });
    }
    state.pending.clear();
    startWorker();
  }

  // --- tabs and forms from the descriptions

  function buildTabs() {
    const tabs = byId("tabs");
    tabs.textContent = "";
    for (const study of state.description.studies) {
      const button = document.createElement("button");
      button.type = "button";
      button.role = "tab";
      button.textContent = study.name;
      button.title = study.help;
      button.dataset.study = study.name;
      button.addEventListener("click", () => selectStudy(study.name, {}));
      tabs.appendChild(button);
    }
  }

  function studyNamed(name) {
    return state.description.studies.find((study) => study.name === name) || state.description.studies[0];
  }

  // The values of the example a study's form starts with (a horn that runs
  // at once), from its words: an option, then its value; a flag alone.
  function exampleValues(study) {
    const words = study.example ? study.example.split(" ") : [];
    const values = {};
    for (let i = 0; i < words.length; ++i) {
      const parameter = study.parameters.find((each) => each.option === words[i]);
      if (parameter && parameter.takes === "flag") {
        values[words[i]] = "true";
      } else {
        values[words[i]] = words[i + 1];
        ++i;
      }
    }
    return values;
  }

  function field(parameter, value) {
    const label = document.createElement("label");
    if (parameter.required) label.classList.add("required");
    label.title = parameter.help + (parameter.default ? " (default " + parameter.default + ")" : "");
    const name = document.createElement("span");
    name.className = "name";
    name.textContent = parameter.option;
    label.appendChild(name);
    let input;
    if (parameter.takes === "flag") {
      input = document.createElement("input");
      input.type = "checkbox";
      input.checked = value === "true";
    } else if (parameter.takes === "word") {
      input = document.createElement("select");
      const none = document.createElement("option");
      none.value = "";
      none.textContent = parameter.default ? "(" + parameter.default + ")" : "";
      input.appendChild(none);
      for (const word of parameter.words) {
        const option = document.createElement("option");
        option.value = word;
        option.textContent = word;
        input.appendChild(option);
      }
      input.value = value || "";
    } else if (parameter.takes === "table") {
      input = document.createElement("textarea");
      input.placeholder = "radius_mm,length_mm\n11.5,12\n...";
      input.value = value || "";
    } else {
      input = document.createElement("input");
      input.type = "text";
      input.placeholder = parameter.default || parameter.type;
      input.value = value || "";
    }
    input.name = parameter.option;
    input.addEventListener(parameter.takes === "flag" || parameter.takes === "word" ? "change" : "input",
                           scheduleRun);
    label.appendChild(input);
    // What the value is, its unit and range, under it (and on hover).
    const help = document.createElement("small");
    help.textContent = parameter.help + (parameter.default ? "; default " + parameter.default : "");
    label.appendChild(help);
    return label;
  }

  function selectStudy(name, values) {
    state.study = studyNamed(name);
    for (const button of byId("tabs").children) {
      button.setAttribute("aria-selected", String(button.dataset.study === state.study.name));
    }
    const form = byId("form");
    form.textContent = "";
    const help = document.createElement("p");
    help.className = "study-help";
    help.textContent = state.study.help + ".";
    form.appendChild(help);
    const given = Object.keys(values).length ? values : exampleValues(state.study);
    for (const parameter of state.study.parameters) {
      form.appendChild(field(parameter, given[parameter.option]));
    }
    byId("table").textContent = "";
    byId("plot").textContent = "";
    runNow();
  }

  // The form as the command line's words, and the files a run reads.
  function formWords() {
    const words = [state.study.name];
    const inputs = {};
    const values = {};
    for (const parameter of state.study.parameters) {
      const input = byId("form").elements[parameter.option];
      if (parameter.takes === "flag") {
        if (input.checked) {
          words.push(parameter.option);
          values[parameter.option] = "true";
        }
        continue;
      }
      const value = input.value.trim();
      if (value === "") continue;
      values[parameter.option] = value;
      if (parameter.takes === "table") {
        inputs["sections.csv"] = value + "\n";
        words.push(parameter.option, "sections.csv");
      } else {
        words.push(parameter.option, value);
      }
    }
    return { words, inputs, values };
  }

  // --- the URL: #study&option=value&...

  function saveToUrl(values) {
    const parts = [encodeURIComponent(state.study.name)];
    for (const [option, value] of Object.entries(values)) {
      parts.push(encodeURIComponent(option.replace(/^--/, "")) + "=" + encodeURIComponent(value));
    }
    history.replaceState(null, "", "#" + parts.join("&"));
  }

  function restoreFromUrl() {
    const hash = location.hash.replace(/^#/, "");
    if (!hash) {
      selectStudy(state.description.studies[0].name, {});
      return;
    }
    const [name, ...pairs] = hash.split("&");
    const values = {};
    for (const pair of pairs) {
      const at = pair.indexOf("=");
      if (at > 0) {
        values["--" + decodeURIComponent(pair.slice(0, at))] = decodeURIComponent(pair.slice(at + 1));
      }
    }
    selectStudy(decodeURIComponent(name), values);
  }

  // --- runs as the form changes

  function scheduleRun() {
    clearTimeout(state.timer);
    state.timer = setTimeout(runNow, DEBOUNCE_MS);
  }

  function setBusy(busy, text) {
    byId("status").classList.toggle("busy", busy);
    byId("state").textContent = text;
    byId("cancel").hidden = !busy;
    byId("progress").hidden = !busy;
    byId("table").classList.toggle("stale", busy);
  }

  async function runNow() {
    const { words, inputs, values } = formWords();
    saveToUrl(values);
    const shown = ["flaron", ...words].map((word) => (/[\s"']/.test(word) ? JSON.stringify(word) : word));
    byId("command").textContent = shown.join(" ");
    const progress = byId("progress");
    progress.value = 0;
    setBusy(true, "Computing...");
    state.started = performance.now();
    const id = state.nextId;  // the run about to start
    state.shown = id;
    const result = await run([...words, "--plot", "plot.svg"], inputs, (done, total) => {
      progress.max = total;
      progress.value = done;
      byId("state").textContent = "Computing: row " + done + " of " + total;
    });
    if (state.shown !== id) return;  // a later run has started
    const seconds = ((performance.now() - state.started) / 1000).toFixed(2);
    setBusy(false, result.status === 0 ? "Done in " + seconds + " s" : "Refused");
    show(result, words, inputs);
  }

  // The warnings' rows ("at S from 0.3 to 1 (8 rows) ...", "at F = 10
  // GHz ..."): the table's lines whose first value lies in that span.
  function flaggedSpans(warnings) {
    const spans = [];
    for (const warning of warnings) {
      const one = /^at (?:S|F) = (-?[\d.e+-]+)/.exec(warning);
      const range = /^at (?:S|F) from (-?[\d.e+-]+)(?: GHz)? to (-?[\d.e+-]+)/.exec(warning);
      if (one) spans.push([Number(one[1]), Number(one[1]), warning]);
      if (range) spans.push([Number(range[1]), Number(range[2]), warning]);
    }
    return spans;
  }

  function showTable(text, warnings) {
    const table = byId("table");
    table.textContent = "";
    const spans = flaggedSpans(warnings);
    for (const line of text.split("\n")) {
      const row = document.createElement("span");
      row.textContent = line + "\n";
      const first = Number(line.trim().split(/\s+/)[0]);
      if (line.trim() !== "" && !Number.isNaN(first)) {
        const tolerance = 1e-6 * Math.max(1, Math.abs(first));
        const hits = spans.filter(([low, high]) => first >= low - tolerance && first <= high + tolerance);
        if (hits.length) {
          row.className = "flagged";
          row.title = hits.map((hit) => hit[2]).join("\n");
        }
      }
      table.appendChild(row);
    }
  }

  function show(result, words, inputs) {
    const lines = result.stderr.split("\n").filter((line) => line !== "");
    const warnings = lines.filter((line) => line.startsWith("flaron: warning: "))
                          .map((line) => line.slice("flaron: warning: ".length));
    const errors = lines.filter((line) => !line.startsWith("flaron: warning: "));
    const box = byId("errors");
    box.hidden = result.status === 0;
    box.textContent = result.status === 0 ? "" : errors.join("\n");
    const list = byId("warnings");
    list.textContent = "";
    for (const warning of warnings) {
      const item = document.createElement("li");
      item.textContent = warning;
      list.appendChild(item);
    }
    if (result.status !== 0) return;
    showTable(result.stdout, warnings);
    byId("plot").innerHTML = result.files["plot.svg"] || "";
    showDownloads(words, inputs, result);
  }

  // --- downloads, each a run of its own format or file

  function offer(name, text, type) {
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([text], { type }));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
  }

  function downloadButton(label, make) {
    const button = document.createElement("button");
    button.type = "button";
    button.textContent = label;
    button.addEventListener("click", async () => {
      button.disabled = true;
      try {
        await make();
      } finally {
        button.disabled = false;
      }
    });
    byId("downloads").appendChild(button);
  }

  function showDownloads(words, inputs, result) {
    const downloads = byId("downloads");
    downloads.textContent = "";
    const base = state.study.name;
    const byFormat = (format, name, type) => async () => {
      const made = await run([...words, "--format", format, "-o", name], inputs);
      if (made.status === 0) offer(name, made.files[name], type);
      else show(made, words, inputs);
    };
    downloadButton("CSV", byFormat("csv", base + ".csv", "text/csv"));
    downloadButton("JSON", byFormat("json", base + ".json", "application/json"));
    for (const view of state.study.views) {
      if (view === "cut") downloadButton(".cut", byFormat("cut", base + ".cut", "text/plain"));
      if (view === "outline") downloadButton("outline", byFormat("outline", base + "-outline.csv", "text/csv"));
      if (view === "sections") downloadButton("sections", byFormat("sections", base + "-sections.csv", "text/csv"));
    }
    for (const file of state.study.files) {
      if (!file.extension) continue;  // the installed program's
      const name = base + "." + file.extension;
      downloadButton(file.option.replace(/^--/, ""), async () => {
        const made = await run([...words, file.option, name], inputs);
        if (made.status === 0) offer(name, made.files[name], "text/plain");
        else show(made, words, inputs);
      });
    }
    if (result.files["plot.svg"]) {
      downloadButton("SVG", async () => offer(base + ".svg", result.files["plot.svg"], "image/svg+xml"));
    }
  }

  function showFailure(text) {
    setBusy(false, "The program did not start");
    const box = byId("errors");
    box.hidden = false;
    box.textContent = text;
  }

  byId("cancel").addEventListener("click", () => {
    cancel();
    setBusy(false, "Cancelled");
    state.shown = 0;
  });
  window.addEventListener("hashchange", () => state.description && restoreFromUrl());
  startWorker();
  // What the page's tests call: the command line's words run as the
  // program runs them.
  return { run, cancel };
})();
