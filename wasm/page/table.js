// The run's rows as an HTML table: every column of its CSV, a sticky
// header of quantity and unit, the rows a warning names marked with the
// warning on hover, and the whole table copied as tab-separated text (the
// CSV's own digits) for a spreadsheet.
"use strict";

const flaronTable = (function () {
  const UNITS = { ghz: "GHz", deg: "deg", db: "dB", dbi: "dBi", mm: "mm", cm: "cm", in: "in", m: "m" };

  // CSV as the program writes it: a header line, then rows; a field is
  // quoted only where it holds a comma or a quote.
  function parseCsv(text) {
    const lines = text.split("\n").filter((line) => line !== "");
    const split = (line) => {
      const fields = [];
      let field = "";
      let quoted = false;
      for (let i = 0; i < line.length; ++i) {
        const c = line[i];
        if (quoted) {
          if (c === '"' && line[i + 1] === '"') {
            field += '"';
            ++i;
          } else if (c === '"') {
            quoted = false;
          } else {
            field += c;
          }
        } else if (c === '"') {
          quoted = true;
        } else if (c === ",") {
          fields.push(field);
          field = "";
        } else {
          field += c;
        }
      }
      fields.push(field);
      return fields;
    };
    if (!lines.length) return { names: [], rows: [] };
    return { names: split(lines[0]), rows: lines.slice(1).map(split) };
  }

  // A column's name as words and its unit: aperture_radius_mm ->
  // ["aperture radius", "mm"]; s -> ["S", ""].
  function quantityOf(name) {
    const parts = name.split("_");
    const last = parts[parts.length - 1];
    const unit = parts.length > 1 && UNITS[last] ? UNITS[last] : "";
    const words = (unit ? parts.slice(0, -1) : parts).join(" ");
    return [words === "s" ? "S" : words, unit];
  }

  // The warnings' rows ("at S from 0.3 to 1 (8 rows) ...", "at F = 10
  // GHz ..."): the spans of the first column that each names.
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

  function warningsAt(spans, first) {
    if (Number.isNaN(first)) return [];
    const tolerance = 1e-6 * Math.max(1, Math.abs(first));
    return spans.filter(([low, high]) => first >= low - tolerance && first <= high + tolerance)
      .map((span) => span[2]);
  }

  function headerRow(names) {
    const row = document.createElement("tr");
    for (const name of names) {
      const [words, unit] = quantityOf(name);
      const cell = document.createElement("th");
      cell.scope = "col";
      cell.title = name;
      cell.textContent = words;
      if (unit) {
        const small = document.createElement("small");
        small.textContent = unit;
        cell.appendChild(small);
      }
      row.appendChild(cell);
    }
    return row;
  }

  function bodyRow(fields, spans) {
    const row = document.createElement("tr");
    const hits = warningsAt(spans, fields[0] === "" ? NaN : Number(fields[0]));
    if (hits.length) {
      row.className = "flagged";
      row.title = hits.join("\n");
    }
    for (const field of fields) {
      const cell = document.createElement("td");
      cell.textContent = field;
      row.appendChild(cell);
    }
    return row;
  }

  let shown = { names: [], rows: [] };

  function tsv() {
    return [shown.names, ...shown.rows].map((fields) => fields.join("\t")).join("\n") + "\n";
  }

  function copyButton() {
    const button = document.createElement("button");
    button.type = "button";
    button.className = "copy";
    button.textContent = "Copy table (tab-separated)";
    button.addEventListener("click", async () => {
      try {
        await navigator.clipboard.writeText(tsv());
        button.textContent = "Copied";
      } catch (error) {
        button.textContent = "Copy failed: " + error.message;
      }
      setTimeout(() => { button.textContent = "Copy table (tab-separated)"; }, 1500);
    });
    return button;
  }

  // The table of a run's CSV in the container, its warnings' rows marked.
  function show(container, csv, warnings) {
    shown = parseCsv(csv);
    container.textContent = "";
    if (!shown.names.length) return;
    const spans = flaggedSpans(warnings);
    const table = document.createElement("table");
    const head = document.createElement("thead");
    head.appendChild(headerRow(shown.names));
    const body = document.createElement("tbody");
    for (const fields of shown.rows) body.appendChild(bodyRow(fields, spans));
    table.append(head, body);
    const scroller = document.createElement("div");
    scroller.className = "scroller";
    scroller.appendChild(table);
    container.append(copyButton(), scroller);
  }

  return { parseCsv, quantityOf, show, tsv, UNITS };
})();
