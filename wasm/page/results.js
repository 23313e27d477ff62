// What the page shows of a run, and whether it is the form's: a run asks
// for every file its study writes (its table, CSV, JSON, figure, the
// study's files and views) at once, and the downloads hand those files
// out without running anything again. While a run goes, and after a
// refusal or a cancel, the results shown are dimmed and said not to be
// those of the form, and the downloads are off; a refused field is
// marked and named.
"use strict";

const flaronResults = (function () {
  const byId = (id) => document.getElementById(id);
  const WARNING = "flaron: warning: ";

  // What a run of the study asks for beside its table: the formats (csv,
  // json) of the same run, the words that add its figure and files, and
  // the views (a format of their own, run after it in the same request).
  function requestOf(study) {
    const base = study.name;
    const also = { csv: base + ".csv", json: base + ".json" };
    const files = ["--plot", base + ".svg"];
    for (const file of study.files) {
      // A file of a kind the page writes has its extension; a STEP solid
      // (the installed program's module) has none.
      if (file.extension) files.push(file.option, base + "." + file.extension);
    }
    const views = study.views.filter((view) => !["table", "csv", "json"].includes(view))
      .filter((view) => !(view === "cut" && study.files.some((file) => file.extension === "cut")))
      .map((view) => ({ format: view, name: base + "-" + view + "." + (view === "cut" ? "cut" : "csv") }));
    return { also, files, views };
  }

  function setStale(text) {
    const note = byId("stale");
    note.hidden = !text;
    note.textContent = text || "";
    byId("output").classList.toggle("stale", Boolean(text));
    for (const button of byId("downloads").querySelectorAll("button")) button.disabled = Boolean(text);
  }

  function unmark() {
    for (const label of document.querySelectorAll("#form .refused")) label.classList.remove("refused");
    for (const input of document.querySelectorAll("#form [aria-invalid]")) input.removeAttribute("aria-invalid");
  }

  // The field a refusal names ("flaron: --beamwidth: 200 is outside ..."),
  // marked; its label's words, or none.
  function markRefused(errors) {
    const named = /^flaron: (--[a-z0-9-]+)/.exec(errors[0] || "");
    const input = named && byId("form").elements[named[1]];
    if (!input || !input.closest) return "";
    const label = input.closest("label");
    label.classList.add("refused");
    input.setAttribute("aria-invalid", "true");
    label.closest("details")?.setAttribute("open", "");
    const name = label.querySelector("span.name");
    const words = label.querySelector("span.words");
    return words ? words.textContent : named[1];
  }

  // A run has started: what is shown is no longer the form's.
  function begin() {
    setStale(byId("output").dataset.shown ? "Computing: the results below are those of the form before." : "");
  }

  function cancelled() {
    setStale("Cancelled" + (byId("output").dataset.shown ? ": the results below are not those of the form." : "."));
  }

  function listWarnings(warnings) {
    const list = byId("warnings");
    list.textContent = "";
    for (const warning of warnings) {
      const item = document.createElement("li");
      item.textContent = warning;
      list.appendChild(item);
    }
  }

  function offer(name, text, type) {
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([text], { type }));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
  }

  function showDownloads(files) {
    const box = byId("downloads");
    box.textContent = "";
    const type = (name) => (/\.svg$/.test(name) ? "image/svg+xml" : /\.json$/.test(name) ? "application/json"
      : /\.csv$/.test(name) ? "text/csv" : "text/plain");
    for (const name of Object.keys(files).sort()) {
      const button = document.createElement("button");
      button.type = "button";
      button.textContent = name;
      button.title = "Download " + name + ", as this run wrote it";
      button.addEventListener("click", () => offer(name, files[name], type(name)));
      box.appendChild(button);
    }
  }

  function limitsOf(json) {
    try {
      const bands = JSON.parse(json).summary.return_loss_band || [];
      const limits = bands.map((band) => band.limit_db).filter((v) => typeof v === "number");
      return { returnLoss: limits.length ? limits : [flaronCharts.RETURN_LOSS_LIMIT] };
    } catch (error) {
      return { returnLoss: [flaronCharts.RETURN_LOSS_LIMIT] };
    }
  }

  function showAccepted(result, study, warnings) {
    const base = study.name;
    const csv = result.files[base + ".csv"] || "";
    const table = flaronTable.parseCsv(csv);
    flaronCharts.draw(byId("charts"), table, flaronCharts.panelsOf(table, limitsOf(result.files[base + ".json"])));
    flaronTable.show(byId("grid"), csv, warnings);
    byId("table").textContent = result.stdout;
    byId("plot").innerHTML = result.files[base + ".svg"] || "";
    const notes = byId("notes");
    notes.hidden = !/\(open\)/.test(result.stdout);
    notes.textContent = "(open): the band runs on to the first or last frequency computed, " +
      "so it may reach beyond it; widen the frequencies to see where it ends.";
    showDownloads(result.files);
    byId("output").dataset.shown = "true";
    setStale("");
  }

  // A run's result: the rows, or the refusal over the results before.
  function show(result, study) {
    const lines = result.stderr.split("\n").filter((line) => line !== "");
    const warnings = lines.filter((line) => line.startsWith(WARNING)).map((line) => line.slice(WARNING.length));
    const errors = lines.filter((line) => !line.startsWith(WARNING));
    const box = byId("errors");
    box.hidden = result.status === 0;
    box.textContent = result.status === 0 ? "" : errors.join("\n");
    listWarnings(warnings);
    unmark();
    if (result.status === 0) {
      showAccepted(result, study, warnings);
      return;
    }
    const field = markRefused(errors);
    const shown = byId("output").dataset.shown ? " The results below are not those of the form." : "";
    setStale("Refused" + (field ? ": " + field + " is not accepted." : ".") + shown);
  }

  // Another study's form: nothing of the last one's results stays.
  function clear() {
    for (const id of ["downloads", "grid", "table", "plot", "warnings"]) byId(id).textContent = "";
    flaronCharts.draw(byId("charts"), { names: [], rows: [] }, []);
    byId("notes").hidden = true;
    delete byId("output").dataset.shown;
    setStale("");
  }

  return { requestOf, begin, cancelled, show, clear };
})();
