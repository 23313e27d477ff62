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
    spare: null,       // a worker started ahead, for the one a superseded run ends
    running: false,    // the page's own run is in the worker
    nextId: 1,
    pending: new Map(),  // id -> {resolve, words}
    shown: 0,           // the id of the run the page shows
    timer: 0,
    started: 0,
    requests: 0,        // runs handed to a worker, for the tests
    helpers: [],        // workers that share a long run's rows
  };

  // --- the workers, from the inlined program

  function makeWorker() {
    const source = byId("worker-source").textContent;
    const url = URL.createObjectURL(new Blob([source], { type: "text/javascript" }));
    const worker = new Worker(url);
    worker.ready = false;
    worker.onmessage = (event) => receive(worker, event.data);
    worker.onerror = (event) => showFailure("the page's program failed to start: " + event.message);
    return worker;
  }

  // The worker that runs next: the spare, already loaded, where there is
  // one; a new spare starts once it is ready, so that opening the page
  // loads one program at a time.
  function startWorker() {
    state.worker = state.spare || makeWorker();
    state.spare = null;
    if (state.worker.ready) {
      post();
      state.spare = makeWorker();
    }
  }

  // The helpers that share a long run's rows with the page's worker: one
  // fewer than the machine's cores, each its own program, started together
  // once the page's worker and its spare are loaded (so that they never
  // slow the page's opening), and started afresh where a run they were
  // making is stopped.
  const HELPERS = Math.max(0, Math.min(navigator.hardwareConcurrency || 1, 64) - 1);

  function startHelpers() {
    while (state.helpers.length < HELPERS) {
      const helper = makeWorker();
      helper.helper = true;
      state.helpers.push(helper);
    }
  }

  function readyHelpers() {
    return state.helpers.filter((helper) => helper.ready);
  }

  function post() {
    for (const [id, job] of state.pending) {
      if (job.posted || !job.worker.ready) continue;
      job.posted = true;
      state.requests++;
      job.worker.postMessage({ id, ...job.request });
    }
  }

  function receive(worker, message) {
    if (message.type === "ready") {
      worker.ready = true;
      if (!state.description) {
        state.description = message.description;
        buildTabs();
        restoreFromUrl();
      }
      if (worker === state.worker) {
        if (!state.spare) state.spare = makeWorker();
      } else if (worker === state.spare) {
        startHelpers();
      }
      post();
      return;
    }
    const job = state.pending.get(message.id);
    if (!job || job.worker !== worker) return;
    if (message.type === "progress") {
      if (job.onProgress) job.onProgress(message.done, message.total);
      return;
    }
    if (message.type === "search") {
      if (job.onSearch) job.onSearch(message.progress);
      return;
    }
    state.pending.delete(message.id);
    job.resolve(message.result);
  }

  // Asks a worker for a run (or a part of one); resolves to its result.
  function ask(worker, request, onProgress, onSearch) {
    const id = state.nextId++;
    return new Promise((resolve) => {
      state.pending.set(id, { resolve, request, onProgress, onSearch, worker });
      post();
    });
  }

  // How many workers share a run of the study: all that are loaded, for a
  // study whose rows are independent; one otherwise.
  function workersFor(words, wanted) {
    const study = state.description && state.description.studies.find((each) => each.name === words[0]);
    if (!study || !study.parts) return 1;
    const loaded = 1 + readyHelpers().length;
    return Math.max(1, Math.min(wanted || loaded, loaded));
  }

  // Runs the words; resolves to {status, stdout, stderr, files}. extra:
  // {files, also, views} that the same request writes, onSearch(progress)
  // told a search's progress, and workers: how many share the run (default: every loaded one, where the study's rows
  // are independent). Shared, each worker makes a part of the rows, then
  // the page's worker takes every part's rows and writes the run from them:
  // the same bytes as its own run.
  async function run(words, inputs, onProgress, extra) {
    const { workers: wanted, onSearch, ...request } = extra || {};
    const shared = { words, inputs: inputs || {}, ...request };
    const count = workersFor(words, wanted);
    if (count === 1) return ask(state.worker, shared, onProgress, onSearch);
    const workers = [state.worker, ...readyHelpers().slice(0, count - 1)];
    const done = new Array(count).fill(0);
    const totals = new Array(count).fill(0);
    const parts = await Promise.all(workers.map((worker, index) => {
      worker.busy = true;
      // The part's words name the run's files too: a file may need more
      // of each row (a cut file, every frequency's far field).
      const partWords = [...words, ...(shared.files || [])];
      return ask(worker, { words: partWords, inputs: shared.inputs, part: { index, count } }, (rows, total) => {
        done[index] = rows;
        totals[index] = total;
        // Each part tells its rows done of the whole run's.
        if (onProgress) onProgress(done.reduce((a, b) => a + b), Math.max(...totals));
      }).finally(() => { worker.busy = false; });
    }));
    if (parts[0].status !== 0) return { ...parts[0], files: {} };  // refused: as the run is
    if (parts.some((part) => !part.part)) return ask(state.worker, shared, onProgress);
    return ask(state.worker, { ...shared, parts: parts.map((part) => part.part) }, onProgress);
  }

  // A run stopped, cancelled or superseded: the workers making it end at
  // once; the spare takes the page's worker's place, and fresh helpers
  // those of the helpers.
  function cancel() {
    state.worker.terminate();
    const busy = state.helpers.filter((helper) => helper.busy);
    for (const helper of busy) helper.terminate();
    state.helpers = state.helpers.filter((helper) => !helper.busy);
    state.running = false;
    for (const job of state.pending.values()) {
      job.resolve({ status: -1, stdout: "", stderr: "cancelled\n", files: {}, part: null });
    }
    state.pending.clear();
    startWorker();
    startHelpers();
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
      button.addEventListener("click", () => selectStudy(study.name, flaronForm.recalled(study.name)));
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
    flaronForm.decorate(form, state.study, scheduleRun);
    flaronResults.clear();
    runNow();
  }

  // The form as the command line's words, and the files a run reads.
  function formWords() {
    const words = [state.study.name];
    const inputs = {};
    const values = {};
    for (const parameter of state.study.parameters) {
      const input = byId("form").elements[parameter.option];
      if (input.disabled) continue;  // another option of its choice is taken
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

  // A new input: the outdated run ends at once, its progress with it, and
  // the form's run starts once the typing pauses.
  function scheduleRun() {
    clearTimeout(state.timer);
    if (state.running) {
      cancel();
      state.shown = 0;
      byId("progress").hidden = true;
      byId("state").textContent = "Computing...";
    }
    state.timer = setTimeout(runNow, DEBOUNCE_MS);
  }

  function setBusy(busy, text) {
    byId("status").classList.toggle("busy", busy);
    byId("state").textContent = text;
    byId("cancel").hidden = !busy;
    byId("progress").hidden = !busy;
  }

  // The command line of the form, broken only between its words.
  function showCommand(words) {
    const box = byId("command");
    box.textContent = "";
    ["flaron", ...words].forEach((word, i) => {
      const span = document.createElement("span");
      span.textContent = /[\s"']/.test(word) ? JSON.stringify(word) : word;
      if (i > 0) box.append(" ");  // a line breaks between words only
      box.append(span);
    });
  }

  async function runNow() {
    const { words, inputs, values } = formWords();
    flaronForm.remember(state.study.name, values);
    saveToUrl(values);
    showCommand(words);
    if (state.running) cancel();  // the outdated run ends now, and its progress goes
    const progress = byId("progress");
    progress.value = 0;
    setBusy(true, "Computing...");
    flaronResults.begin();
    state.started = performance.now();
    const id = state.nextId;  // the run about to start
    state.shown = id;
    state.running = true;
    const study = state.study;
    let searching = false;
    const result = await run(words, inputs, (done, total) => {
      progress.max = total;
      progress.value = done;
      if (!searching) byId("state").textContent = "Computing: row " + done + " of " + total;
    }, { ...flaronResults.requestOf(study), onSearch: (search) => {
      searching = true;
      byId("state").textContent = searchText(search);
    } });
    if (state.shown !== id) return;  // a later run has started
    state.running = false;
    const seconds = ((performance.now() - state.started) / 1000).toFixed(2);
    setBusy(false, result.status === 0 ? "Done in " + seconds + " s" : "Refused");
    flaronResults.show(result, study);
  }

  // A search's progress as it goes: its iteration, the analyses spent of
  // its budget, the best point's figures (the least figure it raises, the
  // largest constraint, at most 0 where the goals are met) and the time.
  function searchText(search) {
    const margin = (value) => (value === null || value === undefined ? "none" : value.toFixed(2));
    const stage = search.stage === "search"
      ? "Searching: start " + search.start + " of " + search.starts + ", iteration " + search.evaluation
      : search.stage === "re-search" ? "Searching again where it missed: iteration " + search.evaluation
        : "Verifying the best horn: after iteration " + search.evaluation;
    const best = search.least_figure === undefined ? "" :
      "; best so far: least figure " + search.least_figure.toFixed(4) + ", return-loss margin " +
      margin(search.return_loss_margin_db) + " dB, cross-polar margin " +
      margin(search.xpol_margin_db) + " dB";
    return stage + ", " + search.analyses + " analyses" + best + "; " + search.elapsed_s.toFixed(1) + " s";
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
    flaronResults.cancelled();
    state.shown = 0;
  });
  window.addEventListener("hashchange", () => state.description && restoreFromUrl());
  startWorker();
  // What the page's tests call: the command line's words run as the
  // program runs them.
  return { run, cancel, requests: () => state.requests, workers: () => 1 + readyHelpers().length };
})();
