// The run's figures as interactive charts (uPlot), drawn from the columns
// of its CSV: one full-width chart a panel, each panel a list of columns
// against one column ({title, x, ys, groupBy, limits, label}), so that a
// study's declared panels can feed it as they are. Hovering reads every
// series at the cursor (the CSV's own digits), dragging zooms, a double
// click or Reset zooms out, a legend entry clicked hides its series.
"use strict";

const flaronCharts = (function () {
  const COLOURS = ["#0969da", "#cf222e", "#1a7f37", "#8250df", "#bc4c00", "#1b7c83", "#bf3989",
                   "#6e7781"];
  const DASHES = [[], [8, 4], [2, 3], [10, 3, 2, 3], [4, 4], [1, 2], [12, 6], [6, 2, 2, 2]];
  const CROSS_POLAR_LIMITS = [-30, -35];
  const RETURN_LOSS_LIMIT = 20;

  // Which panel a column belongs to, by its quantity and unit: the first
  // class that takes it.
  const CLASSES = [
    { title: "Return loss", label: "Return loss [dB]", takes: (n) => n === "return_loss_db",
      limits: "return-loss" },
    { title: "Cross-polar level", label: "Cross-polar level [dB]",
      takes: (n) => /(^|_)x(pol|_)|cross/.test(n) && /_db$/.test(n), limits: CROSS_POLAR_LIMITS },
    { title: "Levels", label: "Level [dB]", takes: (n) => /_db$/.test(n) },
    { title: "Lengths", label: "Length [UNIT]", takes: (n) => /_(mm|cm|in|m)$/.test(n) },
    { title: "Gain and directivity", label: "Gain [dBi]", takes: (n) => /_dbi$/.test(n) },
    { title: "Phase", label: "Phase [deg]", takes: (n) => /phase.*_deg$/.test(n) },
    { title: "Angles", label: "Angle [deg]", takes: (n) => /_deg$/.test(n) },
    { title: "Efficiencies", label: "Efficiency", takes: (n) => /_eff(_|$)/.test(n) },
    { title: "Mode powers", label: "Power fraction", takes: (n) => /_power$/.test(n) },
    { title: "Phase deviation S", label: "S [cycles]", takes: (n) => n === "s" },
  ];

  const GAPS = new Set(["", "inf", "-inf", "nan"]);

  function numberOf(text) {
    if (text === undefined || GAPS.has(text)) return null;
    const value = Number(text);
    return Number.isFinite(value) ? value : null;
  }

  // A column holds numbers (an empty cell or inf is a gap), not words or flags.
  function numeric(table, place) {
    return table.rows.some((row) => numberOf(row[place]) !== null) &&
      table.rows.every((row) => GAPS.has(row[place]) || !Number.isNaN(Number(row[place])));
  }

  function axisLabel(name) {
    const [words, unit] = flaronTable.quantityOf(name);
    const title = words.charAt(0).toUpperCase() + words.slice(1);
    return unit ? title + " [" + unit + "]" : name === "s" ? "S [cycles]" : title;
  }

  // The panels of a run's columns: against the first column, or, where its
  // values repeat (a pattern's frequencies), against the second, a series
  // for each value of the first.
  function panelsOf(table, limits) {
    const names = table.names;
    const first = table.rows.map((row) => row[0]);
    const grouped = new Set(first).size < first.length && names.length > 1;
    const x = grouped ? names[1] : names[0];
    const panels = [];
    for (const kind of CLASSES) {
      const ys = names.filter((name, place) => name !== x && !(grouped && place === 0) &&
        !panels.some((panel) => panel.ys.includes(name)) && kind.takes(name) && numeric(table, place));
      if (!ys.length) continue;
      const unit = (/_(mm|cm|in|m)$/.exec(ys[0]) || [])[1];
      panels.push({
        title: kind.title, x, ys, groupBy: grouped ? names[0] : null,
        label: kind.label.replace("UNIT", unit || ""),
        limits: kind.limits === "return-loss" ? limits.returnLoss : kind.limits || [],
      });
    }
    return panels;
  }

  // The panel's data for uPlot: x ascending, one series a column (and a
  // group), and the CSV text of each point for the read-out.
  function seriesOf(table, panel) {
    const place = (name) => table.names.indexOf(name);
    const xPlace = place(panel.x);
    const groupPlace = panel.groupBy ? place(panel.groupBy) : -1;
    const groups = groupPlace < 0 ? [null] : [...new Set(table.rows.map((row) => row[groupPlace]))];
    const xs = [...new Set(table.rows.map((row) => numberOf(row[xPlace])).filter((v) => v !== null))]
      .sort((a, b) => a - b);
    const at = new Map(xs.map((value, index) => [value, index]));
    const series = [];
    for (const group of groups) {
      for (const name of panel.ys) {
        const values = new Array(xs.length).fill(null);
        const texts = new Array(xs.length).fill("");
        for (const row of table.rows) {
          if (group !== null && row[groupPlace] !== group) continue;
          const index = at.get(numberOf(row[xPlace]));
          if (index === undefined) continue;
          values[index] = numberOf(row[place(name)]);
          texts[index] = row[place(name)];
        }
        const label = flaronTable.quantityOf(name)[0] +
          (group === null ? "" : " at " + group + " " + flaronTable.quantityOf(panel.groupBy)[1]);
        if (values.some((v) => v !== null)) series.push({ name, label, values, texts });
      }
    }
    const xTexts = xs.map((value) => String(value));
    for (const row of table.rows) {
      const index = at.get(numberOf(row[xPlace]));
      if (index !== undefined) xTexts[index] = row[xPlace];
    }
    return { xs, xTexts, series };
  }

  function colour(variable, fallback) {
    return getComputedStyle(document.documentElement).getPropertyValue(variable).trim() || fallback;
  }

  // The limit lines, dashed across the plot area, each with its value.
  function limitsPlugin(limits) {
    return (u) => {
      const { ctx } = u;
      const { left, top, width, height } = u.bbox;
      ctx.save();
      ctx.strokeStyle = colour("--limit", "#9a6700");
      ctx.fillStyle = ctx.strokeStyle;
      ctx.setLineDash([6, 4]);
      ctx.lineWidth = devicePixelRatio;
      ctx.font = Math.round(12 * devicePixelRatio) + "px system-ui, sans-serif";
      for (const limit of limits) {
        const y = u.valToPos(limit, "y", true);
        if (y < top || y > top + height) continue;
        ctx.beginPath();
        ctx.moveTo(left, y);
        ctx.lineTo(left + width, y);
        ctx.stroke();
        ctx.textAlign = "right";
        ctx.fillText(limit + " dB", left + width - 4 * devicePixelRatio, y - 3 * devicePixelRatio);
      }
      ctx.restore();
    };
  }

  function axis(label) {
    const text = colour("--text", "#1b1f24");
    const grid = colour("--grid", "#d8dee4");
    return { label, stroke: text, font: "13px system-ui, sans-serif", labelFont: "600 13px system-ui, sans-serif",
             labelSize: 22, grid: { stroke: grid, width: 1 }, ticks: { stroke: grid, width: 1 } };
  }

  function optionsOf(panel, data, width) {
    const limits = panel.limits || [];
    const padded = (u, low, high) => {
      const values = [low, high, ...limits].filter((v) => v !== null && Number.isFinite(v));
      const min = Math.min(...values);
      const max = Math.max(...values);
      const pad = (max - min) * 0.06 || Math.abs(max) * 0.06 || 1;
      return [min - pad, max + pad];
    };
    return {
      width, height: width < 600 ? 240 : 300,
      title: panel.title,
      scales: { x: { time: false }, y: { range: padded } },
      axes: [axis(axisLabel(panel.x)), axis(panel.label)],
      cursor: { drag: { x: true, y: false } },
      hooks: { draw: [limitsPlugin(limits)] },
      series: [
        { label: axisLabel(panel.x), value: (u, v, s, i) => (i === null || i === undefined ? "" : data.xTexts[i]) },
        ...data.series.map((series, k) => ({
          label: series.label,
          stroke: COLOURS[k % COLOURS.length],
          dash: DASHES[k % DASHES.length],
          width: 2,
          points: { show: data.xs.length <= 40 },
          value: (u, v, s, i) => (i === null || i === undefined ? "" : series.texts[i] || "–"),
        })),
      ],
    };
  }

  const drawn = [];

  function clear(container) {
    for (const chart of drawn.splice(0)) chart.destroy();
    container.textContent = "";
  }

  function resetButton(chart, xs) {
    const button = document.createElement("button");
    button.type = "button";
    button.className = "reset";
    button.textContent = "Reset zoom";
    button.addEventListener("click", () => chart.setScale("x", { min: xs[0], max: xs[xs.length - 1] }));
    return button;
  }

  let last = null;  // what was drawn, to draw again in the system's other theme

  // Each panel of the run's CSV as a chart in the container.
  function draw(container, table, panels) {
    last = { container, table, panels };
    clear(container);
    for (const panel of panels) {
      const data = seriesOf(table, panel);
      if (!data.series.length || data.xs.length < 2) continue;
      const box = document.createElement("figure");
      box.className = "chart";
      container.appendChild(box);
      const width = Math.max(280, container.clientWidth - 2);
      const chart = new uPlot(optionsOf(panel, data, width),
                              [data.xs, ...data.series.map((series) => series.values)], box);
      box.appendChild(resetButton(chart, data.xs));
      drawn.push(chart);
    }
  }

  window.addEventListener("resize", () => {
    for (const chart of drawn) {
      const width = Math.max(280, chart.root.parentElement.parentElement.clientWidth - 2);
      chart.setSize({ width, height: width < 600 ? 240 : 300 });
    }
  });

  matchMedia("(prefers-color-scheme: dark)").addEventListener("change", () => {
    if (last) draw(last.container, last.table, last.panels);
  });

  return { draw, panelsOf, CROSS_POLAR_LIMITS, RETURN_LOSS_LIMIT };
})();
